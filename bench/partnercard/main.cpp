// The client card of every client in lei ("Echivalent ROL") over the year of the demo company at the
// ledgers' scale (230: about 1,000,000 entry lines), from the click on "Raporteaza" to the viewer's first
// page against its statement run directly on the server. The window makes the card's lines from the
// statement's rows (an opening line a client, running balances): its document lines are compared with
// the statement's rows of the period. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/report/report.h"
#include "reports/frame/reportwindow.h"

#include <cmath>

namespace {

const QString kFrom = QStringLiteral("DeLaData");
const QString kTo = QStringLiteral("LaData");
const QString kCurrency = QStringLiteral("cmbValuta");

void everyClientInLei(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(kFrom, QDate(b.year(), 1, 1));
  w.controls().setDate(kTo, QDate(b.year(), 12, 31));
  w.controls().setListIndex(kCurrency, 1);  // "Echivalent ROL"
}

// The card's document lines (those with a document key) are the statement's rows from the start date on:
// as many, with the same debit and credit.
void sameDocuments(benchkit::Bench& b, frame::ReportWindow& w, const QList<benchkit::Result>& direct) {
  const benchkit::Result& r = direct.first();
  const int id = int(r.columns.indexOf(QStringLiteral("DocumentId"))), dt = int(r.columns.indexOf(QStringLiteral("DT")));
  const int debit = int(r.columns.indexOf(QStringLiteral("DEBIT"))), credit = int(r.columns.indexOf(QStringLiteral("CREDIT")));
  if (id < 0 || dt < 0 || debit < 0 || credit < 0) benchkit::fail("instructiunea cartelei nu are coloanele asteptate");
  const QString from = QDate(b.year(), 1, 1).toString(Qt::ISODate);
  long rows = 0;
  double d = 0, c = 0;
  for (const QStringList& row : r.values)
    if (!row[id].isEmpty() && row[dt] >= from) {
      ++rows;
      d += row[debit].toDouble();
      c += row[credit].toDouble();
    }
  const auto report = w.currentReport();
  const report::RowSourcePtr t = report ? report->table(1) : nullptr;
  if (!t) benchkit::fail("raportul ferestrei nu are date");
  const int tid = t->indexOf(QStringLiteral("DocumentId")), td = t->indexOf(QStringLiteral("DEBIT")),
            tc = t->indexOf(QStringLiteral("CREDIT"));
  long lines = 0;
  double ld = 0, lc = 0;
  for (long i = 0; i < t->rowCount(); ++i)
    if (!t->value(i, tid).toString().isEmpty()) {
      ++lines;
      ld += t->value(i, td).toDouble();
      lc += t->value(i, tc).toDouble();
    }
  if (lines != rows) benchkit::fail(QString("%1 documente pe cartela, %2 in instructiune").arg(lines).arg(rows));
  const double slack = 0.01 + 0.005 * double(rows);  // the card keeps each amount to the ban
  if (std::abs(ld - d) > slack || std::abs(lc - c) > slack)
    benchkit::fail(QString("debit/credit %1/%2 pe cartela, %3/%4 in instructiune").arg(ld, 0, 'f', 2).arg(lc, 0, 'f', 2)
                       .arg(d, 0, 'f', 2).arg(c, 0, 'f', 2));
}

// The clients' card written by hand ($1, $2: the texts of the period, $3 the end): each kind of client
// document read straight from its table up to the end (sales and their returns, exports, balance
// corrections, receipts; the forecasts left out) with its debit or credit in lei, the lei in the document's
// currency for the ROL column (a negative invoice read as credit, as the open items read it).
const char* kTwinCard =
    "WITH x AS ("
    " SELECT h.client::text AS tert, h.ec, h.document::text AS document, h.document::text AS documenttert, h.\"data documentului\" AS data,"
    " 'ROL'::text AS valuta, 1::numeric AS curs, h.\"valoare neta\" + h.\"valoare tva\" AS vallei,"
    " CASE WHEN h.ec IN (10, 12, 73, 76) THEN -1 ELSE 1 END AS sd, 0 AS sc, h.ec NOT IN (10, 12, 73, 76) AS f"
    " FROM cap_iesiri h WHERE h.ec IN (9, 10, 11, 12, 72, 73, 74, 75, 76) AND h.\"data documentului\" < $3::timestamp"
    " UNION ALL"
    " SELECT h.furnizor, h.ec, h.document, h.document, h.\"data documentului\", h.\"tip valuta\", h.\"curs valutar\","
    " CASE WHEN h.ec = 13 THEN h.\"valoare neta\" ELSE h.\"valoare neta\" + h.\"valoare tva\" END,"
    " CASE WHEN h.ec = 78 THEN 0 ELSE 1 END, CASE WHEN h.ec = 78 THEN 1 ELSE 0 END, h.ec <> 78"
    " FROM capdocinte h WHERE h.ec IN (13, 77, 78) AND h.\"data documentului\" < $3::timestamp"
    " UNION ALL"
    " SELECT k.\"cod tert\", k.ec, k.document, k.document, k.data, k.\"tip valuta\", k.\"curs valutar\", k.valoare,"
    " CASE WHEN k.ec = 200 THEN 1 ELSE 0 END, CASE WHEN k.ec = 201 THEN 1 ELSE 0 END, k.ec = 200"
    " FROM liniicorectii k WHERE k.ec IN (200, 201) AND k.data < $3::timestamp"
    " UNION ALL"
    " SELECT r.tert, r.ec, r.document, coalesce(r.documenttert, r.document), r.datadoc, r.tipvaluta, r.cursvalutar, r.valoare,"
    " 0, 1, false"
    " FROM capincasari r WHERE r.ec IN (111, 112, 113, 114, 115) AND r.datadoc < $3::timestamp),"
    " y AS ("
    " SELECT x.*, CASE WHEN x.valuta = 'ROL' THEN 1 WHEN x.curs > 0 THEN x.curs END AS r,"
    " CASE WHEN x.f AND x.vallei < 0 THEN -1 ELSE 1 END AS z FROM x)"
    " SELECT 'In moneda: ' || y.valuta, $1::text, $2::text, p.magazin, p.\"denumire magazin\", p.\"cod fiscal\","
    " p.\"persoana contact\", p.\"adresa facturare\", p.\"adresa livrare\", p.judet, p.oras, p.telefon, p.fax,"
    " to_char(y.data, 'DD/MM/YYYY'), y.data, y.ec, y.documenttert, y.document, y.sd * y.vallei, y.sc * y.vallei,"
    " coalesce(y.r, y.curs, 0), y.z * y.vallei / coalesce(y.r, y.curs, 0)"
    " FROM y JOIN magazine p ON p.magazin = y.tert"
    " ORDER BY p.magazin, y.data, y.documenttert";

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "partnercard_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"clienti", "SELECT COUNT(*) FROM Magazine"}, {"linii zContaLinii_I", "SELECT COUNT(*) FROM zContaLinii_I"}});
  return bench.run({{QStringLiteral("cartela tuturor clientilor in lei"), QStringLiteral("Cartela Client"),
                     everyClientInLei, {}, sameDocuments,
                     // the period's texts and its end: the statement's values 1, 2 and 5
                     {benchkit::Twin{kTwinCard, 4, [](const QList<QByteArray>& v) {
                        return QList<QByteArray>{v.value(0), v.value(1), v.value(4)};
                      }}}}});
}
