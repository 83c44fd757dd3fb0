#include "reports/frame/testkit/layoutcheck.h"

#include "platform/report/definition.h"
#include "platform/report/number.h"
#include "platform/report/render.h"

#include <QFontMetricsF>
#include <QImage>

namespace frame::testkit {

namespace {

// Widths are measured as the printer lays them out: at 10 dots a millimetre.
constexpr double kDotsPerMm = 10.0;
constexpr double kTolerance = 0.1;  // mm

QString where(int page, const report::Item& it) {
  return QStringLiteral("page %1, %2/%3").arg(page + 1).arg(it.sectionName(), it.objectName());
}

}  // namespace

QStringList layoutFaults(const report::Document& doc) {
  QStringList faults;
  QImage device(10, 10, QImage::Format_RGB32);
  device.setDotsPerMeterX(int(kDotsPerMm * 1000));
  device.setDotsPerMeterY(int(kDotsPerMm * 1000));
  for (int p = 0; p < doc.pageCount(); ++p) {
    // Where each text is printed: as wide as its longest line (a text that is cut, as wide as its box),
    // placed in its box by its alignment.
    QVector<QPair<const report::Item*, QRectF>> printed;
    for (const report::Item& it : doc.pages[p].items) {
      if (it.kind != report::Item::Text || it.isHidden() || it.text.trimmed().isEmpty()) continue;
      const QFont font = doc.fonts.value(it.font);
      QRectF box = it.rect;
      if (it.flags & report::Item::Framed) box.adjust(0.8, 0, -0.8, 0);
      const bool grows = it.object && it.object->canGrow;
      const bool amount = it.isField() && report::isNumberValue(it.value);
      const QStringList lines = grows ? report::wrapLines(it.text, font, &device, box.width() * kDotsPerMm)
                                      : it.text.split(QLatin1Char('\n'));
      const QFontMetricsF fm(font, &device);
      double widest = 0;
      for (const QString& line : lines) {
        const double w = fm.horizontalAdvance(line.trimmed()) / kDotsPerMm;
        widest = qMax(widest, w);
        // Names and other texts of the records may be cut at their box or wrap inside it; headings,
        // labels and amounts must fit.
        if ((!it.isField() || amount) && w > box.width() + kTolerance)
          faults << QStringLiteral("%1: \"%2\" is %3 mm wide in a box of %4 mm")
                        .arg(where(p, it), line.trimmed(), QString::number(w, 'f', 1), QString::number(box.width(), 'f', 1));
      }
      const double w = amount ? widest : qMin(widest, box.width());
      double left = box.left();
      if (it.align & Qt::AlignRight) left = box.right() - w;
      else if (it.align & Qt::AlignHCenter) left = box.center().x() - w / 2;
      printed << qMakePair(&it, QRectF(left, box.top(), w, box.height()));
    }
    // Two texts over each other: what they print shares more than a sliver.
    for (int i = 0; i < printed.size(); ++i)
      for (int j = i + 1; j < printed.size(); ++j) {
        const QRectF common = printed[i].second.intersected(printed[j].second);
        if (common.width() > kTolerance && common.height() > kTolerance)
          faults << QStringLiteral("%1: \"%2\" is printed over %3 \"%4\"")
                        .arg(where(p, *printed[i].first), printed[i].first->text, printed[j].first->objectName(),
                             printed[j].first->text);
      }
  }
  return faults;
}

}  // namespace frame::testkit
