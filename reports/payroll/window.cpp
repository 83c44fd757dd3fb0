#include "reports/payroll/window.h"

#include "reports/frame/controller.h"

namespace payroll {

const frame::WindowDescriptor& descriptor() {
  static const frame::WindowDescriptor d = [] {
    using namespace frame::staff;
    StaffVariant v{"Rapoarte Salarii - Lista salariati", "Stat de plata", false, true, [](frame::FrameController& fc) {
                     return payrollPlan(fc, {"CRPayrollAvans", "CRPayroll", "*", true, false});
                   }};
    v.kindLabel = QStringLiteral("Stat de plata:");
    v.comboRing = {Month, Kind, Grouping, Order};
    // Printing whitens the heading band, the rest to pay and the totals.
    v.printWhite = {0x00DBDBDB, 0x00BFFFFF, 0x00C1D7B0};
    frame::WindowDescriptor w = staffDescriptor(v);
    w.preCheck = payrollPreCheck;
    return w;
  }();
  return d;
}

RptPayroll::RptPayroll(QWidget* parent)
    : frame::staff::StaffWindow(descriptor(), [] {
        static const frame::WindowLayout l = frame::staff::staffLayout(QStringLiteral(":/payroll/reports/"), "Stat de plata:");
        return l;
      }(), parent) {}

void RptPayroll::OpenPaySlip(const report::ClickInfo& info) {
  // The slip of the kind and month the statement was run with, whatever the combos say now.
  openForEmployee(info, QStringLiteral("PaySlips.clsPaySlips"),
                  {controller().value(QStringLiteral("ranKind")), controller().value(QStringLiteral("ranMonth"))});
}

}  // namespace payroll
