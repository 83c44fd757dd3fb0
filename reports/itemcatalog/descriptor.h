#pragma once
// The article list window RptStoc as the report frame's tables.
#include "reports/frame/descriptor.h"

namespace itemcatalog {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace itemcatalog
