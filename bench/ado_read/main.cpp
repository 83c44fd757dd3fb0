// Reading speed of Recordset against plain libpq, in the same run, over the same rows:
//   ado_read_bench [rows (1000000)] [libpq connection string (the installation's database)]
// Each side runs the statement, walks every row and turns every cell into its Qt value (int, double,
// QString, QDateTime); the best of three rounds is reported. Target: Recordset >= 0.8 of libpq.
// Then the time Sort takes over the same rows, by a text and by a number.
#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <charconv>
#include <cstdio>
#include <libpq-fe.h>

namespace {

struct Sums {
  qlonglong ids = 0;
  double amounts = 0;
  qlonglong chars = 0;
  qlonglong days = 0;
  bool operator==(const Sums& o) const {
    return ids == o.ids && qAbs(amounts - o.amounts) < 1e-3 && chars == o.chars && days == o.days;
  }
};

int digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

QDateTime timestamp(const char* p, int len) {
  QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
  QTime t(0, 0);
  if (len >= 19) t = QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
  return QDateTime(d, t);
}

void check(PGconn* c, PGresult* r, const char* what) {
  const auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s: %s\n", what, PQerrorMessage(c));
    std::exit(1);
  }
}

Sums readRaw(PGconn* c, const char* sql) {
  Sums s;
  PGresult* r = PQexec(c, sql);
  check(c, r, "libpq");
  const int n = PQntuples(r);
  for (int i = 0; i < n; ++i) {
    int id = 0;
    const char* v = PQgetvalue(r, i, 0);
    std::from_chars(v, v + PQgetlength(r, i, 0), id);
    double amount = 0;
    v = PQgetvalue(r, i, 1);
    std::from_chars(v, v + PQgetlength(r, i, 1), amount);
    const QString name = QString::fromUtf8(PQgetvalue(r, i, 2), PQgetlength(r, i, 2));
    const QDateTime when = timestamp(PQgetvalue(r, i, 3), PQgetlength(r, i, 3));
    s.ids += id;
    s.amounts += amount;
    s.chars += name.size();
    s.days += when.date().day();
  }
  PQclear(r);
  return s;
}

Sums readRecordset(ado::Connection* c, const QString& sql) {
  Sums s;
  ado::Recordset rs;
  rs.Open(sql, c);
  ado::Fields f = rs.fields();
  for (; !rs.EOF_(); rs.MoveNext()) {
    s.ids += f[0].Value().toInt();
    s.amounts += f[1].Value().toDouble();
    s.chars += f[2].Value().toString().size();
    s.days += f[3].Value().toDateTime().date().day();
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // Without TZ the C library looks at /etc/localtime again for every local-time date it makes, on
  // both sides alike; with it the comparison shows the data layer's own share.
  const bool tzGiven = qEnvironmentVariableIsSet("TZ");
  if (!tzGiven) qputenv("TZ", ":/etc/localtime");
  QCoreApplication app(argc, argv);
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  const QString conninfo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : ado::adminConnectionString();

  ado::Connection conn;
  conn.Open(conninfo);
  PGconn* raw = conn.raw();
  // The rows: a view over generate_series in a schema of its own, read by the company connection as
  // callers read their tables.
  const QByteArray setup = QString(
      "DROP SCHEMA IF EXISTS ado_bench CASCADE; CREATE SCHEMA ado_bench; "
      "CREATE VIEW ado_bench.lista AS SELECT g AS id, (g * 1.25)::numeric(18,2) AS suma, "
      "'Produsul numarul ' || g AS nume, timestamp '2026-01-01' + g * interval '1 minute' AS data "
      "FROM generate_series(1, %1) AS g").arg(rows).toUtf8();
  PGresult* r = PQexec(raw, setup.constData());
  check(raw, r, "setup");
  PQclear(r);
  conn.SetCompany("ado_bench");
  const QString sql = "SELECT id, suma, nume, data FROM lista";
  const QByteArray rawSql = "SELECT id, suma, nume, data FROM ado_bench.lista";

  readRecordset(&conn, sql);  // warm up: translation cached, server caches filled
  double bestRaw = 1e100, bestRs = 1e100;
  Sums a, b;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    a = readRaw(raw, rawSql.constData());
    bestRaw = std::min(bestRaw, t.nsecsElapsed() / 1e9);
    t.restart();
    b = readRecordset(&conn, sql);
    bestRs = std::min(bestRs, t.nsecsElapsed() / 1e9);
  }
  // Sorting the rows read, by a text (each text's collation key taken once per row) and by a number.
  double bestTextSort = 1e100, bestNumberSort = 1e100;
  {
    ado::Recordset rs;
    rs.Open(sql, &conn);
    for (int round = 0; round < 3; ++round) {
      QElapsedTimer t;
      t.start();
      rs.setSort("nume DESC");
      bestTextSort = std::min(bestTextSort, t.nsecsElapsed() / 1e9);
      t.restart();
      rs.setSort("suma DESC");
      bestNumberSort = std::min(bestNumberSort, t.nsecsElapsed() / 1e9);
      rs.setSort("");
    }
  }
  r = PQexec(raw, "DROP SCHEMA ado_bench CASCADE");
  PQclear(r);
  if (!(a == b)) {
    std::fprintf(stderr, "the two readers disagree\n");
    return 1;
  }
  const double rawRate = rows / bestRaw, rsRate = rows / bestRs;
  std::printf("rows            %ld%s\n", rows, tzGiven ? "" : " (TZ=:/etc/localtime)");
  std::printf("libpq           %.0f rows/s (%.3f s)\n", rawRate, bestRaw);
  std::printf("Recordset       %.0f rows/s (%.3f s)\n", rsRate, bestRs);
  std::printf("ratio           %.2f (target >= 0.80)\n", rsRate / rawRate);
  std::printf("Sort by text    %.3f s\n", bestTextSort);
  std::printf("Sort by number  %.3f s\n", bestNumberSort);
  return 0;
}
