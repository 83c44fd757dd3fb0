/*
 * Passes the host's call on to the module's single report window, keeping any failure inside the
 * guard.
 */
#include "reports/prepayments/clsprepayments.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/prepayments/rptstoc.h"

namespace prepayments {

clsPrepayments::clsPrepayments(QObject* parent) : QObject(parent) {}

void clsPrepayments::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                             const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    // The connection goes in before the load, which then has it from the start.
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc);
  });
}

}  // namespace prepayments
