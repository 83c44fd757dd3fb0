#pragma once
// The order's line window: 20 lines of code, name, quantity, price and the mark C (kept in the
// VAT field as 1 or 0); the order's total, marked lines and unmarked alike, goes out as "Total".
#include "editors/template/linewindowsetup.h"

namespace order {
lines::LineWindowSpec windowSetup();
}
