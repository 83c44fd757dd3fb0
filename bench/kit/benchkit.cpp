#include "bench/kit/benchkit.h"

#include <ctime>

#include "db/tool/dbtool.h"
#include "host/launcher.h"
#include "host/menu.h"
#include "host/session.h"
#include "platform/ado/ado.h"
#include "platform/ado/error.h"
#include "platform/ado/localdb.h"
#include "platform/forms/buttons.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>
#include <array>
#include <cmath>
#include <cstdio>
#include <libpq-fe.h>

namespace benchkit {

namespace {

constexpr int kYear = 2026;
constexpr qint64 kSeed = 1;
constexpr double kTarget = 20.0;  // what the window may add to its statements, in percent
constexpr double kTwinTarget = 1.5;  // how much slower than its hand-written twin a statement may be

QString withDatabase(QString conninfo, const QString& db) {
  static const QRegularExpression re(R"(dbname\s*=\s*\S+)");
  if (conninfo.contains(re)) conninfo.replace(re, "dbname=" + db);
  else conninfo += " dbname=" + db;
  return conninfo;
}

// One database a scale: "catastif_bench_333", "catastif_bench_0_5".
QString databaseOf(double scale) {
  return QStringLiteral("catastif_bench_") + QString::number(scale, 'g', 12).replace('.', '_');
}

void ensureDatabase(const QString& admin, const QString& name) {
  PGconn* c = PQconnectdb(withDatabase(admin, "postgres").toUtf8().constData());
  if (PQstatus(c) != CONNECTION_OK) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    fail(QString("conexiune: %1").arg(why));
  }
  const QByteArray n = name.toUtf8();
  PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                             std::array<const char*, 1>{n.constData()}.data(), nullptr, nullptr, 0);
  const bool exists = PQntuples(r) > 0;
  PQclear(r);
  if (!exists) {
    // The name is made by databaseOf from a number: letters, digits and "_" only.
    r = PQexec(c, ("CREATE DATABASE " + n).constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    if (!ok) fail(QString("CREATE DATABASE: %1").arg(why));
    return;
  }
  PQfinish(c);
}

QByteArray scalar(PGconn* c, const char* sql) {
  PGresult* r = PQexec(c, sql);
  const QByteArray v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
  PQclear(r);
  return v;
}

bool isNumber(const QString& s) {
  bool ok = false;
  s.toDouble(&ok);
  return ok;
}

const host::MenuEntry* command(const QString& caption) {
  for (const host::MenuEntry& e : host::menuTable())
    if (e.caption == caption) return &e;
  return nullptr;
}

}  // namespace

void fail(const QString& what) { throw Failure{what}; }

Args readArgs(const QStringList& arguments, const char* program, double scale) {
  Args a;
  a.scale = scale;
  bool ok = true;
  for (int i = 1; i < arguments.size() && ok; ++i) {
    const QString& s = arguments[i];
    const bool more = i + 1 < arguments.size();
    if (s == "--scale" && more) a.scale = arguments[++i].toDouble(&ok);
    else if (s == "--rounds" && more) a.rounds = arguments[++i].toInt(&ok);
    else if (s == "--case" && more) a.only = arguments[++i].toInt(&ok);
    else if (s == "--force") a.force = true;
    else if (s == "--sql") a.sql = true;
    else ok = false;
  }
  if (!ok || a.scale <= 0 || a.rounds < 1) {
    std::fprintf(stderr, "folosire: %s [--scale N (%g)] [--rounds R] [--force] [--case K] [--sql]\n", program, scale);
    std::exit(2);
  }
  return a;
}

QList<QByteArray> paramsOf(const frame::Statement& st) {
  QList<QByteArray> values;
  for (const QVariant& v : st.params) {
    if (v.isNull() || !v.isValid()) {
      values << QByteArray();
      continue;
    }
    QString text;
    switch (v.typeId()) {
      case QMetaType::QDate: text = v.toDate().toString(Qt::ISODate); break;
      case QMetaType::QDateTime: text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); break;
      case QMetaType::Bool: text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
      case QMetaType::Double: text = QString::number(v.toDouble(), 'g', 17); break;
      default: text = v.toString();
    }
    const QByteArray utf8 = text.toUtf8();
    values << QByteArray(utf8.constData() ? utf8.constData() : "", utf8.size());  // "" stays a value, not NULL
  }
  return values;
}

void execute(pg_conn* c, const QByteArray& sql, const QList<QByteArray>& values) {
  QList<const char*> v;
  for (const QByteArray& b : values) v << b.constData();
  PGresult* r = PQexecParams(c, sql.constData(), int(v.size()), nullptr, v.isEmpty() ? nullptr : v.constData(), nullptr,
                             nullptr, 0);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  const QString why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  PQclear(r);
  if (!ok) fail(why);
}

Result runDirect(PGconn* c, const QByteArray& sql, const QList<QByteArray>& values, bool keep) {
  // The statement runs to its end, whatever command timeout the data layer left on the connection.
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
  for (const QByteArray& v : values) ptrs.push_back(v.isNull() ? nullptr : v.constData());
  QElapsedTimer t;
  t.start();
  PGresult* r = PQexecParams(c, sql.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
  Result out;
  out.ms = double(t.nsecsElapsed()) / 1e6;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const QString why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    fail(why);
  }
  const int n = PQntuples(r), cols = PQnfields(r);
  out.rows = n;
  for (int k = 0; k < cols; ++k) out.columns << QString::fromUtf8(PQfname(r, k));
  if (keep) {
    out.values.reserve(n);
    for (int i = 0; i < n; ++i) {
      QStringList row;
      for (int k = 0; k < cols; ++k) row << (PQgetisnull(r, i, k) ? QString() : QString::fromUtf8(PQgetvalue(r, i, k)));
      out.values << row;
    }
  }
  PQclear(r);
  return out;
}

namespace {

double resultSum(const Result& r, const QString& column) {
  const int k = int(r.columns.indexOf(QRegularExpression("^" + QRegularExpression::escape(column) + "$",
                                                         QRegularExpression::CaseInsensitiveOption)));
  double sum = 0;
  if (k < 0) return sum;
  for (const QStringList& row : r.values) sum += row[k].toDouble();
  return sum;
}

double reportSum(frame::ReportWindow& w, const QString& column, long* rows = nullptr) {
  const auto report = w.currentReport();
  const report::RowSourcePtr t = report ? report->table(1) : nullptr;
  if (!t) fail("raportul ferestrei nu are date");
  if (rows) *rows = t->rowCount();
  const int k = t->indexOf(column);
  double sum = 0;
  if (k < 0) return sum;
  for (long i = 0; i < t->rowCount(); ++i) sum += t->value(i, k).toDouble();
  return sum;
}

}  // namespace

void sameRows(frame::ReportWindow& w, const Result& direct, const QString& name) {
  long rows = 0;
  reportSum(w, QString(), &rows);
  if (rows != direct.rows)
    fail(QString("%1: %2 randuri in raport, %3 in instructiune").arg(name).arg(rows).arg(direct.rows));
  // Every column that holds numbers on the server's side adds up to the same total in the report.
  for (int k = 0; k < direct.columns.size(); ++k) {
    bool numbers = !direct.values.isEmpty();
    for (const QStringList& row : direct.values)
      if (!row[k].isNull() && !isNumber(row[k])) {
        numbers = false;
        break;
      }
    if (!numbers) continue;
    const double a = resultSum(direct, direct.columns[k]), b = reportSum(w, direct.columns[k]);
    if (std::abs(a - b) > 0.005 + 1e-9 * std::abs(a))
      fail(QString("%1: coloana %2 insumeaza %3 in raport, %4 in instructiune")
               .arg(name, direct.columns[k]).arg(b, 0, 'f', 2).arg(a, 0, 'f', 2));
  }
}

namespace {

// A cell as compared between a statement and its twin: numbers to four decimals, the rest as sent.
QString comparable(const QString& cell) {
  bool ok = false;
  const double v = cell.toDouble(&ok);
  return ok ? QString::number(v, 'f', 4) : cell;
}

QStringList comparableRow(const QStringList& row, int from = 0, int count = -1) {
  QStringList out;
  const int end = count < 0 ? int(row.size()) : std::min(int(row.size()), from + count);
  for (int k = from; k < end; ++k) out << comparable(row[k]);
  return out;
}

}  // namespace

void sameResult(const Result& statement, const Result& twin, int orderKeys, const QString& name) {
  if (statement.values.size() != twin.values.size())
    fail(QString("%1: %2 randuri in instructiune, %3 in cea scrisa de mana").arg(name).arg(statement.values.size())
             .arg(twin.values.size()));
  if (!statement.values.isEmpty() && statement.values.first().size() != twin.values.first().size())
    fail(QString("%1: %2 coloane in instructiune, %3 in cea scrisa de mana").arg(name).arg(statement.values.first().size())
             .arg(twin.values.first().size()));
  QStringList a, b;
  for (int i = 0; i < statement.values.size(); ++i) {
    const QStringList ka = comparableRow(statement.values[i], 0, orderKeys), kb = comparableRow(twin.values[i], 0, orderKeys);
    if (ka != kb)
      fail(QString("%1: ordinea difera la randul %2 (%3 / %4)").arg(name).arg(i + 1).arg(ka.join('|'), kb.join('|')));
    a << comparableRow(statement.values[i]).join(QChar(0x1f));
    b << comparableRow(twin.values[i]).join(QChar(0x1f));
  }
  a.sort();
  b.sort();
  for (int i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      fail(QString("%1: randul %2 difera (%3 / %4)").arg(name).arg(i + 1).arg(QString(a[i]).replace(QChar(0x1f), '|'),
                                                                          QString(b[i]).replace(QChar(0x1f), '|')));
}

struct Bench::Private {
  outside::FakeMessages messages;  // a message would stop the run: it is printed and kept instead
  QString lastMessage;
  QEventLoop* waiting = nullptr;  // the click being timed, ended by a message
  std::unique_ptr<ado::Connection> conn;
  host::Session session;
  std::unique_ptr<host::Launcher> launcher;
};

Bench::Bench(const QApplication& app, const char* program, double scale)
    : p_(std::make_unique<Private>()), args_(readArgs(app.arguments(), program, scale)) {
  // As the program does (host/main.cpp): without TZ the C library reads the zone file again for every
  // local date it builds, a second on a card of 200,000 lines.
  if (qEnvironmentVariableIsEmpty("TZ")) {
    qputenv("TZ", ":/etc/localtime");
    tzset();
  }
  p_->messages.onMessage([this](const outside::RecordedMessage& m) {
    p_->lastMessage = m.prompt;
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.prompt));
    if (p_->waiting) QMetaObject::invokeMethod(p_->waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });
  const QString database = databaseOf(args_.scale);
  try {
    ensureDatabase(ado::adminConnectionString(), database);
    dbtool::Tool tool(withDatabase(ado::adminConnectionString(), database),
                      [](const QString& s) { std::printf("%s\n", qPrintable(s)); });
    tool.init();
    QElapsedTimer t;
    t.start();
    if (tool.demo(args_.scale, kSeed, args_.force, kYear))
      std::printf("societatea demo generata in %.1f s (%s)\n", double(t.elapsed()) / 1000.0, qPrintable(database));
    // The windows work as the program does: the application's role, a user with every right signed in (what the
    // server asks of a reopening of periods), the company opened by the host's steps.
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
      ado::Connection admin;
      admin.Open(withDatabase(ado::adminConnectionString(), database));
      admin.Execute("DELETE FROM AdmVarnel.dbo.Drepturi WHERE IdUtilizator IN (SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'bench')");
      admin.Execute("DELETE FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'bench'");
    }
    tool.addUser(QStringLiteral("bench"), password);
    tool.setRight(QStringLiteral("bench"), {}, {}, {}, true);
    p_->conn = std::make_unique<ado::Connection>();
    p_->conn->Open(withDatabase(ado::defaultConnectionString(), database));
    p_->session.userId = host::signIn(p_->conn.get(), QStringLiteral("bench"), password);
    if (p_->session.userId <= 0) fail("utilizatorul bench nu s-a putut conecta");
    for (const host::Company& c : host::companies(p_->conn.get()))
      if (c.societate.compare(QLatin1String("Demo"), Qt::CaseInsensitive) == 0) p_->session.company = c;
    if (p_->session.company.id == 0) fail("societatea Demo lipseste din AdmVarnel");
    p_->session.workingDate = QDate(kYear, 12, 31);
    p_->session.connection = p_->conn.get();
    p_->session.appFolder = QCoreApplication::applicationDirPath();
    p_->session.userName = QStringLiteral("bench");
    host::openCompany(p_->conn.get(), p_->session.company, p_->session.workingDate);
    p_->launcher = std::make_unique<host::Launcher>(&p_->session);
    ready_ = true;
  } catch (const Failure& f) {
    std::fprintf(stderr, "eroare: %s\n", qPrintable(f.what));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "eroare: %s\n", e.what());
  }
  std::fflush(stdout);
}

Bench::~Bench() = default;

void Bench::executeAsMaintenance(const QByteArray& sql) {
  PGconn* c = PQconnectdb(withDatabase(ado::adminConnectionString(), databaseOf(args_.scale)).toUtf8().constData());
  if (PQstatus(c) != CONNECTION_OK) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    fail(QString("conexiune de intretinere: %1").arg(why));
  }
  PGresult* r = PQexec(p_->conn->raw(), "SHOW search_path");
  const QByteArray path = PQresultStatus(r) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
  PQclear(r);
  try {
    execute(c, "SELECT set_config('search_path', $1, false)", {path});
    execute(c, sql);
  } catch (...) {
    PQfinish(c);
    throw;
  }
  PQfinish(c);
}

void Bench::vacuum() {
  PGconn* c = PQconnectdb(withDatabase(ado::adminConnectionString(), databaseOf(args_.scale)).toUtf8().constData());
  auto failed = [c](const char* what) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    fail(QString("%1: %2").arg(QLatin1String(what), why));
  };
  if (PQstatus(c) != CONNECTION_OK) failed("conexiune");
  // Every table of the company's schema and of the central one (the periods, the companies' settings).
  const QByteArray schema = p_->conn->Company().toUtf8();
  PGresult* r = PQexecParams(c,
                             "SELECT format('%I.%I', n.nspname, t.relname) FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
                             "WHERE t.relkind = 'r' AND n.nspname IN ($1, 'admvarnel') ORDER BY 1",
                             1, nullptr, std::array<const char*, 1>{schema.constData()}.data(), nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    PQclear(r);
    failed("tabelele societatii");
  }
  QByteArray list;
  for (int i = 0; i < PQntuples(r); ++i) list += (i ? ", " : "") + QByteArray(PQgetvalue(r, i, 0));
  PQclear(r);
  r = PQexec(c, ("VACUUM " + list).constData());
  if (PQresultStatus(r) != PGRES_COMMAND_OK) {
    PQclear(r);
    failed("VACUUM");
  }
  PQclear(r);
  PQfinish(c);
}

ado::Connection& Bench::conn() { return *p_->conn; }
int Bench::year() const { return kYear; }

QVariant Bench::value(const QString& sql, const QVariantList& params) {
  const ado::RecordsetPtr rs = p_->conn->Execute(sql, params);
  if (!rs || rs->EOF_()) return {};
  return rs->fields().Item(0).Value();
}

void Bench::sayCounts(const QList<QPair<QString, QString>>& labelAndStatement) {
  QStringList parts;
  for (const auto& [label, sql] : labelAndStatement) parts << QString("%1: %2").arg(label).arg(value(sql).toLongLong());
  std::printf("%s (scala %g)\n", qPrintable(parts.join(", ")), args_.scale);
  std::fflush(stdout);
}

frame::ReportWindow& Bench::open(const QString& menu) {
  const host::MenuEntry* e = command(menu);
  if (!e) fail(QString("comanda de meniu %1 lipseste").arg(menu));
  p_->lastMessage.clear();
  if (!p_->launcher->launch(*e)) fail(QString("%1: %2").arg(menu, p_->lastMessage));
  auto* w = frame::testkit::openedWindow<frame::ReportWindow>();
  if (!w) fail(QString("%1: nu s-a deschis nicio fereastra (%2)").arg(menu, p_->lastMessage));
  return *w;
}

void Bench::close(frame::ReportWindow& w) {
  w.CloseForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

double Bench::clickToFirstPage(frame::ReportWindow& w) {
  auto* run = w.as<forms::CommandButton>(frame::ctl::Run);
  if (!run) fail("fereastra nu are butonul de raport");
  QEventLoop loop;
  QElapsedTimer t;
  double ms = -1;
  // The first page is timed; the rest of the report is laid out before the window is left.
  QObject::connect(w.viewer(), &report::Viewer::FirstPageShown, &loop, [&] { ms = double(t.nsecsElapsed()) / 1e6; });
  QObject::connect(w.viewer(), &report::Viewer::BusyEnded, &loop, [&] { loop.quit(); });
  QTimer::singleShot(1200000, &loop, &QEventLoop::quit);
  p_->lastMessage.clear();
  p_->waiting = &loop;
  t.start();
  run->click();
  if (p_->lastMessage.isEmpty()) loop.exec();
  p_->waiting = nullptr;
  if (ms < 0) fail(p_->lastMessage.isEmpty() ? QString("fereastra nu a aratat prima pagina") : p_->lastMessage);
  return ms;
}

double Bench::menuToFirstPage(const QString& menu, const std::function<void(const report::Report&)>& check) {
  const host::MenuEntry* e = command(menu);
  if (!e) fail(QString("comanda de meniu %1 lipseste").arg(menu));
  QList<QWidget*> before;  // the windows already shown
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before << w;
  QEventLoop loop;
  QElapsedTimer t;
  double ms = -1;
  p_->lastMessage.clear();
  t.start();
  if (!p_->launcher->launch(*e)) fail(QString("%1: %2").arg(menu, p_->lastMessage));
  // The viewer raises its events after the call that handed it the report has returned.
  report::Viewer* viewer = nullptr;
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !before.contains(w) && (viewer = w->findChild<report::Viewer*>())) {
      window = w;
      break;
    }
  if (!viewer) fail(QString("%1: nu s-a deschis nicio fereastra cu raport (%2)").arg(menu, p_->lastMessage));
  QObject::connect(viewer, &report::Viewer::FirstPageShown, &loop, [&] { ms = double(t.nsecsElapsed()) / 1e6; });
  QObject::connect(viewer, &report::Viewer::BusyEnded, &loop, [&] { loop.quit(); });
  QTimer::singleShot(1200000, &loop, &QEventLoop::quit);
  p_->waiting = &loop;
  if (p_->lastMessage.isEmpty()) loop.exec();
  p_->waiting = nullptr;
  try {
    if (ms < 0) fail(p_->lastMessage.isEmpty() ? QString("fereastra nu a aratat prima pagina") : p_->lastMessage);
    if (check) {
      if (!viewer->reportSource()) fail("fereastra nu are raport");
      check(*viewer->reportSource());
    }
  } catch (...) {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    throw;
  }
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  return ms;
}

QList<frame::Statement> Bench::planned(frame::ReportWindow& w) {
  const auto& plan = w.controller().descriptor().plan;
  if (!plan) return {};
  const std::optional<frame::RunPlan> p = plan(w.controller());
  if (!p || p->statement.text.isEmpty()) return {};
  return {p->statement};
}

QByteArray Bench::translate(const frame::Statement& st) { return p_->conn->Translate(st.text).toUtf8(); }

int Bench::run(const QList<Case>& cases) {
  if (!ready_) return 1;
  int failures = 0;
  for (int k = 0; k < cases.size(); ++k) {
    if (args_.only >= 0 && k != args_.only) continue;
    const Case& c = cases[k];
    const QByteArray nameText = c.name.toUtf8();
    const char* name = nameText.constData();
    try {
      // The statements as the window composes them for the case's filters.
      frame::ReportWindow* w = &open(c.menu);
      QList<frame::Statement> statements;
      try {
        if (c.filters) c.filters(*this, *w);
        statements = c.statements ? c.statements(*w) : planned(*w);
      } catch (...) {
        close(*w);
        throw;
      }
      close(*w);
      if (statements.isEmpty()) fail("fereastra nu compune nicio instructiune");
      QList<QByteArray> sql;
      QList<QList<QByteArray>> values;
      for (const frame::Statement& st : statements) {
        sql << translate(st);
        values << paramsOf(st);
      }
      if (args_.sql) {
        for (int i = 0; i < sql.size(); ++i)
          std::printf("-- %s:\n%s\n-- parametri: %s\n", name, sql[i].constData(), values[i].join(", ").constData());
        for (const Twin& twin : c.twins)
          std::printf("-- %s, scrisa de mana (instructiunea %d):\n%s\n", name, twin.statement + 1, qPrintable(twin.sql));
        continue;
      }
      // The first round also keeps the rows to compare (statements of minutes are not run once more).
      QList<Result> kept;
      double direct = 0;
      for (int i = 0; i < sql.size(); ++i) {
        kept << runDirect(p_->conn->raw(), sql[i], values[i], true);
        direct += kept.last().ms;
      }
      long rows = 0;
      for (const Result& r : kept) rows += r.rows;
      for (int r = 1; r < args_.rounds; ++r) {
        double ms = 0;
        for (int i = 0; i < sql.size(); ++i) ms += runDirect(p_->conn->raw(), sql[i], values[i], false).ms;
        direct = std::min(direct, ms);
      }
      std::printf("%-34s randuri %8ld  instructiunea direct %9.1f ms\n", name, rows, direct);
      std::fflush(stdout);
      // The hand-written twins: their rows against the statement's, then both timed in turn.
      for (const Twin& twin : c.twins) {
        const int k = twin.statement;
        const QList<QByteArray> tv = twin.values ? twin.values(values[k]) : values[k];
        const QByteArray tsql = twin.sql.toUtf8();
        sameResult(kept[k], runDirect(p_->conn->raw(), tsql, tv, true), twin.orderKeys, c.name);
        double bestStatement = 1e300, bestTwin = 1e300;
        for (int r = 0; r < args_.rounds; ++r) {
          bestStatement = std::min(bestStatement, runDirect(p_->conn->raw(), sql[k], values[k], false).ms);
          bestTwin = std::min(bestTwin, runDirect(p_->conn->raw(), tsql, tv, false).ms);
        }
        const double ratio = bestStatement / bestTwin;
        std::printf("%-34s scrisa de mana %9.1f ms  instructiunea %9.1f ms  (raport %.2f%s)\n", name, bestTwin,
                    bestStatement, ratio, ratio <= kTwinTarget ? "" : ", PESTE TINTA");
        std::fflush(stdout);
      }
      // The window from the host's menu, a new one each round.
      double window = 1e300;
      for (int r = 0; r < args_.rounds; ++r) {
        frame::ReportWindow& win = open(c.menu);
        try {
          if (c.filters) c.filters(*this, win);
          window = std::min(window, clickToFirstPage(win));
          if (r == 0) {
            if (c.check) c.check(*this, win, kept);
            else sameRows(win, kept.first(), c.name);
          }
        } catch (...) {
          close(win);
          throw;
        }
        close(win);
      }
      const double added = 100.0 * (window - direct) / direct;
      std::printf("%-34s fereastra pana la prima pagina %9.1f ms  (%+.1f%% fata de instructiune%s)\n", name, window,
                  added, added < kTarget ? "" : ", PESTE TINTA");
    } catch (const Failure& f) {
      ++failures;
      std::printf("%-34s eroare: %s\n", name, qPrintable(f.what));
    } catch (const std::exception& e) {
      ++failures;
      std::printf("%-34s eroare: %s\n", name, e.what());
    }
    std::fflush(stdout);
  }
  return failures ? 1 : 0;
}

}  // namespace benchkit
