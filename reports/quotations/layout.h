#pragma once
// The rules of the offer's layout CROferta while the report engine lays it out: the company's logo at the
// right edge of its section at its real size. Prices keep their bani in lei as in every currency.
#include <QString>

namespace report {
class FormatContext;
class Report;
}

namespace quotations {

// Places the logo object "Logo" of the section being formatted: the picture of the file at `path` at its
// own size, 50 twips from the section's right edge (at its left edge when it is too wide for that), never
// wider than the section (`sectionWidthMm`). A missing or unreadable file, or one that is no picture,
// hides the logo; an empty path shows nothing.
void placeLogo(report::FormatContext& f, const QString& path, double sectionWidthMm);

// Sets the rules on a new offer report object: Section6 places the logo of `logoPath`.
void setOfferRules(report::Report& r, const QString& logoPath);

}  // namespace quotations
