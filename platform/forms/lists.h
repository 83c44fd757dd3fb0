#pragma once
// Combo box (drop-down list) and list box (single choice, multi-select, check boxes).
#include "platform/forms/control.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>

namespace forms {

// A drop-down list: the user picks an entry and cannot type free text; typing jumps to the
// matching entry. Click and Change are raised whenever the current entry changes, by the user or by
// code (ListIndex, Text); filling and emptying the list raise nothing.
class ComboBox : public QComboBox, public Control {
  Q_OBJECT
public:
  explicit ComboBox(QWidget* parent = nullptr);
  ComboBox(const QString& name, QWidget* parent);

  // Adds an entry at the end or before `index`; the current entry stays what it was (none in a
  // list that had none). Error 380 for an index outside 0..ListCount.
  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);  // error 381 outside the list
  void Clear();                // no entries, ListIndex -1
  int ListCount() const { return count(); }
  int NewIndex() const { return newIndex_; }  // index of the entry last added

  QString List(int index) const;  // "" outside the list
  void setList(int index, const QString& text);
  int ItemData(int index) const;  // error 381 outside the list
  void setItemData(int index, int data);

  int ListIndex() const { return currentIndex(); }
  void setListIndex(int index);  // -1 chooses nothing; error 380 outside -1..ListCount-1

  QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
  void setText(const QString& text);  // the entry of that text (letter case ignored); else error 383

  // 0 never, 1 while the combo has the focus, 2 always
  int ShowDropButtonWhen() const { return dropButtonWhen_; }
  void setShowDropButtonWhen(int when);

  // A Locked combo shows its entry and the user cannot change it (keys, wheel, list); code still can.
  bool Locked() const { return locked_; }
  void setLocked(bool locked) { locked_ = locked; }

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void Change();
  void DropDown();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showPopup() override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  bool closeOpenList(QKeyEvent* e);
  bool quiet_ = false;  // filling or emptying: no events
  bool filtering_ = false;  // the open list's keys pass through eventFilter
  int newIndex_ = -1;
  int dropButtonWhen_ = 2;
  bool locked_ = false;
};

// A list box. Style 1 gives each entry a check box: the ticked entries (Selected) are then apart
// from the current entry (ListIndex). Without check boxes, MultiSelect 1 (simple) or 2 (extended)
// lets several entries be selected; with MultiSelect 0 the selected entry is the current one.
class ListBox : public QListWidget, public Control {
  Q_OBJECT
public:
  explicit ListBox(QWidget* parent = nullptr);
  ListBox(const QString& name, QWidget* parent);

  enum { vbListBoxStandard = 0, vbListBoxCheckbox = 1 };
  int Style() const { return style_; }
  void setStyle(int style);
  int MultiSelect() const { return multiSelect_; }
  void setMultiSelect(int mode);
  bool Locked() const { return locked_; }
  void setLocked(bool locked);  // shown as it is, the user cannot tick or select
  // Sorted: AddItem without an index puts the entry in text order (without regard to case), after the
  // entries equal to it.
  bool Sorted() const { return sorted_; }
  void setSorted(bool sorted) { sorted_ = sorted; }

  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  int NewIndex() const { return newIndex_; }
  QString List(int index) const;
  void setList(int index, const QString& text);
  int ItemData(int index) const;
  void setItemData(int index, int data);

  int ListIndex() const { return currentRow(); }
  void setListIndex(int index);  // error 380 outside -1..ListCount-1
  QString Text() const;          // text of the current entry

  bool Selected(int index) const;  // ticked (check boxes) or selected; error 381 outside the list
  void setSelected(int index, bool on);
  int SelCount() const;

  void setBackColor(quint32 color) override;

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void DblClick();
  void ItemCheck(int Item);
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

private:
  void applyModes();
  void applyItemFlags(QListWidgetItem* item) const;
  QListWidgetItem* itemAt(int index, long error) const;
  int style_ = vbListBoxStandard;
  int multiSelect_ = 0;
  bool locked_ = false;
  bool sorted_ = false;
  bool quiet_ = false;
  int newIndex_ = -1;
};

}  // namespace forms
