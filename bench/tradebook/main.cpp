// The sales report (totals by "Clienti", detailed by "Produse") over the demo company. For each case, in
// the same run: the statement the window composes, run directly on the server (libpq, every row
// received); a hand-written PostgreSQL statement that returns the same rows in the same order, next to
// it, with the ratio of the two; the statement through the data layer; the time from the click on
// "Raporteaza" to the viewer's first page. The rows of the two statements are compared. Best of the rounds.
//
//   tradebook_bench [--scale N (333: about 1,000,000 document lines)] [--rounds R (3)] [--force]
//                   [--case 0 (totals) | 1 (detailed)] [--sql]
//
// The demo company is generated once in its own database, catastif_bench_tradebook, next to the
// installation's (CATASTIF_DB or the project's cluster); --force generates it again; --sql prints the
// statements and stops. Targets: the composed statement within 1.5 times its hand-written twin; the
// window adds under 20% to the statement's own time. An error ends its case with its message; the
// program then ends with 1.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/viewer.h"
#include "reports/tradebook/rptstoc.h"
#include "reports/tradebook/run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <array>
#include <cstdio>
#include <libpq-fe.h>

namespace {

const char* kDatabase = "catastif_bench_tradebook";
constexpr int kYear = 2026;

QString withDatabase(QString conninfo, const QString& db) {
  static const QRegularExpression re(R"(dbname\s*=\s*\S+)");
  if (conninfo.contains(re)) conninfo.replace(re, "dbname=" + db);
  else conninfo += " dbname=" + db;
  return conninfo;
}

// A failure of a case: its message ends the case, the run goes on with the next one.
struct Failure {
  QString what;
};

[[noreturn]] void fail(const QString& what) { throw Failure{what}; }

void ensureDatabase(const QString& base) {
  PGconn* c = PQconnectdb(withDatabase(base, "postgres").toUtf8().constData());
  if (PQstatus(c) != CONNECTION_OK) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    fail(QString("conexiune: %1").arg(why));
  }
  PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                             std::array<const char*, 1>{kDatabase}.data(), nullptr, nullptr, 0);
  const bool exists = PQntuples(r) > 0;
  PQclear(r);
  if (!exists) {
    r = PQexec(c, QString("CREATE DATABASE %1").arg(kDatabase).toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    if (!ok) fail(QString("CREATE DATABASE: %1").arg(why));
    return;
  }
  PQfinish(c);
}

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
#define TB_SALES                                                                                            \
  " FROM cap_iesiri h JOIN linii_iesiri l ON l.document = h.document" TB_PRODUCT_JOINS                     \
  " JOIN magazine m ON m.magazin = h.client JOIN \"categorie client\" cc ON cc.\"categorie client\" = m.\"categorie client\"" \
  " JOIN seriidocumente se ON se.idserie = h.idserie"                                                      \
  " WHERE h.ec IN (5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76)"                                                \
  " AND h.\"data documentului\" >= $1 AND h.\"data documentului\" < $2"
#define TB_EXPORTS                                                                                          \
  " FROM capdocinte h JOIN \"linii docinte\" l ON l.document = h.document" TB_PRODUCT_JOINS                \
  " JOIN magazine m ON m.magazin = h.furnizor JOIN \"categorie client\" cc ON cc.\"categorie client\" = m.\"categorie client\"" \
  " WHERE h.ec IN (13, 77, 78) AND h.\"data documentului\" >= $1 AND h.\"data documentului\" < $2"
#define TB_SALES_GROSS "((l.pret * (1 - l.discount / 100.0) - l.accize) * (1 + l.tva / 100.0) + l.accize) * l.cantitatea"
#define TB_EXPORT_GROSS TB_NET("l") " * (1 + l.tva / 100.0)"
#define TB_VALUES(list, gross)                                                                              \
  "sum(" TB_SIGN("h", list) " * " TB_BOXES("l") ") AS nb, sum(" TB_SIGN("h", list) " * " TB_NET("l") ") AS vn, " \
  "sum(" TB_SIGN("h", list) " * " gross ") - sum(" TB_SIGN("h", list) " * " TB_NET("l") ") AS tva, "  \
  "sum(" TB_SIGN("h", list) " * " gross ") AS vb"
#define TB_SALES_VALUES TB_VALUES("6, 8, 10, 12, 73, 76", TB_SALES_GROSS)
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

// Every row of a statement as text, with the time it took on the server and over the wire.
struct Result {
  double ms = 0;
  QList<QStringList> rows;
};

// The statement runs to its end, whatever command timeout the data layer left on the connection
// (the data layer's own runs below keep theirs).
QByteArray scalar(PGconn* c, const char* sql) {
  PGresult* r = PQexec(c, sql);
  const QByteArray v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
  PQclear(r);
  return v;
}

Result run(PGconn* c, const QByteArray& sql, const QList<QByteArray>& values, bool keep) {
  const QByteArray timeout = scalar(c, "SELECT current_setting('statement_timeout')");
  PQclear(PQexec(c, "SET statement_timeout = 0"));
  struct Restore {
    PGconn* c;
    QByteArray value;
    ~Restore() {
      const std::array<const char*, 1> v{value.constData()};
      PQclear(PQexecParams(c, "SELECT set_config('statement_timeout', $1, false)", 1, nullptr, v.data(), nullptr, nullptr, 0));
    }
  } restore{c, timeout};
  std::vector<const char*> ptrs;
  for (const QByteArray& v : values) ptrs.push_back(v.constData());
  QElapsedTimer t;
  t.start();
  PGresult* r = PQexecParams(c, sql.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
  Result out;
  out.ms = t.nsecsElapsed() / 1e6;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const QString why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    fail(why);
  }
  const int n = PQntuples(r), cols = PQnfields(r);
  for (int i = 0; i < n; ++i) {
    QStringList row;
    if (keep)
      for (int k = 0; k < cols; ++k) row << (PQgetisnull(r, i, k) ? QStringLiteral("NULL") : QString::fromUtf8(PQgetvalue(r, i, k)));
    out.rows << row;
  }
  PQclear(r);
  return out;
}

QList<QByteArray> paramsOf(const frame::Statement& st) {
  QList<QByteArray> values;
  for (const QVariant& v : st.params)
    values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString()).toUtf8();
  return values;
}

// The twin gives the same rows as the report, and in the report's order: the same sequence of sort
// keys (the columns the report orders by), and the same rows overall (rows of equal keys may come in
// any order on either side).
void compare(const Result& report, const Result& twin, int keyColumns, const char* name) {
  if (report.rows.size() != twin.rows.size())
    fail(QString("%1: %2 randuri in raport, %3 in instructiunea scrisa de mana").arg(name).arg(report.rows.size()).arg(twin.rows.size()));
  QStringList a, b;
  for (int i = 0; i < report.rows.size(); ++i) {
    if (report.rows[i].mid(0, keyColumns) != twin.rows[i].mid(0, keyColumns))
      fail(QString("%1: ordinea difera la randul %2 (%3 / %4)").arg(name).arg(i + 1)
               .arg(report.rows[i].mid(0, keyColumns).join('|'), twin.rows[i].mid(0, keyColumns).join('|')));
    a << report.rows[i].join(QChar(0x1f));
    b << twin.rows[i].join(QChar(0x1f));
  }
  a.sort();
  b.sort();
  for (int i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) fail(QString("%1: randul %2 difera (%3 / %4)").arg(name).arg(i + 1).arg(a[i], b[i]));
}

// The same statement through the data layer (translation cached, a materialised recordset).
double throughRecordset(ado::Connection* conn, const frame::Statement& st) {
  QElapsedTimer t;
  t.start();
  const ado::RecordsetPtr rs = conn->Execute(st.text, st.params);
  const double ms = t.nsecsElapsed() / 1e6;
  if (rs->rowCount() < 0) fail("recordset");
  return ms;
}

// A window set for the case: the whole year, the criterion, totals or detailed.
void prepare(tradebook::RptStoc& w, ado::Connection* conn, const Case& c) {
  w.Priza = conn;
  w.Incarca("Vanzari", QDate(kYear, 12, 31), QString());
  auto* from = w.as<forms::DatePicker>("Deladata");
  from->setValue(from->MinDate());
  w.as<forms::DatePicker>("Ladata")->setValue(QDate(kYear, 12, 31));
  w.as<forms::ComboBox>("cmbTipRaport")->setListIndex(c.criterion);
  w.as<forms::CheckBox>("chkTotale")->setValue(c.totals ? 1 : 0);
}

// The statement the window composes for the case.
frame::Statement statementOf(ado::Connection* conn, const Case& c) {
  tradebook::RptStoc w;
  prepare(w, conn, c);
  return tradebook::runPlan(tradebook::readFilters(w.controller(), tradebook::Kind::Sales)).statement;
}

// From the click to the first page the viewer shows; the report's own message when it fails.
double throughWindow(ado::Connection* conn, const Case& c, QString* message) {
  tradebook::RptStoc w;
  prepare(w, conn, c);
  QEventLoop loop;
  QElapsedTimer t;
  double ms = -1;
  QObject::connect(w.viewer(), &report::Viewer::FirstPageShown, &loop, [&] {
    ms = t.nsecsElapsed() / 1e6;
    loop.quit();
  });
  QObject::connect(w.viewer(), &report::Viewer::BusyEnded, &loop, [&] { loop.quit(); });
  QTimer::singleShot(600000, &loop, &QEventLoop::quit);
  t.start();
  w.as<forms::CommandButton>("Raport")->click();
  loop.exec();
  if (ms < 0) fail(message->isEmpty() ? QString("fereastra nu a aratat prima pagina") : *message);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  double scale = 333;
  int rounds = 3;
  bool force = false;
  bool showSql = false;
  int only = -1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--scale" && i + 1 < args.size()) scale = args[++i].toDouble();
    else if (args[i] == "--rounds" && i + 1 < args.size()) rounds = args[++i].toInt();
    else if (args[i] == "--force") force = true;
    else if (args[i] == "--case" && i + 1 < args.size()) only = args[++i].toInt();
    else if (args[i] == "--sql") showSql = true;
    else {
      std::fprintf(stderr, "folosire: tradebook_bench [--scale N] [--rounds R] [--force] [--case 0|1] [--sql]\n");
      return 2;
    }
  }

  const QString conninfo = withDatabase(ado::adminConnectionString(), kDatabase);
  outside::FakeMessages messages;  // a message would stop the run: it is printed and kept instead
  QString lastMessage;
  messages.onMessage([&](const outside::RecordedMessage& m) {
    lastMessage = m.prompt;
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.prompt));
  });
  ado::Connection conn;
  try {
    ensureDatabase(ado::adminConnectionString());
    dbtool::Tool tool(conninfo, [](const QString& s) { std::printf("%s\n", qPrintable(s)); });
    tool.init();
    QElapsedTimer t;
    t.start();
    if (tool.demo(scale, 1, force, kYear)) std::printf("societatea demo generata in %.1f s\n", t.elapsed() / 1000.0);
    conn.Open(conninfo);
    conn.SetCompany("demo_2026");
    const auto lines = conn.Execute("SELECT (SELECT count(*) FROM Linii_IESIRI) + (SELECT count(*) FROM [Linii DocIntE])");
    std::printf("linii de documente: %lld (scala %g)\n", lines->fields().Item(0).Value().toLongLong(), scale);
  } catch (const Failure& f) {
    std::fprintf(stderr, "eroare: %s\n", qPrintable(f.what));
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "eroare: %s\n", e.what());
    return 1;
  }

  const Case cases[] = {{"totaluri pe Clienti", 7, true, kTwinTotals}, {"detaliat pe Produse", 4, false, kTwinDetailed}};
  int failures = 0;
  for (int k = 0; k < 2; ++k) {
    if (only >= 0 && k != only) continue;
    const Case& c = cases[k];
    try {
      const frame::Statement st = statementOf(&conn, c);
      const QByteArray sql = conn.Translate(st.text).toUtf8();
      const QList<QByteArray> values = paramsOf(st);
      const QList<QByteArray> period = {values.value(0), values.value(1)};
      if (showSql) {
        std::printf("-- %s, raportul:\n%s\n-- parametri: %s\n-- scrisa de mana:\n%s\n", c.name, sql.constData(),
                    values.join(", ").constData(), c.twin);
        continue;
      }
      // The first runs bring the tables into the server's cache and compare the rows.
      compare(run(conn.raw(), sql, values, true), run(conn.raw(), c.twin, period, true), c.totals ? 1 : 4, c.name);
      double bestReport = 1e300, bestTwin = 1e300;
      long rows = 0;
      for (int r = 0; r < rounds; ++r) {
        const Result a = run(conn.raw(), sql, values, false);
        rows = long(a.rows.size());
        bestReport = std::min(bestReport, a.ms);
        bestTwin = std::min(bestTwin, run(conn.raw(), c.twin, period, false).ms);
      }
      std::printf("%-22s randuri %8ld  interogarea raportului %9.1f ms  scrisa de mana %9.1f ms  (raport %.2f)\n", c.name,
                  rows, bestReport, bestTwin, bestReport / bestTwin);
      std::fflush(stdout);
      // Through the data layer and the window, with the command timeout of the installation.
      double bestWindow = 1e300, bestRecordset = 1e300;
      for (int r = 0; r < rounds; ++r) {
        bestRecordset = std::min(bestRecordset, throughRecordset(&conn, st));
        lastMessage.clear();
        bestWindow = std::min(bestWindow, throughWindow(&conn, c, &lastMessage));
      }
      std::printf("%-22s prin Recordset %9.1f ms  fereastra pana la prima pagina %9.1f ms  (+%.1f%% fata de interogare)\n",
                  c.name, bestRecordset, bestWindow, 100.0 * (bestWindow - bestReport) / bestReport);
    } catch (const Failure& f) {
      ++failures;
      std::printf("%-22s eroare: %s\n", c.name, qPrintable(f.what));
    } catch (const std::exception& e) {
      ++failures;
      std::printf("%-22s eroare: %s\n", c.name, e.what());
    }
    std::fflush(stdout);
  }
  return failures ? 1 : 0;
}
