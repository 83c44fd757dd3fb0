#include "reports/payroll/clspayroll.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/payroll/window.h"

namespace payroll {

clsPayroll::clsPayroll(QObject* parent) : QObject(parent) {}

void clsPayroll::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                      const QString& strSocietate) {
  com::guard([&] {
    RptPayroll* w = com::SingleWindow<RptPayroll>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc, QString(), QString(), QString(), strSocietate);
  });
}

}  // namespace payroll
