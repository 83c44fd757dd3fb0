/*
 * Gives a QLineEdit caret, selection, limit, alignment, border and colour members and raises its
 * events. The border and colour setters store their value first and then call applyStyle, which
 * builds one style sheet from all of them, or does nothing while no border style is chosen. Events
 * pass through dispatch, which is handed QLineEdit's own handling as a function; the mouse
 * handlers let Qt work first and emit afterwards.
 */
#include "platform/forms/textbox.h"

#include <QFocusEvent>
#include <QMetaMethod>
#include <QMouseEvent>

namespace forms {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

TextBox::TextBox(const QString& name, QWidget* parent) : TextBox(parent) { setObjectName(name); }

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start) {
  start = qBound(0, start, int(text().size()));
  deselect();
  setCursorPosition(start);
}

int TextBox::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TextBox::setSelLength(int length) {
  const int start = SelStart();
  // Cut to the text left after the start: with 5 characters and the start at 3, a length of 10
  // selects 2.
  length = qBound(0, length, int(text().size()) - start);
  if (length == 0) setSelStart(start);
  else setSelection(start, length);
}

// 32767 is QLineEdit's default limit and stands for no limit, so 0 maps to it and back.
int TextBox::MaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }
void TextBox::setMaxLength(int length) { QLineEdit::setMaxLength(length <= 0 ? 32767 : length); }

int TextBox::Alignment() const {
  const Qt::Alignment a = QLineEdit::alignment();
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  return 0;
}

void TextBox::setAlignment(int alignment) {
  const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  // Qt's call replaces the vertical flag as well, so the centring is given again each time.
  QLineEdit::setAlignment(h | Qt::AlignVCenter);
}

void TextBox::setBorderStyle(int style) {
  borderStyle_ = style;
  applyStyle();
}

void TextBox::setBorderColor(quint32 color) {
  vbColor(color);  // refuses what is no colour
  borderColor_ = color;
  // Qt's own frame takes no colour from here, so a colour alone turns the single line on; a style
  // of 0 chosen earlier stays borderless.
  if (borderStyle_ < 0) borderStyle_ = 1;
  applyStyle();
}

void TextBox::setBackColor(quint32 color) {
  // The base class must store the colour first, because applyStyle reads it back through
  // BackColor.
  Control::setBackColor(color);
  applyStyle();
}

void TextBox::setForeColor(quint32 color) {
  Control::setForeColor(color);
  applyStyle();
}

// A flat border in its own colour needs a style sheet; the colours then go in it too.
void TextBox::applyStyle() {
  if (borderStyle_ < 0) return;
  const QString border = borderStyle_ == 0 ? QStringLiteral("none")
                                           : QStringLiteral("1px solid %1").arg(vbColor(borderColor_).name());
  setStyleSheet(QStringLiteral("QLineEdit { border: %1; background-color: %2; color: %3; padding: 0px 1px; }")
                    .arg(border, vbColor(BackColor()).name(), vbColor(ForeColor()).name()));
}

bool TextBox::hasValidate() const {
  return isSignalConnected(QMetaMethod::fromSignal(&TextBox::Validate));
}

void TextBox::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool TextBox::event(QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    // the original keeps the caret where it was when the focus comes back; Qt selects the whole
    // text when the focus comes by Tab: windows that want that select it in GotFocus
    const int caret = cursorPosition();
    return dispatch(e, [this, caret](QEvent* ev) {
      const bool r = QLineEdit::event(ev);
      const auto reason = static_cast<QFocusEvent*>(ev)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
        // Only these focus reasons are undone. After a mouse click the caret stays where Qt put
        // it.
        deselect();
        setCursorPosition(caret);
      }
      return r;
    });
  }
  return dispatch(e, [this](QEvent* ev) { return QLineEdit::event(ev); });
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  // A press released outside the box, or with another button, raises no Click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  emit DblClick();
}

}  // namespace forms
