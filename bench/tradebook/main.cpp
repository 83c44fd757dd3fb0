// The sales report (totals by "Clienti", detailed by "Produse") over the demo company. For each case, in
// the same run: the statement the window composes, run directly on the server (libpq, every row
// received); a hand-written PostgreSQL statement that returns the same rows in the same order, next to
// it, with the ratio of the two; the statement through the data layer; the time from the click on
// "Raporteaza" to the viewer's first page. The rows of the two statements, and of the window's report,
// are compared. Best of the rounds.
//
//   tradebook_bench [--scale N (333: about 1,000,000 document lines)] [--rounds R (3)] [--force]
//                   [--case 0 (totals) | 1 (detailed)] [--sql]
//
// The demo company and the rest of the command line: bench/kit/benchkit.h. Targets: the composed
// statement within 1.5 times its hand-written twin; the window adds under 20% to the statement's own
// time.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/ado/ado.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "reports/frame/reportwindow.h"

#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>

namespace {

using benchkit::fail;
using benchkit::Result;

struct Case {
  const char* name;
  int criterion;  // entry of cmbTipRaport
  bool totals;
  const char* twin;  // the same rows in the same order, written by hand for PostgreSQL ($1, $2: the period)
};

// The lines of both families that the report takes, with the joins that decide which lines count
// (every one an inner join in the report, the cash desk aside) and the signed values of a line.
#define TB_SIGN(h, list) "CASE WHEN " h ".ec IN (" list ") THEN -1 ELSE 1 END"
#define TB_BOXES(l) "CASE WHEN p.\"bucati la bax\" = 0 THEN 0 ELSE " l ".cantitatea * 1.0 / p.\"bucati la bax\" END"
#define TB_NET(l) "(" l ".pret * (1 - " l ".discount / 100.0)) * " l ".cantitatea"
#define TB_PRODUCT_JOINS                                                                                    \
  " JOIN coduriprodus p ON p.\"cod produs\" = l.\"cod produs\""                                           \
  " JOIN tipuriproduse t ON t.\"tip produs\" = p.\"tip produs\""                                          \
  " JOIN subgrupeprodus sg ON sg.\"subgrupa produs\" = p.\"subgrupa produs\""                             \
  " JOIN grupeprodus g ON g.\"grupa produs\" = sg.\"grupa produs\""
// The sales lines with their net to the ban and their share of their document's VAT at their rate, as the
// server keeps it on every save.
#define TB_SALES_LINES                                                                                      \
  "(SELECT l0.*, round(l0.pret * (1 - l0.discount / 100.0) * l0.cantitatea, 2) AS netlinie, "              \
  "l0.\"tva linie\" AS tvalinie FROM linii_iesiri l0)"
#define TB_SALES                                                                                            \
  " FROM cap_iesiri h JOIN " TB_SALES_LINES " l ON l.document = h.document" TB_PRODUCT_JOINS                \
  " JOIN magazine m ON m.magazin = h.client JOIN \"categorie client\" cc ON cc.\"categorie client\" = m.\"categorie client\"" \
  " JOIN seriidocumente se ON se.idserie = h.idserie"                                                      \
  " WHERE h.ec IN (5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76)"                                                \
  " AND h.\"data documentului\" >= $1 AND h.\"data documentului\" < $2"
#define TB_EXPORTS                                                                                          \
  " FROM capdocinte h JOIN \"linii docinte\" l ON l.document = h.document" TB_PRODUCT_JOINS                \
  " JOIN magazine m ON m.magazin = h.furnizor JOIN \"categorie client\" cc ON cc.\"categorie client\" = m.\"categorie client\"" \
  " WHERE h.ec IN (13, 77, 78) AND h.\"data documentului\" >= $1 AND h.\"data documentului\" < $2"
#define TB_EXPORT_GROSS TB_NET("l") " * (1 + l.tva / 100.0)"
#define TB_VALUES(list, gross)                                                                              \
  "sum(" TB_SIGN("h", list) " * " TB_BOXES("l") ") AS nb, sum(" TB_SIGN("h", list) " * " TB_NET("l") ") AS vn, " \
  "sum(" TB_SIGN("h", list) " * " gross ") - sum(" TB_SIGN("h", list) " * " TB_NET("l") ") AS tva, "  \
  "sum(" TB_SIGN("h", list) " * " gross ") AS vb"
#define TB_SALES_VALUES                                                                                     \
  "sum(" TB_SIGN("h", "6, 8, 10, 12, 73, 76") " * " TB_BOXES("l") ") AS nb, "                               \
  "sum(" TB_SIGN("h", "6, 8, 10, 12, 73, 76") " * l.netlinie) AS vn, "                                     \
  "sum(" TB_SIGN("h", "6, 8, 10, 12, 73, 76") " * l.tvalinie) AS tva, "                                    \
  "sum(" TB_SIGN("h", "6, 8, 10, 12, 73, 76") " * (l.netlinie + l.tvalinie)) AS vb"
#define TB_EXPORT_VALUES TB_VALUES("78", TB_EXPORT_GROSS)

// Totals by client: grouped by the client's key, its text made once a client.
const char* kTwinTotals =
    "SELECT (m.magazin || ' ' || m.\"denumire magazin\")::citext AS \"Criteriu\", "
    "x.nb AS \"NrBaxuri\", x.vn AS \"Valoarea\", x.tva AS \"TVA\", x.vb AS \"ValoareaBruta\" "
    "FROM (SELECT m.magazin, " TB_SALES_VALUES TB_SALES " GROUP BY m.magazin "
    "      UNION ALL SELECT m.magazin, " TB_EXPORT_VALUES TB_EXPORTS " GROUP BY m.magazin) x "
    "JOIN magazine m ON m.magazin = x.magazin ORDER BY 1";

// Detailed by product: grouped by product and document (their keys), the texts made once a row; the
// documents of one moment by series, then number.
const char* kTwinDetailed =
    "SELECT (p.\"cod produs\" || ' ' || p.\"denumire produs\")::citext AS \"Criteriu\", h.\"data documentului\" AS \"DataD\", "
    "to_char(h.\"data documentului\", 'DD/MM/YYYY')::citext AS \"DataDoc\", h.document AS \"Document\", "
    "(h.client || ' - ' || h.\"denumire client\")::citext AS \"Tert\", "
    "compat.document_key(h.document) AS \"CheieDocument\", " TB_SALES_VALUES TB_SALES
    " GROUP BY p.\"cod produs\", h.document "
    "UNION ALL "
    "SELECT (p.\"cod produs\" || ' ' || p.\"denumire produs\")::citext, h.\"data documentului\", "
    "to_char(h.\"data documentului\", 'DD/MM/YYYY')::citext, h.document, (h.furnizor || ' - ' || h.\"denumire furnizor\")::citext, "
    "compat.document_key(h.document), " TB_EXPORT_VALUES TB_EXPORTS " GROUP BY p.\"cod produs\", h.document "
    "ORDER BY 1, 2, 6";

// The same statement through the data layer (translation cached, a materialised recordset).
double throughRecordset(ado::Connection& conn, const frame::Statement& st) {
  QElapsedTimer t;
  t.start();
  const ado::RecordsetPtr rs = conn.Execute(st.text, st.params);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  if (rs->rowCount() < 0) fail("recordset");
  return ms;
}

// The window set for the case: the whole year, the criterion, totals or detailed.
void prepare(frame::ReportWindow& w, const Case& c, int year) {
  auto* from = w.as<forms::DatePicker>("Deladata");
  from->setValue(from->MinDate());
  w.as<forms::DatePicker>("Ladata")->setValue(QDate(year, 12, 31));
  w.as<forms::ComboBox>("cmbTipRaport")->setListIndex(c.criterion);
  w.as<forms::CheckBox>("chkTotale")->setValue(c.totals ? 1 : 0);
}

// Next to the window's figures: the statement through the data layer.
void recordsetFigure(benchkit::Bench& bench, frame::ReportWindow& w, const Case& c) {
  const frame::Statement st = bench.planned(w).value(0);
  double best = 1e300;
  for (int r = 0; r < bench.args().rounds; ++r) best = std::min(best, throughRecordset(bench.conn(), st));
  std::printf("%-34s prin Recordset %9.1f ms\n", c.name, best);
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "tradebook_bench", 333);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de documente", "SELECT (SELECT count(*) FROM Linii_IESIRI) + (SELECT count(*) FROM [Linii DocIntE])"}});
  static const Case reports[] = {{"totaluri pe Clienti", 7, true, kTwinTotals}, {"detaliat pe Produse", 4, false, kTwinDetailed}};
  // The twins take the period alone ($1, $2: the statement's first two values).
  const auto period = [](const QList<QByteArray>& v) { return QList<QByteArray>{v.value(0), v.value(1)}; };
  QList<benchkit::Case> cases;
  for (const Case& c : reports)
    cases << benchkit::Case{c.name, "Raport Vanzari", [&c](benchkit::Bench& b, frame::ReportWindow& w) { prepare(w, c, b.year()); }, {},
                            [&c](benchkit::Bench& b, frame::ReportWindow& w, const QList<Result>& direct) {
                              benchkit::sameRows(w, direct.first(), c.name);
                              recordsetFigure(b, w, c);
                            },
                            {benchkit::Twin{c.twin, c.totals ? 1 : 4, period}}};
  return bench.run(cases);
}
