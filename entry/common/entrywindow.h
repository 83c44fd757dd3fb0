#pragma once
// The one base of the entry windows (the accounting entries, the production orders, the piecework),
// configured by data:
//
// - the window sees every key first: Esc asks its question and closes on Yes, F2 opens the utilities;
// - the moves between fields, one `FieldMove` a field (forward and backward targets, the field's lookup);
// - the lookup-field convention: a text field keeps the code last chosen (`Tag`) and a changed mark
//   (`DataChanged`) that editing sets and a choice clears, emptying the value labels that show what was
//   chosen; a forward key opens the field's list only while the mark is set; the refused characters are
//   dropped as they are typed; the focus look;
// - the children that answer the window: the lookup grid (`dbGRidS`, its four events), the rate picker
//   (`clsCurs`), the settings (`Parametraj`), the account editor (`clsCont`) and the utilities (`Utile`),
//   each created by ProgID and called late-bound; the window is disabled while one that answers it is open
//   and enabled again, with the focus back where it was, when it closes;
// - the save: its checks in order as a table (`SaveCheck`: the first failure shown, the focus on its
//   field), the write in one transaction (`saveInTransaction`: rolled back on any failure, the error or the
//   window's own `Refusal` shown, the window usable with everything typed kept), then "Introduceti si alte
//   documente ?";
// - clearing and locking the fields, the validation-date rule, the list patterns typed with "/".
//
// A window derives from EntryWindow, builds its controls, fills `moves` and `keys`, and overrides the
// answers it wants (`picked`, `newItem`, `ratePicked`).
#include "platform/ado/ado.h"
#include "platform/forms/form.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <functional>

namespace outside { class MessageService; }
namespace forms {
class DatePicker;
class Label;
class TextBox;
}  // namespace forms
class NumericField;

namespace entry {

// The ProgIDs of the children.
namespace progid {
inline constexpr const char* kGrid = "LookupPanel.dbGRidS";
inline constexpr const char* kRates = "RatePicker.clsCurs";
inline constexpr const char* kSettings = "SetupDesk.Parametraj";
inline constexpr const char* kUtilities = "Toolbox.Utile";
inline constexpr const char* kAccount = "dCont.clsCont";
}  // namespace progid

inline constexpr const char* kFilterError = "Caractere nepermise la filtrare !";
inline constexpr quint32 kFocusColor = 0x404040;

// How a field takes the keys that move (the table of each window names its fields' kinds).
enum class FieldKind {
  Text,    // forward: Enter, Tab, Down, Right after the last character; backward: Shift+Tab, Up, Left at the start
  Combo,   // forward: Enter, Tab, Right, Down on the last item; backward: Left, Up on the first item; other keys dropped
  Number,  // forward: Enter, Tab, Right, Down; backward: Shift+Tab, Left, Up
  Date,    // forward: Enter, Tab; no backward key
  Button,  // forward: Tab, Right, Down; backward: Shift+Tab, Left, Up
  Check,   // forward: Enter, Tab, Right, Down; backward: Left, Up
};

using Target = std::function<QWidget*()>;
// The target that is always `w`.
inline Target to(QWidget* w) {
  return [w] { return w; };
}

struct FieldMove {
  QWidget* field = nullptr;
  FieldKind kind = FieldKind::Text;
  Target next = {};      // none: a forward key is dropped and the focus stays
  Target previous = {};  // none: a backward key is dropped and the focus stays
  // A field's forward key asks this (after the lookup of a marked field); true: it did the field's own work.
  std::function<bool()> forward = {};
  // Keys of this field that go elsewhere than its kind says: key code -> target (an empty target drops
  // the key and the focus stays).
  QList<QPair<int, Target>> own = {};
  // A lookup field's list: a forward key of the field while it is marked (`DataChanged`) opens it in
  // place of moving on (and before `forward`).
  std::function<void()> lookup = {};
  bool lookupOnEnterOnly = false;  // marked: only Enter looks up; the other forward keys move on
};

// One check of a save, in order: `fails` true shows `message` (icon 48, `title`) and puts the focus on
// `focus` (a numeric field's own text box). No message: the check asked its own question.
struct SaveCheck {
  std::function<bool()> fails;
  std::function<QString()> message;
  Target focus;
  QString title = QStringLiteral("Date Gresite");
};
// A check's fixed message.
inline std::function<QString()> says(const QString& text) {
  return [text] { return text; };
}

// A text field's column: its name as the user reads it and its width (0: no limit).
struct TextColumn {
  forms::TextBox* field;
  QString name;
  int width = 0;
};
// Why a text cannot go into a column of `maxLength` characters (0: no limit), naming the field; empty
// when it can. A NUL is refused too; nothing is ever cut.
QString textRefusal(const QString& text, const QString& field, int maxLength);
// A check a column: a text that cannot go into its column is refused naming the field.
QList<SaveCheck> columnChecks(const QList<TextColumn>& columns);

// Thrown by a save's write to refuse it with the window's own message: the transaction is rolled back and
// the message shown as it is.
struct Refusal {
  QString prompt;
  int icon = 16;
  QString title;
};

// A day on or before the validation date is closed. Both are taken as whole days, each rounded to the
// nearest day (noon to the even day); a missing validation date counts as 1 January 1900, 12:00.
bool isClosed(const QDateTime& document, const QDateTime& validation);
// The validation date `column` ("AI", "AP", "Corectii", "Sal") of company `idSoc` in AdmVarnel's
// Societati: null when it is not set, nullopt when the company has no row.
std::optional<QDateTime> validationDate(ado::Connection* conn, int idSoc, const QString& column);
// The message that refuses a date on or before the validation date (null: 1 January 1900).
QString closedDateMessage(const QDateTime& validation, const QDateTime& document);
// The LIKE pattern of a typed text: "%" for a blank text, otherwise the text with every "/" as "%".
QString likePattern(const QString& typed);
// A caught error as the windows show it: "number - description" (the text alone for an error with no number).
QString errorText(const std::exception& e);
// The cells of a chosen row as the lookup grid hands them (";" before every cell); cells[0] is the first.
QStringList cells(const QString& textulTrimis);
// Closes the lookup grid held in `grid` (its FaUnload) and lets it go; nothing when none is open.
void releaseLookup(QPointer<QObject>& grid);

// What the entry class of a document window (a receipt, a payment, a correction) gives it before it loads.
struct DocumentArgs {
  short ExercitiuInCurs = 0;
  QDateTime DataProgram;
  int IdSoc = 0;
  int IdUser = 0;
  int TipGrid = 2;  // 1 for Tipe 1 (payments, suppliers), 2 for any other
  bool Vizualizeaza = false;
  bool Incarcata = false;
  QString IdDocument;
};

class EntryWindow : public forms::Form {
  Q_OBJECT
public:
  explicit EntryWindow(QWidget* parent = nullptr);
  ~EntryWindow() override;

  // Set by the entry class before the window loads.
  ado::Connection* connection = nullptr;
  int idSoc = 0;
  int idUser = 0;
  QDateTime workingDate;
  short financialYear = 0;
  // Raised once when the window unloads, whatever closed it (the entry class's close event).
  std::function<void()> notifyClosed;

  // The Esc question (icon 32, Yes/No, title "Iesire"); empty: Esc is not the window's.
  QString escapeQuestion;
  // F2 opens the utilities.
  bool utilitiesOnF2 = true;
  // The characters the text fields refuse as they are typed.
  QString refused;
  // False: a list's "new item" is not offered ("Acesta optiune nu este disponibila !!").
  bool newItems = true;
  // The title of a failed save's error.
  QString saveErrorTitle = QStringLiteral("EROARE!");
  QList<FieldMove> moves;

  // The arguments of a document window's entry class taken as the window's own.
  void adopt(const DocumentArgs& a);

  // Whether the server's Vezi allows the signed-in user the right `code` of the kind `kind` in this company; a
  // refusal, or a question that could not be asked, is shown and answers false.
  bool VerificaDreptul(const QString& code, const QString& kind);

  outside::MessageService* messages() const { return messages_; }
  int message(const QString& prompt, int icon, int buttons, const QString& title, int x = 0, int y = 0);

  // A text field that follows the lookup-field convention (changed mark, refused characters, focus look);
  // `labels` show what was chosen in it and are emptied when it changes.
  void watchText(forms::TextBox* field, int maxLength = 0, const QList<forms::Label*>& labels = {});
  // A field with only the focus look (combo boxes).
  void watchFocusLook(QWidget* field, int selectLength);
  // Moves the focus as the field's Move says for a forward (true) or backward key; false: no Move.
  bool moveFrom(QWidget* field, bool forward);

  // Children. Each is created by ProgID; the window stays disabled until the child answers.
  void openList(const QString& sql, const QVariantList& params, const QString& listName);
  // The lookup grid in its allocation mode: `amount` in `currency` at `rate` split over the rows of the
  // statement, starting from `start` (none: nothing allocated yet). "Salveaza" in the grid hands its split
  // (`Repartitii`, the caller's to keep) to `accepted`; Esc or a failure of the grid calls `left`. The
  // grid is closed after either; the window is enabled before either is called.
  struct Allocation {
    QString currency = QStringLiteral("ROL");
    QObject* start = nullptr;
    double amount = 0, rate = 1;
    QDateTime day;
    short kind = 0;
    std::function<void(QObject* split)> accepted;
    std::function<void()> left;
  };
  void openAllocation(const QString& sql, const QVariantList& params, const QString& listName, const Allocation& a);
  void openSettings(const QString& caption);
  void openAccountEditor();
  void openRatePicker(const QString& currency, const QDateTime& day);
  void openUtilities();
  QObject* grid() const { return grid_; }
  // Enabled again, the focus back on the control that had it when the child opened.
  virtual void backToWork();

  // The controls as the entry windows draw them: green on black, positions and widths in twips.
  forms::Label* greenLabel(const QString& name, const QString& caption, double left, double top, double width);
  forms::TextBox* greenText(const QString& name, int index, double left, double top, double width);
  NumericField* numberField(const QString& name, short decimals, double left, double top, double width);

  // The save. The checks in order: false when one failed (shown, the focus moved).
  bool runChecks(const QList<SaveCheck>& checks);
  // `write` in one transaction on `connection`, the window disabled meanwhile: committed, true. A failure
  // is rolled back and shown ("number - description", icon 16, `saveErrorTitle`; a `Refusal` as it is),
  // the window enabled with the focus where it was and everything typed kept; false.
  bool saveInTransaction(const std::function<void()>& write);
  // "Introduceti si alte documente ?" (or the window's own question): true for Yes.
  bool askAnother(const QString& prompt = QStringLiteral("Introduceti si alte documente ?"),
                  const QString& title = QStringLiteral("Document Nou"));
  // A date picker's range: 1 January of the financial year to 31 January of the next.
  void limitDates(forms::DatePicker* picker) const;

  // Every field emptied and unlocked, its code (`Tag`) forgotten, numbers 0; lists keep their choice.
  static void clearFields(QWidget* root);
  // Every field locked (or unlocked); the widgets in `except` keep their state.
  static void lockFields(QWidget* root, bool locked, const QList<QWidget*>& except = {});

protected:
  // A row chosen in list `listName`, its cells from the first column on.
  virtual void picked(const QString& listName, const QStringList& cells);
  // The list asks for a new item: by default the settings screen of the list's caption.
  virtual void newItem(const QString& listName);
  virtual void ratePicked(double rate);
  // A key at window level before the field's moves (true: handled).
  virtual bool windowKey(int& keyCode, int shift);

private:
  void onKey(int& keyCode, int shift);
  bool fieldKey(QWidget* focus, int& keyCode, int shift);
  void releaseGrid();
  void disableForChild();
  void openGrid(const QString& sql, const QVariantList& params, const QString& listName, const Allocation* a);

  outside::MessageService* messages_ = nullptr;
  QPointer<QObject> grid_, rates_, settings_, account_, utilities_;
  QPointer<QWidget> active_;
  bool notified_ = false;
};

// The SetazaGrid of a document window's entry class: window W (an EntryWindow and DocumentArgs with load()
// and ModificaDocumente()) made, its close raising `closed`, its arguments set, loaded, shown and, for a
// stored document (Inca), filled from it.
template <class W>
W* openDocument(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, int IdBic, quint8 Tipe, double Vali,
                bool Inca, const QString& IdDoc, int IdUser, std::function<void()> closed) {
  auto* w = new W;
  w->notifyClosed = std::move(closed);
  w->connection = aPriza;
  w->ExercitiuInCurs = cursa;
  w->DataProgram = dtaB;
  w->IdSoc = IdBic;
  w->IdUser = IdUser;
  w->TipGrid = Tipe == 1 ? 1 : 2;
  w->Vizualizeaza = Vali != 0;
  w->Incarcata = Inca;
  w->IdDocument = IdDoc;
  w->load();
  w->Show();
  if (Inca) w->ModificaDocumente();
  return w;
}

}  // namespace entry
