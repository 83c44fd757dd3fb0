#pragma once
// The price list's line window: 23 lines of code, name, price and currency (kept in the text
// column); no quantities, totals, stock, messages, line limit or view-only mode. A written line
// keeps code, name, price and currency, every other column back to an empty record's.
#include "editors/template/linewindowsetup.h"

namespace pricelist {
lines::LineWindowSpec windowSetup();
}
