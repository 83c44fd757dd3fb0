/*
 * Builds one price line from three text fields and a currency box, and decides what each key does
 * there. A key either moves the focus inside the line, asks for a product lookup, or goes to the
 * owner as a line command. Values reach the line through PuneLinie or the setters, and an empty
 * currency falls back to the first entry, so the currency list has to be filled before lines are
 * drawn.
 */
#include "editors/pricelines/linielp.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

namespace {
// Positions are in twips. The price field ends at 6615 + 1980 = 8595, which leaves room for the
// currency box from 8820 to 9825 inside the width of 9945.
const lines::LineFields::Layout kLayout{.width = 9945,
                                        .height = 255,
                                        .labelLeft = 0,
                                        .labelWidth = 405,
                                        .fields = {{600, 1875}, {2730, 3675}, {6615, 1980, 4}}};
}  // namespace

LinieLP::LinieLP(int index, lines::LineListener* owner, QWidget* parent)
    : lines::LineFields(index, owner, kLayout, parent) {
  cmb = new forms::ComboBox(this);
  cmb->setGeometry(forms::twipsRect(8820, 0, 1005, 255));
  cmb->setBackColor(forms::vbBlack);
  cmb->setForeColor(forms::vbRGB(0, 255, 0));
  addControl(cmb);
  connect(cmb, &forms::ComboBox::KeyDown, this, [this](int& k, int s) { currencyKeyDown(k, s); });
  connect(cmb, &forms::ComboBox::GotFocus, this, [this] { gotFocus(cmb); });
  connect(cmb, &forms::ComboBox::Validate, this, [](bool& cancel) { cancel = true; });
}

void LinieLP::setValuta(const QString& currency) {
  // With an empty currency and an empty list nothing changes, and the box keeps its previous text.
  if (!currency.isEmpty())
    cmb->setText(currency);
  else if (cmb->ListCount() > 0)
    cmb->setListIndex(0);
}

void LinieLP::PuneValuta(const QStringList& b) {
  for (const QString& currency : b) cmb->AddItem(currency);
}

void LinieLP::Init() {
  for (forms::TextBox* t : txt) {
    t->setVisible(true);
    t->setText(QString());
  }
  setValuta(QString());
  forgetStored();
  // A hidden line takes no focus, so resetting it leaves the user where they are.
  if (isVisible()) txt[0]->setFocus();
}

void LinieLP::PuneLinie(const QString& Cod, const QString& Den, double Pret, int NumarLinie, const QString& Valuta) {
  setCount(NumarLinie);
  for (forms::TextBox* t : txt) {
    t->setText(QString());
    t->setVisible(true);
  }
  setCodProdus(Cod);
  setDenumireProdus(Den);
  setPret(Pret);
  setValuta(Valuta);
}

void LinieLP::keyDown(int i, int& key, int shift) {
  using namespace forms;
  if (key == vbKeyReturn && i <= 1) {
    key = 0;
    enterLookup(i, shift, i == 0 ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"));
    return;
  }
  // Insert counts only without Shift; Shift+Insert falls through to the field as ordinary editing.
  const bool lineKey = (key == 70 && shift == 4) || key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd ||
                       key == vbKeyHome || key == vbKeyUp || key == vbKeyDown || key == vbKeyEscape ||
                       (key == vbKeyInsert && shift == 0);
  if (lineKey) {
    // key is a reference and is zeroed to swallow the keystroke, so the code to report is copied
    // first.
    const int k = key;
    key = 0;
    if (i == 2) reformat(2);
    reportKey(i, k, shift);
    return;
  }
  if (key == vbKeyDelete && shift == 1) {
    key = 0;
    reportKey(i, vbKeyDelete, 1);
    return;
  }
  // Enter in the code or name has already returned as a lookup, so here Enter comes only from the
  // price. Right moves on only from the end of the text.
  if (key == vbKeyReturn || (key == vbKeyRight && atEnd(i))) {
    key = 0;
    if (i == 2) reformat(2);
    if (i < 2)
      txt[i + 1]->setFocus();
    else
      cmb->setFocus();
    return;
  }
  // In the first field Left at the start is swallowed and the focus stays.
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    if (i == 2) reformat(2);
    if (i > 0) txt[i - 1]->setFocus();
  }
}

// Up and Down choose the currency; Enter on it goes on as Down.
void LinieLP::currencyKeyDown(int& key, int shift) {
  using namespace forms;
  const bool lineKey = (key == 70 && shift == 4) || key == vbKeyPageDown || key == vbKeyPageUp || key == vbKeyEnd ||
                       key == vbKeyHome || key == vbKeyReturn || key == vbKeyEscape || (key == vbKeyInsert && shift == 0);
  afterLastFieldKey(key, shift, lineKey, key == vbKeyReturn);
}
