#pragma once
// The report button of the orders window: from the filters to what the report engine is given
// (statement, report object, texts).
#include "reports/frame/descriptor.h"
#include "reports/orderbook/query.h"

namespace frame { class FrameController; }

namespace orderbook {

// The criterion heading written into Text2 ("\r\n" between its two lines); empty for an unknown entry.
QString criterionHeading(Kind kind, bool totals, const QString& criterion);

// "Data emiterii intre: ..., Data livrarii intre: ...": both ranges, whatever the criterion.
QString periodText(const Filters& f);

// Statement, report object, texts and the unbound field of a run.
frame::RunPlan runPlan(const Filters& f);

// The filters as the window holds them at the click. Empties txtCodClient when no partner is
// chosen, as the run does.
Filters readFilters(frame::FrameController& fc, Kind kind);

}  // namespace orderbook
