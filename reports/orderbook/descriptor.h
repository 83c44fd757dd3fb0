#pragma once
// The orders window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace orderbook {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace orderbook
