#include "platform/forms/control.h"

#include "platform/forms/error.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace forms {

namespace {

// Keeps the focus in a control whose Validate refuses a move made by the mouse or an access key.
// Tab and Shift+Tab are asked by the control itself before Qt's traversal (Control::dispatch).
//
// A mouse click gives the focus to the clicked widget before anyone sees the click, so the refusal
// comes after the fact: the control that lost the focus asks Validate on its FocusOut; on Cancel the
// guard drops the click and puts the focus back, and neither LostFocus nor GotFocus is raised for
// the move that did not happen.
class ValidateGuard : public QObject {
public:
  static ValidateGuard& instance() {
    static ValidateGuard* guard = [] {
      auto* g = new ValidateGuard;
      QCoreApplication::instance()->installEventFilter(g);
      return g;
    }();
    return *guard;
  }

  bool bouncing() const { return bouncing_; }

  // The control `from` refused to lose the focus to a mouse click.
  void bounce(QWidget* from) {
    bouncing_ = true;
    returnTo_ = from;
    // the click that moved the focus arrives next and is dropped there; nothing may come
    QTimer::singleShot(0, this, [this] { restore(); });
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::Wheel:
        if (bouncing_ && o->isWidgetType()) {
          if (e->type() != QEvent::MouseButtonRelease) restore();
          return true;
        }
        return false;
      case QEvent::Shortcut: {
        auto* target = qobject_cast<QWidget*>(o);
        QWidget* focus = QApplication::focusWidget();
        if (!target || !focus) return false;
        Control* holder = Control::of(focus);
        if (!holder || !holder->hasValidate()) return false;
        QWidget* hw = holder->widget();
        if (target == hw || hw->isAncestorOf(target) || target->window() != hw->window()) return false;
        bool cancel = false;
        holder->raiseValidate(cancel);
        return cancel;
      }
      default:
        return false;
    }
  }

private:
  void restore() {
    if (!bouncing_) return;
    if (returnTo_ && returnTo_->isEnabled() && returnTo_->isVisible())
      returnTo_->setFocus(Qt::OtherFocusReason);
    bouncing_ = false;
    returnTo_.clear();
  }

  bool bouncing_ = false;
  QPointer<QWidget> returnTo_;
};

Qt::Key keyForAscii(int ascii) {
  switch (ascii) {
    case 8: return Qt::Key_Backspace;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    default: break;
  }
  const QChar c(ascii);
  if (c.toUpper().unicode() >= 'A' && c.toUpper().unicode() <= 'Z') return Qt::Key(c.toUpper().unicode());
  if (ascii >= '0' && ascii <= '9') return Qt::Key(ascii);
  return Qt::Key_unknown;
}

}  // namespace

namespace detail {
QKeyEvent replacementKey(const QKeyEvent* original, int keyAscii) {
  return QKeyEvent(original->type(), keyForAscii(keyAscii),
                   original->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier),
                   QString(QChar(keyAscii)), original->isAutoRepeat());
}
}  // namespace detail

Control::Control(QWidget* self) : self_(self) { ValidateGuard::instance(); }

Control::~Control() = default;

Control* Control::of(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<Control*>(w)) return c;
    if (w->isWindow()) break;
  }
  return nullptr;
}

void Control::Move(double left, double top) { self_->move(twipsToPixelsX(left), twipsToPixelsY(top)); }

void Control::Move(double left, double top, double width, double height) {
  self_->setGeometry(twipsRect(left, top, width, height));
}

int Control::Left() const { return pixelsToTwipsX(self_->x()); }
int Control::Top() const { return pixelsToTwipsY(self_->y()); }
int Control::Width() const { return pixelsToTwipsX(self_->width()); }
int Control::Height() const { return pixelsToTwipsY(self_->height()); }
void Control::setLeft(double t) { self_->move(twipsToPixelsX(t), self_->y()); }
void Control::setTop(double t) { self_->move(self_->x(), twipsToPixelsY(t)); }
void Control::setWidth(double t) { self_->resize(twipsToPixelsX(t), self_->height()); }
void Control::setHeight(double t) { self_->resize(self_->width(), twipsToPixelsY(t)); }

bool Control::Visible() const { return !self_->isHidden(); }
bool Control::Enabled() const { return !self_->testAttribute(Qt::WA_ForceDisabled); }

QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::setToolTipText(const QString& text) { self_->setToolTip(text); }

void Control::setColorRoles(std::initializer_list<QPalette::ColorRole> back,
                            std::initializer_list<QPalette::ColorRole> fore, bool fill, quint32 defaultBack,
                            quint32 defaultFore) {
  backRoles_.assign(back.begin(), back.end());
  foreRoles_.assign(fore.begin(), fore.end());
  fill_ = fill;
  backColor_ = defaultBack;
  foreColor_ = defaultFore;
}

void Control::setBackColor(quint32 color) {
  const QColor c = vbColor(color);
  backColor_ = color;
  QPalette p = self_->palette();
  for (auto role : backRoles_) p.setColor(role, c);  // every group: a disabled control keeps its back
  if (fill_) p.setColor(self_->backgroundRole(), c);
  self_->setPalette(p);
  if (fill_) self_->setAutoFillBackground(true);
}

void Control::setForeColor(quint32 color) {
  const QColor c = vbColor(color);
  foreColor_ = color;
  QPalette p = self_->palette();
  // A disabled control's caption: its own colour half way to the back, readable on every panel
  // (the style's grey vanished on the grey and black panels).
  const QColor back = p.color(QPalette::Active, self_->backgroundRole());
  const QColor dim((c.red() + back.red()) / 2, (c.green() + back.green()) / 2, (c.blue() + back.blue()) / 2);
  for (auto role : foreRoles_) {
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    p.setColor(QPalette::Disabled, role, dim);
  }
  self_->setPalette(p);
}

void Control::SetFocus() {
  if (!self_->isEnabled() || !self_->isVisibleTo(self_->window()) || self_->focusPolicy() == Qt::NoFocus)
    fail(err::InvalidProcedureCall);
  self_->setFocus(Qt::OtherFocusReason);
}

bool Control::hasValidate() const { return false; }
void Control::raiseValidate(bool&) {}
void Control::raiseKeyDown(int&, int) {}
void Control::raiseKeyPress(int&) {}
void Control::raiseKeyUp(int&, int) {}
void Control::raiseGotFocus() {}
void Control::raiseLostFocus() {}
bool Control::defaultKey(QKeyEvent*) { return false; }

void Control::addKeyDownHook(QObject* owner, KeyHook hook) {
  keyHooks_.push_back({owner, std::move(hook)});
  QObject::connect(owner, &QObject::destroyed, self_, [this, owner] {
    std::erase_if(keyHooks_, [owner](const Hook& h) { return h.owner == owner; });
  });
}

bool Control::dispatch(QEvent* e, const std::function<bool(QEvent*)>& base) {
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      Form* form = qobject_cast<Form*>(self_->window());
      const bool preview = form && form->KeyPreview;
      int code = vbKeyCode(ke);
      const int shift = vbShift(ke->modifiers());
      if (code != 0) {
        if (preview) form->raiseKeyDown(code, shift);
        // hooks may be removed while they run (a rule that closes the window)
        const auto hooks = keyHooks_;
        for (const auto& h : hooks) {
          if (code == 0) break;
          h.fn(code, shift);
        }
        if (code != 0) raiseKeyDown(code, shift);
        if (code == 0) {
          e->accept();
          return true;
        }
      }
      const bool tab = (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
                       !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      if (tab && hasValidate()) {
        bool cancel = false;
        raiseValidate(cancel);
        if (cancel) {
          e->accept();
          return true;
        }
      }
      // Alt with a letter is an access key: one that no button of the window answers types nothing
      // (an "s" in a number field on Alt+S). AltGr, which types letters, is no Alt.
      if ((ke->modifiers() & Qt::AltModifier) && !(ke->modifiers() & Qt::ControlModifier) && !ke->text().isEmpty() &&
          ke->text().at(0).isPrint() && qobject_cast<QLineEdit*>(self_)) {
        e->accept();
        return true;
      }
      const int original = vbKeyAscii(ke);
      int ascii = original;
      if (ascii != 0) {
        if (preview) form->raiseKeyPress(ascii);
        if (ascii != 0) raiseKeyPress(ascii);
        if (ascii == 0) {
          e->accept();
          return true;
        }
        if (ascii != original) {
          QKeyEvent replaced = detail::replacementKey(ke, ascii);
          if (defaultKey(&replaced)) return true;
          return base(&replaced);
        }
      }
      if (defaultKey(ke)) return true;
      return base(e);
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      Form* form = qobject_cast<Form*>(self_->window());
      int code = vbKeyCode(ke);
      if (code != 0) {
        if (form && form->KeyPreview) form->raiseKeyUp(code, vbShift(ke->modifiers()));
        if (code != 0) raiseKeyUp(code, vbShift(ke->modifiers()));
        if (code == 0) {
          e->accept();
          return true;
        }
      }
      return base(e);
    }
    case QEvent::FocusIn: {
      const bool r = base(e);
      if (!ValidateGuard::instance().bouncing()) raiseGotFocus();
      return r;
    }
    case QEvent::FocusOut: {
      auto* fe = static_cast<QFocusEvent*>(e);
      ValidateGuard& guard = ValidateGuard::instance();
      if (guard.bouncing()) return base(e);
      if (fe->reason() == Qt::MouseFocusReason && hasValidate()) {
        bool cancel = false;
        raiseValidate(cancel);
        if (cancel) {
          guard.bounce(self_);
          return true;  // the control keeps its look of having the focus: it gets it back at once
        }
      }
      const bool r = base(e);
      raiseLostFocus();
      return r;
    }
    default:
      return base(e);
  }
}

}  // namespace forms
