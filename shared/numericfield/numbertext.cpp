#include "shared/numericfield/numbertext.h"

#include "platform/com/error.h"
#include "platform/forms/numbers.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace numericfield {
namespace {

// A decimal number as its digits, so rounding happens on what the user reads, not on binary
// fractions (1.125 and 2.675 round as written).
struct Decimal {
  bool negative = false;
  QString whole;     // digits before the point, at least one
  QString fraction;  // digits after the point
};

bool parse(const QString& text, Decimal& d) {
  static const QRegularExpression re(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?$)"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
  d.negative = m.captured(1) == QLatin1String("-");
  d.whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
  d.fraction = m.captured(3);
  return true;
}

// Rounds to `places` digits after the point: half to even, or half away from zero.
Decimal rounded(Decimal d, int places, bool halfEven) {
  if (d.fraction.size() <= places) {
    d.fraction += QString(places - d.fraction.size(), QLatin1Char('0'));
    return d;
  }
  const QString rest = d.fraction.mid(places);
  d.fraction.truncate(places);
  bool up = false;
  if (rest[0] > QLatin1Char('5')) {
    up = true;
  } else if (rest[0] == QLatin1Char('5')) {
    const bool exactHalf = std::all_of(rest.begin() + 1, rest.end(), [](QChar c) { return c == QLatin1Char('0'); });
    if (!exactHalf || !halfEven) {
      up = true;
    } else {
      const QChar last = places > 0 ? d.fraction.back() : d.whole.back();
      up = (last.digitValue() % 2) == 1;
    }
  }
  if (up) {
    QString digits = d.whole + d.fraction;
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[i] == QLatin1Char('9')) {
        digits[i] = QLatin1Char('0');
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) digits.prepend(QLatin1Char('1'));
    d.whole = digits.left(digits.size() - places);
    d.fraction = digits.right(places);
  }
  return d;
}

QString written(const Decimal& d) {
  QString whole = d.whole;
  while (whole.size() > 1 && whole[0] == QLatin1Char('0')) whole.remove(0, 1);
  QString grouped;
  for (int i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
    grouped += whole[i];
  }
  const bool zero = (whole + d.fraction).count(QLatin1Char('0')) == whole.size() + d.fraction.size();
  QString out = (d.negative && !zero) ? QStringLiteral("-") + grouped : grouped;
  if (!d.fraction.isEmpty()) out += QLatin1Char('.') + d.fraction;
  return out;
}

}  // namespace

QString plainText(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatValue(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  decimals = std::max(decimals, 0);
  Decimal d;
  if (!parse(plainText(value), d)) return QStringLiteral("0");
  d = rounded(d, std::max(decimals, 2), true);
  if (decimals < 2) d = rounded(d, decimals, false);
  return written(d);
}

QString formatDecimalText(const QString& plain, int decimals) {
  Decimal d;
  if (plain.trimmed().isEmpty()) return formatDecimalText(QStringLiteral("0"), decimals);
  if (!parse(plain, d)) return QStringLiteral("0");
  return written(rounded(d, std::max(decimals, 0), false));
}

namespace {

// The text without the unit and the blanks around.
QString withoutUnit(const QString& text, const QString& forma) {
  QString t = text;
  if (!forma.isEmpty()) t.remove(QLatin1Char(' ') + forma, Qt::CaseInsensitive);
  return t.trimmed();
}

}  // namespace

double readValue(const QString& text, const QString& forma, int decimals) {
  const std::optional<double> v = forms::readNumber(withoutUnit(text, forma), decimals);
  if (!v) throw com::Error::typeMismatch();
  return *v;
}

QString editText(const QString& text, const QString& forma) {
  if (text.isEmpty()) return QStringLiteral("0");
  return forms::editableNumber(withoutUnit(text, forma));
}

QString displayText(double value, int decimals) {
  QString t = FormatValue(value, decimals);
  for (QChar& c : t) {
    if (c == QLatin1Char(',')) c = QLatin1Char('.');
    else if (c == QLatin1Char('.')) c = QLatin1Char(',');
  }
  return t;
}

bool passesKey(int keyCode, int shift, int selStart, int textLength) {
  switch (keyCode) {
    case 37: return selStart == 0;
    case 39: return selStart >= textLength;
    case 38: case 40: case 13: case 9: case 27: return true;
    case 86: return shift == 4;
    default: return false;
  }
}

namespace {

// The gender a count takes from what it counts: lei and bani (masculine), thousands (feminine), millions
// (neuter: feminine forms, but "unu" in a compound).
enum class Gender { Masculine, Feminine, Neuter };

QString unitWord(int u, Gender g) {
  static const char* const names[] = {"", "unu", "doi", "trei", "patru", "cinci", "șase", "șapte", "opt", "nouă"};
  if (u == 1) return g == Gender::Feminine ? QStringLiteral("una") : QStringLiteral("unu");
  if (u == 2 && g != Gender::Masculine) return QStringLiteral("două");
  return QString::fromUtf8(names[u]);
}

// 1 to 999, as a compound count ("o sută unu", "douăzeci și două").
QString belowThousand(int n, Gender g) {
  static const char* const teens[] = {"zece", "unsprezece", "doisprezece", "treisprezece", "paisprezece",
                                      "cincisprezece", "șaisprezece", "șaptesprezece", "optsprezece", "nouăsprezece"};
  static const char* const tens[] = {"", "", "douăzeci", "treizeci", "patruzeci", "cincizeci", "șaizeci",
                                     "șaptezeci", "optzeci", "nouăzeci"};
  QStringList words;
  const int h = n / 100, r = n % 100;
  if (h == 1) words << QStringLiteral("o sută");
  else if (h > 1) words << unitWord(h, Gender::Feminine) + QStringLiteral(" sute");
  if (r >= 20) {
    words << QString::fromUtf8(tens[r / 10]);
    if (r % 10) words << QStringLiteral("și") << unitWord(r % 10, g);
  } else if (r >= 10) {
    words << (r == 12 && g != Gender::Masculine ? QStringLiteral("douăsprezece") : QString::fromUtf8(teens[r - 10]));
  } else if (r > 0) {
    words << unitWord(r, g);
  }
  return words.join(QLatin1Char(' '));
}

// "de" stands between a count and what it counts when the count ends in 00 or in 20 to 99 ("douăzeci de lei",
// "o sută de lei", but "o sută cinci lei").
bool takesDe(qint64 n) { return n % 100 == 0 || n % 100 >= 20; }

// A count of things: "un leu", "două mii", "douăzeci și unu de lei".
QString counted(qint64 n, Gender g, const QString& one, const QString& many) {
  if (n == 1) return (g == Gender::Feminine ? QStringLiteral("o ") : QStringLiteral("un ")) + one;
  QStringList words;
  // the billions counted as a count of their own ("un miliard", "două miliarde", "o mie de miliarde"), neuter
  if (n >= 1000000000) words << counted(n / 1000000000, Gender::Neuter, QStringLiteral("miliard"), QStringLiteral("miliarde"));
  const int millions = int(n / 1000000 % 1000), thousands = int(n / 1000 % 1000), rest = int(n % 1000);
  if (millions == 1) words << QStringLiteral("un milion");
  else if (millions > 1)
    words << belowThousand(millions, Gender::Neuter) + (takesDe(millions) ? QStringLiteral(" de") : QString()) +
                 QStringLiteral(" milioane");
  if (thousands == 1) words << QStringLiteral("o mie");
  else if (thousands > 1)
    words << belowThousand(thousands, Gender::Feminine) + (takesDe(thousands) ? QStringLiteral(" de") : QString()) +
                 QStringLiteral(" mii");
  if (rest > 0) words << belowThousand(rest, g);
  if (words.isEmpty()) words << QStringLiteral("zero");
  if (n > 0 && takesDe(n)) words << QStringLiteral("de");
  return words.join(QLatin1Char(' ')) + QLatin1Char(' ') + many;
}

}  // namespace

QString amountInWords(double amount) { return amountInWords(amount, QStringLiteral("ROL")); }

QString amountInWords(double amount, const QString& currency) {
  // a currency's unit and its hundredth, each with its gender, its one and its many
  struct Unit {
    Gender g;
    QString one, many;
    Gender hg;
    QString hundredth, hundredths;
  };
  static const QHash<QString, Unit> units = {
      {QStringLiteral("ROL"), {Gender::Masculine, QStringLiteral("leu"), QStringLiteral("lei"), Gender::Masculine, QStringLiteral("ban"), QStringLiteral("bani")}},
      {QStringLiteral("EUR"), {Gender::Masculine, QStringLiteral("euro"), QStringLiteral("euro"), Gender::Masculine, QStringLiteral("cent"), QStringLiteral("cenți")}},
      {QStringLiteral("USD"), {Gender::Masculine, QStringLiteral("dolar"), QStringLiteral("dolari"), Gender::Masculine, QStringLiteral("cent"), QStringLiteral("cenți")}},
  };
  const QString code = currency.trimmed().toUpper();
  const Unit u = units.value(code, Unit{Gender::Masculine, code, code, Gender::Feminine, QStringLiteral("sutime"), QStringLiteral("sutimi")});
  const qint64 cents = std::llround(std::abs(amount) * 100);
  QString text = counted(cents / 100, u.g, u.one, u.many);
  if (cents % 100 > 0) text += QStringLiteral(" și ") + counted(cents % 100, u.hg, u.hundredth, u.hundredths);
  return text;
}

}  // namespace numericfield
