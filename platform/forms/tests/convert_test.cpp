// Conversions: twips, colours, fonts, keys, number and date texts.
#include "platform/forms/convert.h"
#include "platform/forms/error.h"
#include "platform/forms/keys.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

namespace {

// Regional settings for one test, put back afterwards.
class WithRegional {
public:
  // Takes the settings that belong to a locale; the other constructor takes a set that is ready
  // made, with changes of its own.
  explicit WithRegional(const QLocale& l) : saved_(regional()) { setRegional(regionalFor(l)); }
  explicit WithRegional(const Regional& r) : saved_(regional()) { setRegional(r); }
  ~WithRegional() { setRegional(saved_); }

private:
  Regional saved_;
};

// Romanian settings differ from the usual program notation in every separator tested here: a
// decimal comma, a dot between thousands and a dot in dates.
const QLocale kRo(QLocale::Romanian, QLocale::Romania);

// Gives the Number of the Error that f throws, or 0 if it throws none, so a failure can be
// compared like a value.
long errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace

TEST(Twips, PixelsFollowTheLogicalDpi) {
  // An inch has 1440 twips, so pixels are twips * dpi / 1440, rounded to the nearest: 412 at 96
  // dpi is 27.47 and gives 27, while 10 is 0.67 and gives 1.
  struct Case { double twips, dpi; int pixels; } cases[] = {
      {1440, 96, 96}, {15, 96, 1}, {1335, 96, 89}, {412, 96, 27}, {-15, 96, -1}, {14610, 96, 974},
      {10, 96, 1}, {0, 96, 0}, {1440, 120, 120}, {300, 120, 25}, {1440, 144, 144}};
  for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
  // The way back is exact here: 89 * 1440 / 96 = 1335, and one pixel at 120 dpi is 12 twips.
  EXPECT_EQ(pixelsToTwips(89, 96), 1335);
  EXPECT_EQ(pixelsToTwips(1, 120), 12);
  // the offscreen screen is 96 dpi: 15 twips a pixel
  EXPECT_DOUBLE_EQ(twipsPerPixelX(), 15.0);
  // Position and size are converted one by one at 15 twips a pixel: 8475 gives 565, 412 gives 27,
  // 1335 gives 89 and 330 gives 22.
  EXPECT_EQ(twipsRect(8475, 412, 1335, 330), QRect(565, 27, 89, 22));
}

TEST(Colours, VbValuesAreBlueGreenRed) {
  // Red is in the lowest byte and blue in the third, the reverse of the usual RGB order; the pure
  // red and pure blue cases would show a swap. The greys read the same either way.
  struct Case { quint32 vb; QColor rgb; } cases[] = {
      {0x0000FF00, QColor(0, 255, 0)},   {0x00C0C0C0, QColor(192, 192, 192)}, {0x00404040, QColor(64, 64, 64)},
      {0x000000FF, QColor(255, 0, 0)},   {0x00FF0000, QColor(0, 0, 255)},     {0x00004000, QColor(0, 64, 0)},
      {0x0000C000, QColor(0, 192, 0)},   {0x00000000, QColor(0, 0, 0)},       {0x00808080, QColor(128, 128, 128)}};
  for (const auto& c : cases) {
    EXPECT_EQ(vbColor(c.vb), c.rgb) << std::hex << c.vb;
    EXPECT_EQ(toVbColor(c.rgb), c.vb);
  }
  EXPECT_EQ(vbRGB(255, 0, 0), 255u);
  EXPECT_EQ(vbRGB(0, 64, 0), 0x4000u);
  // 64 + 64 * 256 + 64 * 65536 = 4210752.
  EXPECT_EQ(vbRGB(64, 64, 64), 4210752u);
}

TEST(Colours, SystemColoursComeFromThePalette) {
  // Every role gets a colour of its own, so a system colour that reads the wrong role cannot pass
  // by chance.
  QPalette p;
  p.setColor(QPalette::Button, QColor(1, 2, 3));
  p.setColor(QPalette::Base, QColor(4, 5, 6));
  p.setColor(QPalette::Text, QColor(7, 8, 9));
  p.setColor(QPalette::ButtonText, QColor(10, 11, 12));
  p.setColor(QPalette::Highlight, QColor(13, 14, 15));
  p.setColor(QPalette::ToolTipBase, QColor(16, 17, 18));
  struct Case { quint32 vb; QColor rgb; } cases[] = {
      {vbButtonFace, QColor(1, 2, 3)},  {vbWindowBackground, QColor(4, 5, 6)}, {vbWindowText, QColor(7, 8, 9)},
      {vbButtonText, QColor(10, 11, 12)}, {vbHighlight, QColor(13, 14, 15)},   {vbInfoBackground, QColor(16, 17, 18)}};
  for (const auto& c : cases) EXPECT_EQ(vbColor(c.vb, p), c.rgb) << std::hex << c.vb;
  // neither a colour nor a system colour
  EXPECT_EQ(errorOf([] { vbColor(0x01000000); }), err::InvalidPropertyValue);
  // This value has the system colour bit, but its index names no colour that is known here; the
  // one above has a high byte without that bit.
  EXPECT_EQ(errorOf([] { vbColor(0x80000030); }), err::InvalidPropertyValue);
}

TEST(Fonts, OriginalFacesMapToMetricCompatibleOnes) {
  EXPECT_EQ(fontFamily("Arial"), "Liberation Sans");
  // Face names are looked up without regard to case; a face with no replacement, such as Symbol,
  // keeps its name.
  EXPECT_EQ(fontFamily("arial"), "Liberation Sans");
  EXPECT_EQ(fontFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(fontFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(fontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(fontFamily("Symbol"), "Symbol");
  const QFont f = vbFont("Arial", 9, true);
  // QFontInfo tells which font is really used, so this check needs the face on the machine that
  // runs the test.
  EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");  // the face is installed and chosen
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.0);
  EXPECT_TRUE(f.bold());
  EXPECT_DOUBLE_EQ(vbFont("Arial", 8.25).pointSizeF(), 8.25);
}

TEST(Keys, CodesShiftMasksAndCharacters) {
  // Several Qt keys can give one code: Tab and Backtab, or Return and the keypad's Enter. The
  // keypad modifier matters too, as the keypad's 5 gives 101 while a digit of the main row gives
  // its character code, 48 for 0.
  struct Case { int key; Qt::KeyboardModifiers mods; int code; } codes[] = {
      {Qt::Key_Tab, {}, vbKeyTab},          {Qt::Key_Backtab, Qt::ShiftModifier, vbKeyTab},
      {Qt::Key_Return, {}, vbKeyReturn},    {Qt::Key_Enter, Qt::KeypadModifier, vbKeyReturn},
      {Qt::Key_Escape, {}, vbKeyEscape},    {Qt::Key_Space, {}, vbKeySpace},
      {Qt::Key_Left, {}, vbKeyLeft},        {Qt::Key_Up, {}, vbKeyUp},
      {Qt::Key_Right, {}, vbKeyRight},      {Qt::Key_Down, {}, vbKeyDown},
      {Qt::Key_Delete, {}, vbKeyDelete},    {Qt::Key_A, {}, 65},
      {Qt::Key_V, Qt::AltModifier, 86},     {Qt::Key_0, {}, 48},
      {Qt::Key_5, Qt::KeypadModifier, 101}, {Qt::Key_F2, {}, vbKeyF2},
      {Qt::Key_Comma, {}, 188},             {Qt::Key_Slash, {}, 191}};
  for (const auto& c : codes) {
    EXPECT_EQ(vbKeyCode(c.key, c.mods), c.code) << std::hex << c.key;
    // The way back can return only one Qt key for a code, so the keypad keys, Backtab and Enter
    // are left out.
    if (!(c.mods & Qt::KeypadModifier) && c.key != Qt::Key_Backtab && c.key != Qt::Key_Enter) {
      EXPECT_EQ(qtKey(c.code), c.key) << c.code;
    }
  }
  EXPECT_EQ(vbShift(Qt::ShiftModifier), vbShiftMask);
  // The masks add up, so Shift and Ctrl together give 3.
  EXPECT_EQ(vbShift(Qt::ShiftModifier | Qt::ControlModifier), 3);
  EXPECT_EQ(vbShift(Qt::AltModifier), vbAltMask);

  // ascii is the expected character, with 0 for keys that type none. Delete and Tab give 0
  // although their events carry a text, while Ctrl+C keeps its control character 3. Characters
  // beyond one byte keep their full code.
  struct Ascii { QKeyEvent event; int ascii; };
  const Ascii chars[] = {
      {QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"), 97},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A"), 65},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, "'"), 39},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"), 13},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"), 27},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b"), 8},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03"), 3},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, "\x7f"), 0},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, ""), 0},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"), 0},
      {QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0103))), 0x0103}};
  for (const auto& c : chars) EXPECT_EQ(vbKeyAscii(&c.event), c.ascii) << c.event.key();
}

TEST(Numbers, RoundingHalfToEvenAndAwayFromZero) {
  // Ties are judged by the decimal digits, not by the binary value: 2.675 is stored slightly below
  // the tie, yet both ways give 2.68. At a true choice they part: 2.665 gives 2.66 to the even
  // digit and 2.67 away from zero.
  struct Case { double value; int decimals; double even, away; } cases[] = {
      {1.125, 2, 1.12, 1.13},   {1.375, 2, 1.38, 1.38},   {2.675, 2, 2.68, 2.68},   {2.665, 2, 2.66, 2.67},
      {-1.125, 2, -1.12, -1.13}, {0.5, 0, 0, 1},          {1.5, 0, 2, 2},           {2.5, 0, 2, 3},
      {-2.5, 0, -2, -3},        {1234.5678, 2, 1234.57, 1234.57}, {0.005, 2, 0, 0.01}, {0.015, 2, 0.02, 0.02},
      {99.995, 2, 100, 100},    {1e-20, 2, 0, 0},          {123456789.125, 2, 123456789.12, 123456789.13},
      {1.0000000000000002, 2, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.even) << c.value;
    EXPECT_DOUBLE_EQ(roundHalfAway(c.value, c.decimals), c.away) << c.value;
  }
}

TEST(Numbers, TextsForStatementsAndWindows) {
  // At most 15 significant digits are written. A whole number of 15 digits stays plain, while 1e15
  // has 16 and takes an exponent; on the small side the change comes between 0.0001 and 0.00001.
  struct Plain { double value; const char* text; } plain[] = {
      {0, "0"},          {1234.5, "1234.5"},   {-0.5, "-0.5"},   {0.1, "0.1"},
      {1e16, "1E+16"},   {1.5e-7, "1.5E-07"},  {1e15, "1E+15"}, {123456789012345, "123456789012345"},
      {0.0001, "0.0001"}, {0.00001, "1E-05"},  {1.0 / 3, "0.333333333333333"}, {100, "100"}};
  for (const auto& c : plain) EXPECT_EQ(numberText(c.value), c.text) << c.value;
  EXPECT_EQ(numberText(1234.5, ','), "1234,5");

  // Ties go away from zero, so 1234.5 without decimals is 1,235. Rounding comes before grouping,
  // which gives 999.995 its thousands separator, and a negative number that rounds to zero loses
  // its sign.
  struct Fixed { double value; int decimals; const char* text; } fixed[] = {
      {1234.5, 2, "1,234.50"},      {0.5, 2, "0.50"},   {-1234567.891, 2, "-1,234,567.89"},
      {999.995, 2, "1,000.00"},     {1234.5, 0, "1,235"}, {-0.001, 2, "0.00"},
      {12, 4, "12.0000"},           {123, 2, "123.00"},   {1e15, 2, "1,000,000,000,000,000.00"}};
  for (const auto& c : fixed) EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value;
}

TEST(Numbers, RegionalReadingAndPatterns) {
  WithRegional ro(kRo);
  EXPECT_EQ(localNumberText(1234.5), "1234,5");
  // The dot is skipped as the thousands separator, the comma starts the decimals and blanks around
  // the number are ignored. An empty or unreadable text gives no value, which keeps it apart from
  // 0.
  struct Parse { const char* text; std::optional<double> value; } parse[] = {
      {"1.234,5", 1234.5}, {"12,5", 12.5}, {" -3,25 ", -3.25}, {"abc", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : parse) EXPECT_EQ(parseLocalNumber(c.text), c.value) << c.text;
  // A text counts as numeric when it reads as a number in the current settings; an empty QVariant
  // does not count.
  EXPECT_TRUE(isNumeric(QVariant("12,5")));
  EXPECT_TRUE(isNumeric(QVariant(3.5)));
  EXPECT_FALSE(isNumeric(QVariant("x")));
  EXPECT_FALSE(isNumeric(QVariant()));

  // In a pattern the comma and the dot are only placeholders; the text gets the separators of the
  // current settings, or those passed in the calls below.
  EXPECT_EQ(formatPattern(1234.5, "#,##0.00"), "1.234,50");
  // The # digit appears only when it is needed: with "0.0#", 1.5 stays 1.5 and 1.256 becomes 1.26.
  // Ties go away from zero, as 2.5 gives 3, and text after the digits is copied.
  struct Pattern { double value; const char* pattern; const char* text; } patterns[] = {
      {1234.5, "#,##0.00", "1,234.50"}, {5, "#,##0 Ani", "5 Ani"},     {-5, "#,##0 Ani", "-5 Ani"},
      {1234.567, "#,##0.00 Lei", "1,234.57 Lei"}, {0.5, "0.00", "0.50"}, {1234567, "#,##0", "1,234,567"},
      {2.5, "0", "3"},                  {0.125, "0.00", "0.13"},       {1.5, "0.0#", "1.5"},
      {1.256, "0.0#", "1.26"}};
  for (const auto& c : patterns) EXPECT_EQ(formatPattern(c.value, c.pattern, '.', ','), c.text) << c.pattern;
}

TEST(Dates, PatternsUseTheRegionalSeparatorAndMonthNames) {
  // A local copy that is passed to formatDate, so these cases do not depend on the current
  // settings.
  Regional r = regionalFor(kRo);
  EXPECT_EQ(r.dateSeparator, ".");
  const QDateTime day(QDate(2007, 3, 1), QTime(14, 5, 9));
  // mm is the month, but the minutes after hh, as the case with both shows: 03 and then 05. A
  // slash becomes the date separator, a dash stays as it is, and quoted text is copied without its
  // quotes.
  struct Case { const char* pattern; const char* text; } cases[] = {
      {"dd/mm/yyyy", "01.03.2007"}, {"dd/MM/yyyy", "01.03.2007"}, {"d/m/yy", "1.3.07"},
      {"dd-MMM-yyyy", "01-mar.-2007"}, {"dd mmmm yyyy", "01 martie 2007"}, {"hh:nn:ss", "14:05:09"},
      {"dd/mm/yyyy hh:mm", "01.03.2007 14:05"}, {"\"Data: \"dd/mm", "Data: 01.03"}};
  for (const auto& c : cases) EXPECT_EQ(formatDate(day, c.pattern, r), c.text) << c.pattern;
  r.dateSeparator = "/";
  EXPECT_EQ(formatDate(day, "dd/mm/yyyy", r), "01/03/2007");

  WithRegional ro(kRo);
  // Without a Regional the current settings are used. The slash set in r above does not reach
  // them, so the dot is back.
  EXPECT_EQ(formatDate(QDate(2026, 11, 15), "dd/mm/yyyy"), "15.11.2026");
  EXPECT_EQ(monthAbbreviation(3), "mar.");
  EXPECT_EQ(displayText(QVariant(QDate(2007, 3, 1))), "01.03.2007");
  EXPECT_EQ(displayText(QVariant(day)), "01.03.2007 14:05:09");
  // A time of midnight is left out, so a date stored with an empty time shows as a date alone.
  EXPECT_EQ(displayText(QVariant(QDateTime(QDate(2007, 3, 1), QTime(0, 0)))), "01.03.2007");
  EXPECT_EQ(displayText(QVariant(1234.5)), "1234,5");
  EXPECT_EQ(displayText(QVariant(7)), "7");
  EXPECT_EQ(displayText(QVariant()), "");
}
