#pragma once
// The import and export invoices window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace foreignpurchases {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace foreignpurchases
