// The sales report (totals by "Clienti", detailed by "Produse") over the demo company: the time from
// the click on "Raporteaza" to the viewer's first page, next to the time of the same statement run
// directly on the server (libpq, every row received) in the same run. Best of the rounds.
//
//   tradebook_bench [--scale N (333: about 1,000,000 document lines)] [--rounds R (3)] [--force]
//                   [--case 0 (totals) | 1 (detailed)]
//
// The demo company is generated once in its own database, catastif_bench_tradebook, next to the
// installation's (CATASTIF_DB or the project's cluster); --force generates it again. Target: the
// window adds under 20% to the statement's own time.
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

[[noreturn]] void die(const QString& what) {
  std::fprintf(stderr, "%s\n", qPrintable(what));
  std::exit(1);
}

void ensureDatabase(const QString& base) {
  PGconn* c = PQconnectdb(withDatabase(base, "postgres").toUtf8().constData());
  if (PQstatus(c) != CONNECTION_OK) die(QString("conexiune: %1").arg(PQerrorMessage(c)));
  PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                             std::array<const char*, 1>{kDatabase}.data(), nullptr, nullptr, 0);
  const bool exists = PQntuples(r) > 0;
  PQclear(r);
  if (!exists) {
    r = PQexec(c, QString("CREATE DATABASE %1").arg(kDatabase).toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) die(QString("CREATE DATABASE: %1").arg(PQerrorMessage(c)));
    PQclear(r);
  }
  PQfinish(c);
}

struct Case {
  const char* name;
  int criterion;  // entry of cmbTipRaport
  bool totals;
};

// The statement on the server through libpq, every row received.
double direct(ado::Connection* conn, const frame::Statement& st, long* rows) {
  const QByteArray sql = conn->Translate(st.text).toUtf8();
  QList<QByteArray> values;
  for (const QVariant& v : st.params)
    values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString()).toUtf8();
  std::vector<const char*> ptrs;
  for (const QByteArray& v : values) ptrs.push_back(v.constData());
  QElapsedTimer t;
  t.start();
  PGresult* r = PQexecParams(conn->raw(), sql.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
  const double ms = t.nsecsElapsed() / 1e6;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) die(QString("direct: %1").arg(PQerrorMessage(conn->raw())));
  *rows = PQntuples(r);
  PQclear(r);
  return ms;
}

// The same statement through the data layer (translation cached, a materialised recordset).
double throughRecordset(ado::Connection* conn, const frame::Statement& st) {
  QElapsedTimer t;
  t.start();
  const ado::RecordsetPtr rs = conn->Execute(st.text, st.params);
  const double ms = t.nsecsElapsed() / 1e6;
  if (rs->rowCount() < 0) die("recordset");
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

// From the click to the first page the viewer shows.
double throughWindow(ado::Connection* conn, const Case& c) {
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
  if (ms < 0) die("fereastra nu a aratat prima pagina");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  double scale = 333;
  int rounds = 3;
  bool force = false;
  int only = -1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--scale" && i + 1 < args.size()) scale = args[++i].toDouble();
    else if (args[i] == "--rounds" && i + 1 < args.size()) rounds = args[++i].toInt();
    else if (args[i] == "--force") force = true;
    else if (args[i] == "--case" && i + 1 < args.size()) only = args[++i].toInt();
    else die("folosire: tradebook_bench [--scale N] [--rounds R] [--force] [--case 0|1]");
  }

  const QString conninfo = withDatabase(ado::adminConnectionString(), kDatabase);
  ensureDatabase(ado::adminConnectionString());
  {
    dbtool::Tool tool(conninfo, [](const QString& s) { std::printf("%s\n", qPrintable(s)); });
    tool.init();
    QElapsedTimer t;
    t.start();
    if (tool.demo(scale, 1, force, kYear)) std::printf("societatea demo generata in %.1f s\n", t.elapsed() / 1000.0);
  }
  outside::FakeMessages messages;  // a message would stop the run: it is printed instead
  messages.onMessage([](const outside::RecordedMessage& m) {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.prompt));
  });

  ado::Connection conn;
  conn.Open(conninfo);
  conn.SetCompany("demo_2026");
  const auto lines = conn.Execute("SELECT (SELECT count(*) FROM Linii_IESIRI) + (SELECT count(*) FROM [Linii DocIntE])");
  std::printf("linii de documente: %lld (scala %g)\n", lines->fields().Item(0).Value().toLongLong(), scale);

  const Case cases[] = {{"totaluri pe Clienti", 7, true}, {"detaliat pe Produse", 4, false}};
  for (int k = 0; k < 2; ++k) {
    if (only >= 0 && k != only) continue;
    const Case& c = cases[k];
    double bestWindow = 1e300, bestDirect = 1e300, bestRecordset = 1e300;
    long rows = 0;
    const frame::Statement st = statementOf(&conn, c);
    direct(&conn, st, &rows);  // the tables in the server's cache for every side
    for (int r = 0; r < rounds; ++r) {
      bestDirect = std::min(bestDirect, direct(&conn, st, &rows));
      bestRecordset = std::min(bestRecordset, throughRecordset(&conn, st));
      bestWindow = std::min(bestWindow, throughWindow(&conn, c));
    }
    std::printf("%-22s randuri %8ld  interogare directa %9.1f ms  prin Recordset %9.1f ms  "
                "fereastra pana la prima pagina %9.1f ms  (+%.1f%% fata de interogarea directa)\n",
                c.name, rows, bestDirect, bestRecordset, bestWindow, 100.0 * (bestWindow - bestDirect) / bestDirect);
  }
  return 0;
}
