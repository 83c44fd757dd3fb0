#include "reports/quotations/layout.h"

#include "platform/report/report.h"

namespace quotations {

void placeLogo(report::FormatContext& f, const QString& path, double sectionWidthMm) {
  report::ObjectState& logo = f.object(QStringLiteral("Logo"));
  try {
    logo.setPicture(path);
    // The picture gives its size in hundredths of a millimetre; the report works in millimetres.
    const QSizeF size = logo.pictureHimetric() / 100.0;
    const double gap = report::twipsToMm(50);
    const double left = sectionWidthMm - size.width() - gap;
    logo.rect = QRectF(left > 0 ? left : 0, logo.rect.top(), size.width() < sectionWidthMm ? size.width() : sectionWidthMm,
                       size.height());
    logo.suppress = false;
  } catch (const std::exception&) {
    logo.suppress = true;
  }
}

void setOfferRules(report::Report& r, const QString& logoPath) {
  // The sections span the page between its margins.
  const QMarginsF margins = r.definition().page.margins;
  const double width = r.pageLayout().fullRect(QPageLayout::Millimeter).width() - margins.left() - margins.right();
  r.onFormat(QStringLiteral("Section6"), [logoPath, width](report::FormatContext& f) { placeLogo(f, logoPath, width); });
}

}  // namespace quotations
