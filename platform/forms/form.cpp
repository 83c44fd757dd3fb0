#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace forms {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(vbFont(QStringLiteral("MS Sans Serif"), 8.25));
  QCoreApplication::instance()->installEventFilter(this);
  applyFlags();
}

Form::~Form() {
  if (modalLoop_) modalLoop_->quit();
}

void Form::setBackColor(quint32 color) {
  const QColor c = vbColor(color);
  backColor_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  setAutoFillBackground(true);
}

void Form::setBorderStyle(VbBorderStyle style) {
  borderStyle_ = style;
  applyFlags();
}
void Form::setControlBox(bool on) { controlBox_ = on; applyFlags(); }
void Form::setMinButton(bool on) { minButton_ = on; applyFlags(); }
void Form::setMaxButton(bool on) { maxButton_ = on; applyFlags(); }
void Form::setShowInTaskbar(bool on) { taskbar_ = on; applyFlags(); }

void Form::applyFlags() {
  const bool wasVisible = isVisible();
  Qt::WindowFlags f = Qt::Window;
  switch (borderStyle_) {
    case vbBSNone: f |= Qt::FramelessWindowHint; break;
    case vbFixedToolWindow: case vbSizableToolWindow: f = Qt::Tool; break;
    case vbFixedDialog: f = Qt::Dialog; break;
    default: break;
  }
  if (borderStyle_ != vbBSNone) {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox_) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (minButton_ && borderStyle_ != vbFixedDialog) f |= Qt::WindowMinimizeButtonHint;
      if (maxButton_ && borderStyle_ != vbFixedDialog) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (!taskbar_ && borderStyle_ != vbFixedToolWindow && borderStyle_ != vbSizableToolWindow)
    f = (f & ~Qt::WindowType_Mask) | Qt::Tool;
  if (topmost_) f |= Qt::WindowStaysOnTopHint;
  if (f == windowFlags()) return;
  // Kept above the others (or no longer) while shown: the window system is told, the window is not
  // made again. Made again it would be shown anew and lose the keyboard it had just taken (the utility
  // windows set it as they are activated).
  if (wasVisible && windowHandle() && ((f ^ windowFlags()) & ~Qt::WindowFlags(Qt::WindowStaysOnTopHint)) == 0) {
    overrideWindowFlags(f);
    windowHandle()->setFlags(f);
    return;
  }
  const bool wasActive = wasVisible && isActiveWindow();
  setWindowFlags(f);
  if (wasVisible) show();
  if (wasActive) activateWindow();
}

int Form::WindowState() const {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

void Form::setWindowState(VbWindowState state) {
  switch (state) {
    case vbMinimized: QWidget::setWindowState(Qt::WindowMinimized); break;
    case vbMaximized: QWidget::setWindowState(Qt::WindowMaximized); break;
    default: QWidget::setWindowState(Qt::WindowNoState); break;
  }
}

void Form::setClientSize(double w, double h) { resize(twipsToPixelsX(w), twipsToPixelsY(h)); }
int Form::ScaleWidth() const { return pixelsToTwipsX(width()); }
int Form::ScaleHeight() const { return pixelsToTwipsY(height()); }
int Form::Left() const { return pixelsToTwipsX(frameGeometry().x()); }
int Form::Top() const { return pixelsToTwipsY(frameGeometry().y()); }
int Form::Width() const { return pixelsToTwipsX(frameGeometry().width()); }
int Form::Height() const { return pixelsToTwipsY(frameGeometry().height()); }

void Form::Move(double left, double top) { move(twipsToPixelsX(left), twipsToPixelsY(top)); }

void Form::Move(double left, double top, double width, double height) {
  const QSize extra = frameGeometry().size() - size();
  move(twipsToPixelsX(left), twipsToPixelsY(top));
  resize(qMax(0, twipsToPixelsX(width) - extra.width()), qMax(0, twipsToPixelsY(height) - extra.height()));
}

void Form::LoadForm() {
  if (loaded_) return;
  loaded_ = true;
  emit Load();
}

namespace {
// The window a form was opened from, given the focus back when the form closes.
// (No Q_OBJECT: found by dynamic_cast among the form's children, never by qobject_cast.)
class OpenedFrom : public QObject {
public:
  OpenedFrom(QObject* form, QWidget* window) : QObject(form), window(window) {}
  QPointer<QWidget> window;
};

OpenedFrom* openedFrom(const QObject* form) {
  for (QObject* child : form->children())
    if (auto* link = dynamic_cast<OpenedFrom*>(child)) return link;
  return nullptr;
}
}  // namespace

// A window opens above the window it was opened from (the window manager keeps it there), active,
// with its first field focused: what the user types next goes into it.
void Form::showActive() {
  if (!parentWidget()) {
    QWidget* from = QApplication::activeWindow();
    if (from && from->window() != this) {
      winId();
      if (QWindow* own = windowHandle(); own && from->window()->windowHandle())
        own->setTransientParent(from->window()->windowHandle());
      delete openedFrom(this);
      new OpenedFrom(this, from->window());
    }
  }
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
  if (!focusWidget()) focusNextChild();
}

void Form::Show(VbShowStyle style) {
  LoadForm();
  if (style == vbModal) {
    setWindowModality(Qt::ApplicationModal);
    showActive();
    QEventLoop loop;
    QPointer<Form> self(this);
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self) {
      modalLoop_ = nullptr;
      setWindowModality(Qt::NonModal);
    }
    return;
  }
  showActive();
}

bool Form::UnloadForm() {
  unloadMode_ = vbFormCode;
  const bool closed = close();
  unloadMode_ = vbFormControlMenu;
  return closed;
}

void Form::closeEvent(QCloseEvent* e) {
  // Taken before the handlers run: a handler may close the window it was opened from too.
  QPointer<QWidget> back;
  if (OpenedFrom* link = openedFrom(this)) back = link->window;
  int cancel = 0;
  emit QueryUnload(cancel, unloadMode_);
  if (cancel == 0) emit Unload(cancel);
  if (cancel != 0) {
    e->ignore();
    return;
  }
  e->accept();
  if (modalLoop_) modalLoop_->quit();
  // The window it was opened from takes the focus back, once the closing is over.
  if (back) {
    QTimer::singleShot(0, QCoreApplication::instance(), [back] {
      if (back && back->isVisible() && back->isEnabled()) back->activateWindow();
    });
  }
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  emit Resize();
}

void Form::showEvent(QShowEvent* e) { QWidget::showEvent(e); }

void Form::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (modalLoop_ && !e->spontaneous()) modalLoop_->quit();
}

bool Form::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate: emit Activate(); break;
    case QEvent::WindowDeactivate: emit Deactivate(); break;
    case QEvent::KeyPress: {
      // keys of the window itself, when no control has the focus (a control's keys that it leaves
      // alone come here too, and are not the window's)
      if (QApplication::focusWidget() && QApplication::focusWidget() != this) break;
      auto* ke = static_cast<QKeyEvent*>(e);
      int code = vbKeyCode(ke);
      if (code != 0) {
        emit KeyDown(code, vbShift(ke->modifiers()));
        if (code == 0) return true;
      }
      int ascii = vbKeyAscii(ke);
      if (ascii != 0) {
        emit KeyPress(ascii);
        if (ascii == 0) return true;
      }
      break;
    }
    case QEvent::KeyRelease: {
      if (QApplication::focusWidget() && QApplication::focusWidget() != this) break;
      auto* ke = static_cast<QKeyEvent*>(e);
      int code = vbKeyCode(ke);
      if (code != 0) {
        emit KeyUp(code, vbShift(ke->modifiers()));
        if (code == 0) return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::event(e);
}

// Key preview for the widgets of the window that are not controls of the kit, a grid's cell editor
// among them (the controls raise the window's events themselves, in the original order).
bool Form::eventFilter(QObject* o, QEvent* e) {
  if (!KeyPreview || e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(o);
  if (w == this || w->window() != this || w != QApplication::focusWidget() || dynamic_cast<Control*>(w)) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  int code = vbKeyCode(ke);
  if (code != 0) {
    emit KeyDown(code, vbShift(ke->modifiers()));
    if (code == 0) return true;
  }
  int ascii = vbKeyAscii(ke);
  if (ascii != 0) {
    emit KeyPress(ascii);
    if (ascii == 0) return true;
  }
  return false;
}

void Form::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
                 pixelsToTwipsY(int(e->position().y())));
}

void Form::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) {
    move(e->globalPosition().toPoint() - dragOffset_);
    return;
  }
  emit MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
                 pixelsToTwipsY(int(e->position().y())));
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
  if (dragging_) {
    dragging_ = false;
    releaseMouse();
    return;
  }
  emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), pixelsToTwipsX(int(e->position().x())),
               pixelsToTwipsY(int(e->position().y())));
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void Form::setTopmost(bool on) {
  if (topmost_ == on) return;
  topmost_ = on;
  applyFlags();
}

bool Form::Topmost() const { return topmost_; }

void Form::DragWindow() {
  if (QWindow* w = windowHandle(); w && w->startSystemMove()) return;
  // no window manager move: follow the mouse until the button is released
  dragging_ = true;
  dragOffset_ = QCursor::pos() - frameGeometry().topLeft();
  grabMouse();
}

// ------------------------------------------------------------------ Screen

namespace Screen {
namespace {
int& pointer() {
  static int p = vbDefault;
  return p;
}
Qt::CursorShape shapeOf(int p) {
  switch (p) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}
}  // namespace

int MousePointer() { return pointer(); }

void setMousePointer(int p) {
  if (pointer() != vbDefault) QApplication::restoreOverrideCursor();
  pointer() = p;
  if (p != vbDefault) QApplication::setOverrideCursor(QCursor(shapeOf(p)));
}

double TwipsPerPixelX() { return twipsPerPixelX(); }
double TwipsPerPixelY() { return twipsPerPixelY(); }
int Width() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? pixelsToTwipsX(s->geometry().width()) : 0;
}
int Height() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? pixelsToTwipsY(s->geometry().height()) : 0;
}
}  // namespace Screen

}  // namespace forms
