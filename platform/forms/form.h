#pragma once
// The window: a VB form on a QWidget. Caption, BackColor, border styles, WindowState, modeless or
// modal Show, Hide, Unload; the events Load, Activate, Deactivate, Resize, QueryUnload, Unload;
// ScaleWidth/ScaleHeight in twips; KeyPreview; topmost windows; dragging a window without a
// caption; the application's hourglass; control arrays.
#include "platform/forms/control.h"
#include "platform/forms/error.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace forms {

enum VbWindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum VbBorderStyle { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3,
                     vbFixedToolWindow = 4, vbSizableToolWindow = 5 };
enum VbShowStyle { vbModeless = 0, vbModal = 1 };
enum VbUnloadMode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

class Form : public QWidget {
  Q_OBJECT
public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  QString Caption() const { return windowTitle(); }
  void setCaption(const QString& caption) { setWindowTitle(caption); }

  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 color);

  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(VbBorderStyle style);
  void setControlBox(bool on);
  void setMinButton(bool on);
  void setMaxButton(bool on);
  void setShowInTaskbar(bool on);

  int WindowState() const;
  void setWindowState(VbWindowState state);
  using QWidget::setWindowState;

  // The inside size of the design, in twips (what a layout table gives as the window's size).
  void setClientSize(double widthTwips, double heightTwips);
  int ScaleWidth() const;   // inside size in twips
  int ScaleHeight() const;
  // Outer place and size in twips.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);

  // Shows the window, raising Load the first time. vbModal blocks until the window is hidden or
  // unloaded, like the original modal Show; modeless returns at once. Either way the window opens
  // above the window it was opened from, active, its first field focused.
  void Show(VbShowStyle style = vbModeless);
  void Hide() { hide(); }
  // Raises Load once (the original Load statement), without showing.
  void LoadForm();
  bool Loaded() const { return loaded_; }
  // Unloads from code: QueryUnload and Unload with mode vbFormCode; the window is destroyed
  // (deleteLater) unless a handler cancels. Returns false when cancelled.
  bool UnloadForm();
  void Refresh() { repaint(); }

  // The window sees every key first: its KeyDown and KeyPress run before the control's.
  bool KeyPreview = false;

  // Kept above every other window, also after another window is activated.
  void setTopmost(bool on);
  bool Topmost() const;

  // Moves the window with the mouse, as when dragged by a title bar; call it from a MouseDown.
  void DragWindow();

  // Raised by controls (and, for widgets that are not controls, by the window itself).
  void raiseKeyDown(int& keyCode, int shift) { emit KeyDown(keyCode, shift); }
  void raiseKeyPress(int& keyAscii) { emit KeyPress(keyAscii); }
  void raiseKeyUp(int& keyCode, int shift) { emit KeyUp(keyCode, shift); }

signals:
  void Load();
  void Activate();
  void Deactivate();
  void Resize();
  void QueryUnload(int& Cancel, int UnloadMode);
  void Unload(int& Cancel);
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void Click();
  void MouseDown(int Button, int Shift, double X, double Y);  // X, Y in twips
  void MouseMove(int Button, int Shift, double X, double Y);
  void MouseUp(int Button, int Shift, double X, double Y);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void showActive();
  void applyFlags();

  quint32 backColor_ = 0x8000000F;
  int borderStyle_ = vbSizable;
  bool controlBox_ = true, minButton_ = true, maxButton_ = true, taskbar_ = true, topmost_ = false;
  bool loaded_ = false;
  int unloadMode_ = vbFormControlMenu;
  bool dragging_ = false;
  QPoint dragOffset_;
  QEventLoop* modalLoop_ = nullptr;
};

// The application's mouse pointer: 0 default, 11 hourglass (others as the original numbers them).
namespace Screen {
int MousePointer();
void setMousePointer(int pointer);
constexpr int vbDefault = 0, vbArrow = 1, vbHourglass = 11;
double TwipsPerPixelX();
double TwipsPerPixelY();
int Width();   // twips
int Height();
}  // namespace Screen

// Controls addressed by index with shared handlers: txtCont(0), txtCont(1).
template <class T>
class ControlArray {
public:
  // Adds a control under an index (its Index member is set).
  T* add(int index, T* control) {
    control->Index = index;
    items_[index] = control;
    return control;
  }
  // The element of an index; error 340 when there is none.
  T* operator()(int index) const {
    auto it = items_.find(index);
    if (it == items_.end() || !*it) fail(err::NoControlArrayElement);
    return *it;
  }
  bool exists(int index) const { return items_.contains(index) && items_.value(index); }
  int Count() const { return int(items_.size()); }
  int LBound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
  int UBound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
  QList<T*> controls() const {
    QList<T*> out;
    for (auto& p : items_) if (p) out << p.data();
    return out;
  }
  // Connects a signal of every element to one handler that takes the element's index first:
  // arr.on(&TextBox::KeyPress, [](int Index, int& KeyAscii) { ... }).
  template <class Signal, class Handler>
  void on(Signal signal, Handler handler) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      T* c = it.value();
      if (!c) continue;
      const int index = it.key();
      QObject::connect(c, signal, c, [handler, index](auto&&... args) { handler(index, args...); });
    }
  }

private:
  QMap<int, QPointer<T>> items_;
};

// With CATASTIF_SCREENSHOT set, writes a picture of a top-level window (see screenshot.cpp). Every
// program that links the kit starts it with its application object; a program that shows windows
// before it loads the kit calls it once its QApplication exists. Calling it again does nothing.
void watchForScreenshot();

}  // namespace forms
