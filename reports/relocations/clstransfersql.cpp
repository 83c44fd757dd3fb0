/*
 * Passes the host's connection, company, date and folder to the register's one window, inside the
 * guard; the connection is set on the window before the load is asked for.
 */
#include "reports/relocations/clstransfersql.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/relocations/rptstoc.h"

namespace relocations {

clsTransferSQL::clsTransferSQL(QObject* parent) : QObject(parent) {}

void clsTransferSQL::Incarca(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram, int IdSoc,
                             const QString& AplPath) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(Soc, DataProgram.date(), IdSoc, AplPath);
  });
}

}  // namespace relocations
