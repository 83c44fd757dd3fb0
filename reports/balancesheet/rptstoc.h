#pragma once
// RptStoc: the window of the balance sheet.
#include "reports/frame/reportwindow.h"

namespace balancesheet {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace balancesheet
