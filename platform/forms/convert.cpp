/*
 * Translates VB-style values into their Qt counterparts and back: twips to pixels, colour values
 * to QColor, font names to installed families, and numbers and dates to text. Decimal rounding
 * works on text: a double is first reduced to 15 significant digits, and those characters are then
 * rounded, padded, grouped and joined. The formatters without explicit separators, and the display
 * helpers, read one process-wide regional record, built from the system locale on first use and
 * replaceable as a whole. Invalid colour values are reported by throwing an error that carries a
 * VB error number and its Romanian text.
 */
#include "platform/forms/convert.h"
#include "platform/forms/numbers.h"

#include "platform/forms/error.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace forms {

// ------------------------------------------------------------------ errors

QString errorDescription(long number) {
  // An unlisted number still gets a text that carries it, so 7777 gives "Eroare 7777" and fail()
  // can be called with any number.
  switch (number) {
    case err::InvalidProcedureCall: return QStringLiteral("Apel de procedura invalid");
    case err::TypeMismatch: return QStringLiteral("Tip nepotrivit");
    case err::InvalidArrayIndex: return QStringLiteral("Index invalid in lista proprietatii");
    case err::NoControlArrayElement: return QStringLiteral("Elementul tabloului de controale nu exista");
    case err::InvalidPropertyValue: return QStringLiteral("Valoare invalida a proprietatii");
    case err::TextReadOnly: return QStringLiteral("Proprietatea 'Text' este doar pentru citire");
    case err::CancelSelected: return QStringLiteral("A fost aleasa anularea");
    case err::DateOutOfRange:
      return QStringLiteral("Data nu se afla intre limitele MinDate si MaxDate");
    default: return QStringLiteral("Eroare %1").arg(number);
  }
}

// Does not return: control leaves by the exception, which is why vbColor can end a branch with
// this call and give no colour after it.
void fail(long number) { throw Error(number, errorDescription(number)); }

// ------------------------------------------------------------------ twips

namespace {
QScreen* screen() {
  // The cast fails when there is no application object or only a QCoreApplication, so
  // primaryScreen() is not asked without a GUI. Callers must accept nullptr.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
}  // namespace

double logicalDpiX() {
  QScreen* s = screen();
  // With no screen, 96 dpi stands in, which makes one pixel 1440 / 96 = 15 twips.
  return s ? s->logicalDotsPerInchX() : 96.0;
}
double logicalDpiY() {
  QScreen* s = screen();
  return s ? s->logicalDotsPerInchY() : 96.0;
}
double twipsPerPixelX() { return 1440.0 / logicalDpiX(); }
double twipsPerPixelY() { return 1440.0 / logicalDpiY(); }
// lround takes the nearest whole pixel, halves away from zero, so a trip through pixels can shift
// a twips value: at 96 dpi 100 twips become 7 pixels, and 7 pixels read back as 105 twips.
int twipsToPixels(double twips, double dpi) { return int(std::lround(twips * dpi / 1440.0)); }
int pixelsToTwips(int pixels, double dpi) { return int(std::lround(pixels * 1440.0 / dpi)); }
int twipsToPixelsX(double twips) { return twipsToPixels(twips, logicalDpiX()); }
int twipsToPixelsY(double twips) { return twipsToPixels(twips, logicalDpiY()); }
int pixelsToTwipsX(int pixels) { return pixelsToTwips(pixels, logicalDpiX()); }
int pixelsToTwipsY(int pixels) { return pixelsToTwips(pixels, logicalDpiY()); }

QRect twipsRect(double left, double top, double width, double height) {
  // Position and size are rounded separately, so the size in pixels does not depend on where the
  // rectangle stands. The right edge can therefore differ from rounding left + width: at 96 dpi,
  // left 8 and width 8 give 1 + 1 = 2 pixels, while 16 twips alone give 1.
  return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

// ------------------------------------------------------------------ colours

QColor vbColor(quint32 value) {
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  // Without a GUI application a default-constructed palette is used, so system colours still
  // resolve to something.
  return vbColor(value, gui ? QGuiApplication::palette() : QPalette());
}

QColor vbColor(quint32 value, const QPalette& p) {
  if (!(value & 0x80000000u)) {
    // With the top bit clear, the value must be a plain 24-bit colour; anything in bits 24 to 30
    // raises InvalidPropertyValue.
    if (value > 0xFFFFFFu) fail(err::InvalidPropertyValue);
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0x000000FF is red and
    // 0x00FF0000 is blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
  }
  using P = QPalette;
  // With the top bit set, the rest is a system colour index: 0x8000000F gives 15, the button face.
  // All remaining bits count, so stray high bits end in the default branch and raise the error
  // instead of being masked away.
  const quint32 index = value & 0x7FFFFFFFu;
  switch (index) {
    case 0: return p.color(P::Active, P::Button);               // scroll bars
    case 1: return QColor(0x3A, 0x6E, 0xA5);                    // desktop
    case 2: return p.color(P::Active, P::Highlight);            // active title bar
    case 3: return p.color(P::Active, P::Mid);                  // inactive title bar
    case 4: return p.color(P::Active, P::Window);               // menu bar
    case 5: return p.color(P::Active, P::Base);                 // window background
    case 6: return p.color(P::Active, P::Shadow);               // window frame
    case 7: return p.color(P::Active, P::WindowText);           // menu text
    case 8: return p.color(P::Active, P::Text);                 // window text
    case 9: return p.color(P::Active, P::HighlightedText);      // title bar text
    case 10: return p.color(P::Active, P::Window);              // active border
    case 11: return p.color(P::Active, P::Window);              // inactive border
    case 12: return p.color(P::Active, P::Dark);                // application workspace
    case 13: return p.color(P::Active, P::Highlight);
    case 14: return p.color(P::Active, P::HighlightedText);
    case 15: return p.color(P::Active, P::Button);              // button face
    case 16: return p.color(P::Active, P::Dark);                // button shadow
    case 17: return p.color(P::Disabled, P::Text);              // grey text
    case 18: return p.color(P::Active, P::ButtonText);
    case 19: return p.color(P::Disabled, P::WindowText);        // inactive caption text
    case 20: return p.color(P::Active, P::Light);               // 3-D highlight
    case 21: return p.color(P::Active, P::Shadow);              // 3-D dark shadow
    case 22: return p.color(P::Active, P::Midlight);            // 3-D light
    case 23: return p.color(P::Active, P::ToolTipText);         // info text
    case 24: return p.color(P::Active, P::ToolTipBase);         // info background
    default: fail(err::InvalidPropertyValue);
  }
}

// Yields a plain RGB value: alpha is dropped, and a colour that came from a system index does not
// turn back into that index.
quint32 toVbColor(const QColor& c) { return vbRGB(c.red(), c.green(), c.blue()); }

// ------------------------------------------------------------------ fonts

QString fontFamily(const QString& vbName) {
  // Names are compared trimmed and without regard to case; one with no substitute below is
  // returned trimmed but otherwise as given.
  const QString n = vbName.trimmed();
  if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
      n.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
      n.compare(QLatin1String("Microsoft Sans Serif"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Sans");
  if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Serif");
  if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Mono");
  return n;
}

QFont vbFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeout) {
  QFont f(fontFamily(name));
  // Qt expects a point size above zero here; fractions such as 8.25 are kept.
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeout);
  return f;
}

// ------------------------------------------------------------------ regional settings

Regional regionalFor(const QLocale& locale) {
  Regional r;
  r.locale = locale;
  // Qt gives the separators as strings, while Regional keeps one character of each, so the first
  // is taken, with "." and "," for a locale that has none.
  r.decimalPoint = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
  r.groupSeparator = locale.groupSeparator().isEmpty() ? QLatin1Char(',') : locale.groupSeparator().at(0);
  r.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
  r.dateSeparator = QStringLiteral("/");
  // The first character that is neither a letter nor a space is taken as the date separator:
  // "dd.MM.yyyy" gives ".". A format without one keeps "/".
  for (QChar c : r.shortDateFormat) {
    if (!c.isLetter() && !c.isSpace()) {
      r.dateSeparator = QString(c);
      break;
    }
  }
  return r;
}

namespace {
Regional& currentRegional() {
  // Built once, on the first call. A system that reports the bare C locale gets Romanian
  // conventions instead.
  static Regional r = [] {
    QLocale system = QLocale::system();
    if (system.language() == QLocale::C) system = QLocale(QLocale::Romanian, QLocale::Romania);
    return regionalFor(system);
  }();
  return r;
}
}  // namespace

const Regional& regional() { return currentRegional(); }
// Overwrites the shared object in place, so a reference obtained earlier from regional() shows the
// new settings too. Text already formatted is not touched.
void setRegional(const Regional& r) { currentRegional() = r; }

// ------------------------------------------------------------------ numbers

namespace {

enum class Rounding { HalfEven, HalfAway };

// A number as decimal digits: |value| = intPart.fracPart, exactly as written.
struct Digits {
  bool negative = false;
  QString intPart;   // at least "0"
  QString fracPart;  // exactly the decimals asked for
  bool isZero() const {
    // Looks at the digits alone, so the sign plays no part; roundDigits uses this to drop a minus
    // from a result that rounded to nothing.
    for (QChar c : intPart) if (c != QLatin1Char('0')) return false;
    for (QChar c : fracPart) if (c != QLatin1Char('0')) return false;
    return true;
  }
};

// The 15 significant digits of |value| and the power of ten of the first one.
void significant(double value, QString& digits, int& exponent) {
  // Fourteen decimals after the leading digit make 15 significant digits, which hides binary
  // noise: 1.005 is stored slightly below that value but reads "100500000000000" here, so it
  // rounds as the written number would. 1234.5 gives "123450000000000" with exponent 3.
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.ddddddddddddddde+XX
  const int ePos = e.indexOf(QLatin1Char('e'));
  digits = e.left(1) + e.mid(2, ePos - 2);
  exponent = e.mid(ePos + 1).toInt();
}

// Rounds |value|'s 15-digit decimal text at `decimals` places.
Digits roundDigits(double value, int decimals, Rounding mode) {
  Digits d;
  d.negative = value < 0;
  // Zero has no leading significant digit to work from, and infinity or NaN has no digits at all,
  // so they all become an unsigned 0 with the requested decimals. Callers that want to pass a
  // non-finite value through must test for it first.
  if (value == 0 || !std::isfinite(value)) {
    d.intPart = QStringLiteral("0");
    d.fracPart = QString(decimals, QLatin1Char('0'));
    d.negative = false;
    return d;
  }
  QString digits;
  int exponent = 0;
  significant(value, digits, exponent);
  const int pointPos = exponent + 1;  // digits before the decimal point
  // Counts the digits that survive the cut: 1234.5 at 0 decimals has exponent 3, so 4 are kept.
  // The count can be zero or negative for small values: 0.5 at 0 decimals keeps 0, and 0.04 keeps
  // -1.
  int keep = pointPos + decimals;     // digits kept
  QString kept;
  if (keep >= digits.size()) {
    // More places are asked for than there are significant digits, so zeros fill the gap and
    // nothing is rounded.
    kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
  } else if (keep < 0) {
    kept = QString();  // far below half a unit
  } else {
    kept = digits.left(keep);
    // Here keep is below the digit count, so rest holds at least one character and rest.at(0) is
    // valid.
    const QString rest = digits.mid(keep);
    bool up = false;
    if (rest.at(0) > QLatin1Char('5')) {
      up = true;
    } else if (rest.at(0) == QLatin1Char('5')) {
      bool beyond = false;
      // A leading 5 is an exact half only if zeros follow; any other digit after it puts the value
      // above the half and rounds up in both modes.
      for (int i = 1; i < rest.size(); ++i) beyond = beyond || rest.at(i) != QLatin1Char('0');
      if (beyond || mode == Rounding::HalfAway) {
        up = true;
      } else {
        // With nothing kept the last digit counts as 0, which is even, so 0.5 at 0 decimals gives
        // 0 under HalfEven and 1 under HalfAway.
        const int last = kept.isEmpty() ? 0 : kept.back().digitValue();
        up = (last % 2) == 1;
      }
    }
    if (up) {
      // Carries through trailing nines from the right. If every digit was a nine, or none was
      // kept, a new leading 1 is added: 9.99 at 1 decimal keeps "99", which becomes "100" and is
      // then split as 10.0.
      int i = kept.size() - 1;
      while (i >= 0 && kept.at(i) == QLatin1Char('9')) kept[i--] = QLatin1Char('0');
      if (i >= 0) kept[i] = QChar(kept.at(i).unicode() + 1);
      else kept.prepend(QLatin1Char('1'));
    }
  }
  // kept holds the number times 10^decimals
  if (kept.size() < decimals + 1) kept = QString(decimals + 1 - kept.size(), QLatin1Char('0')) + kept;
  // The padding has ensured at least one digit before the cut: 0.05 at 2 decimals keeps "5",
  // padded to "005" and split into "0" and "05".
  d.intPart = kept.left(kept.size() - decimals);
  d.fracPart = kept.right(decimals);
  while (d.intPart.size() > 1 && d.intPart.at(0) == QLatin1Char('0')) d.intPart.remove(0, 1);
  // Must follow the rounding, since only then is it known that nothing is left: -0.04 at 1 decimal
  // becomes 0.0, not -0.0.
  if (d.isZero()) d.negative = false;
  return d;
}

QString grouped(const QString& intPart, QChar groupSeparator) {
  // A null separator switches grouping off. The input must be bare digits, because a sign would be
  // counted as a position; callers add it afterwards.
  if (groupSeparator.isNull()) return intPart;
  QString out;
  const int n = intPart.size();
  for (int i = 0; i < n; ++i) {
    // A separator goes in where the digits still to come are a multiple of three: in "1234567"
    // that is before the 2 and the 5.
    if (i > 0 && (n - i) % 3 == 0) out += groupSeparator;
    out += intPart.at(i);
  }
  return out;
}

double toDouble(const Digits& d) {
  QString t = (d.negative ? QStringLiteral("-") : QString()) + d.intPart;
  if (!d.fracPart.isEmpty()) t += QLatin1Char('.') + d.fracPart;
  // The text was built with "." whatever the regional settings, so it has to be read back with the
  // C locale.
  return QLocale::c().toDouble(t);
}

}  // namespace

double roundHalfEven(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 0.125 at 2 decimals gives
  // 0.12.
  return toDouble(roundDigits(value, decimals, Rounding::HalfEven));
}

double roundHalfAway(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Exact halves grow in magnitude: 2.5 gives 3, -2.5 gives -3, and 0.125 at 2 decimals gives
  // 0.13.
  return toDouble(roundDigits(value, decimals, Rounding::HalfAway));
}

QString numberText(double value, QChar decimalPoint) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  QString digits;
  int exponent = 0;
  significant(value, digits, exponent);
  while (digits.size() > 1 && digits.back() == QLatin1Char('0')) digits.chop(1);
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  // Plain notation covers exponents -4 to 14, the range that 15 digits can show without invented
  // places; 0.0001 stays as it is, while 0.00001 becomes "1E-05". The exponent has at least two
  // digits and always a sign.
  if (exponent >= 15 || exponent <= -5) {
    QString mantissa = digits.left(1);
    if (digits.size() > 1) mantissa += decimalPoint + digits.mid(1);
    const QString exp = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    return sign + mantissa + QLatin1Char('E') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + exp;
  }
  QString intPart, fracPart;
  if (exponent < 0) {
    intPart = QStringLiteral("0");
    // Restores the zeros between the point and the first digit: 0.05 has exponent -2, so one zero
    // is put before "5".
    fracPart = QString(-exponent - 1, QLatin1Char('0')) + digits;
  } else if (exponent + 1 >= digits.size()) {
    // Puts back integer zeros lost when trailing zeros were stripped: 1200 arrives as "12" with
    // exponent 3 and gets two zeros.
    intPart = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
  } else {
    intPart = digits.left(exponent + 1);
    fracPart = digits.mid(exponent + 1);
  }
  return sign + intPart + (fracPart.isEmpty() ? QString() : decimalPoint + fracPart);
}

QString localNumberText(double value) { return numberText(value, regional().decimalPoint); }

QString formatNumber(double value, int decimals, QChar decimalPoint, QChar groupSeparator) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // Halves round away from zero, so -1234.565 at 2 decimals with "." and "," gives "-1,234.57".
  const Digits d = roundDigits(value, decimals, Rounding::HalfAway);
  QString out = (d.negative ? QStringLiteral("-") : QString()) + grouped(d.intPart, groupSeparator);
  if (decimals > 0) out += decimalPoint + d.fracPart;
  return out;
}

std::optional<double> parseLocalNumber(const QString& text) { return readNumber(text); }

bool isNumeric(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return false;
  switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
      return true;
    default:
      // Any other type, bool and dates included, is judged by its text, so the answer for strings
      // follows what readNumber accepts.
      return parseLocalNumber(value.toString()).has_value();
  }
}

QString formatPattern(double value, const QString& pattern) {
  return formatPattern(value, pattern, regional().decimalPoint, regional().groupSeparator);
}

namespace {
QString literal(const QString& s) {
  QString out;
  bool quoted = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    // Quotes switch literal mode and are not copied themselves. Inside them a backslash is an
    // ordinary character; outside, it is dropped and the next character is copied as it stands,
    // while one at the very end is kept.
    if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
    if (c == QLatin1Char('\\') && !quoted && i + 1 < s.size()) { out += s.at(++i); continue; }
    out += c;
  }
  return out;
}
}  // namespace

QString formatPattern(double value, const QString& pattern, QChar decimalPoint, QChar groupSeparator) {
  auto isNumberChar = [](QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); };
  int first = -1, last = -1;
  for (int i = 0; i < pattern.size(); ++i) {
    if (isNumberChar(pattern.at(i))) {
      if (first < 0) first = i;
      last = i;
    }
  }
  // Without a digit sign there is nowhere to put the number, so the pattern's own text is the
  // whole result.
  if (first < 0) return literal(pattern);
  // a "." or "," right before the first digit sign belongs to the number part (".00")
  while (first > 0 && (pattern.at(first - 1) == QLatin1Char('.') || pattern.at(first - 1) == QLatin1Char(','))) --first;
  // Splits the pattern in three: everything from the first digit sign to the last is the number
  // part, and the text on either side is literal. In "#,##0.00 lei" the number part is "#,##0.00"
  // and the suffix is " lei".
  const QString number = pattern.mid(first, last - first + 1);
  const QString prefix = literal(pattern.left(first));
  const QString suffix = literal(pattern.mid(last + 1));
  const int point = number.indexOf(QLatin1Char('.'));
  const QString intSpec = point < 0 ? number : number.left(point);
  const QString fracSpec = point < 0 ? QString() : number.mid(point + 1);
  const bool group = intSpec.contains(QLatin1Char(','));
  // Each 0 demands a digit and each # only allows one. "#,##0.0#" therefore means grouping, at
  // least one integer digit, and one to two decimals.
  const int minInt = int(intSpec.count(QLatin1Char('0')));
  const int minFrac = int(fracSpec.count(QLatin1Char('0')));
  const int maxFrac = minFrac + int(fracSpec.count(QLatin1Char('#')));

  Digits d = roundDigits(value, maxFrac, Rounding::HalfAway);
  // Rounding used the largest number of decimals; surplus zeros are now removed down to the
  // required count. With "0.0##", 1.5 has "500" and ends as "1.5", while 2 ends as "2.0".
  QString frac = d.fracPart;
  while (frac.size() > minFrac && frac.back() == QLatin1Char('0')) frac.chop(1);
  QString intPart = d.intPart;
  // A zero integer part disappears when the pattern has no 0 there: "#.##" shows 0.5 as ".5", and
  // 0 as an empty number.
  if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
  // Padding comes before grouping so that the added zeros are grouped too: 5 with "0,000" gives
  // "0,005".
  if (intPart.size() < minInt) intPart = QString(minInt - intPart.size(), QLatin1Char('0')) + intPart;
  QString out = group ? grouped(intPart, groupSeparator) : intPart;
  if (!frac.isEmpty()) out += decimalPoint + frac;
  // The sign goes before the literal prefix, not next to the digits.
  return (d.negative ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// ------------------------------------------------------------------ dates

QString monthAbbreviation(int month) {
  return regional().locale.monthName(month, QLocale::ShortFormat);
}

QString formatDate(const QDate& value, const QString& pattern) {
  // The date is taken at midnight, so any time letters in the pattern print zeros.
  return formatDate(QDateTime(value, QTime(0, 0)), pattern, regional());
}

QString formatDate(const QDateTime& value, const QString& pattern) {
  return formatDate(value, pattern, regional());
}

QString formatDate(const QDateTime& value, const QString& pattern, const Regional& r) {
  const QDate date = value.date();
  const QTime time = value.time();
  QString out;
  // Remembers the last pattern letter handled; separators and quoted text leave it alone, so the m
  // in "hh:mm" still sees the h before it.
  QChar lastLetter;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern.at(i);
    const QChar lower = c.toLower();
    if (c == QLatin1Char('"')) {
      const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
      // Quoted text is copied unchanged, which is how words containing d, m, y, h, n or s get
      // through. Without a closing quote the rest of the pattern is taken as text.
      out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
      i = end < 0 ? int(pattern.size()) : end + 1;
      continue;
    }
    if (QStringLiteral("dmyhns").contains(lower)) {
      // A run of the same letter, in either case, forms one token, and its length selects the
      // form: "d" gives 5, "dd" 05, and three or more the day's name in the given locale.
      int n = 1;
      while (i + n < pattern.size() && pattern.at(i + n).toLower() == lower) ++n;
      switch (lower.unicode()) {
        case 'd':
          if (n == 1) out += QString::number(date.day());
          else if (n == 2) out += QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
          else if (n == 3) out += r.locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
          else out += r.locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
          break;
        case 'm':
          // One or two m straight after an hour token mean minutes; elsewhere they mean the month.
          // In "dd/mm/yyyy hh:mm" the first pair is the month and the second the minutes. The
          // letter n gives minutes in any position.
          if (lastLetter == QLatin1Char('h') && n <= 2) {
            out += n == 1 ? QString::number(time.minute())
                          : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
          } else if (n == 1) out += QString::number(date.month());
          else if (n == 2) out += QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
          else if (n == 3) out += r.locale.monthName(date.month(), QLocale::ShortFormat);
          else out += r.locale.monthName(date.month(), QLocale::LongFormat);
          break;
        case 'y':
          if (n <= 2) out += QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
          else out += QString::number(date.year());
          break;
        case 'h':
          out += n == 1 ? QString::number(time.hour()) : QString::number(time.hour()).rightJustified(2, QLatin1Char('0'));
          break;
        case 'n':
          out += n == 1 ? QString::number(time.minute()) : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
          break;
        case 's':
          out += n == 1 ? QString::number(time.second()) : QString::number(time.second()).rightJustified(2, QLatin1Char('0'));
          break;
      }
      lastLetter = lower;
      i += n;
      continue;
    }
    // The slash stands for the regional date separator: with ".", "dd/mm/yyyy" prints 5 March 2024
    // as "05.03.2024". Other characters are copied.
    if (c == QLatin1Char('/')) out += r.dateSeparator;
    else out += c;
    ++i;
  }
  return out;
}

QString displayText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return localNumberText(value.toDouble());
    case QMetaType::QDate:
      // shortDateFormat is in Qt's own notation, where MM is the month and mm the minutes, so it
      // goes to QDate::toString and not to formatDate.
      return value.toDate().toString(regional().shortDateFormat);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      QString text = dt.date().toString(regional().shortDateFormat);
      // A time of exactly midnight is treated as a date without a time and is not shown.
      if (dt.time() != QTime(0, 0)) text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
      return text;
    }
    default:
      return value.toString();
  }
}

}  // namespace forms
