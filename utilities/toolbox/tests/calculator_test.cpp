// The calculator's keys: a table of key sequences and what the two displays, the memory and the
// operands hold afterwards.
#include "utilities/toolbox/calculator.h"

#include <gtest/gtest.h>

#include <QStringList>

using toolbox::Calculator;

namespace {

// Keys, separated by blanks: digits and "." as typed (a number token types each digit), the operators
// "+ - X / = %", "+/-", "C", "CE", "BS" (Backspace), "M+ M- MR MC", "LEI" and "VAL" (the unit), "P0"
// to "P6" (the precision), "R4.5" (a rate accepted in the currency picker).
Calculator run(const QString& keys, int* messages = nullptr) {
  Calculator c(QLatin1Char('.'));
  c.onDivisionByZero = [messages] {
    if (messages) ++*messages;
  };
  c.refresh();
  for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (k == "C") c.clear();
    else if (k == "CE") c.clearEntry();
    else if (k == "BS") c.backspace();
    else if (k == "M+") c.memoryPlus();
    else if (k == "M-") c.memoryMinus();
    else if (k == "MR") c.memoryRecall();
    else if (k == "MC") c.memoryClear();
    else if (k == "LEI") c.setLeiMode(true);
    else if (k == "VAL") c.setLeiMode(false);
    else if (k.startsWith('P')) c.setPrecision(k.mid(1).toInt());
    else if (k.startsWith('R')) c.acceptRate(k.mid(1).toDouble());
    else if (k == "+/-" || k == "+" || k == "-" || k == "X" || k == "/" || k == "=" || k == "%") c.op(k);
    else
      for (QChar ch : k) {
        if (ch == '.') c.decimalPoint();
        else c.digit(ch.digitValue());
      }
  }
  return c;
}

}  // namespace

TEST(Calculator, KeySequences) {
  struct Case {
    const char* keys;
    const char* text;  // the amount being typed or the result
    double lei, valuta;
  } cases[] = {
      {"", "0", 0, 0},
      {"12 + 3 =", "15", 15, 15},
      {"12 + 3 = + 5 =", "20", 20, 20},
      {"5 + + X 3 =", "15", 15, 15},                 // the last operator wins
      {"200 + 10 %", "220", 220, 220},
      {"200 - 10 %", "180", 180, 180},
      {"200 X 10 %", "20", 20, 20},
      {"200 / 10 %", "2000", 2000, 2000},
      {"50 % 3", "503", 503, 503},                   // a percent with nothing pending changes nothing
      {"+/- ", "0", 0, 0},                           // no sign on 0
      {"12 +/-", "-12", -12, -12},
      {"12 +/- +/-", "-12", -12, -12},               // never back to positive
      {"5 + 3 +/- =", "2", 2, 2},                    // the first operand keeps its sign
      {"5 + +/- 3 =", "-2", -2, -2},                 // right after the operator it follows the sign
      {"3 . 1 4 5", "3.14", 3.14, 3.14},             // at most 2 decimals typed
      {"P0 3 . 1 4", "3.1", 3.1, 3.1},               // one decimal slips in, then none
      {"123456789012345 6", "123456789012345", 123456789012345.0, 123456789012345.0},  // a 16th character
      {"3.5 BS", "3", 3, 3},
      {"7 BS", "0", 0, 0},
      {"0.5 +/- BS", "-0", 0, 0},                    // "-0" shows 0
      {"5 +/- BS", "0", 0, 0},                       // never a lone "-"
      {"10 M+ 5 M+ MR", "15", 15, 15},
      {"10 + 5 C", "0", 0, 0},
      {"10 + 5 CE 7 =", "17", 17, 17},               // CE clears the amount only
      {"R4.5 9", "9", 9, 2},
      {"R4.5 9 VAL", "2", 9, 2},
      {"R4.5 9 VAL 0", "20", 90, 20},
      {"R4.5 90 VAL R9", "20", 90, 10},              // a new rate keeps the money in lei
      {"R0 9", "9", 9, 9},                           // a rate of 0 is no rate
      {"12 + 3 = 4 + 1 =", "5", 5, 5},               // an amount typed after "=" starts a new calculation
      {"1 / 3 =", "0.33", 0.33, 0.33},               // results rounded to the precision
      {"P4 2 / 3 =", "0.6667", 0.6667, 0.6667},
      {"1 / 8 = ", "0.12", 0.12, 0.12},              // half to even
  };
  for (const Case& c : cases) {
    const Calculator r = run(QString::fromLatin1(c.keys));
    EXPECT_EQ(r.TextCurent, QString::fromLatin1(c.text)) << c.keys;
    EXPECT_DOUBLE_EQ(r.valLei, c.lei) << c.keys;
    EXPECT_DOUBLE_EQ(r.valValuta, c.valuta) << c.keys;
  }
}

TEST(Calculator, DivisionByZeroKeepsTheFirstOperand) {
  for (const char* keys : {"7 / 0 =", "7 / 0 %"}) {
    int messages = 0;
    const Calculator r = run(keys, &messages);
    EXPECT_EQ(messages, 1) << keys;
    EXPECT_EQ(r.TextCurent, "7") << keys;
  }
}

TEST(Calculator, MemoryAndOperands) {
  Calculator r = run("10 M+ 5 M+ MR");
  EXPECT_TRUE(r.memoryInUse);
  EXPECT_EQ(r.Memorie, 15);
  r.memoryClear();
  EXPECT_FALSE(r.memoryInUse);
  EXPECT_EQ(r.Memorie, 0);

  r = run("10 M+ 3 M- C");
  EXPECT_EQ(r.Memorie, 0);       // C clears the memory...
  EXPECT_TRUE(r.memoryInUse);    // ...but leaves the indicator

  r = run("12 + 3 =");
  EXPECT_EQ(r.NrOperanzi, 1);
  EXPECT_EQ(r.Operand1, 15);
  EXPECT_EQ(r.OperatorInAsteptare, "=");
  r = run("200 + 10 %");
  EXPECT_EQ(r.NrOperanzi, 0);
  EXPECT_EQ(r.Operand1, 0);
  EXPECT_EQ(r.OperatorInAsteptare, "+");
}

TEST(Calculator, TheLocaleSeparator) {
  Calculator c(QLatin1Char(','));
  for (int d : {3}) c.digit(d);
  c.decimalPoint();
  c.digit(2);
  c.digit(5);
  EXPECT_EQ(c.TextCurent, "3,25");
  EXPECT_DOUBLE_EQ(c.valLei, 3.25);
  c.op("X");
  c.digit(2);
  c.op("=");
  EXPECT_EQ(c.TextCurent, "6,5");
}
