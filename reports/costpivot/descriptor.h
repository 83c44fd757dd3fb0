#pragma once
// The centre crosstab's window as data: the frame's centre window with the period grouping cmbGrDAta, the
// report kinds of crosstab.h, the currencies "Lei" and the rate columns, printing left to the viewer, and
// its run.
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <optional>

namespace frame { class FrameController; }

namespace costpivot {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

// The run: the crosstab statement of the window's selection, the report object of the kind with its title,
// currency line and the lei mark UnboundNumber1.
std::optional<frame::RunPlan> runPlan(frame::FrameController& fc);

}  // namespace costpivot
