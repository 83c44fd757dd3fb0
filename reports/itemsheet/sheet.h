#pragma once
// The product sheet: every monthly statistics row (months 1 to 12 and 13, the current one, per depot) of
// the products that pass the filters, beside the product's master data and accounts, with the closing
// stock in quantity and value.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockfilters.h"

namespace frame { class FrameController; }

namespace itemsheet {

// The filters at the click: kind (a label of cmbCategorie, no restriction while none is chosen), type,
// group, subgroup, product and the ticked depots.
frame::StockFilters readSheet(frame::FrameController& fc);

// CodProdus ... StocFinalValoric, ordered by group, subgroup, product, month and depot.
frame::Statement sheetStatement(const frame::StockFilters& f, const QString& soc);

}  // namespace itemsheet
