/*
 * Opens the module's window from the host's call and loads it at the day part of the working date.
 */
#include "reports/itemsheet/clsitemsheet.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/itemsheet/rptstoc.h"

namespace itemsheet {

clsItemSheet::clsItemSheet(QObject* parent) : QObject(parent) {}

void clsItemSheet::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    // The connection is assigned before Incarca so that the load finds it.
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace itemsheet
