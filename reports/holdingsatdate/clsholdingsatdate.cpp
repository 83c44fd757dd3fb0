#include "reports/holdingsatdate/clsholdingsatdate.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/holdingsatdate/rptstoc.h"

namespace holdingsatdate {

clsHoldingsAtDate::clsHoldingsAtDate(QObject* parent) : QObject(parent) {}

void clsHoldingsAtDate::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace holdingsatdate
