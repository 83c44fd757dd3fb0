#include "reports/billregister/clstoatefacturile.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/billregister/rptstoc.h"

namespace billregister {

clsToateFacturile::clsToateFacturile(QObject* parent) : QObject(parent) {}

void clsToateFacturile::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                                const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, argDataProgram.date(), Soc);
  });
}

}  // namespace billregister
