#pragma once
// The sales and purchases window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace tradebook {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace tradebook
