/*
 * Reads, shows and filters numbers typed with either decimal mark. parse() alone decides whether a
 * "," or "." marks decimals or groups, and the reading, editing and checking functions build on
 * it, so they agree on what a text means. A key press is tested by building the text it would
 * produce and passing that to isNumberInput(); only when this fails is a reason for the refusal
 * looked for. The answer for a lone "." depends on `decimals`, so one field must use the same
 * value throughout.
 */
#include "platform/forms/numbers.h"

#include "platform/forms/convert.h"
#include "platform/forms/textbox.h"

#include <QApplication>
#include <QRegularExpression>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace forms {
namespace {

// A typed number taken apart: its sign, the digits before and after the decimal mark.
struct Parsed {
  // Check this first: when parse() gives up, negative may already be set, while the members below
  // keep their defaults.
  bool ok = false;
  bool negative = false;
  // Tells "5," from "5", since both leave fraction empty.
  bool hasMark = false;  // a decimal mark stands in the text
  QString whole;         // digits, no group marks
  QString fraction;      // digits
};

// Only ASCII digits count; QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits in groups of three after a first group of one to three that does not start with 0.
bool groupShape(const QString& s, QChar group) {
  // The backslash keeps a "." group mark from matching any character. "12.345" fits; "0.250" and
  // "1234.567" do not, their first group being wrong.
  const QString pattern = QStringLiteral("^[1-9][0-9]{0,2}(\\%1[0-9]{3})+$").arg(group);
  return QRegularExpression(pattern).match(s).hasMatch();
}

// Works in three steps: strip the sign, settle which character is the decimal mark and which the
// group mark, then split at the decimal mark and check the groups. A null mark or group means the
// text has none.
Parsed parse(const QString& text, int decimals) {
  Parsed p;
  QString t = text.trimmed();
  if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
    p.negative = t[0] == QLatin1Char('-');
    t.remove(0, 1);
  }
  for (QChar c : t)
    if (!isDigit(c) && c != QLatin1Char(',') && c != QLatin1Char('.')) return p;
  const qsizetype commas = t.count(QLatin1Char(',')), dots = t.count(QLatin1Char('.'));
  QChar mark, group;
  if (commas > 0 && dots > 0) {
    // The mark standing last is the decimal one: in "1,451.00" that is ".", leaving "," for the
    // groups. It may occur once, so "1.234,5,6" fails.
    mark = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.')) ? QLatin1Char(',') : QLatin1Char('.');
    group = mark == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (t.count(mark) > 1) return p;
  } else if (commas == 1) {
    // A lone comma is decimal whatever follows it: "1,250" reads 1.25.
    mark = QLatin1Char(',');
  } else if (dots == 1) {
    // With 2 decimals "1.250" is 1250, but "12.50" and "0.250" lack the group shape and keep "."
    // as the decimal mark. With 4 decimals "1.250" is 1.25.
    if (decimals <= 3 && groupShape(t, QLatin1Char('.'))) group = QLatin1Char('.');
    else mark = QLatin1Char('.');
  } else if (commas > 1) {
    group = QLatin1Char(',');
  } else if (dots > 1) {
    group = QLatin1Char('.');
  }
  const qsizetype at = mark.isNull() ? -1 : t.indexOf(mark);
  QString whole = at < 0 ? t : t.left(at);
  const QString fraction = at < 0 ? QString() : t.mid(at + 1);
  if (!group.isNull() && whole.contains(group)) {
    if (!groupShape(whole, group)) return p;
    whole.remove(group);
  }
  for (QChar c : whole + fraction)
    if (!isDigit(c)) return p;
  // A sign or a mark with no digit at all ends here.
  if (whole.isEmpty() && fraction.isEmpty()) return p;
  p.ok = true;
  p.hasMark = at >= 0;
  p.whole = whole;
  p.fraction = fraction;
  return p;
}

}  // namespace

std::optional<double> readNumber(const QString& text, int decimals) {
  const Parsed p = parse(text, decimals);
  if (!p.ok) return std::nullopt;
  // Rebuilt in the form the C locale reads, whatever the user's locale: ",5" becomes "0.5" and
  // "5," becomes "5.0".
  const QString plain = (p.negative ? QStringLiteral("-") : QString()) +
                        (p.whole.isEmpty() ? QStringLiteral("0") : p.whole) + QLatin1Char('.') +
                        (p.fraction.isEmpty() ? QStringLiteral("0") : p.fraction);
  bool ok = false;
  const double v = QLocale::c().toDouble(plain, &ok);
  // A text with too many digits for a double is refused instead of read as infinity.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v == 0 ? 0.0 : v;  // no "-0"
}

int typedDecimals(const QString& text, int decimals) {
  const Parsed p = parse(text, decimals);
  return p.ok ? int(p.fraction.size()) : 0;
}

QString romanianNumber(double value, int decimals) {
  return formatNumber(value, std::max(decimals, 0), QLatin1Char(','), QLatin1Char('.'));
}

QString editableNumber(const QString& text, int decimals) {
  const Parsed p = parse(text, decimals);
  if (!p.ok) return text;
  QString out = (p.negative ? QStringLiteral("-") : QString()) + p.whole;
  // The mark is written as "," whichever was typed, and kept even with no digits after it, so "5."
  // stays open for decimals as "5,". A leading "+" is dropped.
  if (p.hasMark) out += QLatin1Char(',') + p.fraction;
  return out;
}

bool isNumberInput(const QString& text, int decimals, bool allowSign) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return true;
  const bool signedText = t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+');
  if (signedText && !allowSign) return false;
  const QString rest = signedText ? t.mid(1) : t;
  if (rest.isEmpty()) return true;  // the sign typed first
  // parse() finds no digits in a lone mark, so it has to be let through before that call.
  if (rest == QLatin1String(",") || rest == QLatin1String(".")) return decimals > 0;  // ",5" being typed
  // "1.234." and "1.234.5" on the way to "1.234.567": a group begun after whole groups of three.
  static const QRegularExpression groupBeingTyped(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+\\.[0-9]{0,2}$"));
  if (groupBeingTyped.match(rest).hasMatch()) return true;
  const Parsed p = parse(t, decimals);
  if (!p.ok) return false;
  // "5," has no digits after the mark and would pass the length check below, so a whole-number
  // field refuses the mark itself.
  if (p.hasMark && decimals <= 0) return false;
  // With 2 decimals "1.234" passes as a group, but "1.2345" has a decimal mark with four digits
  // after it and fails.
  return p.fraction.size() <= std::max(decimals, 0);
}

TypedKey typedNumberKey(int code, const QString& text, int selStart, int selLength, int decimals, bool allowSign) {
  // Keys such as Backspace (8) and Enter (13) must reach the box untouched.
  if (code < 32) return {code, {}};
  const bool mark = code == '.' || code == ',';
  const bool digit = code >= '0' && code <= '9';
  const bool sign = code == '-';
  if (mark && decimals <= 0) return {0, QStringLiteral("Aici se scrie un numar intreg, fara zecimale.")};
  if (sign && !allowSign) return {0, QStringLiteral("Aici nu se scriu numere negative.")};
  if (!mark && !digit && !sign) {
    return {0, decimals > 0 ? QStringLiteral("Aici se scriu doar cifre si virgula zecimala.")
                            : QStringLiteral("Aici se scriu doar cifre.")};
  }
  // The start is clamped first because the longest allowed selection depends on it.
  selStart = std::clamp(selStart, 0, int(text.size()));
  selLength = std::clamp(selLength, 0, int(text.size()) - selStart);
  // A mark inside the selection is about to be replaced, so the "already has a mark" test below
  // looks at this text without it.
  const QString kept = text.left(selStart) + text.mid(selStart + selLength);
  // The key as typed: "." may be the mark of the thousands ("1.190,50") as well as the decimal one.
  const int inserted = code;
  const QString result = text.left(selStart) + QChar(inserted) + text.mid(selStart + selLength);
  if (isNumberInput(result, decimals, allowSign)) return {inserted, {}};
  if (mark && (kept.contains(QLatin1Char(',')) || parse(kept, decimals).hasMark))
    return {0, QStringLiteral("Numarul are deja virgula zecimala.")};
  // With 2 decimals, typing 1 after "2,50" gives three digits after the mark and this reason.
  if (digit && typedDecimals(result, decimals) > decimals) {
    return {0, decimals == 1 ? QStringLiteral("Se scrie cel mult o zecimala.")
                             : QStringLiteral("Se scriu cel mult %1 zecimale.").arg(decimals)};
  }
  if (sign) return {0, QStringLiteral("Semnul minus se scrie doar la inceputul numarului.")};
  return {0, QStringLiteral("Caracterul nu poate sta aici: numarul nu ar mai fi corect.")};
}

void refuseInput(QWidget* field, const QString& why) {
  QApplication::beep();
  if (!field) return;
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), why, field, QRect(), 3000);
}

// Changes keyAscii in place; a refused key leaves it 0.
void filterNumberKey(TextBox* box, int& keyAscii, int decimals, bool allowSign) {
  const TypedKey k = typedNumberKey(keyAscii, box->Text(), box->SelStart(), box->SelLength(), decimals, allowSign);
  if (!k.refusal.isEmpty()) refuseInput(box, k.refusal);
  keyAscii = k.code;
}

void makeNumberField(TextBox* box, int decimals, bool allowSign) {
  // The validator also covers text that arrives without a key press. The box is its parent and
  // deletes it.
  box->setValidator(new NumberValidator(box, decimals, allowSign));
  box->setAlignment(1);
  // The handler gets the key by reference, so what it writes goes back to the sender of KeyPress.
  // With the box as context, the connection ends with it.
  QObject::connect(box, &TextBox::KeyPress, box,
                   [box, decimals, allowSign](int& a) { filterNumberKey(box, a, decimals, allowSign); });
}

}  // namespace forms
