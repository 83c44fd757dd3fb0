#include "reports/vatreturn/clsvatreturn.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/vatreturn/rptstoc.h"

namespace vatreturn {

clsVatReturn::clsVatReturn(QObject* parent) : QObject(parent) {}

void clsVatReturn::Apel(const QString& soc, ado::Connection* bConn, const QDateTime& DataProgram, qint32 IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(soc, DataProgram.date(), IdSoc);
  });
}

}  // namespace vatreturn
