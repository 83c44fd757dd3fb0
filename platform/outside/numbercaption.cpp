#include "platform/outside/numbercaption.h"

#include <QEvent>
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
    for (QChar& ch : text) {  // the form the reports print: "." groups, "," decimals
      if (ch == QLatin1Char(',')) ch = QLatin1Char('.');
      else if (ch == QLatin1Char('.')) ch = QLatin1Char(',');
    }
  }
  const QString u = unit.trimmed();
  return u.isEmpty() ? text : text + ' ' + u;
}

void LabelNumar::refresh() { setText(format(value_, decimals_, unit_)); }

namespace {

bool readableOn(const QColor& ink, const QColor& background) {
  return std::abs(ink.lightness() - background.lightness()) >= 96;
}

}  // namespace

// The label paints no background: its number must be readable on the window it sits on. It draws in
// the colour of the window's captions (the first sibling label readable on the window's background),
// or else in white on a dark window and black on a light one.
void LabelNumar::matchCaptions() {
  QWidget* window = parentWidget();
  if (!window) return;
  const QColor background = window->palette().color(window->backgroundRole());
  QColor ink = palette().color(QPalette::WindowText);
  if (readableOn(ink, background)) return;
  ink = background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
  for (QObject* o : window->children()) {
    auto* caption = qobject_cast<QLabel*>(o);
    if (!caption || caption == this || qobject_cast<LabelNumar*>(o)) continue;
    const QColor c = caption->palette().color(caption->foregroundRole());
    if (readableOn(c, background)) {
      ink = c;
      break;
    }
  }
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ink);
  setPalette(p);
}

void LabelNumar::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::ParentChange) matchCaptions();
}

void LabelNumar::showEvent(QShowEvent* e) {
  matchCaptions();
  QLabel::showEvent(e);
}

}  // namespace outside
