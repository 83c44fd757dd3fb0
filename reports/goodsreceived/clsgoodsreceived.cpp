#include "reports/goodsreceived/clsgoodsreceived.h"

#include "reports/frame/productchain.h"
#include "reports/goodsreceived/rptstoc.h"

namespace goodsreceived {

clsGoodsReceived::clsGoodsReceived(QObject* parent) : QObject(parent) {}

void clsGoodsReceived::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc) {
  frame::openAtWorkingDate<RptStoc>(bConn, DataProgram, Soc);
}

}  // namespace goodsreceived
