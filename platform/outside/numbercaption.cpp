#include "platform/outside/numbercaption.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace outside {

LabelNumar::LabelNumar(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  refresh();
}

void LabelNumar::setValoare(double v) {
  value_ = v;
  refresh();
}

void LabelNumar::setZecimale(int n) {
  decimals_ = qBound(0, n, 10);
  refresh();
}

void LabelNumar::setMoneda(const QString& t) {
  unit_ = t;
  refresh();
}

void LabelNumar::setActiv(bool a) {
  active_ = a;
  QFont f = font();
  f.setBold(a);
  setFont(f);
}

QString LabelNumar::format(double value, int decimals, const QString& unit) {
  QString text;
  if (!std::isfinite(value)) {
    text = QStringLiteral("0");
  } else {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);  // C locale: "," groups, "." decimals
    text = c.toString(value, 'f', decimals);
    if (text.startsWith('-') && !text.contains(QRegularExpression("[1-9]"))) text.remove(0, 1);  // no "-0.00"
  }
  const QString u = unit.trimmed();
  return u.isEmpty() ? text : text + ' ' + u;
}

void LabelNumar::refresh() { setText(format(value_, decimals_, unit_)); }

}  // namespace outside
