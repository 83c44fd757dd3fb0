#include "reports/issuevouchers/clsissuevouchers.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/issuevouchers/rptstoc.h"

namespace issuevouchers {

clsIssueVouchers::clsIssueVouchers(QObject* parent) : QObject(parent) {}

void clsIssueVouchers::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                               const QString& Soc, int IdSoc, const QString& AplPath) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc, IdSoc, AplPath);
  });
}

}  // namespace issuevouchers
