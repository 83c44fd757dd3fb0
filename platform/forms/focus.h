#pragma once
// The keyboard table of a window: (control, keys, condition) -> (target or action, swallow).
//
//   FocusChain keys(this);
//   keys.on(cmbTipRaport, {vbKeyTab, vbKeyReturn, vbKeyRight}).to(chkTotale);
//   keys.on(cmbTipRaport, {vbKeyUp}).when(atFirstEntry(cmbTipRaport));          // consumed
//   keys.on(chkTotale, {vbKeyTab, vbKeyReturn, vbKeyRight}).to({cmbSortare, Deladata});
//   keys.on({cmbTipRaport, chkTotale, cmbSortare}, {vbKeyEscape}).run([this] { CloseForm(); });
//   keys.on(Raport, {vbKeyReturn, vbKeySpace}).keep();                        // left to the button
//   keys.on(Raport, {}).swallow();                                           // every other key
//
// Rules are tried in the order they were written; the first that matches acts, and the key is then
// swallowed unless the rule says keep(). A key matches with no Shift, Ctrl or Alt held unless the
// rule names the shift state. The table sees a key before the control's own KeyDown handlers and
// before Qt's Tab traversal, so Tab and Shift+Tab follow the table. Moving the focus is a move made
// by code: the control that loses it is not asked to Validate. A target that cannot take the focus
// (hidden or disabled) is passed over: to({a, b}) goes to the first that can, and when none can the
// focus stays.
#include "platform/forms/control.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <deque>
#include <functional>
#include <initializer_list>

namespace forms {

class FocusChain : public QObject {
  Q_OBJECT
public:
  explicit FocusChain(QWidget* window);

  class Rule {
  public:
    Rule& shift(int mask);  // the exact shift state (vbShiftMask, vbCtrlMask, vbAltMask sums)
    Rule& anyShift();
    Rule& when(std::function<bool()> condition);
    Rule& to(QWidget* target);
    Rule& to(std::initializer_list<QWidget*> targets);  // the first that can take the focus
    Rule& to(std::function<QWidget*()> target);          // decided when the key comes
    Rule& run(std::function<void()> action);              // after the focus moved, if it does
    Rule& keep();     // the key goes on to the control after the rule acted
    Rule& swallow();  // (the default) the key ends here

  private:
    friend class FocusChain;
    QSet<QWidget*> controls;
    QSet<int> keys;  // empty: every key
    int shiftMask = 0;
    bool matchAnyShift = false;
    std::function<bool()> condition;
    std::function<QWidget*()> target;
    QList<QPointer<QWidget>> targets;
    std::function<void()> action;
    bool swallowKey = true;
  };

  Rule& on(QWidget* control, std::initializer_list<int> keys);
  Rule& on(std::initializer_list<QWidget*> controls, std::initializer_list<int> keys);

  // Runs the table for a key of a control as its KeyDown would (for tests and for windows that
  // forward keys); returns true when a rule matched.
  bool handle(QWidget* control, int& keyCode, int shift);

  static bool canTakeFocus(QWidget* w);

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void attach(QWidget* control);
  std::deque<Rule> rules_;
  QSet<QWidget*> attached_;
};

// Conditions of the usual tables. An empty list stands on its last entry (not on its first).
template <class List>
std::function<bool()> atFirstEntry(List* list) {
  return [list] { return list->ListCount() > 0 && list->ListIndex() == 0; };
}
template <class List>
std::function<bool()> atLastEntry(List* list) {
  return [list] { return list->ListIndex() == list->ListCount() - 1; };
}
// A text box whose caret stands before the first character (SelStart 0, also after select-all).
template <class Text>
std::function<bool()> caretAtStart(Text* t) {
  return [t] { return t->SelStart() == 0; };
}
// A text box whose caret stands after the last character (and nothing selected).
template <class Text>
std::function<bool()> caretAtEnd(Text* t) {
  return [t] { return t->SelLength() == 0 && t->SelStart() == t->Text().size(); };
}

}  // namespace forms
