#pragma once
// The trial balance's two report objects and what they do while the engine formats them: the synthetic
// report in 9-point type and the red mark of a synthetic account missing from the chart of accounts;
// amounts in every currency, lei included, with their bani.
#include "reports/accounttotals/query.h"

#include <memory>

namespace report {
class Report;
}

namespace accounttotals {

// Resource folder of CRBalantaSintetica.json and CRBalantaAnalitica.json.
inline const QString kReportFolder = QStringLiteral(":/accounttotals/reports/");

// The title of a synthetic account the chart of accounts lacks.
inline const QString kMissingTitle = QStringLiteral("Cont sintetic inexistent!");

// Installs the section formatting rules of the layout (`analytic` chooses which).
void installFormatRules(report::Report& rpt, bool analytic);

}  // namespace accounttotals
