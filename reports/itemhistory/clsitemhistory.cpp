/*
 * Hands the host's connection, working date, company and folder to the module's single card
 * window; the connection is set before the load, and the whole call runs inside the guard.
 */
#include "reports/itemhistory/clsitemhistory.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/itemhistory/rptstoc.h"

namespace itemhistory {

clsItemHistory::clsItemHistory(QObject* parent) : QObject(parent) {}

void clsItemHistory::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                          const QDateTime& /*argDeLaData*/, const QDateTime& /*argLaData*/, const QString& strCale) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc, strCale);
  });
}

}  // namespace itemhistory
