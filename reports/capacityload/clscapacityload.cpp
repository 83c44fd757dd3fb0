#include "reports/capacityload/clscapacityload.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/capacityload/rptstoc.h"

namespace capacityload {

clsCapacityLoad::clsCapacityLoad(QObject* parent) : QObject(parent) {}

void clsCapacityLoad::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace capacityload
