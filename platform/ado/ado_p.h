#pragma once
// Internals shared by the sources of the data layer; callers include ado.h only.
#include "platform/ado/ado.h"
#include "platform/ado/translator.h"

#include <QCollator>
#include <QHash>
#include <QPointer>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

namespace detail {

using ResultPtr = std::shared_ptr<PGresult>;
inline ResultPtr wrapResult(PGresult* r) { return ResultPtr(r, PQclear); }

namespace oid {
constexpr Oid Bool = 16, Bytea = 17, Char = 18, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25,
              ObjectId = 26, Float4 = 700, Float8 = 701, Unknown = 705, Bpchar = 1042, Varchar = 1043,
              Date = 1082, Time = 1083, Timestamp = 1114, TimestampTz = 1184, Numeric = 1700, Uuid = 2950;
}

// How a result cell's text becomes a QVariant.
enum class Conv : quint8 { Text, Int, Int8, Double, Bool, Date, Time, DateTime, Bytes };

// The conversion and the ADO type of a column of the server's type `type` (citext: its oid here).
Conv convFor(Oid type, Oid citext, int* adoType);
QVariant convertCell(Conv c, const char* text, int len);
// The size ADO reports for fixed-size types (0 for texts, whose size comes from the column).
int fixedSize(int adoType);

// What a value is sent as: chosen from the QVariant (Auto), or from a declared ADO type.
enum class ParamKind : quint8 { Auto, Text, Int2, Int4, Int8, Numeric, Timestamp, Time, Bytes };
ParamKind kindForAdoType(int adoType);

// Values for the $n markers of one statement, as libpq takes them.
class Params {
public:
  // `typeOid` overrides the type the kind would send (InvalidOid: the kind's own). A value sent as
  // text that holds a NUL character is refused (err::DataMismatch, naming `name`, or the parameter's
  // number when it has none): the server would keep only what comes before it.
  void add(const QVariant& v, ParamKind kind = ParamKind::Auto, Oid typeOid = InvalidOid, const QString& name = {});
  int size() const { return int(types_.size()); }
  const Oid* types() const { return types_.data(); }
  const char* const* values() const { return ptrs_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }
private:
  void push(QByteArray data, Oid type, int format, bool null);
  std::vector<std::unique_ptr<QByteArray>> data_;
  std::vector<const char*> ptrs_;
  std::vector<Oid> types_;
  std::vector<int> lengths_, formats_;
};

QString quoteIdent(const QString& name);

// Refuses a statement text that holds a NUL character: libpq would send only what comes before it.
void refuseNul(const QString& statement);

// ---------------------------------------------------------------- errors
[[noreturn]] void raise(long number, const QString& description = {});
QString standardDescription(long number);

// ---------------------------------------------------------------- filter and sort
struct Store;
struct Expr;
// Parses an ADO filter string (or Find criteria) against the fields; throws ado::Error
// (InvalidArgument for the syntax, ItemNotFound for an unknown field).
std::shared_ptr<const Expr> parseFilter(const QString& text, const QVector<FieldInfo>& fields);
bool evalFilter(const Expr& e, const Store& store, int rowId);
struct SortKey {
  int column;
  bool descending;
};
QVector<SortKey> parseSort(const QString& text, const QVector<FieldInfo>& fields);
// Order of two cell values: NULL first, numbers and dates by value, texts by compareText.
int compareValues(const QVariant& a, const QVariant& b);
// Order of two texts as the server's text columns have it: Romanian (a ă â b ... i î ... s ș t ț ... z),
// without regard to case, blanks at the end not counted ('abc ' equals 'ABC'). The one text comparison
// of the client-side rows: Sort, Filter and Find go through it.
int compareText(QStringView a, QStringView b);
// The text without its trailing blanks (spaces): what the database keeps of a text, and what a text
// sent to it or compared in a statement is reduced to, so that trailing blanks never count.
QString withoutTrailingBlanks(const QString& s);
// A value's key in that order, for sorting many rows: keys compare as compareText does. nullopt for
// values that compareValues does not order as text (NULL, numbers, dates).
std::optional<QCollatorSortKey> textSortKey(const QVariant& v);

// ---------------------------------------------------------------- rows
struct Row {
  int src = -1;          // row of the server's result; -1 when the values live in `vals`
  bool deleted = false;
  quint8 pending = 0;    // batch write-back still owed: Pending*
  std::unique_ptr<QVector<QVariant>> vals;  // values once edited, added or fabricated
  std::unique_ptr<QVector<QVariant>> orig;  // values as the server last had them (batch updates)
};
enum : quint8 { PendingNone = 0, PendingInsert = 1, PendingUpdate = 2, PendingDelete = 3 };

// The rows of a recordset, shared by its clones.
struct Store {
  ResultPtr res;
  QVector<FieldInfo> fields;
  std::vector<Conv> conv;
  std::vector<Oid> tableOid;   // table each field comes from (0: computed)
  std::vector<int> tableCol;   // its column number there
  int resultRows = 0;          // rows of `res`; row ids below it are result rows
  // One entry a row once any row was edited, added or deleted; empty while the rows are the result's
  // as it came (reading a million rows allocates nothing of its own).
  std::vector<Row> rows;
  int deleted = 0;
  QHash<int, QVector<bool>> pendingChanged;  // batch: the columns given to a row still to be written
  quint64 version = 1;         // bumped whenever rows are added or deleted

  int rowCount() const { return rows.empty() ? resultRows : int(rows.size()); }
  bool isDeleted(int rowId) const { return !rows.empty() && rows[size_t(rowId)].deleted; }
  void materialize() {
    if (!rows.empty() || resultRows == 0) return;
    rows.resize(size_t(resultRows));
    for (int i = 0; i < resultRows; ++i) rows[size_t(i)].src = i;
  }
  Row& row(int rowId) {
    materialize();
    return rows[size_t(rowId)];
  }
  QVariant value(int rowId, int col) const {
    int src = rowId;
    if (!rows.empty()) {
      const Row& r = rows[size_t(rowId)];
      if (r.vals) return (*r.vals)[col];
      src = r.src;
    }
    PGresult* p = res.get();
    if (PQgetisnull(p, src, col)) return {};
    return convertCell(conv[size_t(col)], PQgetvalue(p, src, col), PQgetlength(p, src, col));
  }
  QVector<QVariant> rowValues(int rowId) const {
    QVector<QVariant> v(fields.size());
    for (int c = 0; c < fields.size(); ++c) v[c] = value(rowId, c);
    return v;
  }
};

struct TableMeta {
  QString schema, name;
  QStringList key;  // primary key columns, as the server spells them
};

struct ColumnMeta {
  int definedSize = 0;
  QString table, column;
};

struct CachedTranslation {
  Translation t;
  bool ddl = false;  // changes tables: the catalog is reloaded after it runs
};

}  // namespace detail

// ---------------------------------------------------------------- Connection internals
struct Connection::Impl {
  Connection* q = nullptr;
  PGconn* pg = nullptr;
  QString connStr;
  QString company;
  QList<std::pair<QString, QString>> sessionSettings;  // SetSessionSetting's, made again on reconnecting
  int level = 0;             // BeginTrans depth
  int appliedTimeout = -1;   // statement_timeout in force, seconds; -1 unknown
  Oid citext = InvalidOid;
  std::unique_ptr<Catalog> catalog;
  QHash<QString, detail::CachedTranslation> cache[2];  // [inside a transaction]
  QHash<quint64, detail::ColumnMeta> columns;          // (table oid, column) -> declared size
  QHash<Oid, detail::TableMeta> tables;
  QVector<Error> errors;
  mutable int lastPosition = 0;  // where the server placed its last error in the text it ran (1-based)

  void requireOpen() const;
  const detail::CachedTranslation& translate(const QString& tsql);
  // Runs PostgreSQL text: prelude first, then the statement, inside a statement savepoint while a
  // transaction is open (a failed statement leaves the transaction usable, as on the original
  // server). Returns the last result with rows (null when none).
  detail::ResultPtr run(const QString& sql, const QStringList& prelude, const detail::Params& params,
                        long* affected, bool ddl);
  // Translates and runs a caller's statement with `given` values bound to its '?' markers.
  detail::ResultPtr execText(const QString& tsql, const detail::Params& params, long* affected, int timeout,
                             QHash<QString, QString>* spellings);
  // The data layer's own catalog queries (no savepoint, no translation).
  detail::ResultPtr query(const char* sql, const detail::Params& params = {});
  void simple(const char* sql);
  void applyTimeout(int seconds);
  [[noreturn]] void fail(const Error& e);
  // True when the session is gone (the server restarted, or ended it): libpq learns it only by reading.
  bool lost() const;
  // Before a statement is sent: a lost session is opened again (reconnect); inside a transaction
  // the work is gone and that is said instead (throws).
  void checkSession();
  // After a statement failed because the session was lost: the same; true when it may be sent again.
  bool recoverAfterLoss();
  // Opens the lost session again with what it had: the session settings and the company schema.
  void reconnect();
  void applySetting(const QString& name, const QString& value);
  void applySessionSettings();
  Error resultError(const PGresult* r) const;
  // Throws `e`, a failure of `statement` (as the caller wrote it; `sent`: as the server ran it): its words,
  // where the server placed the fault (`position` in the statement, -1: nowhere), go to the error log; the
  // server's own text is shown as the Romanian message naming `operation` (serverFailureText).
  [[noreturn]] void failStatement(const Error& e, const QString& statement, const QString& sent, int position,
                                  const QString& operation);
  Error connectionError(const QString& fallback = {}) const;
  QString spell(const QString& name, const QHash<QString, QString>& statementSpellings);
  void loadColumns(const std::vector<std::pair<Oid, int>>& wanted);
  const detail::TableMeta& table(Oid relid);
  void invalidate();
  // Keeps the spelling of the names a CREATE TABLE or ALTER TABLE introduced (compat.spelling).
  void recordSpellings(const Translation& t);
};

// ---------------------------------------------------------------- Recordset internals
struct Recordset::Impl {
  Recordset* q = nullptr;
  std::shared_ptr<detail::Store> store;
  QPointer<Connection> conn;
  QString source;
  QVariantList params;
  int cursorType = adOpenStatic;
  int lockType = adLockReadOnly;
  long options = adCmdText;
  bool open = false;
  bool fabricated = false;       // built by the caller (Fields().Append + Open()), no table behind it
  QVector<FieldInfo> appended;   // fields of a fabricated recordset, appended before Open
  bool identity = true;          // every row visible in its own order: `view` is not used
  std::vector<int> view;         // visible rows (row ids), filtered and sorted
  quint64 viewVersion = 0;       // store->version the view was built from
  long pos = -1;                 // index into view; -1 BOF, view.size() EOF
  bool onDeleted = false;        // the current row was deleted; the next move leaves it
  QString filterText;
  std::shared_ptr<const detail::Expr> filter;
  QString sortText;
  QVector<detail::SortKey> sortKeys;
  struct Edit {
    bool active = false;
    bool isNew = false;
    int row = -1;
    long prevPos = -1;
    QVector<QVariant> vals;
    QVector<bool> changed;
  } edit;

  void requireOpen() const;
  long count() const { return identity ? long(store->rowCount()) : long(view.size()); }
  int idAt(long p) const { return identity ? int(p) : view[size_t(p)]; }
  void removeFromView(int rowId);    // after the row was marked deleted
  const QVector<FieldInfo>& fields() const;
  void sync() {                      // rebuilds the view if rows were added or deleted elsewhere
    if (open && viewVersion != store->version) resync();
  }
  void resync();
  void rebuildView(int keepRow);     // rows not deleted, through the filter, in the sort order
  void sortView();                   // orders `view` by sortKeys
  int currentRow() const;            // row id of the current row; error 3021 without one
  void moveTo(long p);
  QVariant value(int col) const;     // of the current row, the pending edit included
  bool editable() const;
  bool writesBack() const;           // opened on a connection with a lock that allows updates
  void beginEdit();
  void commitEdit();                 // Update
  // Writes one row to the table behind the recordset; returns the row as the server now has it.
  QVector<QVariant> writeRow(quint8 kind, const QVector<QVariant>& vals, const QVector<bool>& changed,
                             const QVector<QVariant>& orig);
  void openText(const QString& text, Connection* c, const detail::Params& p);
  void attach(std::shared_ptr<detail::Store> s);
};

namespace detail {
struct Access {
  using Conn = Connection::Impl;
  using Rs = Recordset::Impl;
  static Conn& of(const Connection* c) { return *c->d; }
  static Rs& of(const Recordset* r) { return *r->d; }
  // Opened (a lost session counts: the next statement opens it again).
  static bool usable(const Connection* c) { return c && c->d->pg; }
};
// Fills a recordset's fields from a result (names spelled, types, declared sizes).
void initStore(Access::Conn& c, Store& s, const ResultPtr& res, const QHash<QString, QString>& spellings);
RecordsetPtr recordsetFrom(Connection* conn, const ResultPtr& res, const QHash<QString, QString>& spellings,
                           const QString& source);
}  // namespace detail

}  // namespace ado
