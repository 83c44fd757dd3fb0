#pragma once
// A plain libpq session on a company schema for the server's rules: statements as text, their errors as the server
// sends them, and a statement left running while another session works (the interleavings of two writers).
#include <QString>
#include <libpq-fe.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_db {

class PqSession {
public:
  PqSession(const QString& conninfo, const QString& schema) {
    c_ = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    must(QStringLiteral("SET search_path TO %1, compat, public").arg(schema));
  }
  ~PqSession() { PQfinish(c_); }
  PqSession(const PqSession&) = delete;
  PqSession& operator=(const PqSession&) = delete;

  // The statement's error message as the server sends it, or "" when it ran.
  std::string run(const QString& sql) {
    PGresult* r = PQexec(c_, sql.toUtf8().constData());
    const std::string err = error(r);
    PQclear(r);
    return err;
  }
  void must(const QString& sql) {
    const std::string e = run(sql);
    if (!e.empty()) throw std::runtime_error(sql.toStdString() + ": " + e);
  }
  // The first column of the first row, "-" for null.
  std::string value(const QString& sql) {
    PGresult* r = PQexec(c_, sql.toUtf8().constData());
    std::string v;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) v = std::string("ERROR ") + PQerrorMessage(c_);
    else if (PQntuples(r) == 0 || PQgetisnull(r, 0, 0)) v = "-";
    else v = PQgetvalue(r, 0, 0);
    PQclear(r);
    return v;
  }
  // Runs the statement in a transaction rolled back after it: its error, or "".
  std::string tryRolledBack(const QString& sql) {
    must("BEGIN");
    const std::string e = run(sql);
    run("ROLLBACK");
    return e;
  }
  // The same, giving the error's SQLSTATE ("" when it ran).
  std::string stateRolledBack(const QString& sql) {
    must("BEGIN");
    PGresult* r = PQexec(c_, sql.toUtf8().constData());
    const char* st = PQresultStatus(r) == PGRES_FATAL_ERROR ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string state = st ? st : "";
    PQclear(r);
    run("ROLLBACK");
    return state;
  }

  // Sends the statements without waiting for them; after `ms`, whether they are still running (waiting for a
  // lock another session holds).
  bool startAndWait(const QString& sql, int ms = 300) {
    if (PQsendQuery(c_, sql.toUtf8().constData()) != 1) throw std::runtime_error(PQerrorMessage(c_));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    PQconsumeInput(c_);
    return PQisBusy(c_) == 1;
  }
  // The end of what startAndWait sent: the first error, or "".
  std::string finish() {
    std::string err;
    while (PGresult* r = PQgetResult(c_)) {
      if (err.empty()) err = error(r);
      PQclear(r);
    }
    return err;
  }
  PGconn* raw() { return c_; }

  // The SQLSTATE of an update (of column col to itself), a delete, an insert of a copy of a row and an emptying of
  // table t, each rolled back, with the statement: "42501" each where the session may only read the table.
  std::vector<std::pair<std::string, std::string>> writeStates(const QString& t, const QString& col) {
    std::vector<std::pair<std::string, std::string>> states;
    for (const QString& sql : {"UPDATE " + t + " SET " + col + " = " + col, "DELETE FROM " + t,
                               "INSERT INTO " + t + " SELECT * FROM " + t + " LIMIT 1", "TRUNCATE " + t})
      states.emplace_back(sql.toStdString(), stateRolledBack(sql));
    return states;
  }

private:
  std::string error(PGresult* r) const {
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return {};
    const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return m ? m : PQerrorMessage(c_);
  }

  PGconn* c_;
};

}  // namespace testing_db
