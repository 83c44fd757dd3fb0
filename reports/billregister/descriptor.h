#pragma once
// The invoice balance window as data: the frame's partner report window with the advance box after the
// as-of date, no order list and one layout.
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

namespace billregister {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

}  // namespace billregister
