// The month-end runs over the demo company at about 1,000,000 stock movement lines (scale 230), each round in a
// transaction rolled back, each next to a hand-written statement that does the same work plainly: 0 PFL for
// December from no priced month by CUMP and 1 by FIFO (the monthly weighted average, a FIFO by running sums),
// 2 PFL by CUMP after a FIFO year, when it makes the statistics of every product again, 3 Validari "glo" for the
// year (plain updates); then 4 the stock prices window (FIFO) from the click on "Calculeaza" to its message,
// against PFL run directly. Best of the rounds; --case K runs the K-th alone.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "entry/periodclose/modul.h"
#include "entry/periodclose/windows.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"

#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>

namespace {

// The weighted average of each product, depot and month of the year, from its entries at cost.
const char* kTwinCump =
    "SELECT m.codprodus, m.depozit, extract(month FROM m.data) AS luna,"
    " sum(m.miscare * m.pret) FILTER (WHERE m.intrare = 1) / nullif(sum(m.miscare) FILTER (WHERE m.intrare = 1), 0)"
    " FROM miscaristoc m WHERE m.semn <> 0 GROUP BY 1, 2, 3";

// FIFO by running sums: each entry's slice of the product's entries in depot order, the issues' total, the value
// of the entries' slices the issues reach.
const char* kTwinFifo =
    "WITH e AS (SELECT m.codprodus AS cod, m.depozit AS dep, m.miscare AS q, m.pret,"
    " sum(m.miscare) OVER (PARTITION BY m.codprodus, m.depozit ORDER BY m.data, m.document, m.crt) - m.miscare AS s0"
    " FROM miscaristoc m WHERE m.semn <> 0 AND m.miscare > 0),"
    " o AS (SELECT m.codprodus AS cod, m.depozit AS dep, sum(-m.miscare) AS q FROM miscaristoc m"
    " WHERE m.semn <> 0 AND m.miscare < 0 GROUP BY 1, 2)"
    " SELECT e.cod, e.dep, sum(greatest(0, least(e.s0 + e.q, o.q) - e.s0) * e.pret) FROM e JOIN o USING (cod, dep) GROUP BY 1, 2";

const char* kTwinValidari =
    "UPDATE capdocint SET validat = 1 WHERE validat = 0 AND \"data documentului\" BETWEEN $1 AND $2;"
    "UPDATE capdocinte SET validat = 1 WHERE validat = 0 AND \"data documentului\" BETWEEN $1 AND $2;"
    "UPDATE \"cap intrari\" SET validat = 1 WHERE validat = 0 AND \"data intrare gestiune\" BETWEEN $1 AND $2;"
    "UPDATE cap_iesiri SET validat = 1 WHERE validat = 0 AND \"data documentului\" BETWEEN $1 AND $2;"
    "UPDATE captransf SET validat = 1 WHERE validat = 0 AND data BETWEEN $1 AND $2;"
    "UPDATE capbonconsum SET validat = 1 WHERE validat = 0 AND data BETWEEN $1 AND $2;"
    "UPDATE capinventar SET validat = 1 WHERE validat = 0 AND \"data inventar\" BETWEEN $1 AND $2;"
    "UPDATE capplati SET validat = 1 WHERE validat = 0 AND datadoc BETWEEN $1 AND $2;"
    "UPDATE capincasari SET validat = 1 WHERE validat = 0 AND datadoc BETWEEN $1 AND $2;"
    "UPDATE liniicorectii SET validat = 1 WHERE validat = 0 AND data BETWEEN $1 AND $2;"
    "UPDATE \"curs valutar\" SET validat = 1 WHERE validat = 0 AND data BETWEEN $1 AND $2;"
    "UPDATE capapi SET validat = 1 WHERE validat = 0 AND datadoc BETWEEN $1 AND $2;"
    "UPDATE zconta_capinregistrari SET validat = 1 WHERE validat = 0 AND datadocument BETWEEN $1 AND $2;"
    "UPDATE depozite SET furnizori = $2, clienti = $2, altele = $2;"
    "UPDATE admvarnel.societati SET curs = $2, incasari = $2, plati = $2, corectii = $2, jv = $2, jc = $2, ai = $2, ap = $2,"
    " od = $2, sal = $2 WHERE id = SocietateCurenta()";

// Opens the company's periods and takes every mark off (not timed), so that each run has the whole year to do.
const char* kUnvalidated =
    "UPDATE admvarnel.societati SET calculpump = NULL, curs = NULL, incasari = NULL, plati = NULL, corectii = NULL, jv = NULL,"
    " jc = NULL, ai = NULL, ap = NULL, od = NULL, sal = NULL WHERE id = SocietateCurenta();"
    "UPDATE depozite SET furnizori = NULL, clienti = NULL, altele = NULL;"
    "UPDATE capdocint SET validat = 0; UPDATE capdocinte SET validat = 0; UPDATE \"cap intrari\" SET validat = 0;"
    "UPDATE cap_iesiri SET validat = 0; UPDATE captransf SET validat = 0; UPDATE capbonconsum SET validat = 0;"
    "UPDATE capinventar SET validat = 0; UPDATE capplati SET validat = 0; UPDATE capincasari SET validat = 0;"
    "UPDATE liniicorectii SET validat = 0; UPDATE \"curs valutar\" SET validat = 0; UPDATE capapi SET validat = 0;"
    "UPDATE zconta_capinregistrari SET validat = 0";

void exec(PGconn* c, const QByteArray& sql, const QList<QByteArray>& values = {}) {
  QList<const char*> v;
  for (const QByteArray& b : values) v << b.constData();
  PGresult* r = values.isEmpty() ? PQexec(c, sql.constData())
                                 : PQexecParams(c, sql.constData(), int(v.size()), nullptr, v.constData(), nullptr, nullptr, 0);
  const ExecStatusType st = PQresultStatus(r);
  const QString err = QString::fromUtf8(PQerrorMessage(c));
  PQclear(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) benchkit::fail(err);
}

// Milliseconds of `work` run in a transaction after `before`, rolled back; the best of the rounds.
double best(PGconn* c, int rounds, const QByteArray& before, const std::function<void()>& work) {
  double b = -1;
  for (int i = 0; i < rounds; ++i) {
    exec(c, "BEGIN");
    if (!before.isEmpty()) exec(c, before);
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    exec(c, "ROLLBACK");
    if (b < 0 || ms < b) b = ms;
  }
  return b;
}

void line(const char* name, double ours, double twin, const char* twinName) {
  std::printf("%-44s %10.0f ms   %-28s %10.0f ms   %.2fx\n", name, ours, twinName, twin, twin > 0 ? ours / twin : 0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "monthend_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de miscare a stocului", "SELECT COUNT(*) FROM MiscariStoc"},
                   {"produse", "SELECT COUNT(*) FROM CoduriProdus"}});
  PGconn* c = bench.conn().raw();
  const int rounds = bench.args().rounds;
  const int id = bench.value("SELECT dbo.SocietateCurenta()").toInt();
  const QByteArray idText = QByteArray::number(id);
  const QByteArray y = QByteArray::number(bench.year());
  // --case K: 0 CUMP, 1 FIFO, 2 CUMP after a FIFO year, 3 Validari, 4 the window.
  const int only = bench.args().only;
  auto wanted = [only](int k) { return only < 0 || only == k; };
  try {
    // No month priced, as a save dated in January leaves the company (the statistics hold the averages).
    const QByteArray noPrices = "UPDATE admvarnel.societati SET calculpump = NULL WHERE id = SocietateCurenta()";
    // After a run that committed FIFO prices: the averages back (a CUMP run), then no month priced.
    const QByteArray averages = noPrices + "; SELECT PFL(12, 'CUMP', 'Decembrie', " + idText + "); " + noPrices;
    const char* kinds[] = {"CUMP", "FIFO"};
    for (int k = 0; k < 2; ++k) {
      if (!wanted(k)) continue;
      const QByteArray metoda = kinds[k];
      const double ours = best(c, rounds, noPrices, [&] {
        exec(c, "SELECT PFL(12, $1, 'Decembrie', $2)", {metoda, idText});
      });
      const double twin = best(c, rounds, {}, [&] { exec(c, k == 0 ? kTwinCump : kTwinFifo); });
      line(k == 0 ? "PFL decembrie, CUMP" : "PFL decembrie, FIFO", ours, twin,
           k == 0 ? "media lunara scrisa de mana" : "FIFO cu sume cumulate");
    }
    // Every month of every product priced FIFO, then the prices sent back to before January (as a save dated in
    // January does): the run makes the statistics of every product again.
    if (wanted(2)) {
      const QByteArray afterFifo = noPrices + "; SELECT PFL(12, 'FIFO', 'Decembrie', " + idText +
                                   "); UPDATE admvarnel.societati SET calculpump = NULL WHERE id = SocietateCurenta()";
      const double ours = best(c, rounds, afterFifo, [&] {
        exec(c, "SELECT PFL(12, 'CUMP', 'Decembrie', $1)", {idText});
      });
      const double twin = best(c, rounds, {}, [&] { exec(c, kTwinCump); });
      line("PFL decembrie, CUMP dupa un an FIFO", ours, twin, "media lunara scrisa de mana");
    }
    if (wanted(3)) {
      const QList<QByteArray> year{y + "-01-01", y + "-12-31"};
      const double ours = best(c, rounds, kUnvalidated, [&] {
        exec(c, "SELECT Validari($1, $2, 0, 'glo', $3)", {year[0], year[1], idText});
      });
      const QByteArray twinSql = QByteArray(kTwinValidari).replace("$1", "'" + year[0] + "'").replace("$2", "'" + year[1] + "'");
      const double twin = best(c, rounds, kUnvalidated, [&] { exec(c, twinSql); });
      line("Validari glo, anul intreg", ours, twin, "actualizari simple");
    }
    if (!wanted(4)) return 0;

    // The window: from the click on "Calculeaza" to the success message, against PFL run directly (both commit;
    // FIFO, the method whose run has work to do; the averages are put back after each).
    outside::FakeMessages messages;
    double window = -1, direct = -1;
    for (int i = 0; i < rounds; ++i) {
      exec(c, averages);
      std::unique_ptr<QObject> closing(com::createObject("PeriodClose.OperSpec"));
      com::invoke(closing.get(), "Apel", {QVariant::fromValue(&bench.conn()), QStringLiteral("FIFO"), bench.year(),
                                       QDateTime(QDate(bench.year(), 12, 31), QTime(0, 0)), id});
      auto* w = com::SingleWindow<periodclose::CalculPump>::current();
      if (!w) benchkit::fail(QStringLiteral("Fereastra Calcul FIFO nu s-a deschis."));
      w->cmbLuna->setText(QStringLiteral("Decembrie"));
      QElapsedTimer t;
      double ms = -1;
      messages.onMessage([&](const outside::RecordedMessage&) { ms = t.nsecsElapsed() / 1e6; });
      t.start();
      w->cmdAction(0)->click();
      if (messages.last().prompt != QStringLiteral("Operatiune realizata cu succes!!")) benchkit::fail(messages.last().prompt);
      if (window < 0 || ms < window) window = ms;
      exec(c, averages);
      QElapsedTimer d;
      d.start();
      exec(c, "SELECT PFL(12, 'FIFO', 'Decembrie', $1)", {idText});
      const double dm = d.nsecsElapsed() / 1e6;
      if (direct < 0 || dm < direct) direct = dm;
      QApplication::processEvents();
    }
    exec(c, averages);
    line("fereastra Calcul FIFO, clic -> mesaj", window, direct, "PFL direct");
  } catch (const benchkit::Failure& f) {
    std::printf("EROARE: %s\n", qPrintable(f.what));
    return 1;
  }
  return 0;
}
