/*
 * Runs one row of the technical sheet: a type box followed by code, name, quantity, price and
 * value. Keys pressed in a field are recomputed, turned into a lookup, reported to the row's owner
 * or used to move the focus. A change of type raises Change, which empties the row through Init,
 * so a type has to be set before the figures that belong to it.
 */
#include "editors/recipelines/recipeline.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <QSignalBlocker>
#include <cmath>
#include <stdexcept>

namespace recipe {

namespace {
const lines::LineFields::Layout kLayout{
    .width = 11760,
    .height = 345,
    .labelLeft = 0,
    .labelWidth = 375,
    .fields = {{1380, 1575}, {3120, 3915}, {7200, 975, 2}, {8340, 1410, 2}, {9900, 1800, 2}}};
}  // namespace

Aviz::Aviz(int index, lines::LineListener* owner, QWidget* parent) : lines::LineFields(index, owner, kLayout, parent) {
  cmb = new forms::ComboBox(this);
  cmb->setGeometry(forms::twipsRect(600, 0, 585, 345));
  cmb->setBackColor(forms::vbBlack);
  cmb->setForeColor(forms::vbRGB(0, 255, 0));
  fillTypes();
  addControl(cmb);
  // Connected after fillTypes, so filling the list for the first time cannot run Init.
  connect(cmb, &forms::ComboBox::Change, this, [this] { Init(); });
  connect(cmb, &forms::ComboBox::GotFocus, this, [this] { gotFocus(cmb); });
  connect(cmb, &forms::ComboBox::Validate, this, [](bool& cancel) { cancel = true; });
  connect(cmb, &forms::ComboBox::KeyDown, this, [this](int& k, int) {
    if (k == forms::vbKeyRight || k == forms::vbKeyReturn) {
      k = 0;
      txt[0]->setFocus();
    }
  });
}

void Aviz::fillTypes() {
  cmb->Clear();
  for (const char* t : {"P", "R", "O"}) cmb->AddItem(QString::fromLatin1(t));
}

void Aviz::setTag(const QString& tip) {
  // With its signals blocked the box raises no Change, so the fields keep their contents.
  const QSignalBlocker quiet(cmb);
  cmb->setText(tip.isEmpty() ? QStringLiteral("P") : tip);
}

void Aviz::Init() {
  for (forms::TextBox* t : txt) t->setText(QString());
  // Without a stored code mayEnter refuses quantity, price and value until a product is put in the
  // row.
  forgetStored();
}

void Aviz::PuneLinie(const QString& Tip, const QString& Cod, const QString& Den, double Q, double Pr, int NumarLinie) {
  setCount(NumarLinie);
  fillTypes();
  // Has to come before the other setters: another type runs Init, which would wipe what they had
  // written.
  setTip(Tip.isEmpty() ? QStringLiteral("P") : Tip);
  setCodProdus(Cod);
  setDenumireProdus(Den);
  setCantitate(Q);
  setPret(Pr);
  setNumber(4, Q * Pr);
}

void Aviz::RecalcLineValue() {
  try {
    const double value = number(2) * number(3);
    // Multiplying doubles does not throw on overflow, so an infinite product is turned into an
    // exception here and ends as "0,00" in price and value.
    if (!std::isfinite(value)) throw std::overflow_error("value");
    setNumber(4, value);
    reformat(3);
  } catch (const std::exception&) {
    txt[3]->setText(QStringLiteral("0,00"));
    txt[4]->setText(QStringLiteral("0,00"));
  }
}

// Each branch that handles a key sets it to 0, which keeps the text box from acting on it too. The
// order matters: Enter in code or name is a lookup, in quantity or price a step to the right, in
// value a line key.
void Aviz::keyDown(int i, int& key, int shift) {
  using namespace forms;
  forms::TextBox* t = txt[i];
  if (t->Locked() && (key == vbKeyInsert || key == vbKeyDelete)) {
    key = 0;
    return;
  }
  if (key == vbKeyReturn && i <= 1) {
    key = 0;
    // With no type there is no telling which list to search, so Enter only moves on.
    if (Tip().isEmpty()) {
      txt[i + 1]->setFocus();
      return;
    }
    // Operations are looked up among operations, whose columns are named without brackets.
    const bool operation = Tip() == QLatin1String("O");
    enterLookup(i, shift,
                operation ? (i == 0 ? QStringLiteral("Cod ") : QStringLiteral("Denumire "))
                          : (i == 0 ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]")));
    return;
  }
  const bool lineKey = (key == 67 && shift == 4 && Tip() == QLatin1String("O")) || (key == vbKeyInsert && shift == 0) ||
                       (key == vbKeyReturn && i == 4) || key == vbKeyDown || key == vbKeyUp || key == vbKeyHome ||
                       key == vbKeyEnd || key == vbKeyPageDown || key == vbKeyPageUp || key == vbKeyEscape;
  if (lineKey) {
    // Enter in the value is reported as Down, so it goes on to the next line.
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    // Only leaving the price recomputes the value: after a quantity changed from 2 to 4 at price
    // 3,50 the value still shows 7,00.
    if (i == 3) RecalcLineValue();
    reportKey(i, k, shift, i == 3);
    return;
  }
  if (key == vbKeyDelete && shift == 1) {
    key = 0;
    reportKey(i, vbKeyDelete, 1);
    return;
  }
  if ((key == vbKeyReturn && (i == 2 || i == 3)) || (key == vbKeyRight && atEnd(i))) {
    key = 0;
    if (i == 3) RecalcLineValue();
    // Right at the end of the value is swallowed, as there is no field after it.
    if (i < 4) txt[i + 1]->setFocus();
    return;
  }
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    if (i == 3) RecalcLineValue();
    if (i == 0)
      cmb->setFocus();
    else
      txt[i - 1]->setFocus();
  }
}

}  // namespace recipe
