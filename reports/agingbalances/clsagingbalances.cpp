#include "reports/agingbalances/clsagingbalances.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/agingbalances/rptstoc.h"

namespace agingbalances {

clsAgingBalances::clsAgingBalances(QObject* parent) : QObject(parent) {}

void clsAgingBalances::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                               const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace agingbalances
