// The one number reader: what a Romanian user types and the value it gives; the keys a number
// field takes and the ones it refuses where the user sees it.
#include "platform/forms/numbers.h"
#include "platform/forms/convert.h"
#include "platform/forms/textbox.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

TEST(NumberReader, TypedTextGivesTheValueOrNone) {
  struct Case { const char* typed; int decimals; std::optional<double> value; };
  const Case cases[] = {
      // the decimal mark typed either way
      {"2,5", 2, 2.5}, {"2.5", 2, 2.5}, {",5", 2, 0.5}, {".5", 2, 0.5}, {"5,", 2, 5.0}, {"0,125", 4, 0.125},
      {"4,9752", 4, 4.9752}, {"4.9752", 4, 4.9752}, {"4.975", 4, 4.975}, {"0.125", -1, 0.125},
      // the Romanian display and the old one both read back
      {"1.451,00", 2, 1451.0}, {"1,451.00", 2, 1451.0}, {"-1.234.567,89", 2, -1234567.89},
      {"1.234.567", 0, 1234567.0}, {"1,234,567", 0, 1234567.0},
      // a lone "." before three digits: groups in a field of at most three decimals (a quantity's
      // "1.250" is 1250), marks the decimals in a rate's four
      {"1.250", 0, 1250.0}, {"1.250", 2, 1250.0}, {"1.250", -1, 1250.0}, {"1.250", 3, 1250.0}, {"1.250", 4, 1.25},
      {"2.5", 3, 2.5}, {"2,5", 3, 2.5}, {"0.250", 3, 0.25}, {"1.190,50", 2, 1190.5}, {"1.190,50", 4, 1190.5},
      // sign and blanks around
      {"-3,25", 2, -3.25}, {"+7", 2, 7.0}, {" 12,5 ", 2, 12.5}, {"-0", 2, 0.0}, {"007", 0, 7.0},
      // no number: refused, never another value
      {"", 2, std::nullopt}, {"-", 2, std::nullopt}, {",", 2, std::nullopt}, {"2,,5", 2, std::nullopt},
      {"1,2,3", 2, std::nullopt}, {"1.2.3", 2, std::nullopt}, {"1.23,5", 2, std::nullopt},
      {"1.451.00", 2, std::nullopt}, {"12 kg", 2, std::nullopt}, {"1 451", 2, std::nullopt},
      {"1e5", 2, std::nullopt}, {"abc", 2, std::nullopt}, {"--1", 2, std::nullopt}, {"2,5-", 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.typed, c.decimals), c.value) << c.typed << " dec " << c.decimals;
  // the reader of typed numbers in grids and text conversions is the same one
  EXPECT_EQ(parseLocalNumber("2.5"), 2.5);
  EXPECT_EQ(parseLocalNumber("1.234,5"), 1234.5);
}

TEST(NumberReader, RomanianDisplayAndTheTextBeingTyped) {
  struct Shown { double value; int decimals; const char* text; };
  for (const Shown& s : {Shown{1451, 2, "1.451,00"}, Shown{145.1, 2, "145,10"}, Shown{-1234567.891, 2, "-1.234.567,89"},
                         Shown{4.9752, 4, "4,9752"}, Shown{1250, 0, "1.250"}, Shown{0.005, 2, "0,01"}}) {
    EXPECT_EQ(romanianNumber(s.value, s.decimals), s.text) << s.value;
    // what is shown reads back as the value shown
    EXPECT_EQ(readNumber(s.text, s.decimals), readNumber(romanianNumber(s.value, s.decimals), s.decimals));
  }
  EXPECT_EQ(readNumber("1.451,00", 2), 1451.0);
  struct Edit { const char* shown; const char* typed; };
  for (const Edit& e : {Edit{"1.451,00", "1451,00"}, Edit{"-1.234.567,89", "-1234567,89"}, Edit{"2.5", "2,5"},
                        Edit{"1.250", "1250"}, Edit{"abc", "abc"}, Edit{"12,", "12,"}})
    EXPECT_EQ(editableNumber(e.shown), e.typed) << e.shown;
}

TEST(NumberReader, KeysTypedIntoANumberField) {
  struct Case { int code; const char* text; int selStart, selLength, decimals; bool sign; int inserted; const char* why; };
  const Case cases[] = {
      {',', "2", 1, 0, 2, false, ',', ""},  {'.', "2", 1, 0, 2, false, '.', ""},  // the keypad's key either way
      // the thousands dot passes, and a group mark after a whole group
      {'.', "1", 1, 0, 2, false, '.', ""}, {',', "1.190", 5, 0, 2, false, ',', ""}, {'.', "1.234", 5, 0, 2, false, '.', ""},
      {'.', "1.190,5", 7, 0, 2, false, 0, "deja virgula"}, {'5', "1.190,50", 8, 0, 2, false, 0, "cel mult 2 zecimale"},
      {'5', "2,", 2, 0, 2, false, '5', ""}, {'5', "2,50", 4, 0, 2, false, 0, "cel mult 2 zecimale"},
      {'5', "2,50", 0, 0, 2, false, '5', ""},   // before the comma: a whole digit more
      {'5', "2,50", 0, 4, 2, false, '5', ""},   // over the whole text selected
      {',', "2,5", 3, 0, 2, false, 0, "deja virgula"}, {'.', "2,5", 1, 0, 2, false, 0, "deja virgula"},
      {',', "2,5", 0, 3, 2, false, ',', ""},    // the selected text with its comma is replaced
      {',', "12", 2, 0, 0, false, 0, "fara zecimale"}, {'5', "4,975", 5, 0, 4, false, '5', ""},
      {'-', "", 0, 0, 2, false, 0, "negative"}, {'-', "", 0, 0, 2, true, '-', ""},
      {'-', "12", 2, 0, 2, true, 0, "inceputul"}, {'a', "12", 2, 0, 2, false, 0, "doar cifre"},
      {' ', "12", 2, 0, 2, false, 0, "doar cifre"}, {'%', "21", 2, 0, 0, false, 0, "doar cifre"},
      {8, "12,34", 5, 0, 2, false, 8, ""}, {13, "12", 2, 0, 2, false, 13, ""},
  };
  for (const Case& c : cases) {
    const TypedKey k = typedNumberKey(c.code, c.text, c.selStart, c.selLength, c.decimals, c.sign);
    EXPECT_EQ(k.code, c.inserted) << "'" << char(c.code) << "' into " << c.text << " at " << c.selStart;
    if (*c.why) EXPECT_TRUE(k.refusal.contains(QString::fromUtf8(c.why), Qt::CaseInsensitive)) << k.refusal.toStdString();
    else EXPECT_TRUE(k.refusal.isEmpty()) << k.refusal.toStdString();
  }
}

TEST(NumberReader, AFieldTypedByKeysKeepsTheCommaAndShowsARefusal) {
  QWidget window;
  auto* box = new TextBox(QStringLiteral("txt"), &window);
  box->setGeometry(10, 10, 120, 22);
  makeNumberField(box, 2);
  window.show();
  box->setFocus();
  QApplication::processEvents();

  QTest::keyClicks(box, "2,5");
  EXPECT_EQ(box->Text(), "2,5");
  EXPECT_EQ(readNumber(box->Text(), 2), 2.5);

  box->selectAll();
  QTest::keyClicks(box, "1576.746");  // the third decimal is refused, visibly
  EXPECT_EQ(box->Text(), "1576.74");
  EXPECT_EQ(readNumber(box->Text(), 2), 1576.74);
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("zecimale"))) << QToolTip::text().toStdString();
  QTest::keyClicks(box, ",");
  EXPECT_EQ(box->Text(), "1576.74");
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("deja virgula"))) << QToolTip::text().toStdString();

  // an amount copied from a paper invoice, typed key by key with its thousands dot
  box->selectAll();
  QTest::keyClicks(box, "1.190,50");
  EXPECT_EQ(box->Text(), "1.190,50");
  EXPECT_EQ(readNumber(box->Text(), 2), 1190.5);
  box->selectAll();
  QTest::keyClicks(box, "1.234.567,89");
  EXPECT_EQ(readNumber(box->Text(), 2), 1234567.89);

  // a paste that is no number is refused whole; one that is a number stays
  box->clear();
  box->insert(QStringLiteral("12 kg"));
  EXPECT_EQ(box->Text(), "");
  box->insert(QStringLiteral("1.451,50"));
  EXPECT_EQ(readNumber(box->Text(), 2), 1451.5);
}
