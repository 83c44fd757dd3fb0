#pragma once
// The advances window as a configuration of the report frame.
#include "reports/frame/descriptor.h"

namespace prepayments {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace prepayments
