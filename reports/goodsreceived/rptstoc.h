#pragma once
// RptStoc: the window of the receipt notes report.
#include "reports/frame/reportwindow.h"

namespace goodsreceived {

// The window's controls at the design's geometry.
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace goodsreceived
