#include "editors/template/typetotals.h"

#include "editors/template/linewindow.h"

namespace lines {

TypeTotals typeTotals(const LineStore& store) {
  TypeTotals t;
  for (int i = 1; i <= store.count(); ++i) {
    const LineRecord r = store.read(i);
    const double value = r.quantity * r.price;
    if (r.text == QLatin1String("P"))
      t.products += value;
    else if (r.text == QLatin1String("R"))
      t.results += value;
    else if (r.text == QLatin1String("O"))
      t.operations += value;
  }
  return t;
}

void reportTypeTotals(LineWindow& w) {
  const TypeTotals t = typeTotals(w.store());
  QVariantList args{t.products, t.operations, t.results};
  w.host().notify(QStringLiteral("TotalDocument"), args);
}

}  // namespace lines
