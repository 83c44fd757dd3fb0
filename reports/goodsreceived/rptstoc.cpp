#include "reports/goodsreceived/rptstoc.h"

#include "reports/frame/productchain.h"
#include "reports/goodsreceived/descriptor.h"

namespace goodsreceived {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::producerWindowLayout(QStringLiteral(":/goodsreceived/reports/"));
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace goodsreceived
