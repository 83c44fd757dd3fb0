#pragma once
// Translation of statements written in SQL Server's dialect into PostgreSQL's.
//
// Identifiers are stored in lower case on the server: `[Cod Produs]`, `"Cod Produs"` and `cod produs`
// all become "cod produs"; `dbo.X` names the connection's company schema, `AdmVarnel.dbo.X` and
// `<Societate_An>.dbo.X` (or `..X`) the schema of that name, `#t` a temporary table of the session.
// Aliases of the outermost select list keep their case (`AS Criteriu` comes back as "Criteriu").
// The functions and the `+` on text that PostgreSQL lacks live in the schema `compat` (db/compat).
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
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
  // A catalog that never asks a server: the given schemas and spelling dictionary only (tests, benchmarks).
  static std::unique_ptr<Catalog> offline(const QStringList& schemas, const QHash<QString, QString>& spellings = {});

  void reload();
  bool hasSchema(const QString& name) const;  // asks the server again once before it says no
  QString schemaSpelling(const QString& name) const;                 // "" when missing
  QString tableSpelling(const QString& schema, const QString& table) const;  // "" when missing
  QString columnSpelling(const QString& schema, const QString& table, const QString& column) const;
  QStringList columns(const QString& schema, const QString& table) const;  // in table order, spelled

  // The dictionary compat.spelling: how the schema's designers spelled a name ("cod produs" ->
  // "Cod Produs"); "" when the dictionary doesn't know it.
  QString spelling(const QString& lowerName) const;

  // The types (server oids) of the columns a query gives, asked of the server without running it;
  // empty when the server can't tell (the query alone is no valid statement) or there is no server.
  // Inside a transaction the question stands in a savepoint, so a refusal costs the transaction nothing.
  QVector<unsigned> columnTypes(const QString& query) const;

private:
  Catalog();
  struct Impl;
  std::unique_ptr<Impl> d;
};

struct Translation {
  QString sql;          // PostgreSQL text, '?' markers turned into $1..$n in the order they are written
  int parameterCount = 0;
  // Statements to run first: the text domains a CREATE TABLE needs and, when the translation was made
  // for a statement inside a transaction, the LOCK TABLE that a TABLOCKX hint (or an XLOCK / UPDLOCK
  // hint on a select that FOR UPDATE can't serve) needs; so the result depends on `inTransaction`:
  // cache it per transaction state.
  QStringList prelude;
  QHash<QString, QString> spellings;  // lower-case name -> spelling the statement used (aliases, columns)
  int statementCount = 1;  // 0 for an empty text; a text of several statements (scripts) has no '?' markers
  // Pairs (position in `sql`, position in the statement), both 0-based, one a token.
  QVector<QPair<int, int>> positions;

  // Position (1-based) in the original statement of a 1-based position in `sql` that the server
  // reported (PG_DIAG_STATEMENT_POSITION); 0 when unknown.
  int sourcePosition(int serverPosition) const;
};

class Translator {
public:
  // company: the schema that "dbo." and unqualified names resolve to ("" = none chosen).
  Translator(Catalog* catalog, QString company);
  // Throws ado::Error (number err::TranslateError) naming the statement and the position for an
  // unknown prefix or a construct that has no translation.
  Translation translate(const QString& tsql, bool inTransaction = false) const;

  // The description of an error in a statement: the message, then where it happened, with about 80
  // characters of the statement around it ("... la pozitia 12 in instructiunea: SELECT ..."); position
  // 1-based, 0 = unknown. The whole statement goes to the log (trace.h).
  static QString errorDescription(const QString& message, const QString& statement, int position);

private:
  Catalog* catalog_;
  QString company_;
};

}  // namespace ado
