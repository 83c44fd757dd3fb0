#include "editors/entrylines/linieconta.h"

#include "editors/template/numbers.h"
#include "platform/forms/keys.h"

namespace {
const lines::LineFields::Layout kLayout{.width = 11385,
                                        .height = 360,
                                        .labelLeft = -150,
                                        .labelWidth = 495,
                                        .fields = {{555, 1485}, {2295, 3675}, {6210, 2430, 2}, {8880, 2430, 2}}};

bool isDigitKey(int key) { return (key >= 48 && key <= 57) || (key >= 96 && key <= 105); }
}  // namespace

LinieConta::LinieConta(int index, lines::LineListener* owner, QWidget* parent)
    : lines::LineFields(index, owner, kLayout, parent) {}

double LinieConta::amount(int field) const {
  try {
    return number(field);
  } catch (const std::exception&) {
    return 0;
  }
}

void LinieConta::setCont(const QString& account) { putCode(account); }

void LinieConta::Init() {
  for (forms::TextBox* t : txt) t->setText(QString());
  forgetStored();
  if (isVisible()) txt[0]->setFocus();
}

void LinieConta::PuneLinie(int Crtiteriu, const QString& Contu, const QString& TitluCOntu, double Creditu,
                           double Debitu) {
  setCount(Crtiteriu);
  setCont(Contu);
  txt[1]->setText(TitluCOntu);
  setDebit(Debitu);
  setCredit(Creditu);
}

void LinieConta::showAmounts() {
  setDebit(amount(2));
  setCredit(amount(3));
}

void LinieConta::keyDown(int i, int& key, int shift) {
  using namespace forms;
  forms::TextBox* t = txt[i];
  if (t->Locked() && (key == 84 || key == vbKeyDelete || key == vbKeyInsert)) {
    key = 0;
    return;
  }
  if (isDigitKey(key) && !t->Locked() && (i == 2 || i == 3)) {
    txt[i == 2 ? 3 : 2]->setText(QStringLiteral("0,00"));
    return;
  }
  if (key == vbKeyReturn && i == 0) {
    key = 0;
    enterLookup(0, shift, QStringLiteral("[Cont] "));
    return;
  }
  const bool lineKey = key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd || key == vbKeyHome ||
                       key == vbKeyUp || key == vbKeyDown || key == vbKeyEscape || (key == vbKeyReturn && i == 3) ||
                       (key == vbKeyInsert && shift == 0) || (key == 83 && shift == 4) ||
                       (key == 67 && shift == 4 && !storedCode().isEmpty());
  if (lineKey) {
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    showAmounts();
    reportKey(i, k, shift, i >= 2);
    return;
  }
  if (key == vbKeyDelete && shift == 1) {
    key = 0;
    reportKey(i, vbKeyDelete, 1);
    return;
  }
  if ((key == vbKeyReturn && (i == 1 || i == 2)) || (key == vbKeyRight && atEnd(i))) {
    key = 0;
    showAmounts();
    if (i < 3) txt[i + 1]->setFocus();
    return;
  }
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    showAmounts();
    if (i > 0) txt[i - 1]->setFocus();
  }
}
