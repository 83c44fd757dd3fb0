#include "entry/ledgerentry/linie.h"

#include "platform/forms/keys.h"

namespace ledgerentry {

namespace {
const lines::LineFields::Layout kLayout{
    .width = 7455, .height = 300, .labelLeft = 0, .labelWidth = 405, .fields = {{600, 1935}, {2790, 4515}}};
}  // namespace

Linie::Linie(int index, lines::LineListener* owner, QWidget* parent) : lines::LineFields(index, owner, kLayout, parent) {
  setObjectName(QStringLiteral("Linie"));
  for (forms::TextBox* t : txt)
    connect(t, &forms::TextBox::Change, t, [t] { t->setToolTip(t->Text()); });
}

void Linie::Init() {
  for (forms::TextBox* t : txt) t->setText(QString());
  forgetStored();
  if (isVisible()) txt[0]->setFocus();
}

void Linie::PuneLinie(const QString& Cont, const QString& Denumire, int NumarLinie) {
  setCount(NumarLinie);
  putCode(Cont);
  putName(Denumire);
}

void Linie::keyDown(int i, int& key, int shift) {
  using namespace forms;
  const bool moving = key == vbKeyPageUp || key == vbKeyEscape || key == vbKeyEnd || key == vbKeyHome ||
                      key == vbKeyUp || key == vbKeyDown || (key == vbKeyInsert && shift == 0) ||
                      (key == vbKeyDelete && shift == 1);
  if (i == 0) {
    if (key == vbKeyRight && atEnd(0)) {
      key = 0;
      txt[1]->setFocus();
    } else if (key == vbKeyReturn) {
      key = 0;
      const QString typed = txt[0]->Text();
      if (!typed.isEmpty() && typed != storedCode()) emit ApasaCodProdus(vbKeyReturn, shift, typed);
      else txt[1]->setFocus();
    } else if (moving || key == vbKeyPageDown) {
      const int k = key;
      key = 0;
      reportKey(0, k, shift);
    }
    return;
  }
  if (key == vbKeyLeft && atStart(1)) {
    key = 0;
    txt[0]->setFocus();
  } else if (moving || key == vbKeyReturn) {
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    reportKey(1, k, shift);
  }
}

}  // namespace ledgerentry
