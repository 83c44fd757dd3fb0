/*
 * Keeps allocations in the order they were added and sums their amounts. Add and Item hand out the
 * stored objects themselves, so Total adds the amounts afresh on each call and follows later
 * edits.
 */
#include "platform/outside/splitrows.h"

#include "platform/com/error.h"

namespace outside {

Repartitie* Repartitii::Add(int Nr, const QString& Document, double Suma, double Curs, double ValIni,
                            const QDateTime& Data, short Ec, const QString& Text) {
  auto* r = new Repartitie(this);
  r->setNr(Nr);
  r->setDocument(Document);
  r->setSuma(Suma);
  r->setCurs(Curs);
  r->setValIni(ValIni);
  r->setData(Data);
  r->setEc(Ec);
  r->setText(Text);
  items_.append(r);
  return r;
}

Repartitie* Repartitii::Item(int index) const {
  // With three items, 3 reads index 2, while 0 and 4 throw.
  if (index < 1 || index > items_.size()) throw com::Error::subscriptOutOfRange();
  return items_[index - 1];
}

double Repartitii::Total() const {
  double t = 0;
  for (const Repartitie* r : items_) t += r->Suma();
  return t;
}

}  // namespace outside
