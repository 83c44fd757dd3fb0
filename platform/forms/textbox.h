#pragma once
// Text box: a QLineEdit with the members and events of the original.
#include "platform/forms/control.h"

#include <QLineEdit>

namespace forms {

class TextBox : public QLineEdit, public Control {
  Q_OBJECT
public:
  explicit TextBox(QWidget* parent = nullptr);
  TextBox(const QString& name, QWidget* parent);

  // Text() / setText(): Change is raised by every change of the text, typed or set by code, also
  // from inside another Change handler; setting the same text again changes nothing.
  QString Text() const { return text(); }

  // SelStart: where the selection begins, or the caret when nothing is selected; after the whole
  // text was selected it is 0. Setting it puts the caret there and selects nothing.
  int SelStart() const;
  void setSelStart(int start);
  int SelLength() const;
  void setSelLength(int length);  // selects from SelStart
  QString SelText() const { return selectedText(); }

  int MaxLength() const;          // 0: no limit
  void setMaxLength(int length);  // typing stops there; a longer text set by code is cut

  bool Locked() const { return isReadOnly(); }
  void setLocked(bool locked) { setReadOnly(locked); }

  // 0 left, 1 right, 2 centre
  int Alignment() const;
  void setAlignment(int alignment);

  // 0 none, 1 single line in BorderColor (flat, like the windows' text fields)
  void setBorderStyle(int style);
  void setBorderColor(quint32 color);

  void setBackColor(quint32 color) override;
  void setForeColor(quint32 color) override;

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Change();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);
  void Click();
  void DblClick();

protected:
  bool event(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  void applyStyle();
  int borderStyle_ = -1;  // -1: Qt's own frame
  quint32 borderColor_ = 0x80000006;
};

}  // namespace forms
