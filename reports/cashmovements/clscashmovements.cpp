/*
 * Opens the module's one window or takes the open one, hands it the host's connection before it
 * loads, and passes on the working date without its time of day.
 */
#include "reports/cashmovements/clscashmovements.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/cashmovements/rptstoc.h"

namespace cashmovements {

clsCashMovements::clsCashMovements(QObject* parent) : QObject(parent) {}

void clsCashMovements::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                               const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace cashmovements
