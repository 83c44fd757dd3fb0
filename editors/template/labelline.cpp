/*
 * Builds one document line from a column layout, with labels for the given texts and figures and
 * text boxes for the typed numbers, and runs its colours, focus and keys. A field that gains the
 * focus tells the owner, darkens the line and shows its number in bare form. A key that leaves the
 * field first runs the derived line's step(), then moves the focus to a neighbouring field or goes
 * to the owner through lineKeyDown.
 */
#include "editors/template/labelline.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"
#include "platform/forms/numbers.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <cmath>

namespace lines {

namespace {
const quint32 kLineGreen = forms::vbRGB(0, 255, 0), kLineFocus = forms::vbRGB(64, 64, 64);
}

LabelLine::LabelLine(int index, LineListener* owner, const LabelLineLayout& layout, QWidget* parent)
    : QWidget(parent), index_(index), owner_(owner), layout_(layout) {
  setFont(forms::vbFont(QStringLiteral("Arial"), 9));
  setAutoFillBackground(true);
  int left = 0;
  for (int c = 0; c < layout_.columns.size(); ++c) {
    QWidget* w;
    if (layout_.columns[c] == QLatin1Char('l') || layout_.columns[c] == QLatin1Char('n')) {
      auto* l = new QLabel(this);
      l->setAutoFillBackground(true);
      // lbl is still empty while the first label is made, so that one alone is centred; the append
      // must stay after this test.
      l->setAlignment(lbl.isEmpty() ? Qt::AlignCenter
                      : layout_.columns[c] == QLatin1Char('n') ? Qt::AlignLeft | Qt::AlignVCenter
                                                              : Qt::AlignRight | Qt::AlignVCenter);
      lbl << l;
      w = l;
    } else {
      // Fields are numbered among themselves, not by column: with columns "lnntt" the fourth
      // column is field 0 and the fifth is field 1. The handlers capture this number for keyDown
      // and step.
      const int i = int(txt.size());
      auto* t = new forms::TextBox(QStringLiteral("txt"), this);
      t->setBorderStyle(0);
      t->setAlignment(1);
      t->setValidator(new NumberFieldValidator(t));
      connect(t, &forms::TextBox::KeyDown, this, [this, i](int& k, int s) { keyDown(i, k, s); });
      connect(t, &forms::TextBox::KeyPress, this, [t](int& a) {
        forms::filterNumberKey(t, a, 2);
      });
      connect(t, &forms::TextBox::GotFocus, this, [this, t] {
        owner_->lineFocused(index_);
        colours(true);
        t->setText(BareNumberText(t->Text()));
        t->selectAll();
      });
      connect(t, &forms::TextBox::LostFocus, this, [this] {
        QWidget* next = QApplication::focusWidget();
        // A move between two fields of the same line keeps the focus colours; the line turns black
        // once the focus is outside it or nowhere.
        if (!next || !isAncestorOf(next)) colours(false);
      });
      // The focus leaves a field only as the line and its owner move it.
      connect(t, &forms::TextBox::Validate, this, [](bool& cancel) { cancel = true; });
      txt << t;
      w = t;
    }
    w->setGeometry(forms::twipsRect(left, 0, layout_.widths[c], layout_.height));
    left += layout_.widths[c];
  }
  resize(forms::twipsToPixelsX(left), forms::twipsToPixelsY(layout_.height));
  colours(false);
  Deblocheaza();
}

int LabelLine::Count() const { return int(std::lround(ParseNumber(lbl[0]->text()))); }

void LabelLine::setCaption(int label, const QString& text) { showInCell(lbl[label], text); }

namespace {
const char kWholeText[] = "wholeText";

// Works from the whole text in the property, because the label itself may already hold a shortened
// one. Text that reads as a number stays whole even when too wide, since a cut figure would read
// as a different one.
void fitInCell(QLabel* l) {
  const QString text = l->property(kWholeText).toString();
  const int room = l->contentsRect().width();
  const bool figure = forms::readNumber(text.trimmed(), 4).has_value();
  const QString shown = figure || l->fontMetrics().horizontalAdvance(text) <= room
                            ? text
                            : l->fontMetrics().elidedText(text, Qt::ElideRight, room);
  if (l->text() != shown) l->setText(shown);
}

// Fits a label again when its font or its width changes.
class CellFit : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize || event->type() == QEvent::Polish)
      if (auto* l = qobject_cast<QLabel*>(watched)) fitInCell(l);
    // False lets the label go on to handle the event itself.
    return false;
  }
};
}  // namespace

void showInCell(QLabel* label, const QString& text) {
  // The property is unset only before the first call, so each label gets one filter, which it owns
  // as parent. The property must be written before fitInCell reads it.
  if (!label->property(kWholeText).isValid()) label->installEventFilter(new CellFit(label));
  label->setProperty(kWholeText, text);
  label->setToolTip(text);
  fitInCell(label);
}

void LabelLine::FocusOn(int ce) {
  beforeFocus();
  colours(true);
  // An index out of range goes to the nearest field: with two fields, 7 gives field 1 and -1 gives
  // field 0.
  txt[std::clamp(ce, 0, int(txt.size()) - 1)]->setFocus();
}

void LabelLine::setLineColour(quint32 colour) {
  colour_ = colour;
  for (QLabel* l : lbl) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, forms::vbColor(colour));
    l->setPalette(p);
  }
  // Grey is given to the labels only; the fields keep their last colour.
  if (colour != quint32(forms::vbGrayText))
    for (forms::TextBox* t : txt) t->setForeColor(colour);
}

void LabelLine::Blocheaza() {
  for (forms::TextBox* t : txt) t->setEnabled(false);
  setLineColour(forms::vbGrayText);
  setEnabled(false);
}

// Undoes Blocheaza but not Vizual, so fields locked for viewing stay locked. Any earlier line
// colour is replaced by green.
void LabelLine::Deblocheaza() {
  setEnabled(true);
  for (forms::TextBox* t : txt) t->setEnabled(true);
  setLineColour(kLineGreen);
}

void LabelLine::Vizual() {
  for (forms::TextBox* t : txt) t->setLocked(true);
}

void paintLineBackground(QWidget* line, const QList<QLabel*>& labels, const QList<forms::TextBox*>& fields,
                         bool focused) {
  const quint32 back = focused ? kLineFocus : forms::vbBlack;
  QPalette p = line->palette();
  p.setColor(QPalette::Window, forms::vbColor(back));
  line->setPalette(p);
  for (QLabel* l : labels) {
    QPalette lp = l->palette();
    lp.setColor(QPalette::Window, forms::vbColor(back));
    l->setPalette(lp);
  }
  for (forms::TextBox* t : fields) t->setBackColor(back);
}

void LabelLine::colours(bool focused) { paintLineBackground(this, lbl, txt, focused); }

void LabelLine::keyDown(int field, int& key, int shift) {
  using namespace forms;
  forms::TextBox* t = txt[field];
  if (t->Locked() && (key == vbKeyInsert || key == vbKeyDelete)) {
    key = 0;
    return;
  }
  const bool lineKey = key == vbKeyEscape || key == vbKeyPageUp || key == vbKeyPageDown || key == vbKeyEnd ||
                       key == vbKeyHome || key == vbKeyUp || key == vbKeyDown ||
                       (key == vbKeyReturn && field == layout_.enterDownField);
  if (lineKey) {
    // The owner works on a copy, with Return turned into Down, while key is zeroed to keep the
    // text box from acting on it. step() comes before the report, so the owner finds the figures
    // already recomputed.
    int code = key == vbKeyReturn ? vbKeyDown : key;
    key = 0;
    step(field);
    bool susJos = false;
    owner_->lineKeyDown(index_, code, shift, field, susJos);
    if (susJos) t->setText(BareNumberText(t->Text()));
    return;
  }
  // Right leaves the field only from behind the last character with nothing selected: in "12.50"
  // at position 5, not at 3. Return leaves from any position; in the last field it only
  // recomputes.
  const bool atEnd = t->SelStart() >= t->Text().size() && t->SelLength() == 0;
  if ((key == vbKeyRight && atEnd) || key == vbKeyReturn) {
    key = 0;
    step(field);
    if (field + 1 < txt.size()) txt[field + 1]->setFocus();
    return;
  }
  if (key == vbKeyLeft && field > 0 && t->SelStart() == 0 && t->SelLength() == 0) {
    key = 0;
    step(field);
    txt[field - 1]->setFocus();
  }
}

}  // namespace lines
