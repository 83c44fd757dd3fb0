/*
 * Passes the host's call to the balance window within com::guard.
 */
#include "reports/simplepositions/clssimplepositions.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/simplepositions/rptstoc.h"

namespace simplepositions {

clsSimplePositions::clsSimplePositions(QObject* parent) : QObject(parent) {}

void clsSimplePositions::Incarca(ado::Connection* bConn, bool Tip, const QDateTime& DataProgram, const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    // The connection goes in before the load, whose onLoad step already reads the currency
    // columns.
    w->Priza = bConn;
    w->Incarca(Tip, DataProgram.date(), Soc);
  });
}

}  // namespace simplepositions
