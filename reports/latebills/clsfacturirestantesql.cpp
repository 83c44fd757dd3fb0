#include "reports/latebills/clsfacturirestantesql.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/latebills/rptstoc.h"

namespace latebills {

clsFacturiRestanteSQL::clsFacturiRestanteSQL(QObject* parent) : QObject(parent) {}

void clsFacturiRestanteSQL::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                                    const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace latebills
