/*
 * A calculator that keeps one entry as text and, from it, the same amount in lei and in currency
 * at the rate CursVal. Key methods edit TextCurent and call refresh(), which derives both amounts;
 * op() then takes the active one as an operand. An operator is held in OperatorInAsteptare and
 * carried out when the next one arrives. IntrareNoua marks that the next digit starts a new
 * number.
 */
#include "utilities/toolbox/calculator.h"

#include "platform/forms/convert.h"
#include "platform/forms/numbers.h"

namespace toolbox {

Calculator::Calculator(QChar decimalSeparator) : sep_(decimalSeparator) {}

double Calculator::number(const QString& t) const {
  // Up to 6 decimals stand after the separator: "123.456" is never read as groups.
  return forms::readNumber(t, 6).value_or(0);
}

QString Calculator::text(double value) const { return forms::numberText(value, sep_); }

void Calculator::refresh() {
  if (TextCurent == QLatin1String("-0")) {
    valLei = valValuta = 0;
    return;
  }
  const double x = number(TextCurent);
  if (leiMode) {
    valLei = x;
    // Without a rate the currency amount is 0, which avoids a division by zero.
    valValuta = CursVal != 0 ? x / CursVal : 0;
  } else {
    valValuta = x;
    valLei = x * CursVal;
  }
}

void Calculator::digit(int d) {
  if (IntrareNoua) TextCurent = QStringLiteral("0");
  IntrareNoua = false;
  if (TextCurent.size() > 14) return;
  const int at = TextCurent.indexOf(sep_);
  // The difference counts the separator too: with precision 2, "1,25" gives 4 - 1 = 3 and takes no
  // more digits.
  if (at > 0 && TextCurent.size() - at > precision) return;
  const QString ds = QString::number(d);
  // The separator is written together with the first decimal, so the text does not end in a bare
  // one.
  if (ZecimalaCeruta)
    TextCurent += sep_ + ds;
  else if (TextCurent != QLatin1String("0"))
    TextCurent += ds;
  else
    TextCurent = ds;
  ZecimalaCeruta = false;
  refresh();
}

void Calculator::decimalPoint() {
  if (!TextCurent.contains(sep_)) ZecimalaCeruta = true;
}

// On a zero divisor `into` keeps its value, and the caller carries on with it.
bool Calculator::divide(double& into, double by) {
  if (by == 0) {
    if (onDivisionByZero) onDivisionByZero();
    return false;
  }
  into /= by;
  return true;
}

void Calculator::op(const QString& c) {
  if (c == kSign) {
    if (TextCurent.contains(QLatin1Char('-')) || TextCurent == QLatin1String("0")) return;
    TextCurent.prepend(QLatin1Char('-'));
    // The held first operand follows only while it is the amount shown (right after an operator).
    if (NrOperanzi == 1 && IntrareNoua) Operand1 = -Operand1;
    refresh();
    return;
  }
  // Nothing typed since the last operator: the new one replaces it and nothing is calculated.
  if (IntrareNoua) {
    OperatorInAsteptare = c;
    return;
  }
  const double v = active();
  if (NrOperanzi == 0) {
    NrOperanzi = 1;
    Operand1 = v;
    if (c == kPercent) {
      NrOperanzi = 0;
      return;
    }
    OperatorInAsteptare = c;
    IntrareNoua = true;
    return;
  }
  Operand2 = v;
  if (c == kPercent) {
    // The percentage refers to the first operand: 200 + 10 % gives 220, 200 - 10 % gives 180, 200
    // x 10 % gives 20.
    const QString& p = OperatorInAsteptare;
    if (p == kPlus) Operand1 = Operand1 * (Operand2 / 100 + 1);
    else if (p == kMinus) Operand1 = Operand1 * (1 - Operand2 / 100);
    else if (p == kTimes) Operand1 = Operand1 * Operand2 / 100;
    else if (p == kDivide) divide(Operand1, Operand2 / 100);
    TextCurent = text(forms::roundHalfEven(Operand1, precision));
    refresh();
    NrOperanzi = 0;
    Operand1 = Operand2 = 0;
    IntrareNoua = true;
    return;
  }
  if (OperatorInAsteptare == kEquals) {
    // An amount typed after a result starts a new calculation from that amount.
    Operand1 = v;
  } else if (OperatorInAsteptare == kPlus) {
    Operand1 += Operand2;
  } else if (OperatorInAsteptare == kMinus) {
    Operand1 -= Operand2;
  } else if (OperatorInAsteptare == kTimes) {
    Operand1 *= Operand2;
  } else if (OperatorInAsteptare == kDivide) {
    divide(Operand1, Operand2);
  }
  // Just the display is rounded. At precision 2, 10 / 3 shows 3.33, yet times 3 gives 10 again
  // because Operand1 keeps the full value.
  TextCurent = text(forms::roundHalfEven(Operand1, precision));
  refresh();
  NrOperanzi = 1;
  IntrareNoua = true;
  OperatorInAsteptare = c;
}

void Calculator::clear() {
  OperatorInAsteptare.clear();
  TextCurent = QStringLiteral("0");
  Operand1 = Operand2 = Memorie = 0;
  ZecimalaCeruta = false;
  IntrareNoua = true;
  NrOperanzi = 0;
  refresh();
}

// Operand1 and the waiting operator survive: 5 + 9, clear entry, 3 = gives 8.
void Calculator::clearEntry() {
  TextCurent = QStringLiteral("0");
  ZecimalaCeruta = false;
  IntrareNoua = true;
  refresh();
}

void Calculator::backspace() {
  if (TextCurent.size() <= 1) {
    TextCurent = QStringLiteral("0");
  } else {
    TextCurent.chop(1);
    // Removing the last decimal takes the separator too: "1,5" becomes "1".
    if (TextCurent.endsWith(sep_)) TextCurent.chop(1);
  }
  // A lone sign is no amount.
  if (TextCurent == QLatin1String("-") || TextCurent.isEmpty()) TextCurent = QStringLiteral("0");
  ZecimalaCeruta = false;
  refresh();
}

void Calculator::memoryPlus() {
  memoryInUse = true;
  Memorie += number(TextCurent);
  TextCurent = QStringLiteral("0");
  refresh();
}

void Calculator::memoryMinus() {
  memoryInUse = true;
  Memorie -= number(TextCurent);
  TextCurent = QStringLiteral("0");
  refresh();
}

void Calculator::memoryRecall() {
  TextCurent = text(Memorie);
  refresh();
}

void Calculator::memoryClear() {
  memoryInUse = false;
  Memorie = 0;
}

void Calculator::setLeiMode(bool lei) {
  leiMode = lei;
  TextCurent = text(active());
}

void Calculator::setPrecision(int p) {
  precision = p;
  refresh();
}

bool Calculator::acceptRate(double rate) {
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(rate > 0)) return false;
  const double r0 = CursVal;
  CursVal = rate;
  // The lei amount stays and the currency amount follows: 100 at rate 4 becomes 80 at rate 5, both
  // 400 lei.
  valValuta = valValuta * r0 / rate;
  return true;
}

}  // namespace toolbox
