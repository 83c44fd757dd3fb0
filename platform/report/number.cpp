#include "platform/report/number.h"

#include <QLocale>
#include <cmath>

namespace report {

namespace {
const QLocale& romanian() {
  static const QLocale l(QLocale::Romanian, QLocale::Romania);
  return l;
}
const QLocale& romanianUngrouped() {
  static const QLocale l = [] {
    QLocale x(QLocale::Romanian, QLocale::Romania);
    x.setNumberOptions(QLocale::OmitGroupSeparator);
    return x;
  }();
  return l;
}
}  // namespace

double roundTo(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  if (decimals < 0) return v == 0 ? 0.0 : v;
  const double scale = std::pow(10.0, qMin(decimals, 15));
  const double x = v * scale;
  if (!std::isfinite(x) || std::fabs(x) >= 4.5e15) return v == 0 ? 0.0 : v;  // no places left to round
  // A value written with these decimals plus arithmetic noise lands a few units of the last
  // binary place off the half: nudge it by far less than a visible digit before rounding.
  const double nudge = std::fabs(x) * 4e-15 + 1e-9;
  const double r = std::round(x + (x < 0 ? -nudge : nudge));
  if (r == 0) return 0.0;
  return r / scale;
}

QString numberText(double v, int decimals, bool grouped) {
  const QLocale& l = grouped ? romanian() : romanianUngrouped();
  if (decimals >= 0) return l.toString(roundTo(v, decimals), 'f', decimals);
  return l.toString(v == 0 ? 0.0 : v, 'f', QLocale::FloatingPointShortest);
}

QString plainNumberText(double v, int decimals) {
  if (decimals >= 0) return QString::number(roundTo(v, decimals), 'f', decimals);
  return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

bool isNumberValue(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
  case QMetaType::Long: case QMetaType::ULong:
    return true;
  default:
    return false;
  }
}

bool isDateValue(const QVariant& v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

}  // namespace report
