/*
 * Describes the price list to the shared line window: how a record is drawn, read back and judged
 * filled, and which policies apply.
 */
#include "editors/pricelines/pricewindow.h"

#include "editors/template/linecontrol.h"

namespace pricelist {

using lines::LineControl;
using lines::LineRecord;

lines::LineWindowSpec windowSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(23);
  // PuneLinie without a currency selects the first of the list, so setTag must come after it.
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    c.PuneLinie(QString(), r.code, r.name, 0, r.price, number);
    c.setTag(r.text);
  };
  // Starting from a fresh record resets the kind: a line loaded with kind 1 has 0 once written
  // back.
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r;
    r.key = stored.key;
    r.customsCode = stored.customsCode;
    r.text = c.Tag();
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.price = c.Pret();
    return r;
  };
  s.filled = [](const LineControl& c) { return !c.CodProdus().isEmpty(); };
  s.edit.limited = false;
  s.stock = lines::StockPolicy::None;
  s.esc = lines::EscPolicy::EndEditing;
  s.hooks.totals = [](lines::LineWindow&) {};  // a price list has no totals
  return s;
}

}  // namespace pricelist
