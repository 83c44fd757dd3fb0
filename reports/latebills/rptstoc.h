#pragma once
// RptStoc: the window of the overdue invoices report, the frame's partner report window.
#include "reports/frame/reportwindow.h"

namespace latebills {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace latebills
