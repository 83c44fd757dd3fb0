#pragma once
// The report button of the sales and purchases window: from the filters to what the report engine
// is given (statement, report object, texts).
#include "reports/frame/descriptor.h"
#include "reports/tradebook/query.h"

namespace frame { class FrameController; }

namespace tradebook {

// The report kind of a window ("Vanzari", "Achizitii"); nullopt for any other kind.
std::optional<Kind> kindOf(const QString& reportKind);

// The criterion heading written into Text2 ("\r\n" between its two lines); empty for an unknown entry.
QString criterionHeading(Kind kind, bool totals, const QString& criterion);

// Statement, report object and texts of a run.
frame::RunPlan runPlan(const Filters& f);

// The filters as the window holds them at the click. Empties txtCodClient when no partner is
// chosen, as the run does.
Filters readFilters(frame::FrameController& fc, Kind kind);

}  // namespace tradebook
