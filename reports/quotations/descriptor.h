#pragma once
// The price offer window RptStoc as the report frame's tables: its check lists and how a tick narrows the
// lists below, the discount's limit, the price list and currency, the logo path, the keys and the run.
#include "reports/frame/descriptor.h"

namespace quotations {

const frame::WindowDescriptor& windowDescriptor();

// The name of this computer under which the logo path is kept: the controller's value "NumeCalculator",
// set at load to the host's name unless the caller set it before.
QString computerName(frame::FrameController& fc);

}  // namespace quotations
