#pragma once
// The table scripts of db/admvarnel and db/company: CREATE TABLE, CREATE INDEX and ALTER TABLE ... ADD,
// written in SQL Server's dialect. They are read here into statements that know their table and columns,
// so that a script can both create a schema and bring an older one up to date (missing tables, columns
// and indexes are added; nothing is dropped), and so that the names can go into the spelling dictionary.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ado { class Connection; }

namespace dbtool {

class Pg;

struct ColumnDef {
  QString name;        // as the script spells it: "Cod Produs"
  QString definition;  // the whole column definition as written: "[Cod Produs] nvarchar(20) NOT NULL"
};

struct DdlStatement {
  enum Kind { CreateTable, CreateIndex, AlterTableAdd };
  Kind kind = CreateTable;
  QString text;                // the statement as written, without its ';'
  QString table;               // the table, as spelled (last part of a qualified name)
  QString index;               // CreateIndex: the index name
  QVector<ColumnDef> columns;  // CreateTable: every column; AlterTableAdd: the added ones
  QString where;               // "file:line", for messages
};

// Splits a script into its statements (';' outside strings, brackets and comments) and reads each.
// Throws ado::Error naming the file and line of a statement of another kind or one it cannot read.
QVector<DdlStatement> parseDdl(const QString& script, const QString& fileName);

// Creates what is missing of the statements' tables, columns and indexes in `schema` (lower case),
// through `conn`, whose company must already be `schema`. Returns how many statements it ran.
int applyDdl(ado::Connection& conn, Pg& pg, const QString& schema, const QVector<DdlStatement>& statements);

// Every table and column name of the statements, as spelled (first spelling of a name wins).
QStringList spelledNames(const QVector<DdlStatement>& statements);

}  // namespace dbtool
