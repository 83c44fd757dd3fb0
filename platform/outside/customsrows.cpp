/*
 * Keeps declaration lines in the order added and finds them by position, refusing a position that
 * is fractional or out of range.
 */
#include "platform/outside/customsrows.h"

#include "platform/com/error.h"

#include <cmath>

namespace outside {

LinieDvi* ColDvi::Item(const QVariant& index) const {
  bool ok = false;
  const double d = index.toDouble(&ok);
  // A text such as "2" converts and passes; 2.5 fails the floor comparison.
  if (!ok || std::floor(d) != d) throw com::Error::typeMismatch(QStringLiteral("Item"));
  const qsizetype i = qsizetype(d);
  if (i < 1 || i > lines_.size()) throw com::Error::subscriptOutOfRange();
  return lines_[i - 1];
}

LinieDvi* ColDvi::Add(const QString& CodVamal, double Cantitate, double ValoareValuta, double CuantumTaxe) {
  // The collection is the line's parent and deletes it, so callers only borrow the pointer.
  auto* l = new LinieDvi(this);
  l->setCodVamal(CodVamal);
  l->setCantitate(Cantitate);
  l->setValoareValuta(ValoareValuta);
  l->setCuantumTaxe(CuantumTaxe);
  lines_.append(l);
  return l;
}

}  // namespace outside
