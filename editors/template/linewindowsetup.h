#pragma once
// What one line editor is: the size of its window, how a line is drawn and written back (its
// column map), when a line counts as filled, and its policies. The driver (linewindow.h) runs
// every editor from one of these.
#include "editors/template/linestore.h"

#include <QList>

#include <functional>

namespace lines {

class LineControl;
class LineWindow;

// What Shift+Delete, Insert and appending at the end may do.
struct EditPolicy {
  bool append = true;   // Down on the last filled line adds a line
  bool insert = true;   // Insert puts an empty line in front of the current one
  bool remove = true;   // Shift+Delete takes the line out
  bool limited = true;  // `NrLiniiDoc` (when not 0) caps appending and inserting
  // Document kinds in which Insert, or Shift+Delete, changes no line.
  QList<int> noInsertKinds = {};
  QList<int> noRemoveKinds = {};
  // The host hears of a line that lost its product or was deleted (-1) and of a line inserted
  // (-2), after the line limit let it in.
  bool centreNotices = false;
  // A line whose product is replaced also loses its excise, customs code and customs tax.
  bool fullReset = false;
};

// A key with Alt the editor handles before anything else; the action says whether the key is
// finished (true) or goes on like any other key (false).
struct AltKey {
  int key;
  std::function<bool(LineWindow& window, int index)> action;
};

// When the host is asked for stock.
enum class StockPolicy {
  None,   // never
  Goods,  // for lines that hold a product, unless the document kind is 2
  PerLine,  // for lines that hold a product for which `movesStock` (document kind, line kind) holds
};

// What Esc does.
enum class EscPolicy {
  CancelDocument,  // an empty only line asks to cancel the document; an empty last line is dropped
  Plain,           // the editing ends
  // An empty only line ends the editing with every line left editable; an empty last line is
  // dropped; otherwise the editing ends (no question asked).
  EndEditing,
};

// What an editor adds to the window's own handling of a key, each at one step; none set: the
// step is the window's alone. Every hook gets the window, so it reads the lines and the store
// and raises the editor's events through `LineWindow::host()`.
struct LineHooks {
  // First of all for a key of control `I`; it may change the key and the shift state. true: the
  // key was handled here and the window does nothing more with it.
  std::function<bool(LineWindow& w, int I, int& K, int& S, int D)> beforeKey;
  // After the line was written back, before the key moves anything. true: the key ends here.
  std::function<bool(LineWindow& w, int I, int K)> afterWriteBack;
  // Before Shift+Delete takes line `position` out (or empties the only line).
  std::function<void(LineWindow& w, int position)> removing;
  // Before Insert puts an empty line at `position`.
  std::function<void(LineWindow& w, int position)> inserting;
  // Before a product lookup is asked for the line of control `I` (after its write-back).
  std::function<void(LineWindow& w, int I)> requesting;
  // The totals after a write-back, in place of `LineWindowSpec::totals` and the host's total.
  std::function<void(LineWindow& w)> totals;
  // Esc, before anything of the end of editing: false keeps the editing going.
  std::function<bool(LineWindow& w, int I)> escapeGuard;
  // Esc, after an empty last line was dropped, before the editing ends: false keeps it going.
  std::function<bool(LineWindow& w, int I)> escapeChecks;
};

struct LineWindowSpec {
  int size = 21;  // line controls in the window (13 to 23)

  // Line `record` into control `control`, with `number` on its label.
  std::function<void(LineControl& control, const LineRecord& record, int number)> draw;
  // The line as control `control` holds it, over the line as it was stored.
  std::function<LineRecord(const LineControl& control, const LineRecord& stored)> writeBack;
  // The control holds a line that counts (a product with a quantity, or a text).
  std::function<bool(const LineControl& control)> filled;

  // true: the store computes the line's value from the written columns (the collection's Update);
  // false: the columns are written as they are.
  bool recompute = true;
  // Raised after a line was written back; none: the host is told the store's total.
  std::function<void(const LineStore& store)> totals;
  // Down on the last control, or on the control whose index is the line count, keeps the focus
  // where it is (SusJos) whether or not the window moves.
  bool downHoldsAtBottom = false;

  EditPolicy edit;
  StockPolicy stock = StockPolicy::Goods;
  std::function<bool(int Ec, int kind)> movesStock = {};
  QList<AltKey> altKeys = {};
  // Run on the line just written back (every key but the Alt keys); false: the key ends there.
  std::function<bool(LineWindow& window, int index, int key)> checkWritten = {};
  EscPolicy esc = EscPolicy::CancelDocument;
  int newLineKind = 100;  // the kind of a line added or emptied

  // A product lookup empties the line first (false: the line keeps what it holds until the host
  // answers).
  bool emptyOnRequest = true;
  // The end of editing locks every line (false: they stay editable; the host decides).
  bool lockOnEscape = true;
  LineHooks hooks;

  // The goods-line editor: five columns, value = quantity x price, no discount, VAT or excise.
  static LineWindowSpec goods(int size);
  // A list whose lines are given: every line moves, none is added, inserted or deleted, no stock
  // is asked, Esc ends the editing without a question.
  static LineWindowSpec navigationOnly(int size);
};

// The fixed texts the window tells the host.
namespace texts {
inline const char* const kLimit = "Ati depasit numarul admis de linii pentru a putea tipari corect documentul !!";
inline const char* const kQuantityNotPositive = "Valoare Cantiate <= 0 ! Doriti stergerea liniei?";
inline const char* const kCancelDocument = "Doriti anularea documentului?";
inline const char* const kCancelled = "ANULAT";
}  // namespace texts

}  // namespace lines
