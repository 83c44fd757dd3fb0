/*
 * Builds one order line out of five text fields and a mark, and decides for each key pressed
 * whether it stays in the line or goes to the owner. PuneLinie fills the line from outside, while
 * typed numbers pass through RecalcLineValue, which derives the price or the value from the other
 * boxes. keyDown recomputes before it moves the focus or reports a line key, so that whoever reads
 * the line next finds matching numbers.
 */
#include "editors/orderlines/linieco.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <cmath>
#include <stdexcept>

namespace {
const lines::LineFields::Layout kLayout{
    .width = 11625,
    .height = 300,
    .labelLeft = 0,
    .labelWidth = 405,
    .fields = {{600, 1215}, {2040, 3585}, {5865, 1050, 2}, {7170, 1500, 2}, {8940, 2025, 2}}};
}  // namespace

LinieCo::LinieCo(int index, lines::LineListener* owner, QWidget* parent)
    : lines::LineFields(index, owner, kLayout, parent) {
  chk = new forms::CheckBox(this);
  chk->setGeometry(forms::twipsRect(11220, 0, 225, 300));
  addControl(chk);
  connect(chk, &forms::CheckBox::KeyDown, this, [this](int& k, int s) { markKeyDown(k, s); });
  connect(chk, &forms::CheckBox::GotFocus, this, [this] { gotFocus(chk); });
  connect(chk, &forms::CheckBox::Validate, this, [](bool& cancel) { cancel = true; });
}

void LinieCo::Init() {
  for (forms::TextBox* t : txt) {
    t->setVisible(true);
    t->setText(QString());
  }
  chk->setVisible(true);
  setC(false);
  // CodProdus and DenumireProdus answer from stored text, not from the boxes, so clearing the
  // boxes alone would leave the old product on the line.
  forgetStored();
  if (isVisible()) txt[0]->setFocus();
}

void LinieCo::PuneLinie(const QString& Cod, const QString& Den, double Cantitate, double Pret, int NumarLinie,
                        bool C) {
  setCount(NumarLinie);
  setCodProdus(Cod);
  setDenumireProdus(Den);
  setCantitate(Cantitate);
  setPret(Pret);
  setNumber(4, Cantitate * Pret);
  setC(C);
}

void LinieCo::RecalcLineValue(int field) {
  try {
    if (field == 4) {
      const double value = number(4);
      const double quantity = number(2);
      if (quantity == 0) throw std::domain_error("quantity 0");
      double price = value / quantity;
      if (!std::isfinite(price)) throw std::overflow_error("price");
      const double cents = forms::roundHalfAway(price, 2);
      // Half-away rounding may land below the quotient, and then one cent is added: 10 / 3 gives
      // 3.33, hence 3.34, while 10 / 4 stays 2.50.
      if (cents < price) price = cents + 0.01;
      setNumber(3, price);
      // The typed value is kept, so 3 at 3.34 shows 10,00 and not 10,02.
      setNumber(4, value);
    } else {
      const double value = number(2) * number(3);
      if (!std::isfinite(value)) throw std::overflow_error("value");
      setNumber(4, value);
      if (field == 2 || field == 3) reformat(field);
    }
  } catch (const std::exception&) {
    // A zero quantity or an infinite result ends here, clearing the price as well as the value,
    // whichever one was being computed.
    txt[3]->setText(QStringLiteral("0,00"));
    txt[4]->setText(QStringLiteral("0,00"));
  }
}

void LinieCo::keyDown(int i, int& key, int shift) {
  using namespace forms;
  if (key == vbKeyReturn && i <= 1) {
    key = 0;
    enterLookup(i, shift, i == 0 ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"));
    return;
  }
  const bool lineKey = key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd || key == vbKeyHome ||
                       key == vbKeyUp || key == vbKeyDown || key == vbKeyEscape || (key == vbKeyInsert && shift == 0);
  if (lineKey) {
    // reportKey needs the code that the next line clears.
    const int k = key;
    key = 0;
    RecalcLineValue(i);
    reportKey(i, k, shift, i >= 2);
    return;
  }
  if (key == vbKeyDelete && shift == 1) {
    key = 0;
    reportKey(i, vbKeyDelete, 1);
    return;
  }
  // Right leaves the field only from the end of the text, otherwise the key is passed on
  // unchanged.
  if (key == vbKeyReturn || (key == vbKeyRight && atEnd(i))) {
    key = 0;
    RecalcLineValue(i);
    if (i < 4)
      txt[i + 1]->setFocus();
    else
      chk->setFocus();
    return;
  }
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    RecalcLineValue(i);
    if (i > 0) txt[i - 1]->setFocus();
  }
}

// Enter or Right on the mark move to the next line; Left goes back to the value.
void LinieCo::markKeyDown(int& key, int shift) {
  using namespace forms;
  const bool lineKey = key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd || key == vbKeyHome ||
                       key == vbKeyUp || key == vbKeyDown || key == vbKeyEscape || key == vbKeyReturn ||
                       key == vbKeyRight || (key == vbKeyInsert && shift == 0);
  afterLastFieldKey(key, shift, lineKey, key == vbKeyReturn || key == vbKeyRight);
}
