// The stock reports over the demo company at about 1,000,000 lines of the stock movement catalogue
// MiscariStoc (scale 230): the stock valued at the year's last day in every depot, and the stock card of
// the year of the product with the most movements, each from the click on "Raporteaza" to the viewer's
// first page against its statement run directly on the server; the stock's statement also against a
// hand-written twin (the ratio is printed). See bench/kit/benchkit.h for the command line.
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

// The stock valued at a date written by hand: the movements before the day after it, valued at the
// month's weighted average price of their depot, grouped by depot and product (the product's key), the
// products of the stock kinds only. $1 the month of the price, $2 the day after the date.
const char* kTwinStockValue =
    "SELECT m.depozit, ''::text, p.\"denumire produs\", p.\"unitate de vanzare\", p.\"cod produs\","
    " sum(m.miscare * coalesce(s.pump, 0))"
    " FROM miscaristoc m JOIN coduriprodus p ON p.\"cod produs\" = m.codprodus"
    " JOIN subgrupeprodus sg ON sg.\"subgrupa produs\" = p.\"subgrupa produs\""
    " JOIN grupeprodus g ON g.\"grupa produs\" = sg.\"grupa produs\""
    " JOIN tipuriproduse t ON t.\"tip produs\" = p.\"tip produs\""
    " LEFT JOIN statisticaproduse s ON s.\"cod produs\" = m.codprodus AND s.iddepozit = m.depozit AND s.luna = $1"
    " WHERE m.data < $2 AND t.fel IN (0, 1, 3, 4, 7, 8)"
    " GROUP BY m.depozit, p.\"cod produs\" HAVING sum(m.miscare) <> 0 ORDER BY 5, 1";

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "stock_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de miscare a stocului", "SELECT COUNT(*) FROM MiscariStoc"},
                   {"ale produsului cu cele mai multe",
                    "SELECT TOP 1 COUNT(*) FROM MiscariStoc GROUP BY CodProdus ORDER BY COUNT(*) DESC"}});
  return bench.run({{QStringLiteral("stocul valoric la data"), QStringLiteral("Stoc la data"), stockAtYearEnd, {}, {},
                     {benchkit::Twin{QString::fromLatin1(kTwinStockValue), 5}}},
                    {QStringLiteral("fisa de magazie a unui produs"), QStringLiteral("Fisa de Magazie"), busiestProductCard}});
}
