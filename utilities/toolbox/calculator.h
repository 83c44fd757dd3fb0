#pragma once
// The calculator of the utility panel as a plain state machine: four operations, percent, sign change,
// one memory, a display precision, and every amount shown in lei and in a currency at the rate
// `CursVal`. The window only forwards clicks and keys here and shows `valLei` and `valValuta`.
#include <QChar>
#include <QString>
#include <functional>

namespace toolbox {

class Calculator {
public:
  explicit Calculator(QChar decimalSeparator);

  // The operator captions.
  static inline const QString kPlus = QStringLiteral("+"), kMinus = QStringLiteral("-"),
                              kTimes = QStringLiteral("X"), kDivide = QStringLiteral("/"),
                              kEquals = QStringLiteral("="), kPercent = QStringLiteral("%"),
                              kSign = QStringLiteral("+/-");

  void digit(int d);
  void decimalPoint();
  void op(const QString& caption);
  void clear();       // C
  void clearEntry();  // CE
  void backspace();
  void memoryPlus();
  void memoryMinus();
  void memoryRecall();
  void memoryClear();
  void setLeiMode(bool lei);   // the unit in which the user types
  void setPrecision(int p);    // 0, 2, 4 or 6
  // A rate accepted in the currency picker: the currency display keeps the same money at the new
  // rate, the lei display keeps its value. A rate of 0 or below is no rate and is not taken.
  bool acceptRate(double rate);
  void refresh();  // the two displays from the amount being typed

  // Shown when a division by zero is refused.
  std::function<void()> onDivisionByZero;

  // State (names as the window's members).
  QString TextCurent = QStringLiteral("0");
  bool IntrareNoua = true;
  bool ZecimalaCeruta = false;
  int NrOperanzi = 0;
  double Operand1 = 0, Operand2 = 0;
  QString OperatorInAsteptare;
  double Memorie = 0;
  double CursVal = 1;
  bool memoryInUse = false;  // the "M" indicator
  bool leiMode = true;
  int precision = 2;
  double valLei = 0, valValuta = 0;  // what the two displays hold

  double number(const QString& text) const;  // a text of the calculator read as a number
  QString text(double value) const;          // up to 15 significant digits, the separator
  double active() const { return leiMode ? valLei : valValuta; }

private:
  bool divide(double& into, double by);
  QChar sep_;
};

}  // namespace toolbox
