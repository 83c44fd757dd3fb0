#pragma once
// Translation of statements written in SQL Server's dialect into PostgreSQL's.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

typedef struct pg_conn PGconn;

namespace ado {

// What the translator knows of the database: schemas, tables and columns in their own spelling.
// Loaded from the server's catalog on first use; names are looked up without regard to case.
class Catalog {
public:
  explicit Catalog(PGconn* conn);
  ~Catalog();
  void reload();
  bool hasSchema(const QString& name) const;
  QString schemaSpelling(const QString& name) const;                 // "" when missing
  QString tableSpelling(const QString& schema, const QString& table) const;
  QString columnSpelling(const QString& schema, const QString& table, const QString& column) const;
  QStringList columns(const QString& schema, const QString& table) const;
private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

struct Translation {
  QString sql;          // PostgreSQL text, '?' markers turned into $1..$n
  int parameterCount = 0;
  QStringList prelude;  // statements to run first (e.g. LOCK TABLE for an exclusive table hint)
};

class Translator {
public:
  // company: the schema that "dbo." and unqualified names resolve to ("" = none chosen).
  Translator(Catalog* catalog, QString company);
  // Throws ado::Error (number err::TranslateError or err::SqlError) naming the statement and the
  // position for an unknown prefix, table or column.
  Translation translate(const QString& tsql, bool inTransaction = false) const;
private:
  Catalog* catalog_;
  QString company_;
};

}  // namespace ado
