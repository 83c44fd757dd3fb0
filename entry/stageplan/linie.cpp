/*
 * Sorts the keys typed in a phase line's three boxes into those the line handles itself and those
 * the form must act on. keyDown tests them in order: editing keys in a locked box, Enter on the
 * norm code, keys reported to the form, then moves between boxes. The order matters, since Enter
 * means something different in each box. A key acted on is set to 0.
 */
#include "entry/stageplan/linie.h"

#include "platform/forms/keys.h"

namespace stageplan {

namespace {
const lines::LineFields::Layout kLayout{
    .width = 6300, .height = 330, .labelLeft = 0, .labelWidth = 495, .fields = {{540, 2760}, {3360, 1380, 2}, {4800, 1380, 2}}};
}

Linie::Linie(int index, lines::LineListener* owner, QWidget* parent) : lines::LineFields(index, owner, kLayout, parent) {
  setObjectName(QStringLiteral("LinieDoc%1").arg(index));
  // The norm code refuses what would break its lookup.
  connect(txt[0], &forms::TextBox::KeyPress, this, [](int& a) {
    if (a == '[') a = 0;
  });
}

void Linie::Init() {
  forgetStored();
  txt[0]->setText(QString());
  setNumber(1, 0);
  setNumber(2, 0);
}

void Linie::PuneLinie(const QString&, const QString& code, const QString&, double quantity, double price, int number) {
  setCount(number);
  putCode(code);
  setNumber(1, quantity);
  setNumber(2, price);
}

void Linie::keyDown(int i, int& key, int shift) {
  using namespace forms;
  if (txt[i]->Locked() && (key == vbKeyInsert || key == vbKeyDelete)) {
    key = 0;
    return;
  }
  if (key == vbKeyReturn && i == 0) {
    key = 0;
    const QString typed = txt[0]->Text();
    // An unchanged code needs no new lookup, and an empty one is let through to the minutes.
    if (typed.isEmpty() || typed == storedCode()) {
      txt[1]->setFocus();
      return;
    }
    // The pattern travels as a value: every "/" is any run of characters, nothing is appended.
    QString pattern = typed;
    requestLookup(vbKeyReturn, shift, pattern.replace(QLatin1Char('/'), QLatin1Char('%')));
    return;
  }
  const bool lineKey = (key == vbKeyDelete && shift == 1) || key == vbKeyPageUp || key == vbKeyPageDown ||
                       key == vbKeyEnd || key == vbKeyHome || key == vbKeyUp || key == vbKeyDown ||
                       (key == vbKeyReturn && i == 2) || key == vbKeyEscape || (key == vbKeyInsert && shift == 0);
  if (lineKey) {
    // Enter in the phase box is reported as Down, as if the user had moved to the next line.
    const int k = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    // Here and in both moves below, the number typed as minutes is reformatted before the key
    // takes effect.
    if (i == 1) reformat(1);
    reportKey(i, k, shift, i == 1);
    return;
  }
  if ((key == vbKeyReturn && i == 1) || (key == vbKeyRight && atEnd(i))) {
    key = 0;
    if (i == 1) reformat(1);
    // In the last box, Right at the end of the text is swallowed and the focus stays.
    if (i < 2) txt[i + 1]->setFocus();
    return;
  }
  if (key == vbKeyLeft && atStart(i)) {
    key = 0;
    if (i == 1) reformat(1);
    if (i > 0) txt[i - 1]->setFocus();
  }
}

}  // namespace stageplan
