#pragma once
// RptPayroll: the month's payroll statement of the employees the filters select, the advance statement
// or the settlement statement by the kind combo; a click on an employee's line opens that employee's pay
// slip of the month and kind the statement was run with.
#include "reports/frame/staffwindow.h"

namespace payroll {

const frame::WindowDescriptor& descriptor();

class RptPayroll : public frame::staff::StaffWindow {
  Q_OBJECT
public:
  explicit RptPayroll(QWidget* parent = nullptr);
  // The viewer's click: an employee's line (its field `cod`) opens the pay slips ("PaySlips.clsPaySlips",
  // late-bound: connection, working date, company, company id, code, kind, month); nothing is told when
  // they cannot open. Any other click shows the clicked line's last value.
  void OpenPaySlip(const report::ClickInfo& info);

protected:
  void fieldClicked(const report::ClickInfo& info) override { OpenPaySlip(info); }
};

}  // namespace payroll
