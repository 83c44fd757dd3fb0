#pragma once
// Data access with the names of the original ADO objects, on libpq.
//
// A Connection is one libpq session; statements are written in SQL Server's dialect and translated
// once (cached) before they run. Recordsets are client-side (materialised). Every value a user typed
// or picked travels as a real server parameter, never inside the statement text.
#include "platform/ado/error.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

typedef struct pg_conn PGconn;

namespace ado {

// Error numbers of the data layer beyond those of error.h.
namespace err {
constexpr long NotUpdatable = 3251;             // "Current Recordset does not support updating..."
constexpr long ConnectionUnusable = 3709;       // command without an open connection
constexpr long RowNotLocated = -2147217864;     // 0x80040E38: the row to update or delete is gone
constexpr long MissingParameters = -2147217904; // 0x80040E10: fewer values than '?' markers
constexpr long QueryTimeout = -2147217871;      // 0x80040E31: statement cancelled by CommandTimeout
constexpr long IntegrityViolation = -2147217873; // 0x80040E2F: key, unique, foreign key, not null, check
constexpr long DataMismatch = -2147217913;      // 0x80040E07: a value the server could not convert
constexpr long NoTransaction = -2147168242;     // 0x8004D00E: CommitTrans/RollbackTrans without BeginTrans
}

namespace detail { struct Access; }

enum DataType : int {
  adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
  adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adBigInt = 20, adChar = 129,
  adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTimeStamp = 135, adVarChar = 200,
  adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
  adGUID = 72, adBinary = 128, adDBTime = 134, adVarBinary = 204, adLongVarBinary = 205
};
enum ParameterDirection : int { adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4 };
enum CommandTypeEnum : int { adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };
enum CursorTypeEnum : int { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum : int { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectStateEnum : int { adStateClosed = 0, adStateOpen = 1 };
enum SearchDirection : int { adSearchForward = 1, adSearchBackward = -1 };
enum PositionEnum : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum ExecuteOptionEnum : long { adExecuteNoRecords = 0x80 };

class Connection;
class Recordset;
class Command;
using RecordsetPtr = std::shared_ptr<Recordset>;
using CommandPtr = std::shared_ptr<Command>;

// ---------------------------------------------------------------- Connection
class Connection : public QObject {
  Q_OBJECT
public:
  explicit Connection(QObject* parent = nullptr);
  ~Connection() override;

  // libpq connection string; an empty string means ado::defaultConnectionString().
  void Open(const QString& connectionString = {});
  void Close();
  int State() const;

  // The company-year schema this connection works in ("dbo." and unqualified names resolve to it),
  // e.g. "demo_2026"; sets search_path to that schema, compat, public. Fails for an unknown schema.
  void SetCompany(const QString& schema);
  QString Company() const;
  // A setting of the server session (set_config, for the session) that the connection keeps: made
  // again whenever the session is opened anew. An empty value removes it.
  void SetSessionSetting(const QString& name, const QString& value);

  // Runs a statement (SQL Server dialect) with optional positional values for its '?' markers.
  // Returns the rows of the last result that has rows (an empty closed recordset otherwise).
  RecordsetPtr Execute(const QString& sql, long* recordsAffected = nullptr, long options = -1);
  RecordsetPtr Execute(const QString& sql, const QVariantList& params, long* recordsAffected = nullptr);

  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const;

  int CommandTimeout = 30;  // seconds, 0 = none
  // The text the connection was opened with, carrying its company and its session settings: another program
  // opened from it works in the same company-year, as the same signed-in user (the text holds his session's
  // token: it is handed to programs, never shown or written anywhere).
  QString ConnectionString() const;

  // Translation of SQL Server text to the server's dialect (cached per text).
  QString Translate(const QString& sql);
  // Forgets cached translations and catalog knowledge (after DDL that changes tables).
  void InvalidateCatalog();

  PGconn* raw() const;  // for the data layer itself and benchmarks

  // Errors of the last operation that failed on this connection (cleared when the next one starts).
  QVector<Error> Errors() const;

private:
  friend class Recordset;
  friend class Command;
  friend struct detail::Access;
  struct Impl;
  std::unique_ptr<Impl> d;
};

// ---------------------------------------------------------------- Field
struct FieldInfo {
  QString Name;
  int Type = adVarWChar;
  int DefinedSize = 0;   // declared text length, 0 when unbounded
  int Precision = 0;
  int NumericScale = 0;
  QString BaseTable;     // table the column comes from, when the server knows it
  QString BaseColumn;
};

class Recordset;
// A field of the current row of a recordset.
class Field {
public:
  Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
  QString Name() const;
  int Type() const;
  int DefinedSize() const;
  int Index() const { return index_; }
  QVariant Value() const;                 // null QVariant for SQL NULL
  void setValue(const QVariant& v);       // editable and fabricated recordsets
  bool isNull() const { return Value().isNull(); }
  QString toString() const { return Value().toString(); }
  double toDouble() const { return Value().toDouble(); }
  int toInt() const { return Value().toInt(); }
private:
  Recordset* rs_;
  int index_;
};

class Fields {
public:
  explicit Fields(Recordset* rs) : rs_(rs) {}
  int Count() const;
  Field Item(int index) const;             // error 3265 when out of range
  Field Item(const QString& name) const;   // case-insensitive; error 3265 when missing
  Field operator[](int i) const { return Item(i); }
  Field operator[](const QString& n) const { return Item(n); }
  Field operator[](const char* n) const { return Item(QString::fromUtf8(n)); }
  int indexOf(const QString& name) const;  // -1 when missing
  void Append(const QString& name, int type, int definedSize = 0);  // fabricated recordsets, before Open
private:
  Recordset* rs_;
};

// ---------------------------------------------------------------- Recordset
class Recordset : public QObject, public std::enable_shared_from_this<Recordset> {
  Q_OBJECT
public:
  explicit Recordset(QObject* parent = nullptr);
  ~Recordset() override;

  // Opens a statement on a connection (client-side, materialised). With adLockOptimistic over a
  // single table the recordset is updatable and writes back by the table's key.
  void Open(const QString& source, Connection* conn, int cursorType = adOpenStatic,
            int lockType = adLockReadOnly, long options = adCmdText, const QVariantList& params = {});
  // Opens a fabricated recordset over the fields appended with Fields().Append.
  void Open();
  void Close();
  void Requery();
  int State() const;

  Fields fields() { return Fields(this); }
  Field operator[](const QString& name) { return fields().Item(name); }
  Field operator[](const char* name) { return fields().Item(QString::fromUtf8(name)); }
  Field operator[](int i) { return fields().Item(i); }
  const QVector<FieldInfo>& fieldInfo() const;

  bool EOF_() const;
  bool BOF_() const;
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(long n);
  long RecordCount() const;         // rows visible through the current filter
  long AbsolutePosition() const;    // 1-based; adPosBOF (-2), adPosEOF (-3), adPosUnknown (-1) when empty
  void setAbsolutePosition(long p);

  // ADO filter string, e.g. "[Cod Produs] Like 'ab%'", "Pret > 10 AND Nume = 'x'"; "" clears.
  void setFilter(const QString& filter);
  QString Filter() const;
  // "Col1 ASC, [Col 2] DESC"; "" restores the original order.
  void setSort(const QString& sort);
  QString Sort() const;
  // "Col = value", "Col LIKE 'a*'"; moves to the match or to EOF.
  void Find(const QString& criteria, long skipRows = 0, int direction = adSearchForward);

  RecordsetPtr Clone() const;  // shares the rows, own position, no filter, on the first row

  // Editing (fabricated or updatable recordsets)
  void AddNew();
  void Update();
  void UpdateBatch();
  void CancelUpdate();
  void Delete();

  // Direct access for the report engine and grids: visible row r (0-based), column c.
  int columnCount() const;
  long rowCount() const;
  QVariant valueAt(long row, int column) const;
  long currentRow() const;  // 0-based index into the visible rows, -1 when BOF/EOF

  Connection* ActiveConnection() const;
  QString Source() const;

  // Row-change signal for bound controls.
  Q_SIGNAL void changed();

private:
  friend class Field;
  friend class Fields;
  friend class Command;
  friend struct detail::Access;
  struct Impl;
  std::unique_ptr<Impl> d;
};

// ---------------------------------------------------------------- Command
class Parameter {
public:
  QString Name;
  int Type = adVarWChar;
  int Direction = adParamInput;
  int Size = 0;
  QVariant Value;
};

class Command : public QObject {
  Q_OBJECT
public:
  explicit Command(QObject* parent = nullptr);
  ~Command() override;

  Connection* ActiveConnection = nullptr;
  QString CommandText;
  int CommandType = adCmdText;
  int CommandTimeout = 30;  // 0 = none

  Parameter CreateParameter(const QString& name = {}, int type = adVarWChar, int direction = adParamInput,
                            int size = 0, const QVariant& value = {}) const;
  QVector<Parameter>& Parameters();
  Parameter& Parameter_(const QString& name);  // case-insensitive, '@' optional; error 3265 when missing
  Parameter& Parameter_(int index);
  void Append(const Parameter& p);

  // Runs the command; '?' markers of a text take the parameters by position, a stored procedure
  // takes them by name; output and RETURN_VALUE parameters are filled afterwards.
  RecordsetPtr Execute(long* recordsAffected = nullptr);

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace ado

Q_DECLARE_METATYPE(ado::Connection*)
Q_DECLARE_METATYPE(ado::Recordset*)
Q_DECLARE_METATYPE(ado::Command*)
