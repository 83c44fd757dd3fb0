#pragma once
// The receipt notes window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace goodsreceived {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace goodsreceived
