#pragma once
// Whether a laid-out report reads well: no heading or label wider than its box, no amount wider than
// its field (amounts are never cut), and no two texts printed over each other on a page (a long name
// is cut at its box or wraps inside it). Used on the longest names the records allow.
#include "platform/report/document.h"

#include <QStringList>

namespace frame::testkit {

// One line per fault: "page N, Section/Object: ..."; empty when the report reads well.
QStringList layoutFaults(const report::Document& doc);

}  // namespace frame::testkit
