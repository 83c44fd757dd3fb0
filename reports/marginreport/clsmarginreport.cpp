#include "reports/marginreport/clsmarginreport.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/marginreport/rptstoc.h"

namespace marginreport {

clsMarginReport::clsMarginReport(QObject* parent) : QObject(parent) {}

void clsMarginReport::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(QString(), DataProgram.date(), Soc);
  });
}

}  // namespace marginreport
