/*
 * Starts from the goods window for 20 lines and replaces the steps in which an order differs,
 * among them drawing, write-back, the test for a filled line, Esc and the total. The callbacks
 * hold no state of their own.
 */
#include "editors/orderlines/orderwindow.h"

#include "editors/template/linewindow.h"

namespace order {

using lines::LineControl;
using lines::LineRecord;

lines::LineWindowSpec windowSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(20);
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    c.PuneLinie(QString(), r.code, r.name, r.quantity, r.price, number);
    // This PuneLinie keeps the mark the control already has, so without this step a scrolled
    // control would show the previous line's mark.
    c.setMark(r.vat != 0);
  };
  // The written line holds the order's columns only: text, discount, excise and kind go back to
  // an empty record's.
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r;
    r.key = stored.key;
    r.customsCode = stored.customsCode;
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.quantity = c.Cantitate();
    r.price = c.Pret();
    r.vat = c.Mark() ? 1 : 0;
    return r;
  };
  s.filled = [](const LineControl& c) { return !c.CodProdus().isEmpty() && c.Cantitate() != 0; };
  s.edit.limited = false;
  s.stock = lines::StockPolicy::None;
  s.esc = lines::EscPolicy::EndEditing;
  s.hooks.totals = [](lines::LineWindow& w) {
    double total = 0;
    // Records are numbered from 1, and the sum runs over the store so that lines scrolled out of
    // view count too.
    for (int i = 1; i <= w.store().count(); ++i) {
      const LineRecord r = w.store().read(i);
      total += r.quantity * r.price;
    }
    QVariantList args{total};
    w.host().notify(QStringLiteral("Total"), args);
  };
  return s;
}

}  // namespace order
