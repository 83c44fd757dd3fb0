#pragma once
// A plain libpq session for the work the tool does in PostgreSQL's own dialect: extensions, the compat
// schema, the spelling dictionary, catalog questions and the demo generator. Statements in SQL Server's
// dialect go through ado::Connection instead. Values always travel as parameters.
#include <QString>
#include <QStringList>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace dbtool {

class PgResult {
public:
  explicit PgResult(PGresult* r = nullptr);
  int rows() const;
  QString value(int row, int column) const;  // null QString for SQL NULL
  bool isNull(int row, int column) const;
private:
  std::shared_ptr<PGresult> r_;
};

class Pg {
public:
  // Throws ado::Error (err::ProviderError) when the server cannot be reached.
  explicit Pg(const QString& conninfo);
  ~Pg();
  Pg(const Pg&) = delete;
  Pg& operator=(const Pg&) = delete;

  // Runs one statement with text parameters $1..$n (a null QString is SQL NULL), or, without
  // parameters, a text of several statements. Throws ado::Error with the server's message.
  PgResult exec(const QString& sql, const QStringList& params = {});
  // First column of the first row; a null QString when there is no row or the value is NULL.
  QString value(const QString& sql, const QStringList& params = {});

  PGconn* raw() const { return conn_; }

private:
  PGconn* conn_ = nullptr;
};

// `conninfo` (keyword=value or URI form) pointed at another database of the same server.
QString withDatabase(const QString& conninfo, const QString& database);
// The database `conninfo` names ("" when it names none).
QString databaseOf(const QString& conninfo);
// A SQL identifier in double quotes.
QString quoteIdent(const QString& name);

}  // namespace dbtool
