#pragma once
// What the benchmarks of the report windows share: the command line, the demo company generated once
// at a scale in its own database, a window's statements run directly on the server (libpq, every row
// received), the window opened from the host's menu and timed from the click on its run button to the
// viewer's first page, the rows of both compared, best of the rounds, one line of figures a case.
//
//   <program> [--scale N] [--rounds R (3)] [--force] [--case K] [--sql]
//
// The demo of scale N lives in the database catastif_bench_<N> next to the installation's (CATASTIF_DB
// or the project's cluster), made by the first program that asks for that scale; --force generates it
// again; --case K runs the K-th case alone (from 0); --sql prints the statements and stops. A failed
// case prints its message and the program ends with 1 after the other cases. The window's statement
// runs with the data layer's command timeout (30 s), as in the program: a statement that takes longer
// fails in the window with the server's message.
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct pg_conn;
namespace ado { class Connection; }
namespace frame {
class ReportWindow;
struct Statement;
}
namespace report { class Report; }

namespace benchkit {

// A failure of a case (or of the set-up): its message.
struct Failure {
  QString what;
};
[[noreturn]] void fail(const QString& what);

struct Args {
  double scale = 1;
  int rounds = 3;
  bool force = false;
  int only = -1;  // --case K
  bool sql = false;
};
// The command line; a wrong one prints the usage and ends the program with 2.
Args readArgs(const QStringList& arguments, const char* program, double scale);

// A statement run directly: the time it took on the server and over the wire, and its rows as the
// server's text (kept only when asked for).
struct Result {
  double ms = 0;
  long rows = 0;
  QStringList columns;
  QList<QStringList> values;  // NULL as a null QString
};

// A statement's values as libpq text parameters (a null value stays NULL).
QList<QByteArray> paramsOf(const frame::Statement& st);
// Runs `sql` ($1, $2, ... for `values`) to its end whatever the connection's statement timeout;
// throws Failure with the server's message.
Result runDirect(pg_conn* c, const QByteArray& sql, const QList<QByteArray>& values, bool keep);

// A statement that returns no rows (a benchmark's own set-up), `values` as $1, $2, ...; Failure with the server's
// message.
void execute(pg_conn* c, const QByteArray& sql, const QList<QByteArray>& values = {});

class Bench;

// A hand-written PostgreSQL twin of one of a case's statements: plain SQL over the same tables that
// returns the same rows in the same order. It is run next to the statement, its rows compared with the
// statement's (the same sequence of the `orderKeys` leading columns, the same rows overall; numbers
// compared to four decimals), both timed, and the ratio printed (target: the statement within 1.5x).
struct Twin {
  QString sql;
  int orderKeys = 0;
  // Its values ($1, $2, ...) from the statement's (when empty: the statement's own, all of them).
  std::function<QList<QByteArray>(const QList<QByteArray>&)> values = {};
  int statement = 0;  // which of the case's statements it doubles
};

// The same rows in `twin` as in `statement` (see Twin); Failure naming the first difference.
void sameResult(const Result& statement, const Result& twin, int orderKeys, const QString& name);

// One measured report: the menu command that opens its window, the filters set before the click, the
// statements the run reads (when empty: the statement of the window's own plan) and what is compared
// between the report's rows and the statements' (when empty: the first table of the report against the
// first statement: the same number of rows and the same sum of every numeric column).
struct Case {
  QString name;
  QString menu;
  std::function<void(Bench&, frame::ReportWindow&)> filters = {};
  std::function<QList<frame::Statement>(frame::ReportWindow&)> statements = {};
  std::function<void(Bench&, frame::ReportWindow&, const QList<Result>&)> check = {};
  QList<Twin> twins = {};
};

// The same rows in the report's first table as in `direct`: as many, and the same sum of every column
// that holds numbers on the server's side.
void sameRows(frame::ReportWindow& w, const Result& direct, const QString& name);

class Bench {
public:
  // `program` names the program in the usage; `scale` is its default scale. The database is created,
  // the demo generated when missing and the connection opened on the company; a failure prints its
  // message and ready() is false.
  Bench(const QApplication& app, const char* program, double scale);
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  bool ready() const { return ready_; }
  const Args& args() const { return args_; }
  ado::Connection& conn();
  int year() const;

  // The first value of a statement on the company (the data layer's dialect, `?` for values).
  QVariant value(const QString& sql, const QVariantList& params = {});
  // Prints what the demo holds: each label with the count its statement gives, and the scale.
  void sayCounts(const QList<QPair<QString, QString>>& labelAndStatement);
  // VACUUM of the company's tables, as their owner and outside any transaction: a round rolled back leaves every row
  // it wrote (and every version its updates made) dead in the tables until a vacuum clears them, and the next round,
  // ours or the twin's, would read them (or meet the autovacuum clearing them). A benchmark of writing runs calls it
  // before each round, untimed, so that every round starts from the same tables. Failure with the server's message.
  void vacuum();
  // Runs a statement of a case's set-up as the maintenance (the administrator's role, on the company's search path), as
  // the demo generator writes: rows of the years before the company's year, which the year's guard refuses to the
  // application's role.
  void executeAsMaintenance(const QByteArray& sql);

  // The window a menu command opens (its caption as in the host's menu), or Failure with the message
  // it showed.
  frame::ReportWindow& open(const QString& menu);
  // Closes a window opened by open().
  void close(frame::ReportWindow& w);
  // The time from the click on "Raporteaza" to the first page the viewer shows; Failure with the
  // window's message when it shows none.
  double clickToFirstPage(frame::ReportWindow& w);
  // A report shown as soon as its window opens (a print viewer window without filters): the time from
  // the menu command to the viewer's first page; `check` reads the report shown once the viewer has
  // laid it all out, then the window is closed. Failure with the message the window showed.
  double menuToFirstPage(const QString& menu, const std::function<void(const report::Report&)>& check = {});
  // The statements the window's plan composes for its filters as they stand.
  QList<frame::Statement> planned(frame::ReportWindow& w);
  // The statement text as the data layer sends it to the server.
  QByteArray translate(const frame::Statement& st);

  // Runs the cases (or the one --case names); returns the program's exit code.
  int run(const QList<Case>& cases);

private:
  struct Private;
  std::unique_ptr<Private> p_;
  Args args_;
  bool ready_ = false;
};

}  // namespace benchkit
