/*
 * Builds the window from the shared descriptor and layout, then hides two frames once the base
 * constructor has run.
 */
#include "reports/allocationcheck/rptstoc.h"

#include "reports/allocationcheck/descriptor.h"

namespace allocationcheck {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : {frame::ctl::GridFrame, frame::ctl::WaitFrame}) controls().setVisible(hidden, false);
}

}  // namespace allocationcheck
