/*
 * Opens the module's single window, or takes the one already open, gives it the host's connection
 * and only then loads it, all inside one guard.
 */
#include "reports/commissionstock/clscommissionstock.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/commissionstock/rptstoc.h"

namespace commissionstock {

clsCommissionStock::clsCommissionStock(QObject* parent) : QObject(parent) {}

void clsCommissionStock::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace commissionstock
