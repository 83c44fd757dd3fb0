#include "editors/template/numbers.h"

#include "platform/com/error.h"
#include "platform/forms/convert.h"

#include <QRegularExpression>
#include <cmath>

namespace lines {

double ParseNumber(const QString& text) {
  const QString t = text.trimmed();
  // A sign alone, as a signed field holds it while the number is typed, reads 0.
  const std::optional<double> v =
      forms::parseNumberText(t.isEmpty() || t == QLatin1String("-") ? QStringLiteral("0") : text);
  if (!v || !std::isfinite(*v)) throw com::Error(13, QStringLiteral("Type mismatch"));
  return *v;
}

QString FormatNumberText(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  return forms::formatNumber(forms::roundHalfEven(value, decimals), decimals);
}

bool isNumberFieldText(const QString& text, int decimals, bool signedField) {
  static const QRegularExpression plain(QStringLiteral("^[0-9,]*(\\.[0-9]*)?$"));
  static const QRegularExpression withSign(QStringLiteral("^-?[0-9,]*(\\.[0-9]*)?$"));
  if (!(signedField ? withSign : plain).match(text).hasMatch()) return false;
  const qsizetype dot = text.indexOf('.');
  return dot < 0 || text.size() - dot - 1 <= decimals;
}

bool acceptsNumberCharacter(int code, const QString& text, int selLength, int decimals, bool signedField) {
  if (code < 32) return true;
  if (code == '-') return signedField && (!text.contains('-') || selLength == text.size());
  const qsizetype dot = text.indexOf('.');
  if (code == '.') return dot < 0;
  if (code < '0' || code > '9') return false;
  return selLength == text.size() || dot < 0 || text.size() - dot - 1 < decimals;
}

}  // namespace lines
