/*
 * Passes the host's call on to the module's single window, with the whole opening run inside
 * com::guard.
 */
#include "reports/settlementstatus/clssituatieincplati.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/settlementstatus/rptstoc.h"

namespace settlementstatus {

clsSituatieIncPlati::clsSituatieIncPlati(QObject* parent) : QObject(parent) {}

void clsSituatieIncPlati::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                                  const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    // The connection goes in before Incarca, which loads the window on it; a reused window gets
    // the new one.
    w->Priza = bConn;
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace settlementstatus
