/*
 * Builds the check box, option button and command button by joining a Qt button to the shared
 * Control base. Events pass through Control::dispatch, which raises the key, focus and Validate
 * events and calls back into Qt's own handling unless a handler swallowed the key or refused the
 * move. Qt's state and click signals are turned into Click and Change, so a change made by code
 * raises them just as the user's does.
 */
#include "platform/forms/buttons.h"

#include "platform/forms/error.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace forms {

// ================================================================== CheckBox

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(this) {
  setColorRoles({QPalette::Window}, {QPalette::WindowText}, true, vbButtonFace, vbButtonText);
  // Qt signals only a real change of state, so setting the value a box already has raises nothing.
  // Change comes before Click.
  connect(this, &QCheckBox::stateChanged, this, [this] {
    emit Change();
    emit Click();
  });
}

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent) : CheckBox(parent) {
  setObjectName(name);
  setText(caption);
}

int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void CheckBox::setValue(int value) {
  switch (value) {
    case 0: setCheckState(Qt::Unchecked); break;
    case 1: setCheckState(Qt::Checked); break;
    case 2: setCheckState(Qt::PartiallyChecked); break;
    // Any other number raises the error and leaves the box as it was.
    default: fail(err::InvalidPropertyValue);
  }
}

// the user toggles between ticked and unticked; a locked box does not move
void CheckBox::nextCheckState() {
  // Qt calls this for a click, while setValue sets the state directly; that is why the lock stops
  // the user but not code. A grey box becomes ticked, not unticked.
  if (locked_) return;
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Control asks Validate only when this is true, so a control without a handler lets the focus go
// unasked.
bool CheckBox::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&CheckBox::Validate)); }
void CheckBox::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool CheckBox::event(QEvent* e) {
  // The base class is named outright: a plain event(ev) would be virtual and come back here
  // without end. ev may be a replacement key event, when a KeyPress handler changed the character,
  // so it is passed on instead of e.
  return dispatch(e, [this](QEvent* ev) { return QCheckBox::event(ev); });
}

// ================================================================== OptionButton

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(this) {
  setColorRoles({QPalette::Window}, {QPalette::WindowText}, true, vbButtonFace, vbButtonText);
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // toggled also fires for the button that loses the choice; only the one that gains it raises
    // Click.
    if (on) emit Click();
  });
}

OptionButton::OptionButton(const QString& name, const QString& caption, QWidget* parent) : OptionButton(parent) {
  setObjectName(name);
  setText(caption);
}

bool OptionButton::hasValidate() const {
  return isSignalConnected(QMetaMethod::fromSignal(&OptionButton::Validate));
}
void OptionButton::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool OptionButton::event(QEvent* e) {
  return dispatch(e, [this](QEvent* ev) { return QRadioButton::event(ev); });
}

// ================================================================== CommandButton

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(this) {
  setColorRoles({QPalette::Button}, {QPalette::ButtonText}, false, vbButtonFace, vbButtonText);
  // Otherwise, in a dialog, Enter pressed in another field could press this button.
  setAutoDefault(false);
  // Without tracking, Qt sends moves only while a mouse button is held, and MouseMove would miss
  // plain hovering.
  setMouseTracking(true);
  connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

CommandButton::CommandButton(const QString& name, const QString& caption, QWidget* parent)
    : CommandButton(parent) {
  setObjectName(name);
  setText(caption);
}

void CommandButton::setStyle(int style) {
  style_ = style;
  update();
}

void CommandButton::setPicture(const QPixmap& picture) {
  picture_ = picture;
  setIcon(QIcon(picture));
  // A null picture clears the icon but keeps the last icon size.
  if (!picture.isNull()) setIconSize(picture.size());
}

void CommandButton::setBackColor(quint32 color) {
  Control::setBackColor(color);
  // a coloured face is flat, like the original's graphical buttons
  setAutoFillBackground(true);
  // Read after the base call, so the colours it has just set are kept.
  QPalette p = palette();
  p.setColor(QPalette::Window, vbColor(color));
  setPalette(p);
}

bool CommandButton::hasValidate() const {
  return isSignalConnected(QMetaMethod::fromSignal(&CommandButton::Validate));
}
void CommandButton::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool CommandButton::event(QEvent* e) {
  // the access key takes the focus to the button and presses it at once
  if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous() && isEnabled()) {
    // A Validate refusal by the control that has the focus drops the shortcut in the
    // application-wide filter, before it gets here.
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
    click();
    return true;
  }
  const bool handled = dispatch(e, [this](QEvent* ev) { return QPushButton::event(ev); });
  // The focused button shows a dotted frame in its caption's colour, so that on every panel colour
  // (the report windows' black ones too) the user sees which button Enter presses.
  if (e->type() == QEvent::Paint && hasFocus()) {
    // Drawn after Qt has painted the face, which would otherwise cover it. The extra pixel in -4
    // makes up for the pen's width: on an 80 pixel wide button the frame runs from 3 to 76, three
    // pixels clear on both sides.
    QPainter p(this);
    QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(3, 3, -4, -4));
  }
  return handled;
}

// dispatch asks this after the KeyDown and KeyPress handlers, so one that sets the key to 0 keeps
// the button from being pressed. Holding Enter down presses it once, as repeats are left to Qt.
bool CommandButton::defaultKey(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    click();
    return true;
  }
  return false;
}

void CommandButton::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
                 pixelsToTwipsY(int(e->position().y())));
  QPushButton::mousePressEvent(e);
}

void CommandButton::mouseMoveEvent(QMouseEvent* e) {
  // A move has no button of its own, so the buttons held down are reported.
  emit MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
                 pixelsToTwipsY(int(e->position().y())));
  QPushButton::mouseMoveEvent(e);
}

void CommandButton::mouseReleaseEvent(QMouseEvent* e) {
  // Raised before Qt handles the release, so MouseUp comes ahead of Click.
  emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
               pixelsToTwipsY(int(e->position().y())));
  QPushButton::mouseReleaseEvent(e);
}

}  // namespace forms
