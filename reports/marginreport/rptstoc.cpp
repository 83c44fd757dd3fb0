/*
 * Builds the window from its descriptor and a producer layout that is made on the first call and
 * kept for later windows, then hides two controls.
 */
#include "reports/marginreport/rptstoc.h"

#include "reports/frame/producerwindow.h"
#include "reports/marginreport/descriptor.h"

namespace marginreport {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::producerWindowLayout(QStringLiteral(":/marginreport/reports/"), false);
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace marginreport
