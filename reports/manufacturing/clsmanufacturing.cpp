#include "reports/manufacturing/clsmanufacturing.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/manufacturing/rptstoc.h"

namespace manufacturing {

clsManufacturing::clsManufacturing(QObject* parent) : QObject(parent) {}

void clsManufacturing::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace manufacturing
