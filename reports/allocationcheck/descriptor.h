#pragma once
// The allocation check's window as data: the frame's centre window with the document scope cmbSel, the
// report kinds "Sumar" and "Detaliat", the currencies "Echivalent ROL", "ROL" and the rate columns, its own
// printing, and its run.
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <optional>

namespace frame { class FrameController; }

namespace allocationcheck {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

// The run: the statement of the window's selection, the report object with the sections its kind hides.
std::optional<frame::RunPlan> runPlan(frame::FrameController& fc);

}  // namespace allocationcheck
