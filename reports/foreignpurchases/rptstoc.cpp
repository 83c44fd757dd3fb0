#include "reports/foreignpurchases/rptstoc.h"

#include "reports/foreignpurchases/descriptor.h"
#include "reports/frame/producerwindow.h"

namespace foreignpurchases {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::producerWindowLayout(QStringLiteral(":/foreignpurchases/reports/"), true);
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace foreignpurchases
