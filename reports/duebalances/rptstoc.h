#pragma once
// RptStoc: the window of the due balances report, the frame's partner report window.
#include "reports/frame/reportwindow.h"

namespace duebalances {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace duebalances
