#pragma once
// RptStoc: the window of the invoice balance report, the frame's partner report window.
#include "reports/frame/reportwindow.h"

namespace billregister {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace billregister
