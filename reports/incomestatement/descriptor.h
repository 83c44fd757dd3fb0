#pragma once
// The profit and loss window described for the report frame.
#include "reports/frame/descriptor.h"

namespace frame { class FrameController; }

namespace incomestatement {

const frame::WindowDescriptor& windowDescriptor();

// The run: both columns read for the window's period and written into a fresh CRContProfitPierderi.
// Throws ado::Error when a query fails.
frame::RunPlan runPlan(frame::FrameController& fc);

}  // namespace incomestatement
