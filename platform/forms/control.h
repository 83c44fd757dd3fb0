#pragma once
// What every control placed on a window carries, whatever Qt widget it is: place and size in
// twips, colours as VB colour values, Tag, ToolTipText, the DataChanged mark, its index in a control
// array, SetFocus; and the VB order of the key and focus events:
//
//   KeyDown(KeyCode&, Shift)   the window's KeyDown first when KeyPreview is on, then the focus
//                              chain's rules for the control, then the control's handlers; a code
//                              set to 0 swallows the key (no KeyPress, the control does nothing).
//   Validate(Cancel&)          before Tab or Shift+Tab, a mouse click or an access key takes the
//                              focus to another control of the window; Cancel keeps it where it is
//                              and drops that key or click. Code (SetFocus, a focus chain rule)
//                              moves the focus without asking.
//   KeyPress(KeyAscii&)        the window's first when KeyPreview is on; 0 swallows the character,
//                              another value types that character instead.
//   KeyUp(KeyCode&, Shift)     0 swallows the release.
//   GotFocus / LostFocus       after the focus moved (not while a refused move is undone).
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <QPalette>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace forms {

class Control {
public:
  explicit Control(QWidget* self);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* widget() const { return self_; }

  // Place and size in twips inside the container.
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void setLeft(double twips);
  void setTop(double twips);
  void setWidth(double twips);
  void setHeight(double twips);

  bool Visible() const;  // the control's own setting, whatever its container
  bool Enabled() const;

  QString ToolTipText() const;
  void setToolTipText(const QString& text);

  // VB colour values (&H00BBGGRR or system colours).
  quint32 BackColor() const { return backColor_; }
  quint32 ForeColor() const { return foreColor_; }
  virtual void setBackColor(quint32 color);
  virtual void setForeColor(quint32 color);

  // Moves the focus here from code: no Validate is asked. A control that is hidden or disabled
  // cannot take it: error 5, as the windows' error handling expects.
  void SetFocus();

  QString Tag;
  bool DataChanged = false;  // the window's mark of a field edited since it was last confirmed
  int Index = -1;            // position in its control array, -1 outside one

  // --- used by the kit (focus chain, validate guard, window key preview)
  virtual bool hasValidate() const;
  virtual void raiseValidate(bool& cancel);
  // Rules run before the control's KeyDown handlers (the focus chain); a hook sets the code to 0
  // to swallow the key.
  using KeyHook = std::function<void(int& keyCode, int shift)>;
  void addKeyDownHook(QObject* owner, KeyHook hook);
  static Control* of(QWidget* w);  // the control a widget is (or belongs to), nullptr if none

protected:
  // The palette roles the back and fore colours paint; `fill` paints the background itself.
  void setColorRoles(std::initializer_list<QPalette::ColorRole> back,
                     std::initializer_list<QPalette::ColorRole> fore, bool fill, quint32 defaultBack,
                     quint32 defaultFore);

  // Runs the VB events for key and focus events, then the widget's own handling (`base`).
  bool dispatch(QEvent* e, const std::function<bool(QEvent*)>& base);

  virtual void raiseKeyDown(int& keyCode, int shift);
  virtual void raiseKeyPress(int& keyAscii);
  virtual void raiseKeyUp(int& keyCode, int shift);
  virtual void raiseGotFocus();
  virtual void raiseLostFocus();
  // A key the control acts on itself once KeyDown and KeyPress let it through (a button clicks on
  // Enter); true when it did.
  virtual bool defaultKey(QKeyEvent* e);

private:
  friend class Form;
  QWidget* self_;
  quint32 backColor_ = 0x8000000F;
  quint32 foreColor_ = 0x80000012;
  std::vector<QPalette::ColorRole> backRoles_, foreRoles_;
  bool fill_ = false;
  struct Hook {
    QObject* owner;
    KeyHook fn;
  };
  std::vector<Hook> keyHooks_;
};

// A control's key and focus events as the kit raises them, for windows that need the raw numbers.
namespace detail {
// The Qt key event that types `keyAscii` instead of `original`'s character.
QKeyEvent replacementKey(const QKeyEvent* original, int keyAscii);
}  // namespace detail

}  // namespace forms
