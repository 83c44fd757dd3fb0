#pragma once
// What every entry window of the accounting entries does alike, configured by data:
//
// - the window sees every key first: Esc asks its question and closes on Yes, F2 opens the utilities;
// - the moves between fields, one `Move` a field (forward and backward targets, a lookup on a forward key);
// - the lookup-field convention: a text field keeps the code last chosen (`Tag`) and a changed mark
//   (`DataChanged`) that editing sets and a choice clears; a forward key opens the field's list only while
//   the mark is set; the refused characters are dropped as they are typed; the focus look;
// - the children that answer the window: the lookup grid (`dbGRidS`, its four events), the rate picker
//   (`clsCurs`), the settings (`Parametraj`), the account editor (`clsCont`) and the utilities (`Utile`),
//   each created by ProgID and called late-bound; the window is disabled while one that answers it is open
//   and enabled again, with the focus back where it was, when it closes;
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
#include <functional>

namespace outside { class MessageService; }
namespace forms { class TextBox; }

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

struct FieldMove {
  QWidget* field = nullptr;
  FieldKind kind = FieldKind::Text;
  Target next = {};      // none: a forward key is dropped and the focus stays
  Target previous = {};  // none: a backward key is dropped and the focus stays
  // A text field's forward key asks this first; true: it did the field's own work (opened a list).
  std::function<bool()> forward = {};
  // Keys of this field that go elsewhere than its kind says: key code -> target (an empty target drops
  // the key and the focus stays).
  QList<QPair<int, Target>> own = {};
};

// A day on or before the validation date is closed. Both are taken as whole days, each rounded to the
// nearest day (noon to the even day); a missing validation date counts as 1 January 1900, 12:00.
bool isClosed(const QDateTime& document, const QDateTime& validation);
// The validation date `column` ("AI", "AP", "Corectii") of company `idSoc` in AdmVarnel's Societati; null
// when it is not set.
QDateTime validationDate(ado::Connection* conn, int idSoc, const QString& column);
// The message that refuses a date on or before the validation date.
QString closedDateMessage(const QDateTime& validation, const QDateTime& document);
// The LIKE pattern of a typed text: "%" for a blank text, otherwise the text with every "/" as "%".
QString likePattern(const QString& typed);
// The cells of a chosen row as the lookup grid hands them (";" before every cell); cells[0] is the first.
QStringList cells(const QString& textulTrimis);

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
  QList<FieldMove> moves;

  outside::MessageService* messages() const { return messages_; }
  int message(const QString& prompt, int icon, int buttons, const QString& title, int x = 0, int y = 0);

  // A text field that follows the lookup-field convention (changed mark, refused characters, focus look).
  void watchText(forms::TextBox* field, int maxLength = 0);
  // A field with only the focus look (combo boxes).
  void watchFocusLook(QWidget* field, int selectLength);
  // Moves the focus as the field's Move says for a forward (true) or backward key; false: no Move.
  bool moveFrom(QWidget* field, bool forward);

  // Children. Each is created by ProgID; the window stays disabled until the child answers.
  void openList(const QString& sql, const QVariantList& params, const QString& listName);
  void openSettings(const QString& caption);
  void openAccountEditor();
  void openRatePicker(const QString& currency, const QDateTime& day);
  void openUtilities();
  QObject* grid() const { return grid_; }
  // Enabled again, the focus back on the control that had it when the child opened.
  virtual void backToWork();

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

  outside::MessageService* messages_ = nullptr;
  QPointer<QObject> grid_, rates_, settings_, account_, utilities_;
  QPointer<QWidget> active_;
  bool notified_ = false;
};

}  // namespace entry
