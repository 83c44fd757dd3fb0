#include "platform/forms/focus.h"

#include <QApplication>
#include <QKeyEvent>

namespace forms {

FocusChain::Rule& FocusChain::Rule::shift(int mask) {
  shiftMask = mask;
  matchAnyShift = false;
  return *this;
}
FocusChain::Rule& FocusChain::Rule::anyShift() {
  matchAnyShift = true;
  return *this;
}
FocusChain::Rule& FocusChain::Rule::when(std::function<bool()> c) {
  condition = std::move(c);
  return *this;
}
FocusChain::Rule& FocusChain::Rule::to(QWidget* t) {
  targets = {t};
  target = nullptr;
  return *this;
}
FocusChain::Rule& FocusChain::Rule::to(std::initializer_list<QWidget*> ts) {
  targets.clear();
  for (QWidget* t : ts) targets.append(t);
  target = nullptr;
  return *this;
}
FocusChain::Rule& FocusChain::Rule::to(std::function<QWidget*()> t) {
  target = std::move(t);
  targets.clear();
  return *this;
}
FocusChain::Rule& FocusChain::Rule::run(std::function<void()> a) {
  action = std::move(a);
  return *this;
}
FocusChain::Rule& FocusChain::Rule::keep() {
  swallowKey = false;
  return *this;
}
FocusChain::Rule& FocusChain::Rule::swallow() {
  swallowKey = true;
  return *this;
}

FocusChain::FocusChain(QWidget* window) : QObject(window) {}

FocusChain::Rule& FocusChain::on(QWidget* control, std::initializer_list<int> keys) {
  return on({control}, keys);
}

FocusChain::Rule& FocusChain::on(std::initializer_list<QWidget*> controls, std::initializer_list<int> keys) {
  Rule& r = rules_.emplace_back();
  for (QWidget* c : controls) {
    r.controls.insert(c);
    attach(c);
  }
  for (int k : keys) r.keys.insert(k);
  return r;
}

// Controls of the kit give the table their keys ahead of their KeyDown handlers; other widgets
// are watched with an event filter.
void FocusChain::attach(QWidget* control) {
  if (attached_.contains(control)) return;
  attached_.insert(control);
  QPointer<QWidget> watched(control);
  if (auto* c = dynamic_cast<Control*>(control)) {
    c->addKeyDownHook(this, [this, watched](int& code, int shift) {
      if (watched) handle(watched, code, shift);
    });
  } else {
    control->installEventFilter(this);
  }
  connect(control, &QObject::destroyed, this, [this, control] { attached_.remove(control); });
}

bool FocusChain::canTakeFocus(QWidget* w) {
  return w && w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
}

bool FocusChain::handle(QWidget* control, int& keyCode, int shift) {
  for (const Rule& r : rules_) {
    if (!r.controls.contains(control)) continue;
    if (!r.keys.isEmpty() && !r.keys.contains(keyCode)) continue;
    if (!r.matchAnyShift && shift != r.shiftMask) continue;
    if (r.condition && !r.condition()) continue;
    QWidget* to = nullptr;
    if (r.target) {
      QWidget* t = r.target();
      if (canTakeFocus(t)) to = t;
    } else {
      for (const auto& t : r.targets) {
        if (canTakeFocus(t)) {
          to = t;
          break;
        }
      }
    }
    const bool swallowKey = r.swallowKey;
    const auto action = r.action;  // the rule may go away with its window while the action runs
    if (to) to->setFocus(Qt::OtherFocusReason);
    if (action) action();
    if (swallowKey) keyCode = 0;
    return true;
  }
  return false;
}

bool FocusChain::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(o);
  if (!w->hasFocus()) return false;  // a key passed on to the parent of the focused widget
  auto* ke = static_cast<QKeyEvent*>(e);
  int code = vbKeyCode(ke);
  if (code == 0) return false;
  return handle(w, code, vbShift(ke->modifiers())) && code == 0;
}

}  // namespace forms
