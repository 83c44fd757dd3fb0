/*
 * Opens the report window for the host: inside com::guard it hands the connection to the single
 * RptStoc window, then loads it with only the date part of DataProgram.
 */
#include "reports/orderbook/clsorderbook.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/orderbook/rptstoc.h"

namespace orderbook {

clsOrderBook::clsOrderBook(QObject* parent) : QObject(parent) {}

void clsOrderBook::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc);
  });
}

}  // namespace orderbook
