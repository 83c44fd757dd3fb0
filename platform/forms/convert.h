#pragma once
// Plain conversions the windows are written with: twips, VB colours, fonts, regional settings and
// the number and date texts of the windows, the statements and the report formulas.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QVariant>
#include <optional>

namespace forms {

// ------------------------------------------------------------------ twips
// A twip is 1/1440 inch; the screen's logical DPI decides the pixels (15 twips a pixel at 96 dpi).
double logicalDpiX();
double logicalDpiY();
double twipsPerPixelX();  // Screen.TwipsPerPixelX
double twipsPerPixelY();
int twipsToPixels(double twips, double dpi);
int pixelsToTwips(int pixels, double dpi);
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);
// left, top, width, height in twips -> pixels
QRect twipsRect(double left, double top, double width, double height);

// ------------------------------------------------------------------ colours
// VB colours: &H00BBGGRR, or a system colour &H800000nn (nn = 0..24, e.g. &H8000000F button face).
constexpr quint32 vbRGB(int r, int g, int b) {
  return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}
constexpr quint32 vbBlack = 0x000000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF, vbGreen = 0x00FF00,
                  vbBlue = 0xFF0000, vbYellow = 0x00FFFF;
constexpr quint32 vbScrollBars = 0x80000000, vbDesktop = 0x80000001, vbActiveTitleBar = 0x80000002,
                  vbInactiveTitleBar = 0x80000003, vbMenuBar = 0x80000004, vbWindowBackground = 0x80000005,
                  vbWindowFrame = 0x80000006, vbMenuText = 0x80000007, vbWindowText = 0x80000008,
                  vbTitleBarText = 0x80000009, vbActiveBorder = 0x8000000A, vbInactiveBorder = 0x8000000B,
                  vbApplicationWorkspace = 0x8000000C, vbHighlight = 0x8000000D,
                  vbHighlightText = 0x8000000E, vbButtonFace = 0x8000000F, vbButtonShadow = 0x80000010,
                  vbGrayText = 0x80000011, vbButtonText = 0x80000012, vbInactiveCaptionText = 0x80000013,
                  vb3DHighlight = 0x80000014, vb3DDKShadow = 0x80000015, vb3DLight = 0x80000016,
                  vbInfoText = 0x80000017, vbInfoBackground = 0x80000018;
// Throws forms::Error 380 for a value that is neither an RGB colour nor a known system colour.
QColor vbColor(quint32 value);
QColor vbColor(quint32 value, const QPalette& palette);
quint32 toVbColor(const QColor& color);  // &H00BBGGRR

// ------------------------------------------------------------------ fonts
// Arial and MS Sans Serif -> Liberation Sans, Times New Roman -> Liberation Serif,
// Courier New -> Liberation Mono (the metric-compatible faces); other names are kept.
QString fontFamily(const QString& vbName);
QFont vbFont(const QString& name, double points, bool bold = false, bool italic = false,
             bool underline = false, bool strikeout = false);

// ------------------------------------------------------------------ regional settings
// The settings that the windows format with: the system's, or Romanian (Romania) when the system
// has none (the C locale). Tests and the host may set them.
struct Regional {
  QLocale locale;
  QChar decimalPoint;
  QChar groupSeparator;
  QString dateSeparator;    // "." in Romanian
  QString shortDateFormat;  // Qt pattern, e.g. "dd.MM.yyyy"
};
Regional regionalFor(const QLocale& locale);
const Regional& regional();
void setRegional(const Regional& r);

// ------------------------------------------------------------------ numbers
// Rounds at `decimals` places, a half going to the even digit (1.125 -> 1.12, 1.375 -> 1.38). The
// number is taken as its 15-digit decimal text, so 2.675 rounds like the 2.675 a user reads.
double roundHalfEven(double value, int decimals);
// Rounds at `decimals` places, a half going away from zero (what number formatting does).
double roundHalfAway(double value, int decimals);

// The standard conversion of a number to text: up to 15 significant digits, no group separator,
// exponent form outside 1E-5 < |x| < 1E15 ("1E+16", "1.5E-07"); `decimalPoint` "." gives the
// locale-independent text that statements and report formulas take.
QString numberText(double value, QChar decimalPoint = QLatin1Char('.'));
// The same with the regional decimal separator (what a window shows by default).
QString localNumberText(double value);

// Fixed decimals with grouping by threes, a leading zero and a leading "-" (half away from zero):
// formatNumber(1234.5, 2) = "1,234.50" with the default "." and "," whatever the locale.
QString formatNumber(double value, int decimals, QChar decimalPoint = QLatin1Char('.'),
                     QChar groupSeparator = QLatin1Char(','));
// A number a user typed: the forms kit's one reader (numbers.h), "," or "." before the decimals.
std::optional<double> parseLocalNumber(const QString& text);
bool isNumeric(const QVariant& value);  // VB IsNumeric under the regional settings

// VB Format with a number pattern: "#,##0.00", "0.00", "#,##0 Ani", "#,##0.00 Lei"; the regional
// separators unless given. Literal text around the digits is kept.
QString formatPattern(double value, const QString& pattern);
QString formatPattern(double value, const QString& pattern, QChar decimalPoint, QChar groupSeparator);

// ------------------------------------------------------------------ dates
// VB Format with a date pattern: d dd, m mm (month), mmm (abbreviated month), mmmm, yy yyyy,
// h hh, n nn (minutes), s ss; letters in either case; "/" stands for the regional date separator
// ("dd/mm/yyyy" prints 01.03.2007 where the separator is a point); other characters are kept.
QString formatDate(const QDateTime& value, const QString& pattern);
QString formatDate(const QDate& value, const QString& pattern);
QString formatDate(const QDateTime& value, const QString& pattern, const Regional& r);
// The month abbreviations of "dd/MMM/yy" under the regional settings (1..12).
QString monthAbbreviation(int month);
// How a bound grid or a text conversion shows a value: numbers as localNumberText, dates in the
// regional short date form (with the time when it is not midnight), null as "".
QString displayText(const QVariant& value);

}  // namespace forms
