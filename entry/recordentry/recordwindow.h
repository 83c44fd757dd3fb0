#pragma once
// The one-record entry window: a few fields edited and saved as one row (a production order, a piece of
// piecework). A window built on it names its fields and their moves in a table, its lookups by list
// name and its save checks in order; the template does the rest alike for all of them:
// - text fields green on black, dark grey with the focus, their whole text selected; the apostrophe,
//   the semicolon and the comma refused as typed; a change marks the field (DataChanged) and empties
//   the value labels that belong to it; a choice from a lookup, or a loaded record, clears the mark;
// - the keys: forward (Tab, Enter, Down, Right at the end of the text) and backward (Shift+Tab, Up,
//   Left at the start), each consumed; a marked lookup field runs its lookup instead of moving on;
// - lookups through the lookup grid (LookupPanel.dbGRidS, the typed pattern a parameter), the window
//   disabled until it answers;
// - the save: the checks in order, the first failure shown (icon 48, "Date Gresite") with the focus on
//   its field; a text longer than its column or holding a NUL refused naming the field; the write in
//   one transaction, rolled back on failure with the error shown and the window usable again; then
//   "Introduceti si alte documente ?";
// - Esc: "Doriti anularea operatie curente ?"; the end of the window told once by `closed`.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>

class NumericField;
namespace outside { class MessageService; }

namespace recordentry {

// The LIKE pattern of a lookup field: "%" when the text is blank, else the text with every "/" as "%"
// (nothing appended).
QString lookupPattern(const QString& text);

// Why a text cannot go into a column of `maxLength` characters (0: no limit), naming the field; empty
// when it can. A NUL is refused too; nothing is ever cut.
QString textRefusal(const QString& text, const QString& field, int maxLength);

// The payroll validation date of company `idSoc` (Sal of AdmVarnel's Societati; 1 January 1900 12:00
// when not set); nullopt when the company has no row.
std::optional<QDateTime> payrollValidationDate(ado::Connection* conn, int idSoc);
// The refusal of a document dated `doc`, on or before the validation date, as the user reads it.
QString validationRefusal(const QDateTime& validated, const QDate& doc);

// Closes the lookup grid held in `grid` (its FaUnload) and lets it go; nothing when none is open.
void releaseLookup(QPointer<QObject>& grid);

enum class Kind { Text, Date, Number, Button };

// Thrown by a save's write to refuse it with the window's own message: the transaction is rolled back
// and the message shown as it is.
struct Refusal {
  QString prompt;
  int icon = 16;
  QString title;
};

// One row of a window's key table.
struct FieldMove {
  QWidget* control = nullptr;
  Kind kind = Kind::Text;
  QWidget* forward = nullptr;   // nullptr: no move
  QWidget* backward = nullptr;
  std::function<void()> lookup;  // a marked text field runs it instead of moving forward
  bool lookupOnEnterOnly = false;  // marked: only Enter looks up; the other forward keys act as usual
};

// One check of the save, in order: `fails` true shows `message` and moves the focus to `focus`.
struct SaveCheck {
  std::function<bool()> fails;
  QString message;
  std::function<QWidget*()> focus;
};

class RecordWindow : public forms::Form {
  Q_OBJECT
public:
  explicit RecordWindow(QWidget* parent = nullptr);
  ~RecordWindow() override;

  ado::Connection* Priza = nullptr;
  short ExercitiuInCurs = 0;
  QDateTime DataProgram;
  bool Incarcata = false;
  QString IdDocument;

  // Shows a message through MessageService; returns the button pressed.
  int message(const QString& prompt, int icon, int buttons, const QString& title, int x = 0, int y = 0);

  // A text field of the window; `labels` are the value labels its change empties.
  void addText(forms::TextBox* box, const QList<forms::Label*>& labels = {});
  // The key table.
  void setMoves(const QList<FieldMove>& moves);
  // Marks (true) or clears the mark of a text field.
  static void mark(forms::TextBox* box, bool on) { box->DataChanged = on; }

  // The lookup grid over `sql` ('?' markers with `params`) under `listName`.
  void openLookup(const QString& sql, const QVariantList& params, const QString& listName);
  QObject* lookupGrid() const { return df; }

  // Runs the checks in order; false when one failed (shown, focus moved).
  bool runChecks(const QList<SaveCheck>& checks);
  // Runs `write` in one transaction on Priza: committed, true; a failure is rolled back, shown as
  // "number - description" (icon 16, "EROARE!") and false is returned. The window is disabled meanwhile.
  bool saveInTransaction(const std::function<void()>& write);
  // "Introduceti si alte documente ?": true for Yes.
  bool askAnother();
  // Date pickers' range: 1 January of the financial year to 31 January of the next.
  void limitDates(forms::DatePicker* picker) const;

signals:
  void closed();

protected:
  // A row chosen from the lookup `listName`; cells[1] is the first column.
  virtual void picked(const QString& listName, const QStringList& cells) = 0;
  // Esc: the window's own question; Yes closes.
  void askCancel();
  bool eventFilter(QObject* o, QEvent* e) override;

  QPointer<QObject> df;  // the lookup grid while a lookup is open
  QPointer<QWidget> lastFocus_;

private:
  void handleKey(const FieldMove& m, int& keyCode, int shift);
  void closeLookup();
  QList<FieldMove> moves_;
  QPointer<outside::MessageService> ms_;
  bool told_ = false;
};

}  // namespace recordentry
