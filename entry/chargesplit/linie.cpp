#include "entry/chargesplit/linie.h"

#include "platform/forms/keys.h"

namespace {
const lines::LineFields::Layout kLayout{.width = 7110,
                                        .height = 330,
                                        .labelLeft = 0,
                                        .labelWidth = 405,
                                        .fields = {{600, 1935}, {2790, 1935}, {4950, 2055, 2}}};
}  // namespace

Linie::Linie(int index, lines::LineListener* owner, QWidget* parent) : lines::LineFields(index, owner, kLayout, parent) {
  setObjectName(QStringLiteral("LinieDoc"));
  for (int i = 0; i < 2; ++i)
    connect(txt[i], &forms::TextBox::KeyPress, this, [](int& a) {
      if (a == '[') a = 0;
    });
}

double Linie::Valoare() const {
  try {
    return number(2);
  } catch (const std::exception&) {
    return 0;
  }
}

void Linie::Init() {
  for (forms::TextBox* t : txt) t->setText(QString());
  forgetStored();
  if (isVisible()) txt[0]->setFocus();
}

void Linie::PuneLinie(const QString& Cod, const QString& Den, double Valoare, int NumarLinie) {
  setCount(NumarLinie);
  putCode(Cod);
  putName(Den);
  setValoare(Valoare);
}

void Linie::keyDown(int i, int& key, int shift) {
  using namespace forms;
  forms::TextBox* t = txt[i];
  if (t->Locked() && (key == vbKeyDelete || key == vbKeyInsert)) {
    key = 0;
    return;
  }
  if (key == vbKeyReturn && i < 2) {
    key = 0;
    const QString typed = t->Text();
    if (!typed.isEmpty() && typed != (i == 0 ? storedCode() : storedName())) {
      emit ApasaCodProdus(vbKeyReturn, shift, QString(typed).replace(u'/', u'%'), i);
      return;
    }
    txt[i + 1]->setFocus();
    return;
  }
  const bool lineKey = key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd || key == vbKeyHome ||
                       key == vbKeyUp || key == vbKeyDown || key == vbKeyEscape || (key == vbKeyReturn && i == 2) ||
                       (key == vbKeyInsert && shift == 0) || (key == vbKeyDelete && shift == 1);
  if (lineKey) {
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    if (i == 2) setValoare(Valoare());
    reportKey(i, k, shift, i == 2);
    return;
  }
  if (key == vbKeyRight && atEnd(i)) {
    key = 0;
    if (i == 2) setValoare(Valoare());
    else txt[i + 1]->setFocus();
    return;
  }
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    if (i == 2) setValoare(Valoare());
    if (i > 0) txt[i - 1]->setFocus();
  }
}
