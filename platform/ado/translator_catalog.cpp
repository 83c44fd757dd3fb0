// What the translator and the recordsets know of the database: schemas, tables, columns, spellings.
#include "platform/ado/translator.h"

#include <libpq-fe.h>

namespace ado {

namespace {

// One relation of a schema, filled by Impl::schemaTables. Names stay as stored here and get their
// spelling only on the way out, through spelled(), so a dictionary that loads later still takes
// effect.
struct Table {
  QString name;                // as stored (lower case)
  QStringList columns;         // as stored, in table order
};

// A query of the catalog itself; a failure (a transaction already aborted, a missing table) leaves
// the caller with nothing, so that it asks again later.
PGresult* ask(PGconn* conn, const char* sql, const QByteArray& param = {}) {
  // Without a connection there is no answer, the same as after a failed query. A result that does
  // come back belongs to the caller, who must PQclear it.
  if (!conn) return nullptr;
  const char* values[1] = {param.constData()};
  // A null `param` means the query has no $1 and goes through PQexec. Otherwise the text is sent
  // apart from the SQL, so a schema name needs no quoting.
  PGresult* r = param.isNull() ? PQexec(conn, sql) : PQexecParams(conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    PQclear(r);
    return nullptr;
  }
  return r;
}

// PQgetvalue gives "" for NULL, so a caller that must tell the two apart asks PQgetisnull first.
// The bytes are read as UTF-8, which the connection's client encoding has to match.
QString value(PGresult* r, int row, int col) { return QString::fromUtf8(PQgetvalue(r, row, col)); }

}  // namespace

// Caches filled on demand. Catalog's const lookups write to them through `d` without a lock, so
// calls on one Catalog must not overlap between threads.
struct Catalog::Impl {
  PGconn* conn = nullptr;
  bool offline = false;
  bool schemasLoaded = false;
  QHash<QString, QString> schemas;  // lower -> as stored
  bool spellingLoaded = false;
  QHash<QString, QString> spelling;  // lower -> as designed
  // A missing key means the schema was not read yet, or reading failed; an empty inner map means
  // it was read and had no tables. Pointers into these maps last only until the next insert,
  // remove or clear.
  QHash<QString, QHash<QString, Table>> tables;  // schema -> table (lower) -> table; loaded per schema

  void loadSchemas() {
    if (offline) return;
    PGresult* r = ask(conn,
                      "SELECT nspname FROM pg_namespace WHERE nspname !~ '^pg_' AND nspname <> 'information_schema'");
    // On failure the names already known stay, because the map is cleared only once an answer is
    // in hand.
    if (!r) return;
    schemas.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
      const QString n = value(r, i, 0);
      schemas.insert(n.toLower(), n);
    }
    PQclear(r);
    schemasLoaded = true;
  }
  void ensureSchemas() {
    if (!schemasLoaded) loadSchemas();
  }
  void ensureSpelling() {
    if (spellingLoaded || offline) return;
    // to_regclass gives NULL for a missing table instead of an error, which would abort an open
    // transaction.
    PGresult* r = ask(conn, "SELECT to_regclass('compat.spelling') IS NOT NULL");
    if (!r) return;
    const bool present = PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (present) {
      r = ask(conn, "SELECT lname::text, spelled::text FROM compat.spelling");
      if (!r) return;
      for (int i = 0; i < PQntuples(r); ++i) spelling.insert(value(r, i, 0).toLower(), value(r, i, 1));
      PQclear(r);
    }
    // Also set when the dictionary doesn't exist, so its absence is asked about once and not again
    // until reload().
    spellingLoaded = true;
  }
  const QHash<QString, Table>* schemaTables(const QString& schema) {
    const QString s = schema.toLower();
    if (auto it = tables.constFind(s); it != tables.constEnd()) return &*it;
    if (offline) return nullptr;
    // The LEFT JOIN keeps a table that has no columns, as one row with a null attname. Positive
    // attnum leaves out the system columns, and ordering by it gives the table order that
    // columns() promises.
    PGresult* r = ask(conn,
                      "SELECT c.relname, a.attname FROM pg_class c "
                      "JOIN pg_namespace n ON n.oid = c.relnamespace "
                      "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                      "WHERE n.nspname = $1 AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                      "ORDER BY c.relname, a.attnum",
                      s.toUtf8());
    if (!r) return nullptr;
    QHash<QString, Table> map;
    for (int i = 0; i < PQntuples(r); ++i) {
      const QString t = value(r, i, 0);
      // There is one row per column, so the first row of a table creates its entry and the later
      // ones find it: two rows for `stoc` give one Table with two columns.
      Table& tab = map[t.toLower()];
      tab.name = t;
      if (!PQgetisnull(r, i, 1)) tab.columns << value(r, i, 1);
    }
    PQclear(r);
    return &*tables.insert(s, map);
  }
  const Table* table(const QString& schema, const QString& name) {
    const auto* map = schemaTables(schema);
    if (!map) return nullptr;
    auto it = map->constFind(name.toLower());
    return it == map->constEnd() ? nullptr : &*it;
  }
  // Falls back to the stored name when the dictionary lacks it or could not be read.
  QString spelled(const QString& stored) {
    ensureSpelling();
    return spelling.value(stored.toLower(), stored);
  }
};

Catalog::Catalog() : d(std::make_unique<Impl>()) {}

Catalog::Catalog(PGconn* conn) : d(std::make_unique<Impl>()) { d->conn = conn; }

Catalog::~Catalog() = default;

std::unique_ptr<Catalog> Catalog::offline(const QStringList& schemas, const QHash<QString, QString>& spellings) {
  // The default constructor is private, so make_unique can't reach it.
  std::unique_ptr<Catalog> c(new Catalog());
  c->d->offline = true;
  // Marking both as loaded keeps the ensure functions from asking. `tables` stays empty, so table
  // and column lookups find nothing offline.
  c->d->schemasLoaded = c->d->spellingLoaded = true;
  for (const QString& s : schemas) c->d->schemas.insert(s.toLower(), s.toLower());
  for (auto it = spellings.begin(); it != spellings.end(); ++it) c->d->spelling.insert(it.key().toLower(), it.value());
  return c;
}

void Catalog::reload() {
  // An offline catalog has no server to fill it again, so it keeps what it was given.
  if (d->offline) return;
  d->schemasLoaded = d->spellingLoaded = false;
  d->schemas.clear();
  d->spelling.clear();
  d->tables.clear();
}

bool Catalog::hasSchema(const QString& name) const {
  const QString low = name.toLower();
  d->ensureSchemas();
  if (d->schemas.contains(low)) return true;
  d->loadSchemas();  // created since the catalog was read?
  if (d->schemas.contains(low)) {
    // A table lookup made before the schema existed may have cached an empty map under this name.
    // Dropping it makes the next lookup read the new schema's tables.
    d->tables.remove(low);
    return true;
  }
  return false;
}

QString Catalog::schemaSpelling(const QString& name) const {
  return hasSchema(name) ? d->schemas.value(name.toLower()) : QString();
}

QString Catalog::tableSpelling(const QString& schema, const QString& table) const {
  const Table* t = d->table(schema, table);
  return t ? d->spelled(t->name) : QString();
}

QString Catalog::columnSpelling(const QString& schema, const QString& table, const QString& column) const {
  const Table* t = d->table(schema, table);
  if (!t) return {};
  const QString low = column.toLower();
  for (const QString& c : t->columns)
    if (c.toLower() == low) return d->spelled(c);
  return {};
}

QStringList Catalog::columns(const QString& schema, const QString& table) const {
  const Table* t = d->table(schema, table);
  if (!t) return {};
  QStringList out;
  for (const QString& c : t->columns) out << d->spelled(c);
  return out;
}

QVector<unsigned> Catalog::columnTypes(const QString& query) const {
  PGconn* conn = d->offline ? nullptr : d->conn;
  if (!conn || PQstatus(conn) != CONNECTION_OK) return {};
  const PGTransactionStatusType tx = PQtransactionStatus(conn);
  // Only an idle connection or a healthy open transaction can take the question; an aborted
  // transaction would refuse it, and a running command would be disturbed.
  if (tx != PQTRANS_IDLE && tx != PQTRANS_INTRANS) return {};
  auto simple = [&](const char* sql) { PQclear(PQexec(conn, sql)); };
  if (tx == PQTRANS_INTRANS) simple("SAVEPOINT ado_describe");
  QVector<unsigned> types;
  // The empty name is the unnamed prepared statement, which replaces the previous unnamed one and
  // needs no DEALLOCATE.
  PGresult* r = PQprepare(conn, "", query.toUtf8().constData(), 0, nullptr);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  if (ok) {
    r = PQdescribePrepared(conn, "");
    if (PQresultStatus(r) == PGRES_COMMAND_OK)
      for (int i = 0; i < PQnfields(r); ++i) types << unsigned(PQftype(r, i));
    PQclear(r);
  }
  // ROLLBACK TO lifts the aborted state but leaves the savepoint standing, so RELEASE must follow
  // to remove it.
  if (tx == PQTRANS_INTRANS) simple(ok ? "RELEASE SAVEPOINT ado_describe" : "ROLLBACK TO SAVEPOINT ado_describe; RELEASE SAVEPOINT ado_describe");
  return types;
}

QString Catalog::spelling(const QString& lowerName) const {
  d->ensureSpelling();
  // Unlike Impl::spelled, an unknown name gives "" here, so the caller can tell that the
  // dictionary lacks it.
  return d->spelling.value(lowerName.toLower());
}

}  // namespace ado
