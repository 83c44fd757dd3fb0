#pragma once
// RptStoc of the staff list: the staff-filter window; one line per employee who passes the filters, grouped
// by one attribute when a grouping is chosen.
#include "reports/frame/staffwindow.h"

namespace staffroll {

// The list's statement: `grup` first only with a grouping, then the employee's columns; every filter of the
// window, each value a parameter; ordered by the group's value (a date as a date) and by name or code.
frame::Statement staffRollStatement(const frame::staff::StaffFilters& f, const QString& grouping, const QString& order);

const frame::WindowDescriptor& descriptor();

class RptStoc : public frame::staff::StaffWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace staffroll
