// The cost of the text type of the database (compat.ntext: Romanian order, case and blanks ignored)
// against plain text in the cluster's own collation and against citext, over the same rows:
//   text_order_bench [rows (1000000)] [libpq connection string (the installation's database)]
// Each statement runs on one column of a temporary table, written as the data layer sends it (LIKE as
// compat's operator); the best of three rounds is printed with the ratio to plain text. The database
// must hold the schema compat (catastif-db init).
#include "platform/ado/localdb.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace {

PGconn* g_conn = nullptr;

void run(const QString& sql) {
  PGresult* r = PQexec(g_conn, sql.toUtf8().constData());
  const auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), PQerrorMessage(g_conn));
    std::exit(1);
  }
  PQclear(r);
}

double best(const QString& sql) {
  double ms = 1e18;
  for (int round = 0; round < 3; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    run(sql);
    ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  const QString conninfo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : ado::defaultConnectionString();
  g_conn = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(g_conn) != CONNECTION_OK) {
    std::fprintf(stderr, "%s", PQerrorMessage(g_conn));
    return 1;
  }
  run("SET search_path = compat, public");
  run("SET work_mem = '256MB'");
  // Names as partners and products are named, a code and a number suffix; one in eight in lower case.
  run(QString("CREATE TEMP TABLE texte AS SELECT i, v::text AS x, v::citext AS c, v::compat.ntext AS n FROM ("
              " SELECT i, CASE WHEN i % 8 = 0 THEN lower(w) ELSE w END AS v FROM ("
              "  SELECT i, (ARRAY['Ărămescu','Zamfir','ion','Ștefănescu','Țesătoria','Alin','Îngrășăminte','Beta',"
              "   'Popescu','Dumitru','Oțelul','Câmpina'])[1 + (hashint4(i) & 2147483647) % 12]"
              "   || ' ' || ((hashint4(i * 7) & 2147483647) % 5000)::text || ' SRL' AS w"
              "  FROM generate_series(1, %1) AS i) a) b").arg(rows));
  run("CREATE TEMP TABLE chei AS SELECT DISTINCT x, c, n FROM texte LIMIT 2000");
  run("ANALYZE texte");
  run("ANALYZE chei");

  struct Statement {
    const char* what;
    const char* sql;  // %1 the column, %2 the key column of chei, %3 the LIKE operator of the column
  };
  const Statement statements[] = {
      {"ORDER BY", "SELECT count(*) FROM (SELECT %1 FROM texte ORDER BY %1 OFFSET 0) q"},
      {"GROUP BY", "SELECT count(*) FROM (SELECT %1, count(*) FROM texte GROUP BY %1) q"},
      {"GROUP BY a joined key", "SELECT count(*) FROM (SELECT %1 + ' / ' + i::text, count(*) FROM texte GROUP BY 1) q"},
      {"ORDER BY a joined key", "SELECT count(*) FROM (SELECT %1 + ' / ' + i::text AS k FROM texte ORDER BY k OFFSET 0) q"},
      {"MIN, MAX", "SELECT min(%1), max(%1) FROM texte"},
      {"= a text", "SELECT count(*) FROM texte WHERE %1 = 'Zamfir 12 SRL'"},
      {"LIKE 'prefix%'", "SELECT count(*) FROM texte WHERE %1 %3 'Ion 1%'"},
      {"LIKE '%inside%'", "SELECT count(*) FROM texte WHERE %1 %3 '%Ștefă%'"},
      {"JOIN on text", "SELECT count(*) FROM texte t JOIN chei k ON k.%2 = t.%1"},
  };
  struct Column {
    const char* name;
    const char* column;
    const char* like;
  };
  const Column columns[] = {{"text", "x", "LIKE"}, {"citext", "c", "LIKE"}, {"compat.ntext", "n", "OPERATOR(compat.~~)"}};
  std::printf("%ld rows; milliseconds, best of 3 (ratio to text)\n", rows);
  std::printf("%-24s %12s %20s %20s\n", "", columns[0].name, columns[1].name, columns[2].name);
  for (const Statement& s : statements) {
    double base = 0;
    std::printf("%-24s", s.what);
    for (const Column& c : columns) {
      QString sql = QString::fromLatin1(s.sql);
      sql.replace("%1", c.column).replace("%2", c.column).replace("%3", c.like);
      if (c.column[0] == 'x') sql.replace(" + ' / ' + ", " || ' / ' || ");
      const double ms = best(sql);
      if (c.column[0] == 'x') {
        base = ms;
        std::printf(" %12.0f", ms);
      } else {
        std::printf(" %12.0f (%4.2fx)", ms, ms / base);
      }
    }
    std::printf("\n");
  }
  PQfinish(g_conn);
  return 0;
}
