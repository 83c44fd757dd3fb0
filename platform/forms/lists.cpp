/*
 * Gives Qt's combo box and list widget a VB-style interface of properties, methods and events.
 * Qt's change signals are turned into Click, Change and ItemCheck, unless quiet_ is set while the
 * code itself alters the entries. Both widgets pass their events to dispatch together with a call
 * to Qt's own handler. Index checks report through fail, and the lines after them count on it not
 * returning.
 */
#include "platform/forms/lists.h"

#include "platform/forms/error.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QWheelEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace forms {

// ================================================================== ComboBox

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), Control(this) {
  setColorRoles({QPalette::Base, QPalette::Button}, {QPalette::Text, QPalette::ButtonText}, false,
                vbWindowBackground, vbWindowText);
  setEditable(false);
  setInsertPolicy(QComboBox::NoInsert);
  // Qt sends this signal for choices by the user and by code alike, so setListIndex and setText
  // raise events too. Choosing the entry that is already current raises none.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (quiet_) return;
    emit Change();
    emit Click();
  });
}

ComboBox::ComboBox(const QString& name, QWidget* parent) : ComboBox(parent) { setObjectName(name); }

void ComboBox::AddItem(const QString& item, int index) {
  if (index < -1 || index > count()) fail(err::InvalidPropertyValue);
  // Taken before the insertion, because the rows shift: with entry 2 current, inserting at 0 must
  // leave 3 current for the same entry to stay chosen.
  const int before = currentIndex();
  quiet_ = true;
  const int at = index < 0 ? count() : index;
  insertItem(at, item);
  // Qt makes the first entry of an empty list current; the original leaves none chosen
  if (before < 0) setCurrentIndex(-1);
  else if (at <= before) setCurrentIndex(before + 1);
  quiet_ = false;
  newIndex_ = at;
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) fail(err::InvalidArrayIndex);
  // Removing the current entry leaves none chosen instead of a neighbour. With 3 current, removing
  // 1 makes it 2. Neither case raises Click or Change, since quiet_ is set.
  const int before = currentIndex();
  quiet_ = true;
  removeItem(index);
  if (before == index) setCurrentIndex(-1);
  else if (before > index) setCurrentIndex(before - 1);
  quiet_ = false;
}

void ComboBox::Clear() {
  quiet_ = true;
  clear();
  quiet_ = false;
  newIndex_ = -1;
}

QString ComboBox::List(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

void ComboBox::setList(int index, const QString& text) {
  if (index < 0 || index >= count()) fail(err::InvalidArrayIndex);
  setItemText(index, text);
}

int ComboBox::ItemData(int index) const {
  if (index < 0 || index >= count()) fail(err::InvalidArrayIndex);
  // An entry that was never given a number yields 0.
  return itemData(index).toInt();
}

void ComboBox::setItemData(int index, int data) {
  if (index < 0 || index >= count()) fail(err::InvalidArrayIndex);
  // The class name is needed: this method hides Qt's, so a plain call would call itself without
  // end.
  QComboBox::setItemData(index, data);
}

void ComboBox::setListIndex(int index) {
  if (index < -1 || index >= count()) fail(err::InvalidPropertyValue);
  setCurrentIndex(index);
}

void ComboBox::setText(const QString& text) {
  // With duplicate texts the first one is chosen.
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      setCurrentIndex(i);
      return;
    }
  }
  fail(err::TextReadOnly);
}

void ComboBox::setShowDropButtonWhen(int when) {
  dropButtonWhen_ = when;
  update();
}

// True while something is connected to Validate. Qt lets just the object's own class ask this, so
// each control answers for itself.
bool ComboBox::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&ComboBox::Validate)); }
void ComboBox::raiseValidate(bool& cancel) { emit Validate(cancel); }

// While the list is open, Esc, Enter and Tab only close it (Enter choosing the entry under the
// cursor): none of them reaches the window's key handling, which could close the window itself.
bool ComboBox::closeOpenList(QKeyEvent* e) {
  if (!view() || !view()->isVisible()) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // The row is read before the list closes and made current afterwards, which raises Change
      // and Click if it differs from the old one. A disabled entry or a Locked combo just closes
      // the list.
      const QModelIndex at = view()->currentIndex();
      hidePopup();
      if (at.isValid() && (at.flags() & Qt::ItemIsEnabled) && !locked_) setCurrentIndex(at.row());
      break;
    }
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      hidePopup();
      break;
    default:
      // Other keys are left to Qt, so arrows and typing still move through the open list.
      return false;
  }
  e->accept();
  return true;
}

bool ComboBox::eventFilter(QObject* watched, QEvent* e) {
  // Either the view or its popup window may receive the key, so both are watched. The type is
  // tested first because the cast is valid just for key events.
  if (e->type() == QEvent::KeyPress && view() && (watched == view() || watched == view()->window()) &&
      closeOpenList(static_cast<QKeyEvent*>(e)))
    return true;
  return QComboBox::eventFilter(watched, e);
}

bool ComboBox::event(QEvent* e) {
  // Covers keys that reach the combo itself while its list is open, where eventFilter does not see
  // them. Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, which then
  // closes the list.
  if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && view() && view()->isVisible()) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::ShortcutOverride) {
      const int k = ke->key();
      if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab) {
        e->accept();  // no shortcut of the window takes these keys from the open list
        return true;
      }
    } else if (closeOpenList(ke)) {
      return true;
    }
  }
  const bool r = dispatch(e, [this](QEvent* ev) { return QComboBox::event(ev); });
  // With dropButtonWhen_ at 1 the arrow depends on the focus, so gaining or losing it needs a
  // repaint.
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
  return r;
}

void ComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const bool button = dropButtonWhen_ == 2 || (dropButtonWhen_ == 1 && hasFocus());
  // Taking the arrow out of the option's parts leaves the frame and the text to be drawn as usual.
  if (!button) opt.subControls &= ~QStyle::SC_ComboBoxArrow;
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
  // Tab, Enter and Esc still travel on to the window; nothing else may change a locked entry.
  const int k = e->key();
  if (locked_ && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Return && k != Qt::Key_Enter &&
      k != Qt::Key_Escape) {
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void ComboBox::wheelEvent(QWheelEvent* e) {
  if (locked_) {
    // Accepted, so that the wheel turn does not pass on to scroll a parent.
    e->accept();
    return;
  }
  QComboBox::wheelEvent(e);
}

void ComboBox::showPopup() {
  if (locked_) return;
  // Raised before Qt opens the list, so a handler can still fill it. A Locked combo has returned
  // by then and raises nothing.
  emit DropDown();
  QComboBox::showPopup();
  // The filters are installed once, at the first opening; filtering_ remembers that.
  if (view() && !filtering_) {
    view()->installEventFilter(this);
    view()->window()->installEventFilter(this);
    filtering_ = true;
  }
}

// ================================================================== ListBox

ListBox::ListBox(QWidget* parent) : QListWidget(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  // the check boxes of the entries are outlined in a shade of the Window colour: keep it the
  // system's, so that they show on a dark list inside a dark frame
  QPalette p = palette();
  p.setColor(QPalette::Window, vbColor(vbButtonFace));
  setPalette(p);
  setUniformItemSizes(true);
  applyModes();
  connect(this, &QListWidget::currentRowChanged, this, [this] {
    if (!quiet_) emit Click();
  });
  // In a multi-select list the selection can change while the current row stays, so it raises
  // Click as well. Single-choice lists rely on currentRowChanged above.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!quiet_ && style_ == vbListBoxStandard && multiSelect_ != 0) emit Click();
  });
  // Qt also sends itemChanged when flags or check states are set from code; quiet_ keeps the
  // changes made by applyModes from raising ItemCheck.
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!quiet_ && style_ == vbListBoxCheckbox) emit ItemCheck(row(item));
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

ListBox::ListBox(const QString& name, QWidget* parent) : ListBox(parent) { setObjectName(name); }

void ListBox::setStyle(int style) {
  style_ = style;
  applyModes();
}

void ListBox::setMultiSelect(int mode) {
  multiSelect_ = mode;
  applyModes();
}

void ListBox::setLocked(bool locked) {
  locked_ = locked;
  applyModes();
}

void ListBox::applyModes() {
  // Locked outranks the other settings, and check boxes outrank MultiSelect: style 1 with
  // MultiSelect 2 still gets single selection, since the ticks carry the multiple choice.
  if (locked_) setSelectionMode(QAbstractItemView::NoSelection);
  else if (style_ == vbListBoxCheckbox || multiSelect_ == 0) setSelectionMode(QAbstractItemView::SingleSelection);
  else if (multiSelect_ == 1) setSelectionMode(QAbstractItemView::MultiSelection);
  else setSelectionMode(QAbstractItemView::ExtendedSelection);
  quiet_ = true;
  for (int i = 0; i < count(); ++i) applyItemFlags(item(i));
  quiet_ = false;
}

void ListBox::applyItemFlags(QListWidgetItem* it) const {
  // The flags are built from nothing each time, so the result depends just on locked_ and style_.
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  if (!locked_) f |= Qt::ItemIsSelectable;
  if (style_ == vbListBoxCheckbox) {
    if (!locked_) f |= Qt::ItemIsUserCheckable;
    // Qt draws a check box when this role holds a value. It is filled in just where missing, so
    // locking and unlocking keeps existing ticks; going back to the standard style clears the
    // role, and the ticks with it.
    if (it->data(Qt::CheckStateRole).isNull()) it->setCheckState(Qt::Unchecked);
  } else if (!it->data(Qt::CheckStateRole).isNull()) {
    it->setData(Qt::CheckStateRole, QVariant());
  }
  it->setFlags(f);
}

QListWidgetItem* ListBox::itemAt(int index, long error) const {
  if (index < 0 || index >= count()) fail(error);
  return item(index);
}

void ListBox::AddItem(const QString& text, int index) {
  if (index < -1 || index > count()) fail(err::InvalidPropertyValue);
  int at = index < 0 ? count() : index;
  // Adding "b" to "a", "B", "c" passes the first two and stops at 2. The scan expects the entries
  // to be in order already: setSorted does not rearrange them, and an explicit index is used as
  // given.
  if (sorted_ && index < 0) {
    at = 0;
    while (at < count() && QString::compare(item(at)->text(), text, Qt::CaseInsensitive) <= 0) ++at;
  }
  quiet_ = true;
  auto* it = new QListWidgetItem(text);
  applyItemFlags(it);
  insertItem(at, it);
  quiet_ = false;
  newIndex_ = at;
}

void ListBox::RemoveItem(int index) {
  QListWidgetItem* it = itemAt(index, err::InvalidArrayIndex);
  quiet_ = true;
  // Deleting an item also takes it out of its list widget. If the current row moves as a result,
  // quiet_ suppresses the Click.
  delete it;
  quiet_ = false;
}

void ListBox::Clear() {
  quiet_ = true;
  clear();
  quiet_ = false;
  newIndex_ = -1;
}

QString ListBox::List(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }

void ListBox::setList(int index, const QString& text) { itemAt(index, err::InvalidArrayIndex)->setText(text); }

int ListBox::ItemData(int index) const { return itemAt(index, err::InvalidArrayIndex)->data(Qt::UserRole).toInt(); }

void ListBox::setItemData(int index, int data) { itemAt(index, err::InvalidArrayIndex)->setData(Qt::UserRole, data); }

void ListBox::setListIndex(int index) {
  // Moving to another row raises Click through currentRowChanged, just as a choice by the user
  // does.
  if (index < -1 || index >= count()) fail(err::InvalidPropertyValue);
  if (index < 0) {
    setCurrentRow(-1);
    return;
  }
  // the current entry moves; ticks and the selection of a multi-select list stay
  if (style_ == vbListBoxCheckbox || multiSelect_ == 0) setCurrentRow(index);
  else setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

QString ListBox::Text() const { return currentRow() < 0 ? QString() : currentItem()->text(); }

bool ListBox::Selected(int index) const {
  QListWidgetItem* it = itemAt(index, err::InvalidArrayIndex);
  if (style_ == vbListBoxCheckbox) return it->checkState() == Qt::Checked;
  // Being current is not enough: setSelected with false deselects the entry but leaves it current.
  if (multiSelect_ == 0) return currentRow() == index && it->isSelected();
  return it->isSelected();
}

void ListBox::setSelected(int index, bool on) {
  QListWidgetItem* it = itemAt(index, err::InvalidArrayIndex);
  if (style_ == vbListBoxCheckbox) {
    // A tick changed from code raises ItemCheck too, because quiet_ is not set here.
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  } else if (multiSelect_ == 0) {
    if (on) setCurrentRow(index);
    else it->setSelected(false);
  } else {
    it->setSelected(on);
  }
}

int ListBox::SelCount() const {
  int n = 0;
  // Counting through Selected makes this the number of ticks in the check box style and of
  // selected entries otherwise.
  for (int i = 0; i < count(); ++i) n += Selected(i) ? 1 : 0;
  return n;
}

void ListBox::setBackColor(quint32 color) {
  Control::setBackColor(color);
  // the list paints its inside in the viewport's background
  viewport()->setAutoFillBackground(true);
}

bool ListBox::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&ListBox::Validate)); }
void ListBox::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool ListBox::event(QEvent* e) {
  return dispatch(e, [this](QEvent* ev) { return QListWidget::event(ev); });
}

}  // namespace forms
