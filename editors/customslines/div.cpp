#include "editors/customslines/div.h"

#include "editors/template/labelline.h"
#include "editors/template/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <QApplication>

using lines::FormatNumberText;

namespace {
const quint32 kGreen = forms::vbRGB(0, 255, 0);
constexpr int kLeft[] = {0, 1665, 3300, 5325}, kWidth[] = {1455, 1425, 1755, 2325};
}  // namespace

Div::Div(int index, lines::LineListener* owner, QWidget* parent) : QWidget(parent), index_(index), owner_(owner) {
  setFont(forms::vbFont(QStringLiteral("Arial"), 9));
  setAutoFillBackground(true);
  resize(forms::twipsToPixelsX(10020), forms::twipsToPixelsY(330));
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(this);
    l->setGeometry(forms::twipsRect(kLeft[i], 0, kWidth[i], 330));
    l->setAutoFillBackground(true);
    if (i > 0) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, forms::vbColor(kGreen));
    l->setPalette(p);
    lbl << l;
  }
  txt = new forms::TextBox(QStringLiteral("txt"), this);
  txt->setGeometry(forms::twipsRect(7890, 0, 2055, 330));
  txt->setBorderStyle(0);
  txt->setAlignment(1);
  txt->setForeColor(kGreen);
  txt->setValidator(new lines::NumberFieldValidator(txt));
  connect(txt, &forms::TextBox::KeyPress, this, [this](int& a) {
    forms::filterNumberKey(txt, a, 2);
  });
  connect(txt, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  connect(txt, &forms::TextBox::KeyDown, this, [this](int& k, int s) { keyDown(k, s); });
  connect(txt, &forms::TextBox::GotFocus, this, [this] {
    owner_->lineFocused(index_);
    colours(true);
    txt->setText(lines::BareNumberText(txt->Text()));
    txt->setSelection(0, 9999);
  });
  connect(txt, &forms::TextBox::LostFocus, this, [this] { colours(false); });
  colours(false);
}

void Div::caption(int label, const QString& text) {
  lbl[label]->setText(text);
  lbl[label]->setToolTip(text);
}

void Div::setCodVAmal(const QString& v) { caption(0, v); }

void Div::setCantiate(double v) {
  quantity_ = v;
  caption(1, FormatNumberText(v));
}

void Div::setValDollar(double v) {
  valueCurrency_ = v;
  caption(2, FormatNumberText(v) + QLatin1Char(' ') + currency_);
}

void Div::setValoareLei(double v) {
  valueLei_ = v;
  caption(3, FormatNumberText(v) + QStringLiteral(" Lei"));
}

double Div::CuantumTaxe() const { return lines::ParseNumber(txt->Text()); }

void Div::setCuantumTaxe(double v) {
  txt->setText(FormatNumberText(v));
  edited_ = false;
}

void Div::colours(bool focused) { lines::paintLineBackground(this, lbl, {txt}, focused); }

void Div::keyDown(int& key, int shift) {
  using namespace forms;
  if (key != vbKeyEscape && key != vbKeyUp && key != vbKeyDown && key != vbKeyReturn) return;
  txt->setText(FormatNumberText(CuantumTaxe()));
  int code = key == vbKeyReturn ? vbKeyDown : key;
  key = 0;
  bool susJos = false;
  owner_->lineKeyDown(index_, code, shift, 0, susJos);
  if (susJos) txt->setText(lines::BareNumberText(txt->Text()));
}
