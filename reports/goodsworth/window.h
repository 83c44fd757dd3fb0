#pragma once
// frmDescPUMP of the stock valuation: the validated months, the stock of the chosen month summed over
// the depots and valued per depot at its weighted average price, the company's valuation method.
#include "reports/frame/monthwindow.h"

namespace goodsworth {

// Per product with stock at the end of `month`: quantity over every depot, value as the sum of each
// depot's quantity times its PUMP, and the PUMP that value gives.
frame::Statement valuationStatement(int month, const QString& soc);

const frame::MonthWindowTables& tables();

class frmDescPUMP : public frame::MonthWindow {
  Q_OBJECT
public:
  explicit frmDescPUMP(QWidget* parent = nullptr) : frame::MonthWindow(tables(), parent) {}
};

}  // namespace goodsworth
