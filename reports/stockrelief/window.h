#pragma once
// frmDescPUMP of the stock discharge justification: every month offered, the lines of the month's
// discharge notes from justdesc, a line without a discharge price shown with its price in red.
#include "reports/frame/monthwindow.h"

namespace stockrelief {

// The month's discharge lines in the report's order: kind, document kind, accounts, day, product,
// document.
frame::Statement dischargeStatement(int month);

const frame::MonthWindowTables& tables();

class frmDescPUMP : public frame::MonthWindow {
  Q_OBJECT
public:
  explicit frmDescPUMP(QWidget* parent = nullptr) : frame::MonthWindow(tables(), parent) {}
};

}  // namespace stockrelief
