#pragma once
// The gross profit window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace marginreport {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace marginreport
