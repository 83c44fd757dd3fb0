#pragma once
// The production note's line window: 20 lines the host gives (none added, inserted or deleted),
// the type in the text column, the standard quantity in the discount column and the standard price
// in the excise column. Totals by type go out as "TotalDocument"; a key that leaves the quantity of
// a "P" line asks for stock as "ScadeStoc" (false, code, quantity held, quantity typed by
// reference, line number), unless the document kind is 2 (a note only looked at).
#include "editors/template/linewindowsetup.h"

namespace handover {
lines::LineWindowSpec windowSetup();
}
