/*
 * Passes the host's call on to the balance window, the connection first and then the load.
 */
#include "reports/positionsatdate/clspositionsatdate.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/positionsatdate/rptstoc.h"

namespace positionsatdate {

clsPositionsAtDate::clsPositionsAtDate(QObject* parent) : QObject(parent) {}

void clsPositionsAtDate::Incarca(ado::Connection* bConn, bool Tip, const QDateTime& DataProgram, const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    // Only the day of DataProgram goes on; its time is dropped.
    w->Incarca(Tip, DataProgram.date(), Soc);
  });
}

}  // namespace positionsatdate
