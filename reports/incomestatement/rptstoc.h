#pragma once
// RptStoc: the window of the profit and loss account.
#include "reports/frame/reportwindow.h"

namespace incomestatement {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace incomestatement
