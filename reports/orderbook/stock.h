#pragma once
// The totals report's column of the stock after the orders.
namespace report { class Report; }

namespace orderbook {

// Fills the column "StocComenzi" of the totals report line by line: the stock of the stock depot less
// the ordered pieces (column Bucati) for client orders, plus them for supplier orders (the unbound field
// Tip is 1); stock and orders both in pieces, never boxes.
// A report without that column is left as it is.
void addStockAfterOrders(report::Report& report);

}  // namespace orderbook
