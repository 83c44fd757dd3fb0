#pragma once
// The data the data layer's tests work on: schema `adotest` in this binary's clone of the template,
// built with plain libpq so that the tests do not lean on the objects they test.
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace adotest {

// Runs PostgreSQL text on the connection's session, outside the data layer; fails the test on error.
inline void sql(ado::Connection* c, const char* text) {
  PGresult* r = PQexec(c->raw(), text);
  const auto st = PQresultStatus(r);
  const std::string msg = PQresultErrorMessage(r);
  PQclear(r);
  ASSERT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << text << "\n" << msg;
}

// One value read with plain libpq (nullptr for NULL), to check what really reached the table.
inline QString scalar(ado::Connection* c, const char* text) {
  PGresult* r = PQexec(c->raw(), text);
  QString v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
  PQclear(r);
  return v;
}

// The company connection of the tests (search_path adotest, compat, public), schema built on first use.
ado::Connection* connection();

// Products used by the reading tests (never changed by a test):
//   id  Cod Produs  Denumire     Pret     Activ  Data        Note
//   1   AB100       Masa         12.5     1      2026-01-10  NULL
//   2   ab200       Scaun        8.25     1      2026-02-15  fragil
//   3   CD300       Dulap        150      0      2026-03-01  ''
//   4   AB300       O'Brien      20       1      NULL        NULL
//   5   EF500       Birou mare   4.5      0      2026-01-20  x
inline const char* kProducts = "SELECT * FROM produse ORDER BY id";

// Expects `f` to throw ado::Error with `number`.
template <class F>
ado::Error expectError(long number, F&& f) {
  try {
    f();
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.Number, number) << e.Description.toStdString();
    return e;
  }
  ADD_FAILURE() << "no ado::Error, expected " << number;
  return ado::Error(0, {});
}

// Ids (first field) of the visible rows from the current one to the end.
inline QList<int> ids(ado::Recordset& rs) {
  QList<int> out;
  for (; !rs.EOF_(); rs.MoveNext()) out << rs[0].toInt();
  return out;
}

}  // namespace adotest
