#pragma once
// The settlement window as data: the frame's partner report window with its lists, captions and run.
#include "reports/frame/descriptor.h"

namespace settlementstatus {

const frame::WindowDescriptor& windowDescriptor();

}  // namespace settlementstatus
