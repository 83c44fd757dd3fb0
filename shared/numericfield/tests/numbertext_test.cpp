// The numeric field's texts: value -> text, text -> value, keys for the window. The typed
// characters are those of every number field (platform/forms/tests/numbers_test.cpp).
#include "platform/com/error.h"
#include "shared/numericfield/numbertext.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <ostream>

#include "platform/forms/tests/qtprint.h"  // readable texts in failure messages

using namespace numericfield;

TEST(NumberText, FormatValue) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {1234.5, 2, "1,234.50"},
      {1.125, 2, "1.12"},   // half to even at two places
      {1.375, 2, "1.38"},
      {2.675, 2, "2.68"},   // rounds the digits as written, not the binary fraction
      {1.125, 3, "1.125"},  // more places keep their digits
      {4.56789, 4, "4.5679"},
      {0.1, 4, "0.1000"},
      {1234.56, 0, "1,235"},
      {0.5, 0, "1"},        // fewer than two places: half away from zero
      {2.5, 0, "3"},
      {10, 0, "10"},
      {-1234.5, 2, "-1,234.50"},
      {-0.004, 2, "0.00"},
      {999.995, 2, "1,000.00"},
      {1e15, 2, "1,000,000,000,000,000.00"},
      {-2.5e16, 0, "-25,000,000,000,000,000"},
      {123456789.125, 2, "123,456,789.12"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "0"},
      {std::numeric_limits<double>::infinity(), 2, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(NumberText, FormatDecimalTextRoundsHalfAwayAndGroups) {
  struct Case { const char* plain; const char* text; };
  const Case cases[] = {{"1234.5", "1,234.50"}, {"0.5", "0.50"}, {"-1234.567", "-1,234.57"}, {"0.125", "0.13"},
                        {"", "0.00"}, {"250", "250.00"}, {"x", "0"}, {".", "0"}};
  for (const Case& c : cases) EXPECT_EQ(formatDecimalText(c.plain, 2), c.text) << c.plain;
}

TEST(NumberText, ReadingIgnoresGroupsUnitAndLocale) {
  const QLocale saved;
  for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::Romanian, QLocale::Romania)}) {
    QLocale::setDefault(locale);
    EXPECT_EQ(readValue("1,234.50 lei", "lei"), 1234.5);
    EXPECT_EQ(readValue("1,234.50 LEI", "lei"), 1234.5);
    EXPECT_EQ(readValue("12.5 ", ""), 12.5);
    EXPECT_EQ(readValue("-3", ""), -3);
    EXPECT_EQ(FormatValue(1234.5, 2), "1,234.50");
    // What the field shows and what the user types: "," before the decimals, "." between groups.
    struct Read { const char* text; double value; const char* edit; };
    const Read reads[] = {
        {"1.234,50 lei", 1234.5, "1234,50"}, {"12,5", 12.5, "12,5"},       {"1.250 ", 1250, "1250"},
        {"-1.234.567,89 ", -1234567.89, "-1234567,89"},                     {"1,234.50 lei", 1234.5, "1234,50"},
        {",5", 0.5, ",5"},                   {"0,00 ", 0, "0,00"},
    };
    for (const Read& r : reads) {
      EXPECT_EQ(readValue(r.text, "lei"), r.value) << r.text;
      EXPECT_EQ(editText(r.text, "lei"), r.edit) << r.text;
    }
    EXPECT_EQ(displayText(1234.5, 2), "1.234,50");
    EXPECT_EQ(displayText(-1234567.891, 0), "-1.234.568");
    EXPECT_EQ(editText("", "lei"), "0");
    EXPECT_EQ(editText("12 ", ""), "12");
    for (const char* bad : {".", ",", "abc", "1.2.3", "1,2,3", "12 kg"}) {
      try {
        readValue(bad, "lei");
        ADD_FAILURE() << bad << " read as a number";
      } catch (const com::Error& e) {
        EXPECT_EQ(e.Number, 13) << bad;
      }
    }
  }
  QLocale::setDefault(saved);
}

TEST(NumberText, KeysForTheWindow) {
  struct Case { int key; int shift; int selStart; int length; bool passed; };
  const Case cases[] = {
      {37, 0, 0, 5, true},  {37, 0, 2, 5, false}, {39, 0, 5, 5, true},  {39, 0, 4, 5, false},
      {38, 0, 2, 5, true},  {40, 0, 2, 5, true},  {13, 0, 2, 5, true},  {9, 0, 2, 5, true},
      {9, 1, 2, 5, true},   {27, 0, 2, 5, true},  {86, 4, 2, 5, true},  {86, 6, 2, 5, false},
      {86, 0, 2, 5, false}, {65, 0, 0, 5, false}, {46, 0, 0, 5, false}, {36, 0, 0, 5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(passesKey(c.key, c.shift, c.selStart, c.length), c.passed) << c.key << " shift " << c.shift;
}

// A receipt's sum in words, counted as Romanian counts: "un leu" but "doi lei"; "de" before what is counted when the
// count ends in 00 or in 20 to 99 ("douăzeci de lei", "o sută de lei", but "o sută cinci lei"); the thousands
// feminine ("o mie", "două mii", "douăsprezece mii", "douăzeci și una de mii"), the millions and the billions neuter
// ("două milioane", "douăzeci și unu de miliarde").
TEST(NumberText, AnAmountInWords) {
  const struct {
    double amount;
    const char* words;
  } cases[] = {
      {0.01, "zero lei și un ban"},
      {1, "un leu"},
      {2, "doi lei"},
      {12.5, "doisprezece lei și cincizeci de bani"},
      {20, "douăzeci de lei"},
      {21, "douăzeci și unu de lei"},
      {101, "o sută unu lei"},
      {135.08, "o sută treizeci și cinci de lei și opt bani"},
      {200, "două sute de lei"},
      {1205, "o mie două sute cinci lei"},
      {2000, "două mii de lei"},
      {12000, "douăsprezece mii de lei"},
      {21000, "douăzeci și una de mii de lei"},
      {4999.99, "patru mii nouă sute nouăzeci și nouă de lei și nouăzeci și nouă de bani"},
      {2500000, "două milioane cinci sute de mii de lei"},
      {1000001, "un milion unu lei"},
      {1000000000, "un miliard de lei"},
      {2000001000, "două miliarde o mie de lei"},
      {21000000005.5, "douăzeci și unu de miliarde cinci lei și cincizeci de bani"},
      {1000000000000, "o mie de miliarde de lei"},
      {-135.08, "o sută treizeci și cinci de lei și opt bani"},
  };
  for (const auto& c : cases) EXPECT_EQ(numericfield::amountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

// An amount in a currency, as a receipt in it writes it: the euro and the dollar with their cents (masculine: "un
// cent", "cinci cenți"), the same count rules as the lei ("o mie de euro"); a currency without words of its own by
// its code, its hundredths feminine ("o sutime", "două sutimi"); the lei by "ROL".
TEST(NumberText, AnAmountInACurrencyInWords) {
  const struct {
    double amount;
    const char* currency;
    const char* words;
  } cases[] = {
      {1000, "EUR", "o mie de euro"},
      {1.01, "EUR", "un euro și un cent"},
      {2.05, "EUR", "doi euro și cinci cenți"},
      {21.20, "USD", "douăzeci și unu de dolari și douăzeci de cenți"},
      {1, "USD", "un dolar"},
      {3.01, "CHF", "trei CHF și o sutime"},
      {2.02, "chf", "doi CHF și două sutimi"},
      {135.08, "ROL", "o sută treizeci și cinci de lei și opt bani"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numericfield::amountInWords(c.amount, QString::fromLatin1(c.currency)), QString::fromUtf8(c.words)) << c.amount << c.currency;
}
