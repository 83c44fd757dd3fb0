/*
 * Fits a phase into the general document line and moves phases between the caller's list and the
 * editor's copy. Minutes travel as excise and the phase as price, in records and lists alike.
 * copyPhases fills the starting list, firstIncomplete checks the copy on saving, and writePhases
 * returns it by position.
 */
#include "entry/stageplan/phases.h"

#include "editors/template/linecontrol.h"
#include "shared/rowmodel/linemodel.h"

namespace stageplan {

lines::LineWindowSpec phaseSetup() {
  lines::LineWindowSpec s;
  s.size = kLines;
  s.draw = [](lines::LineControl& c, const lines::LineRecord& r, int number) {
    c.PuneLinie(QString(), r.code, QString(), r.excise, r.price, number);
  };
  s.writeBack = [](const lines::LineControl& c, const lines::LineRecord&) {
    lines::LineRecord r;
    r.key = c.Count();
    r.code = c.CodProdus();
    r.excise = c.Cantitate();
    r.price = c.Pret();
    return r;
  };
  // A phase of 0 is accepted; the code and the minutes are what a line needs.
  s.filled = [](const lines::LineControl& c) { return !c.CodProdus().isEmpty() && c.Cantitate() != 0; };
  s.stock = lines::StockPolicy::None;
  s.edit.limited = false;
  s.emptyOnRequest = false;
  s.esc = lines::EscPolicy::CancelDocument;
  return s;
}

void copyPhases(const ColLiniiS* from, ColLiniiS& to) {
  while (to.Count() > 0) to.Remove(1);
  const int n = from ? from->Count() : 0;
  for (int i = 1; i <= n; ++i) {
    const clsLiniiS* l = from->at(i);
    to.Add(qint16(i), QString(), l->CodProdus(), QString(), 0, l->Pret(), 0, 0, 0, l->Accize(), QString());
  }
  // The single starting line has 1 minute and no code, so it counts as incomplete.
  if (n == 0) to.Add(1, QString(), QString(), QString(), 0, 0, 0, 0, 0, 1, QString());
}

void writePhases(const ColLiniiS& from, ColLiniiS& to) {
  for (int i = 1; i <= from.Count(); ++i) {
    const clsLiniiS* f = from.at(i);
    if (i > to.Count()) {
      to.Add(qint16(i), QString(), f->CodProdus(), QString(), 0, f->Pret(), 0, 0, 0, f->Accize(), QString());
      continue;
    }
    clsLiniiS* t = to.at(i);
    t->setKey(qint16(i));
    t->setCodProdus(f->CodProdus());
    t->setAccize(f->Accize());
    t->setPret(f->Pret());
    // Comes after setPret, because it reads the new price along with the line's own quantity and
    // discount.
    t->setValoareNeta(ColLiniiS::netValue(t->Cantitate(), t->Pret(), t->Discount()));
  }
  while (to.Count() > from.Count()) to.Remove(to.Count());
}

int firstIncomplete(ColLiniiS& lines) {
  const int n = lines.Count();
  if (n > 1 && lines.at(n)->CodProdus().isEmpty() && lines.at(n)->Accize() == 0 && lines.at(n)->Pret() == 0) lines.Remove(n);
  for (int i = 1; i <= lines.Count(); ++i)
    if (lines.at(i)->CodProdus().isEmpty() || lines.at(i)->Accize() == 0) return i;
  return 0;
}

}  // namespace stageplan
