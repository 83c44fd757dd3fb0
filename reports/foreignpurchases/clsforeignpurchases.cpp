#include "reports/foreignpurchases/clsforeignpurchases.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/foreignpurchases/rptstoc.h"

namespace foreignpurchases {

clsForeignPurchases::clsForeignPurchases(QObject* parent) : QObject(parent) {}

void clsForeignPurchases::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                                  const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc);
  });
}

}  // namespace foreignpurchases
