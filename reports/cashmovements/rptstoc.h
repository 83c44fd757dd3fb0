#pragma once
// RptStoc: the window of the receipts and payments report.
#include "reports/frame/reportwindow.h"

namespace cashmovements {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace cashmovements
