/*
 * Runs one document row that is either goods (code, name, quantity, price, value) or a single wide
 * text. The stored code and name are kept apart from what is typed, so an unfinished search never
 * replaces them. Key presses come in through keyDown, which recomputes figures before it moves the
 * focus or reports the key to the owner. The owner decides what happens between rows.
 */
#include "editors/template/aviz.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <QApplication>
#include <cmath>

namespace lines {

namespace {
const quint32 kGreen = forms::vbRGB(0, 255, 0), kFocus = forms::vbRGB(64, 64, 64);

QString bare(const QString& text) { return lines::BareNumberText(text); }
}  // namespace

Aviz::Aviz(int index, LineListener* owner, QWidget* parent) : Aviz(index, owner, AvizLayout{}, parent) {}

Aviz::Aviz(int index, LineListener* owner, const AvizLayout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout), index_(index), owner_(owner) {
  setFont(forms::vbFont(QStringLiteral("Arial"), 9));
  setAutoFillBackground(true);
  const int kHeight = layout_.height;
  resize(forms::twipsToPixelsX(layout_.lineWidth), forms::twipsToPixelsY(kHeight));
  lbl = new QLabel(QStringLiteral("0"), this);
  lbl->setGeometry(forms::twipsRect(0, 0, layout_.labelWidth, kHeight));
  // Fields are numbered by position and the rest of the class relies on that order: 0 code or
  // text, 1 name, 2 quantity, 3 price, 4 value. From 2 on they take numbers only.
  for (int i = 0; i < layout_.left.size(); ++i) {
    auto* t = new forms::TextBox(QStringLiteral("txt"), this);
    t->setGeometry(forms::twipsRect(layout_.left[i], 0, layout_.width[i], kHeight));
    t->setBorderStyle(0);
    t->setBackColor(forms::vbBlack);
    t->setForeColor(kGreen);
    if (i >= 2) {
      t->setAlignment(1);
      t->setValidator(new NumberFieldValidator(t, 2, layout_.signedNumbers));
    }
    connect(t, &forms::TextBox::KeyDown, this, [this, i](int& k, int s) { keyDown(i, k, s); });
    connect(t, &forms::TextBox::KeyPress, this, [this, i](int& a) { keyPress(i, a); });
    connect(t, &forms::TextBox::GotFocus, this, [this, i] { gotFocus(i); });
    connect(t, &forms::TextBox::LostFocus, this, [this, i] { lostFocus(i); });
    // The tooltip lets the user read text that is wider than its field.
    connect(t, &forms::TextBox::Change, this, [t] { t->setToolTipText(t->Text()); });
    // The focus leaves a field only as the line and its owner move it.
    connect(t, &forms::TextBox::Validate, this, [](bool& cancel) { cancel = true; });
    txt << t;
  }
  txt[0]->Tag = QStringLiteral("CODPRODUS");
  colours(false);
  Deblocheaza();
}

// The Tag of the first field is the only record of the row's mode; toText and toGoods set it.
bool Aviz::isTextLine() const { return txt[0]->Tag == QLatin1String("TEXT"); }

// The number is held only in the label's text and read back from it.
int Aviz::Count() const { return int(std::lround(ParseNumber(lbl->text()))); }
void Aviz::setCount(int number) { lbl->setText(QString::number(number)); }

// Sets both the stored code and the shown text. Writing only the text would be undone when the
// field loses the focus.
void Aviz::setCodProdus(const QString& code) {
  code_ = code;
  txt[0]->setText(code);
}

void Aviz::setDenumireProdus(const QString& name) {
  name_ = name;
  txt[1]->setText(name);
}

QString Aviz::Text() const { return isTextLine() ? txt[0]->Text() : QString(); }
void Aviz::setText(const QString& text) { txt[0]->setText(text); }
double Aviz::Cantitate() const { return ParseNumber(txt[2]->Text()); }
void Aviz::setCantitate(double q) { txt[2]->setText(FormatNumberText(q)); }
double Aviz::Pret() const { return ParseNumber(txt[3]->Text()); }
void Aviz::setPret(double p) { txt[3]->setText(FormatNumberText(p)); }

void Aviz::Init() {
  for (forms::TextBox* t : txt) {
    t->setText(QString());
    if (!isTextLine()) t->setVisible(true);
  }
  // With the code gone, gotFocus sends the figure fields back to the code until a product is
  // chosen.
  code_.clear();
  name_.clear();
  if (isVisible()) txt[0]->setFocus();
}

// Locked fields still take the focus and the navigation keys, unlike the disabled ones of
// Blocheaza.
void Aviz::Vizual() {
  for (forms::TextBox* t : txt) t->setLocked(true);
}

void Aviz::Blocheaza() {
  for (forms::TextBox* t : txt) t->setEnabled(false);
  QPalette p = lbl->palette();
  p.setColor(QPalette::WindowText, forms::vbColor(forms::vbGrayText));
  lbl->setPalette(p);
  setEnabled(false);
}

void Aviz::Deblocheaza() {
  setEnabled(true);
  for (forms::TextBox* t : txt) t->setEnabled(true);
  QPalette p = lbl->palette();
  p.setColor(QPalette::WindowText, forms::vbColor(kGreen));
  lbl->setPalette(p);
}

void Aviz::FocusOn(int field) {
  colours(true);
  txt[0]->setFocus();
  // The name is hidden on a text row, where only the first field can take the focus. Asking
  // relative to this row works before the window is shown.
  if (txt[1]->isVisibleTo(this)) {
    // Passing through the name makes the code gain the focus anew, so its GotFocus runs even if it
    // had the focus already.
    if (field == 0) txt[1]->setFocus();
    txt[field]->setFocus();
  }
}

// Text decides the kind of row: if it is not empty, code, name, quantity and price are ignored.
void Aviz::PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pr, int nr) {
  setCount(nr);
  if (!Text.isEmpty()) {
    toText();
    txt[0]->setText(Text);
  } else {
    // Comes before the setters because it blanks the fields.
    toGoods();
    setCodProdus(Cod);
    setDenumireProdus(Den);
    setCantitate(Q);
    setPret(Pr);
    // Multiplies the arguments, not the figures shown, which may have been rounded.
    txt[4]->setText(FormatNumberText(Q * Pr));
  }
  lbl->update();
}

// Widens the first field to hold the text and hides the others; whatever the fields showed is
// cleared.
void Aviz::toText() {
  txt[0]->Tag = QStringLiteral("TEXT");
  txt[0]->setGeometry(forms::twipsRect(layout_.left[0], 0, layout_.textWidth, layout_.height));
  for (forms::TextBox* t : txt) t->setText(QString());
  for (int i = 1; i < txt.size(); ++i) txt[i]->setVisible(false);
}

void Aviz::toGoods() {
  txt[0]->Tag = QStringLiteral("CODPRODUS");
  txt[0]->setGeometry(forms::twipsRect(layout_.left[0], 0, layout_.width[0], layout_.height));
  for (forms::TextBox* t : txt) {
    t->setText(QString());
    t->setVisible(true);
  }
}

// Works in the direction of the field just edited. A value of 40 with quantity 8 sets the price to
// 5; a change of quantity or price sets the value to their product.
void Aviz::RecalcLineValue(int field) {
  try {
    if (field == 4) {
      const double value = ParseNumber(txt[4]->Text());
      const double quantity = ParseNumber(txt[2]->Text());
      // Dividing doubles by zero gives infinity or NaN and throws nothing, so the case is raised
      // by hand and ends as "0,00" in price and value.
      if (quantity == 0) throw std::domain_error("quantity 0");
      txt[3]->setText(FormatNumberText(value / quantity));
      txt[4]->setText(FormatNumberText(value));
    } else {
      const double value = ParseNumber(txt[3]->Text()) * ParseNumber(txt[2]->Text());
      if (!std::isfinite(value)) throw std::overflow_error("value");
      txt[4]->setText(FormatNumberText(value));
      // Brings the figure just typed into the shown form, since gotFocus had stripped its
      // formatting for editing.
      if (field == 3 || field == 2) txt[field]->setText(FormatNumberText(ParseNumber(txt[field]->Text())));
    }
  } catch (const std::exception&) {
    txt[3]->setText(QStringLiteral("0,00"));
    txt[4]->setText(QStringLiteral("0,00"));
  }
}

void Aviz::colours(bool focused) {
  const QColor back = forms::vbColor(focused ? kFocus : forms::vbBlack);
  QPalette p = palette();
  p.setColor(QPalette::Window, back);
  setPalette(p);
  for (forms::TextBox* t : txt) t->setBackColor(focused ? kFocus : forms::vbBlack);
}

// The owner hears of the focus first, even when the field then refuses it for want of a code.
void Aviz::gotFocus(int field) {
  owner_->lineFocused(index_);
  colours(true);
  if (field >= 2 && code_.isEmpty()) {
    txt[0]->setFocus();
    return;
  }
  forms::TextBox* t = txt[field];
  // Figures are edited without their formatting; recomputing puts it back.
  if (field >= 2) t->setText(bare(t->Text()));
  t->selectAll();
}

void Aviz::lostFocus(int field) {
  if (!isTextLine()) {
    // A search text that led to no choice is dropped and the stored code shown again.
    if (field == 0) txt[0]->setText(code_);
    if (field == 1) txt[1]->setText(name_);
  }
  // Moving between fields of the same row keeps the highlight; it goes when the focus leaves the
  // row or no widget has it.
  QWidget* next = QApplication::focusWidget();
  if (!next || !isAncestorOf(next)) colours(false);
}

void Aviz::keyPress(int field, int& a) {
  forms::TextBox* t = txt[field];
  if (field <= 1) {
    // The typed text is placed between single quotes in the lookup filter, where a quote would end
    // the pattern early.
    if (a == '\'' || a == ';') a = 0;
    return;
  }
  forms::filterNumberKey(t, a, 2, layout_.signedNumbers);
}

void Aviz::reportKey(int field, int key, int shift, bool unformat) {
  int k = key;
  bool susJos = false;
  // The owner receives a copy of the key, so its changes do not reach the text box. Through susJos
  // it can ask for the field to be stripped of formatting again.
  owner_->lineKeyDown(index_, k, shift, field, susJos);
  if (unformat && susJos) txt[field]->setText(bare(txt[field]->Text()));
}

void Aviz::goTo(int field) { txt[field]->setFocus(); }

// False means the figure was not accepted: the owner is told with key 65 and the caller has to
// return without moving the focus.
bool Aviz::recalcOrRefuse(int field) {
  if (recalc(field)) return true;
  reportKey(field, 65, 0, false);
  return false;
}

void Aviz::WriteProperties(PropertyBag& bag) const {
  bag.insert(QStringLiteral("CodProdus"), code_);
  bag.insert(QStringLiteral("DenumireProdus"), name_);
  // Quantity, price and value are not saved with the properties.
  bag.insert(QStringLiteral("Enabled"), isEnabled());
}

void Aviz::ReadProperties(const PropertyBag& bag) {
  code_ = bag.value(QStringLiteral("CodProdus")).toString();
  name_ = bag.value(QStringLiteral("DenumireProdus")).toString();
  // A bag without this entry leaves the row enabled.
  setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
}

// Handled in this order: locked fields, switching between goods and text, the quantity, lookups,
// keys for the owner, then moves within the row. A handled key is set to 0 so the text box does
// not act on it too.
void Aviz::keyDown(int field, int& key, int shift) {
  using namespace forms;
  forms::TextBox* t = txt[field];
  // Shift+Tab goes back a field, in the order the line shows them, as Left from a field's start does (a
  // figure is read first).
  const bool backTab = key == vbKeyTab && shift == 1;
  if (backTab) {
    key = vbKeyLeft;
    shift = 0;
  }
  // A selection counts as neither end nor start. gotFocus selects the whole figure, so the first
  // Right only drops the selection and the next one leaves the field.
  const bool atEnd = t->SelStart() >= t->Text().size() && t->SelLength() == 0;
  const bool atStart = backTab || (t->SelStart() == 0 && t->SelLength() == 0);
  const bool navigation = key == vbKeyDown || key == vbKeyUp || key == vbKeyPageUp || key == vbKeyPageDown ||
                          key == vbKeyEnd || key == vbKeyHome || key == vbKeyEscape;
  if (t->Locked() && (key == 84 || key == vbKeyInsert || key == vbKeyDelete)) {
    key = 0;
    return;
  }
  if (key == 84 && shift == 4) {
    // Alt with key 84 turns a row into text only while it has no code and quantity 0, so no goods
    // entry is lost. On a text row the same key turns it back and clears the text.
    if (!isTextLine() && code_.isEmpty() && ParseNumber(txt[2]->Text()) == 0) {
      key = 0;
      toText();
      txt[0]->setFocus();
      return;
    }
    if (isTextLine()) {
      key = 0;
      toGoods();
      return;
    }
  }
  if (field == 2) {
    const bool lineKey = (key == vbKeyRight && atEnd) || (key == vbKeyLeft && atStart) ||
                         (key == vbKeyDelete && shift == 1) || (key == vbKeyInsert && shift == 0) || navigation ||
                         key == vbKeyReturn;
    if (lineKey) {
      const int pressed = key;
      key = 0;
      // No key in this group, Escape included, leaves a quantity of 0 or less. The owner gets key
      // 32 instead and the focus stays.
      if (Cantitate() <= 0) {
        reportKey(2, 32, 0, false);
        return;
      }
      recalc(2);
      // Left, Right and Enter move the focus first and are then reported like the other keys,
      // always with shift 1 whatever was held.
      if (pressed == vbKeyLeft) goTo(1);
      if (pressed == vbKeyRight || pressed == vbKeyReturn) goTo(3);
      reportKey(2, pressed, 1, true);
      return;
    }
    if (key == vbKeyInsert) key = 0;
    return;
  }
  if (key == vbKeyReturn && field <= 1 && !isTextLine()) {
    key = 0;
    const QString stored = field == 0 ? code_ : name_;
    // An empty or unchanged text needs no lookup, so Enter just moves on.
    if (t->Text().isEmpty() || t->Text() == stored) {
      goTo(field + 1);
      return;
    }
    QString pattern = t->Text();
    // A slash typed by the user becomes the wildcard: AB/1 in the code gives [Cod Produs] Like
    // 'AB%1'.
    pattern.replace('/', '%');
    const QString filter = (field == 0 ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]")) +
                           QStringLiteral(" Like '") + pattern + QLatin1Char('\'');
    owner_->lineProductRequest(index_, vbKeyReturn, shift, filter);
    return;
  }
  if ((key == vbKeyReturn && (isTextLine() || field >= returnLeavesFrom())) || (key == vbKeyInsert && shift == 0) ||
      navigation || (!isTextLine() && !code_.isEmpty() && handsOver(field, key, shift))) {
    // Enter that leaves the row is reported as Down.
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    // Recomputed before reporting, so the owner finds price and value in agreement when it reads
    // the row.
    if (field > 2 && !recalcOrRefuse(field)) return;
    reportKey(field, k, shift, field > 2);
    return;
  }
  if (key == vbKeyDelete && shift == 1) {
    key = 0;
    // Shift+Delete is reported without recomputing, so a figure that would be refused cannot hold
    // it up.
    reportKey(field, vbKeyDelete, 1, false);
    return;
  }
  if (!isTextLine()) {
    // A figure left for another cell of the line is written into the line at once, so that the
    // document's totals follow the line being edited.
    if ((key == vbKeyRight && atEnd) || key == vbKeyReturn) {
      key = 0;
      if (field > 2 && !recalcOrRefuse(field)) return;
      if (field < lastField()) {
        goTo(field + 1);
        // Key 0 tells the owner that a figure has changed without asking for a move. Code and name
        // have no figure to report, and the quantity was dealt with above.
        if (field > 2) reportKey(field, 0, 0, false);
      }
    } else if (key == vbKeyLeft && atStart) {
      key = 0;
      if (field > 2 && !recalcOrRefuse(field)) return;
      // Left at the start of the code stays where it is, as there is no field before it.
      if (field > 0) goTo(field - 1);
      if (field > 2) reportKey(field, 0, 0, false);
    }
  }
}

}  // namespace lines
