#pragma once
// Check box, option button, command button.
#include "platform/forms/control.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

// Value 0 unticked, 1 ticked, 2 grey. Change and Click are raised by every change of Value, by the
// user or by code. A Locked box shows its value and the user cannot change it; code still can.
class CheckBox : public QCheckBox, public Control {
  Q_OBJECT
public:
  explicit CheckBox(QWidget* parent = nullptr);
  CheckBox(const QString& name, const QString& caption, QWidget* parent);

  QString Caption() const { return text(); }
  void setCaption(const QString& caption) { setText(caption); }
  int Value() const;
  void setValue(int value);  // error 380 for anything but 0, 1, 2
  bool Locked() const { return locked_; }
  void setLocked(bool locked) { locked_ = locked; }

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void Change();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  void nextCheckState() override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  bool locked_ = false;
};

// Option buttons of one container exclude each other; Click is raised when one becomes chosen.
class OptionButton : public QRadioButton, public Control {
  Q_OBJECT
public:
  explicit OptionButton(QWidget* parent = nullptr);
  OptionButton(const QString& name, const QString& caption, QWidget* parent);

  QString Caption() const { return text(); }
  void setCaption(const QString& caption) { setText(caption); }
  bool Value() const { return isChecked(); }
  void setValue(bool on) { setChecked(on); }

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }
};

// A command button: the caption's "&" marks its access key; Enter and the blank press it when it
// has the focus. Style 1 (graphical) shows its Picture (from an image list, for instance).
class CommandButton : public QPushButton, public Control {
  Q_OBJECT
public:
  explicit CommandButton(QWidget* parent = nullptr);
  CommandButton(const QString& name, const QString& caption, QWidget* parent);

  QString Caption() const { return text(); }
  void setCaption(const QString& caption) { setText(caption); }
  int Style() const { return style_; }
  void setStyle(int style);
  void setPicture(const QPixmap& picture);
  QPixmap Picture() const { return picture_; }
  void setValue(bool on) {  // pressing it from code
    if (on) click();
  }

  void setBackColor(quint32 color) override;

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);
  void MouseDown(int Button, int Shift, double X, double Y);  // X, Y in twips
  void MouseMove(int Button, int Shift, double X, double Y);
  void MouseUp(int Button, int Shift, double X, double Y);

protected:
  bool event(QEvent* e) override;
  bool defaultKey(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  int style_ = 0;
  QPixmap picture_;
};

}  // namespace forms
