#pragma once
// The inventory counts register: the count documents of a period per depot or per day, their stock
// totals and their plus and minus differences summed or one by one, and what a run writes into its
// report object.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockdocuments.h"

namespace stocktaking {

const QStringList& criteria();  // "Depozit", "Zi"
const QStringList& sorts();     // "Numar document", "Data inventar"

frame::Statement inventoryStatement(const frame::docs::DocumentFilters& f);
frame::RunPlan runPlan(const frame::docs::DocumentFilters& f);

}  // namespace stocktaking
