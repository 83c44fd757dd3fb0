/*
 * Configures the shared line window for technical sheets: how a record is drawn in a row, how a
 * row is written back, which rows count as filled and what Alt+C does. Drawing and writing back
 * mirror each other, so a column left out of either is lost.
 */
#include "editors/recipelines/recipewindow.h"

#include "editors/template/linewindow.h"
#include "editors/template/typetotals.h"

namespace recipe {

using lines::LineControl;
using lines::LineRecord;

lines::LineWindowSpec windowSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(20);
  // A line stored without a type shows "P", and takes it when it is written back.
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    // The empty type makes the row a product first; setTag then shows the stored type without
    // raising the change that would empty the fields just drawn.
    c.PuneLinie(QString(), r.code, r.name, r.quantity, r.price, number);
    c.setTag(r.text.isEmpty() ? QStringLiteral("P") : r.text);
  };
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r;
    r.key = stored.key;
    r.customsCode = stored.customsCode;  // the phase
    r.text = c.Tag();
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.quantity = c.Cantitate();
    r.price = c.Pret();
    return r;
  };
  s.filled = [](const LineControl& c) { return !c.CodProdus().isEmpty() && c.Cantitate() >= 0.01; };
  s.edit.limited = false;
  s.stock = lines::StockPolicy::None;
  s.esc = lines::EscPolicy::EndEditing;
  s.hooks.totals = lines::reportTypeTotals;
  s.hooks.beforeKey = [](lines::LineWindow& w, int I, int& K, int& S, int) {
    // Returning false leaves the key to the window's usual handling.
    if (K != 67 || S != 4) return false;
    // Totals go out before "Centre", so the host receives current sums first.
    w.updateTotals(I);
    QVariantList args{w.store().read(w.line(I).Count()).key};
    w.host().notify(QStringLiteral("Centre"), args);
    return true;
  };
  return s;
}

}  // namespace recipe
