/*
 * Gives a line its number label, its text and number fields and the shared handling of focus,
 * colours, stored values and reports to the owner. A field's decimals decide its kind: zero or
 * more makes a number field with validator and key filter, a negative value a text field. Code and
 * name are kept apart from what fields 0 and 1 show, so that typed text can be compared with them
 * or replaced by them.
 */
#include "editors/template/linefields.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"

#include <QApplication>
#include <cmath>

namespace lines {

namespace {
const quint32 kFieldGreen = forms::vbRGB(0, 255, 0), kFieldFocus = forms::vbRGB(64, 64, 64);
}

// A slash in the typed text becomes the % wildcard: column "c" and text "ab/d" give c Like 'ab%d'.
QString likeFilter(const QString& column, QString typed) {
  typed.replace('/', '%');
  return column + QStringLiteral(" Like '") + typed + QLatin1Char('\'');
}

LineFields::LineFields(int index, LineListener* owner, const Layout& layout, QWidget* parent)
    : QWidget(parent), index_(index), owner_(owner), layout_(layout) {
  setFont(forms::vbFont(QStringLiteral("Arial"), 9));
  setAutoFillBackground(true);
  resize(forms::twipsToPixelsX(layout.width), forms::twipsToPixelsY(layout.height));
  lbl = new QLabel(QStringLiteral("0"), this);
  lbl->setGeometry(forms::twipsRect(layout.labelLeft, 0, layout.labelWidth, layout.height));
  lbl->setAlignment(Qt::AlignCenter);
  addLabel(lbl);
  for (int i = 0; i < layout.fields.size(); ++i) {
    const Field f = layout.fields.at(i);
    auto* t = new forms::TextBox(QStringLiteral("txt"), this);
    t->setGeometry(forms::twipsRect(f.left, 0, f.width, layout.height));
    t->setBorderStyle(0);
    t->setForeColor(kFieldGreen);
    if (f.decimals >= 0) {
      t->setAlignment(1);
      t->setValidator(new NumberFieldValidator(t, f.decimals));
    }
    connect(t, &forms::TextBox::KeyDown, this, [this, i](int& k, int s) { keyDown(i, k, s); });
    connect(t, &forms::TextBox::KeyPress, this, [this, i, t](int& a) {
      if (decimals(i) >= 0) {
        forms::filterNumberKey(t, a, decimals(i));
      } else if (a == '\'' || a == ';') {
        a = 0;
      }
    });
    connect(t, &forms::TextBox::GotFocus, this, [this, i, t] {
      gotFocus(t);
      // A refused field passes the focus to field 0 and stops here, so its text is neither changed
      // nor selected. The owner has already been told that the line is focused.
      if (!mayEnter(i)) {
        txt[0]->setFocus();
        return;
      }
      if (decimals(i) >= 0) t->setText(BareNumberText(t->Text()));
      t->selectAll();
    });
    connect(t, &forms::TextBox::LostFocus, this, [this, i] {
      // left() runs on every loss of focus, also between two fields of this line; the colours go
      // back only when the focus leaves the line.
      left(i);
      QWidget* next = QApplication::focusWidget();
      if (!next || !isAncestorOf(next)) colours(false);
    });
    connect(t, &forms::TextBox::Change, this, [t] { t->setToolTipText(t->Text()); });
    // The focus leaves a field only as the line and its owner move it.
    connect(t, &forms::TextBox::Validate, this, [](bool& cancel) { cancel = true; });
    txt << t;
  }
  colours(false);
  Deblocheaza();
}

void LineFields::addControl(QWidget* control) { controls_ << control; }
void LineFields::addLabel(QLabel* label) {
  label->setAutoFillBackground(true);
  labels_ << label;
}

void LineFields::gotFocus(QWidget*) {
  owner_->lineFocused(index_);
  colours(true);
}

int LineFields::Count() const { return int(std::lround(ParseNumber(lbl->text()))); }
void LineFields::setCount(int number) {
  lbl->setText(QString::number(number));
  lbl->update();
}

double LineFields::number(int field) const { return ParseNumber(txt[field]->Text(), decimals(field)); }
void LineFields::setNumber(int field, double value) {
  // A text field has negative decimals, so a number written into it is shown with none.
  txt[field]->setText(FormatNumberText(value, std::max(decimals(field), 0)));
}
// Reads the field and writes it back, which turns bare typed text into the fixed form with the
// field's decimals.
void LineFields::reformat(int field) { setNumber(field, number(field)); }

bool LineFields::atEnd(int field) const {
  const forms::TextBox* t = txt[field];
  return t->SelStart() >= t->Text().size() && t->SelLength() == 0;
}
bool LineFields::atStart(int field) const { return txt[field]->SelStart() == 0 && txt[field]->SelLength() == 0; }

void LineFields::Vizual() {
  for (forms::TextBox* t : txt) t->setLocked(true);
}

void LineFields::paintNumber(quint32 colour) {
  for (QLabel* l : labels_) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, forms::vbColor(colour));
    l->setPalette(p);
  }
}

void LineFields::Blocheaza() {
  for (forms::TextBox* t : txt) t->setEnabled(false);
  for (QWidget* c : controls_) c->setEnabled(false);
  paintNumber(forms::vbGrayText);
  setEnabled(false);
}

// Each field and control is enabled by itself, because Qt keeps a child that was disabled
// explicitly disabled when its parent is enabled. Locks set by Vizual stay.
void LineFields::Deblocheaza() {
  setEnabled(true);
  for (forms::TextBox* t : txt) t->setEnabled(true);
  for (QWidget* c : controls_) c->setEnabled(true);
  paintNumber(kFieldGreen);
}

void LineFields::colours(bool focused) {
  const quint32 back = focused ? kFieldFocus : forms::vbBlack;
  for (QWidget* w : QList<QWidget*>{this} + QList<QWidget*>(labels_.begin(), labels_.end()) + controls_) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, forms::vbColor(back));
    // Base is set along with Window because Qt's input widgets draw their text area with it, while
    // labels use Window.
    p.setColor(QPalette::Base, forms::vbColor(back));
    w->setPalette(p);
  }
  for (forms::TextBox* t : txt) t->setBackColor(back);
  lbl->update();
}

// Goes through field 0 first, so the focus handlers run along the way: a request for field 3
// visits 0, then 3. A request for field 0 visits 0, 1 and 0 again. When field 1 is hidden or
// absent the focus stays in field 0, whatever was asked.
void LineFields::focusPath(int field) {
  colours(true);
  txt[0]->setFocus();
  if (txt.size() > 1 && txt[1]->isVisibleTo(this)) {
    if (field == 0) txt[1]->setFocus();
    txt[field]->setFocus();
  }
}

// The owner gets a copy of the key, so a code it writes there is dropped; susJos alone comes back
// to the caller. With unformat set, a true susJos also puts the field's text back into bare form.
bool LineFields::reportKey(int field, int key, int shift, bool unformat) {
  int k = key;
  bool susJos = false;
  owner_->lineKeyDown(index_, k, shift, field, susJos);
  if (unformat && susJos) txt[field]->setText(BareNumberText(txt[field]->Text()));
  return susJos;
}

void LineFields::requestLookup(int key, int shift, const QString& filter) {
  owner_->lineProductRequest(index_, key, shift, filter);
}

void LineFields::putCode(const QString& code) {
  code_ = code;
  txt[0]->setText(code);
}

void LineFields::putName(const QString& name) {
  name_ = name;
  txt[1]->setText(name);
}

// Clears the remembered values only; the fields go on showing their text.
void LineFields::forgetStored() {
  code_.clear();
  name_.clear();
}

void LineFields::showStored(int field) {
  if (field == 0) txt[0]->setText(code_);
  if (field == 1) txt[1]->setText(name_);
}

// Handles keys pressed in a control placed after the last field. What goes to the owner is
// reported as coming from field 0, with 40 in place of the key when asDown is set. Handled keys
// are zeroed so that the control does not act on them too; others pass unchanged.
void LineFields::afterLastFieldKey(int& key, int shift, bool lineKey, bool asDown) {
  if (lineKey) {
    const int k = asDown ? 40 : key;
    key = 0;
    reportKey(0, k, shift);
  } else if (key == 46 && shift == 1) {
    key = 0;
    reportKey(0, 46, 1);
  } else if (key == 37) {
    key = 0;
    txt.last()->setFocus();
  }
}

// Empty or unchanged text needs no lookup and moves on, so field must not be the last one. With
// stored code "A1", typing "A1" goes to field 1, while "A/2" asks the owner for a match on 'A%2'.
void LineFields::enterLookup(int field, int shift, const QString& column) {
  const QString typed = txt[field]->Text();
  if (typed.isEmpty() || typed == (field == 0 ? code_ : name_)) {
    txt[field + 1]->setFocus();
    return;
  }
  requestLookup(13, shift, likeFilter(column, typed));
}

}  // namespace lines
