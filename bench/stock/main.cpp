// The stock reports over the demo company at about 1,000,000 lines of the stock movement catalogue
// MiscariStoc (scale 230): the stock valued at the year's last day in every depot, and the stock card of
// the year of the product with the most movements, each from the click on "Raporteaza" to the viewer's
// first page against its statement run directly on the server. See bench/kit/benchkit.h for the
// command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"


namespace {

const QString kProduct = QStringLiteral("txtCodProdus");

void stockAtYearEnd(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(QStringLiteral("LaData"), QDate(b.year(), 12, 31));
  w.controls().setListIndex(QStringLiteral("cmbTip"), 1);  // "Raport valoric"
}

// The product's card over the year, as after the product's choice in its list.
void busiestProductCard(benchkit::Bench& b, frame::ReportWindow& w) {
  const QString code = b.value(QStringLiteral("SELECT TOP 1 CodProdus FROM MiscariStoc GROUP BY CodProdus "
                                              "ORDER BY COUNT(*) DESC, CodProdus")).toString();
  const QString name = b.value(QStringLiteral("SELECT [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] = ?"), {code}).toString();
  if (code.isEmpty()) benchkit::fail("nicio miscare de stoc");
  w.controls().setDate(QStringLiteral("DeLaData"), QDate(b.year(), 1, 1));
  w.controls().setDate(QStringLiteral("LaData"), QDate(b.year(), 12, 31));
  w.controls().setText(kProduct, name.isEmpty() ? code : name);
  w.controller().setChosen(QStringLiteral("ChosenProductCode"), code);
  w.controls().setDataChanged(kProduct, false);
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "stock_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de miscare a stocului", "SELECT COUNT(*) FROM MiscariStoc"},
                   {"ale produsului cu cele mai multe",
                    "SELECT TOP 1 COUNT(*) FROM MiscariStoc GROUP BY CodProdus ORDER BY COUNT(*) DESC"}});
  return bench.run({{QStringLiteral("stocul valoric la data"), QStringLiteral("Stoc la data"), stockAtYearEnd},
                    {QStringLiteral("fisa de magazie a unui produs"), QStringLiteral("Fisa de Magazie"), busiestProductCard}});
}
