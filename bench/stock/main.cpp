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

// The stock valued at a date written by hand: the movements before the day after it, grouped by depot and
// product (the product's key), the quantity valued at the month's weighted average price of its depot and
// rounded to the ban as the report shows it, the products of the stock kinds only. $1 the month of the
// price, $2 the day after the date.
const char* kTwinStockValue =
    "SELECT m.depozit, ''::text, p.\"denumire produs\", p.\"unitate de vanzare\", p.\"cod produs\","
    " round(sum(m.miscare) * coalesce(max(s.pump), 0), 2)"
    " FROM miscaristoc m JOIN coduriprodus p ON p.\"cod produs\" = m.codprodus"
    " JOIN subgrupeprodus sg ON sg.\"subgrupa produs\" = p.\"subgrupa produs\""
    " JOIN grupeprodus g ON g.\"grupa produs\" = sg.\"grupa produs\""
    " JOIN tipuriproduse t ON t.\"tip produs\" = p.\"tip produs\""
    " LEFT JOIN statisticaproduse s ON s.\"cod produs\" = m.codprodus AND s.iddepozit = m.depozit AND s.luna = $1"
    " WHERE m.data < $2 AND t.fel IN (0, 1, 3, 4, 7, 8)"
    " GROUP BY m.depozit, p.\"cod produs\" HAVING sum(m.miscare) <> 0 ORDER BY 5, 1";

// The stock card written by hand ($1 the end, $2 the product, $3 the start): the product read once with its
// group, its movements in the depots up to the end read once, the opening line of each depot and the
// period's lines taken from them, the stock at the start over the depots by a window.
const char* kTwinCard =
    "WITH p AS MATERIALIZED ("
    " SELECT cp.\"cod produs\" AS cod, cp.\"denumire produs\" AS nume, cp.\"subgrupa produs\" AS subgrupa, sg.\"grupa produs\" AS grupa"
    " FROM coduriprodus cp JOIN subgrupeprodus sg ON sg.\"subgrupa produs\" = cp.\"subgrupa produs\""
    " JOIN grupeprodus g ON g.\"grupa produs\" = sg.\"grupa produs\" JOIN tipuriproduse t ON t.\"tip produs\" = cp.\"tip produs\""
    " WHERE cp.\"cod produs\" = $2 AND t.fel IN (0, 1, 3, 4, 7, 8)),"
    " m AS MATERIALIZED ("
    " SELECT m.* FROM miscaristoc m JOIN depozite d ON d.depozit = m.depozit"
    " WHERE m.codprodus = $2 AND m.data < $1::timestamp),"
    " x AS ("
    " SELECT m.data, m.tert, m.numardocument, m.depozit, m.ec, m.codprodus, m.cantitatea, m.pret, m.exp,"
    " coalesce(m.denumirelinie, p.nume) AS denumireprodus, p.grupa, p.subgrupa, m.sort, p.nume, m.miscare,"
    " CASE WHEN m.intrare = 1 THEN m.miscare ELSE 0 END AS intrare, CASE WHEN m.intrare = 0 THEN -m.miscare ELSE 0 END AS iesire,"
    " m.data::date AS zi, 1 AS ordine, 0 AS deschidere"
    " FROM m CROSS JOIN p WHERE m.data >= $3::timestamp"
    " UNION ALL"
    " SELECT $3::timestamp, '', ' Total pina la ...', o.depozit, 0, p.cod, o.stoc, 0, 0, p.nume, p.grupa, p.subgrupa, 0, p.nume,"
    " o.stoc, 0, 0, $3::date, 0, o.stoc"
    " FROM (SELECT m.depozit, sum(CASE WHEN m.data < $3::timestamp THEN m.miscare ELSE 0 END) AS stoc FROM m GROUP BY m.depozit) o CROSS JOIN p)"
    " SELECT x.*, sum(x.deschidere) OVER () AS \"StocInitial\" FROM x"
    " ORDER BY x.depozit, x.ordine, x.zi, x.sort, x.ec, x.numardocument, x.data";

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
                    {QStringLiteral("fisa de magazie a unui produs"), QStringLiteral("Fisa de Magazie"), busiestProductCard, {}, {},
                     // the end, the product and the start: the statement's first three values
                     {benchkit::Twin{kTwinCard, 5, [](const QList<QByteArray>& v) { return v.mid(0, 3); }}}}});
}
