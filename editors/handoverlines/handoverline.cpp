/*
 * Shows one line of a production note as five labels and two editable numbers, and turns the keys
 * pressed in the numbers into reports to the line's owner. keyDown reports first and only then
 * tidies the text and moves the focus between the two fields.
 */
#include "editors/handoverlines/handoverline.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

namespace handover {

namespace {
const lines::LineFields::Layout kLayout{.width = 11865,
                                        .height = 330,
                                        .labelLeft = 0,
                                        .labelWidth = 375,
                                        .fields = {{5640, 1695, 2}, {7500, 1410, 2}}};
// left and width of lblS 0 to 4
constexpr int kLabels[5][2] = {{9090, 885}, {10200, 1665}, {600, 555}, {1410, 1155}, {2790, 2655}};
}  // namespace

Aviz::Aviz(int index, lines::LineListener* owner, QWidget* parent) : lines::LineFields(index, owner, kLayout, parent) {
  for (const auto& at : kLabels) {
    auto* l = new QLabel(this);
    l->setGeometry(forms::twipsRect(at[0], 0, at[1], 330));
    addLabel(l);
    lblS << l;
  }
  lblS[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblS[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Deblocheaza();
  colours(false);
}

// The label's text is the only place this value is kept, so reading it returns what the number
// format left of it.
double Aviz::Qs() const { return lines::ParseNumber(lblS[0]->text()); }
void Aviz::setQs(double v) { lblS[0]->setText(lines::FormatNumberText(v)); }
double Aviz::PretS() const { return lines::ParseNumber(lblS[1]->text()); }
void Aviz::setPretS(double v) { lblS[1]->setText(lines::FormatNumberText(v)); }

// The field always takes the focus anew: it passes through the other field first.
void Aviz::FocusOn(int Index) {
  colours(true);
  txt[Index == 0 ? 1 : 0]->setFocus();
  txt[Index]->setFocus();
}

// The standard price comes before the standard quantity here, the reverse of setStandard.
void Aviz::PuneLinie(const QString& Tip, const QString& Cod, const QString& Den, double Q, double Pr, int NumarLinie,
                     double PretS, double CantS) {
  setCount(NumarLinie);
  setTip(Tip);
  setPretS(PretS);
  setQs(CantS);
  setCodProdus(Cod);
  setDenumireProdus(Den);
  setCantitate(Q);
  setPret(Pr);
}

// Type and standard values stay as they were; the window's draw sets them right afterwards through
// setTag and setStandard.
void Aviz::PuneLinie(const QString&, const QString& code, const QString& name, double quantity, double price,
                     int number) {
  setCount(number);
  setCodProdus(code);
  setDenumireProdus(name);
  setCantitate(quantity);
  setPret(price);
}

// The quantity field reports Shift 1, the price field 0: the owner asks stock only for keys
// that leave the quantity.
void Aviz::keyDown(int i, int& key, int) {
  using namespace forms;
  // Clearing the key keeps Insert and Delete from reaching the field as well as the owner.
  if (key == vbKeyInsert || key == vbKeyDelete) {
    key = 0;
    return;
  }
  forms::TextBox* t = txt[i];
  const bool lineKey = (key == vbKeyRight && i == 0 && atEnd(0)) ||
                       (key == vbKeyLeft && i == 1 && t->SelStart() == 1 && t->SelLength() == 0) ||
                       key == vbKeyDown || key == vbKeyUp || key == vbKeyHome || key == vbKeyEnd ||
                       key == vbKeyPageDown || key == vbKeyPageUp || key == vbKeyEscape || key == vbKeyReturn;
  if (!lineKey) return;
  // Enter in the price acts as Down and leaves the line, while Enter in the quantity only goes on
  // to the price.
  const int pressed = key == vbKeyReturn && i == 1 ? vbKeyDown : key;
  key = 0;
  reportKey(i, pressed, i == 0 ? 1 : 0);
  // The text is read again after the report, because the owner may have put the granted quantity
  // into the field meanwhile.
  t->setText(lines::BareNumberText(t->Text()));
  if (pressed == vbKeyLeft) txt[0]->setFocus();
  if ((pressed == vbKeyReturn || pressed == vbKeyRight) && i == 0) txt[1]->setFocus();
}

}  // namespace handover
