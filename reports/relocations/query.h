#pragma once
// The transfers register: the transfers between depots of a period, summed per criterion or line by
// line, and what a run writes into its report object.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockdocuments.h"

namespace relocations {

// cmbTipRaport and cmbSortare, in the combos' order.
const QStringList& criteria();
const QStringList& sorts();

// The statement of the filters: the totals per criterion (by product with the quantity), or every
// transfer line.
frame::Statement transferStatement(const frame::docs::DocumentFilters& f);

// The report object and its texts for the filters.
frame::RunPlan runPlan(const frame::docs::DocumentFilters& f);

}  // namespace relocations
