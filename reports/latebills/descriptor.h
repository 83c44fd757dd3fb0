#pragma once
// The overdue invoices window as data: the frame's partner report window with an order list, a VAT
// layout box and one as-of date.
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

namespace latebills {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

}  // namespace latebills
