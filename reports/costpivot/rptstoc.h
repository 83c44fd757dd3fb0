#pragma once
// RptStoc: the window of the CostPivot report, the frame's centre window (centrewindow.h).
#include "reports/frame/reportwindow.h"

namespace costpivot {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace costpivot
