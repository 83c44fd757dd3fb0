#include "reports/duebalances/clsexpiraresolduri.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/duebalances/rptstoc.h"
#include "reports/duebalances/run.h"

namespace duebalances {

clsExpirareSolduriSQL::clsExpirareSolduriSQL(QObject* parent) : QObject(parent) {}

void clsExpirareSolduriSQL::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                                    const QString& Soc, const QString& myfield) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->controller().setValue(GivenPartner, myfield);
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace duebalances
