#pragma once
// The window of the partner balances at a date as data for the report frame.
#include "reports/frame/descriptor.h"
#include "reports/positionsatdate/query.h"

namespace frame {
class FrameController;
}

namespace positionsatdate {

const frame::WindowDescriptor& windowDescriptor();

// The report's choices as the window holds them at the click.
AtDate readWindow(frame::FrameController& fc);

}  // namespace positionsatdate
