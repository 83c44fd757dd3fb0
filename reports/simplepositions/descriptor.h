#pragma once
// The window of the current partner balances as data for the report frame.
#include "reports/frame/descriptor.h"
#include "reports/simplepositions/query.h"

namespace simplepositions {

const frame::WindowDescriptor& windowDescriptor();

// The report's choices as the window holds them at the click, with the rate the check kept.
Current readWindow(frame::FrameController& fc);

}  // namespace simplepositions
