#pragma once
// The occupation of the production centres: for every centre and finished product, the units that the
// chosen production orders in execution and client orders (reserved and not) hold and the days of the
// centre's daily capacity they need, over the server's OPComenzi, the sheets' structure and the centres.
// The filters are the shared order filters (reports/frame/orderfilters.h).
#include "reports/frame/descriptor.h"
#include "reports/frame/orderfilters.h"

namespace report {
class FormatContext;
}

namespace capacityload {

// The report's one statement: the parts of the client-order kind (reserved, unreserved) and the
// production orders, joined by UNION ALL, every value a parameter, ordered by centre and product.
frame::Statement reportStatement(const frame::orders::OrderFilters& f);

// The chart section of CROp: its frame follows the section's height.
void formatChartSection(report::FormatContext& f);

const frame::WindowDescriptor& windowDescriptor();

}  // namespace capacityload
