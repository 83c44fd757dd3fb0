#pragma once
// The technical sheet's line window: 20 lines of type, code, name, quantity (or time) and price
// (or cost); the type in the text column, the line's phase in the customs code column (no other
// column of the sheet uses it), kept through write-backs, inserts and deletes. Totals by type go
// out as "TotalDocument" (products, operations, results); Alt+C on an operation line as "Centre"
// (the line's number).
#include "editors/template/linewindowsetup.h"

namespace recipe {
lines::LineWindowSpec windowSetup();
}
