#include "editors/receiptlines/linienir.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"

#include <cmath>

using lines::FormatNumberText;
using lines::ParseNumber;

namespace {
const quint32 kGreen = forms::vbRGB(0, 255, 0), kRed = forms::vbRGB(255, 0, 0);

lines::LabelLineLayout receiptLayout() {
  // number, code, name (text, left-aligned: the code reads apart from the name), quantity, purchase price; sale
  // price, markup, value
  return {QStringLiteral("lnnllttt"), {345, 975, 1695, 1095, 1320, 1335, 1035, 2265}, 285, 2};
}
}  // namespace

LinieNIR::LinieNIR(int index, lines::LineListener* owner, QWidget* parent)
    : LabelLine(index, owner, receiptLayout(), parent) {}

double LinieNIR::Cantitate() const { return ParseNumber(lbl[3]->text()); }
double LinieNIR::Pret() const { return ParseNumber(lbl[4]->text()); }
double LinieNIR::PretVanzare() const { return ParseNumber(txt[0]->Text()); }
void LinieNIR::setPretVanzare(double v) { txt[0]->setText(FormatNumberText(v)); }

void LinieNIR::setDiscount(double v) {
  markup_ = v;
  txt[1]->setText(FormatNumberText(v));
}

void LinieNIR::PuneAVIZ(int NrCrt, const QString& Cod, const QString& Den, double Q, double PretA, double PretV) {
  setCaption(0, QString::number(NrCrt));
  setCaption(1, Cod);
  setCaption(2, Den);
  setCaption(3, FormatNumberText(Q));
  setCaption(4, FormatNumberText(PretA));
  txt[0]->setText(FormatNumberText(PretV));
  // A line drawn again (the window scrolled) shows its own colour, not the one of the line before.
  if (lineColour() == kRed) setLineColour(kGreen);
  RecalcLineValue(0);
}

void LinieNIR::RecalcLineValue(int field) {
  try {
    const double q = Cantitate();
    const double pa = Pret();
    double sp = PretVanzare();
    double m = field == 1 ? ParseNumber(txt[1]->Text()) : markup_;
    const double v = field == 2 ? ParseNumber(txt[2]->Text()) : value_;
    if (field == 1 && pa != 0) sp = forms::roundHalfAway(pa * (1 + m / 100), 2);
    if (field == 2) {
      if (q == 0) throw std::domain_error("quantity 0");
      sp = forms::roundHalfAway(v / q, 2);
    }
    // Without a purchase price there is no markup: the sale price stays as it is.
    m = pa == 0 ? 0 : (sp / pa - 1) * 100;
    if (!std::isfinite(m) || !std::isfinite(sp * q)) throw std::overflow_error("markup");
    markup_ = m;
    value_ = sp * q;
    txt[0]->setText(FormatNumberText(sp));
    txt[1]->setText(FormatNumberText(m));
    txt[2]->setText(FormatNumberText(value_));
    if (m < 0 && lineColour() == kGreen)
      setLineColour(kRed);
    else if (m > 0 && lineColour() == kRed)
      setLineColour(kGreen);
  } catch (const std::exception&) {
    for (forms::TextBox* t : txt) t->setText(QStringLiteral("0,00"));
    markup_ = 0;
    value_ = 0;
  }
}
