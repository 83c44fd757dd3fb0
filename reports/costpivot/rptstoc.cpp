/*
 * Builds the window from the CostPivot descriptor and layout, then hides GridFrame and WaitFrame
 * from the start.
 */
#include "reports/costpivot/rptstoc.h"

#include "reports/costpivot/descriptor.h"

namespace costpivot {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : {frame::ctl::GridFrame, frame::ctl::WaitFrame}) controls().setVisible(hidden, false);
}

}  // namespace costpivot
