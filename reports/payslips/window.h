#pragma once
// RptPaySlips: the month's pay slips of the employees the filters select, advance or settlement slips by
// the kind combo; a click on a slip opens that employee in the staff list.
#include "reports/frame/staffwindow.h"

namespace payslips {

const frame::WindowDescriptor& descriptor();

class RptPaySlips : public frame::staff::StaffWindow {
  Q_OBJECT
public:
  explicit RptPaySlips(QWidget* parent = nullptr);
  // The viewer's click: a slip (its field `cod`) opens the staff list for that code ("StaffRoll.clsStaffRoll",
  // late-bound: connection, working date, company, company id, code); nothing is told when it cannot open.
  // Any other click shows the clicked line's last value.
  void OpenStaffRecord(const report::ClickInfo& info);

protected:
  void fieldClicked(const report::ClickInfo& info) override { OpenStaffRecord(info); }
};

}  // namespace payslips
