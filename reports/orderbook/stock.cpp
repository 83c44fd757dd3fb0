/*
 * Registers a handler that computes the stock cell while a detail line is formatted, from the
 * stock, pieces and kind fields of that line.
 */
#include "reports/orderbook/stock.h"

#include "platform/report/report.h"

namespace orderbook {

void addStockAfterOrders(report::Report& report) {
  if (!report.hasObject(QStringLiteral("StocComenzi"))) return;
  report.onFormat(QStringLiteral("Detalii"), [](report::FormatContext& f) {
    const QVariant stock = f.fieldValue(QStringLiteral("ValoareaBruta"));
    report::ObjectState& o = f.object(QStringLiteral("StocComenzi"));
    o.valueSet = true;
    // Unknown stock leaves the cell empty, so it does not pass for a stock of zero.
    if (!stock.isValid() || stock.isNull()) {
      o.value = QVariant();
      return;
    }
    const double sign = f.fieldValue(QStringLiteral("Tip")).toInt() == 1 ? 1 : -1;
    // Stock 40 with 15 pieces ordered gives 25 for clients and 55 for suppliers.
    o.value = stock.toDouble() + sign * f.value(QStringLiteral("Bucati")).toDouble();
  });
}

}  // namespace orderbook
