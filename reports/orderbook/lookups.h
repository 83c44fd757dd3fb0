#pragma once
// The statements behind the nine lookup fields of the orders window.
#include "reports/frame/descriptor.h"

namespace orderbook {

// The product kinds (TipuriProduse.Fel) a report kind lets the group, subgroup and product lists
// show while no kind is chosen in cmbCategorie; empty: every kind.
QList<int> kindDefault(const QString& reportKind);

// The statement of a lookup field ("txtProducator", ...) for the window's state; empty for a name
// that is no lookup field of this window.
frame::Statement lookupStatement(const QString& field, const frame::LookupContext& ctx);

}  // namespace orderbook
