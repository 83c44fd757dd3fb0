/*
 * Sets up a navigation-only window of 20 lines for production notes. Drawing and write-back map
 * the type and the standard values onto spare record columns, and a hook that runs before a key
 * settles the stock of product lines.
 */
#include "editors/handoverlines/handoverwindow.h"

#include "editors/template/linewindow.h"
#include "editors/template/typetotals.h"

namespace handover {

using lines::LineControl;
using lines::LineRecord;

lines::LineWindowSpec windowSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::navigationOnly(20);
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    c.PuneLinie(QString(), r.code, r.name, r.quantity, r.price, number);
    c.setTag(r.text);
    c.setStandard(r.discount, r.excise);
  };
  // The user edits only the actual quantity and price: the standard ones come from the stored line.
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r;
    r.key = stored.key;
    r.customsCode = stored.customsCode;
    r.text = c.Tag();
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.quantity = c.Cantitate();
    r.price = c.Pret();
    r.discount = stored.discount;
    r.excise = stored.excise;
    return r;
  };
  s.hooks.totals = lines::reportTypeTotals;
  // Whatever the host grants becomes the line's quantity, 0 included.
  s.hooks.beforeKey = [](lines::LineWindow& w, int I, int&, int& S, int) {
    LineControl& c = w.line(I);
    const int cur = c.Count();
    LineRecord L = w.store().read(cur);
    if (L.text != QLatin1String("P") || w.state.Ec == 2 || S != 1) return false;
    // The host answers through element 3. With 5 held, 8 typed and 6 granted, both the screen and
    // the stored line become 6, and the next request then reports 6 as the quantity held.
    QVariantList args{false, L.code, L.quantity, c.Cantitate(), L.key};
    w.host().notify(QStringLiteral("ScadeStoc"), args);
    const double granted = args.value(3).toDouble();
    c.setCantitate(granted);
    L.quantity = granted;
    w.store().set(cur, L);
    return false;
  };
  return s;
}

}  // namespace handover
