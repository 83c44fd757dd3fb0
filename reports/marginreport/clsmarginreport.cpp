#include "reports/marginreport/clsmarginreport.h"

#include "reports/frame/productchain.h"
#include "reports/marginreport/rptstoc.h"

namespace marginreport {

clsMarginReport::clsMarginReport(QObject* parent) : QObject(parent) {}

void clsMarginReport::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc) {
  frame::openAtWorkingDate<RptStoc>(bConn, DataProgram, Soc);
}

}  // namespace marginreport
