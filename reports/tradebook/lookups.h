#pragma once
// The statements behind the thirteen lookup fields of the sales and purchases window.
#include "reports/frame/descriptor.h"

namespace tradebook {

// The statement of a lookup field ("txtProducator", ...) for the window's state; empty for a name
// that is no lookup field of this window.
frame::Statement lookupStatement(const QString& field, const frame::LookupContext& ctx);

}  // namespace tradebook
