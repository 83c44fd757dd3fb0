#pragma once
// The register of the other receipts ("Intrari", EC 2) or the other issues ("Iesiri", EC 3): their
// documents of a period summed per criterion or listed one by one (by product, line by line), and what a
// run writes into its report object.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockdocuments.h"

namespace issuevouchers {

// cmbTipRaport and cmbSortare, in the combos' order.
const QStringList& criteria();
const QStringList& sorts();

// EC of the report kind: 2 for "Intrari", 3 for any other.
int ecOf(const QString& reportKind);

frame::Statement voucherStatement(const frame::docs::DocumentFilters& f);
frame::RunPlan runPlan(const frame::docs::DocumentFilters& f);

}  // namespace issuevouchers
