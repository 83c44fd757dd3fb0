#pragma once
// RptStoc: the window of the settlement report, the frame's partner report window.
#include "reports/frame/reportwindow.h"

namespace settlementstatus {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace settlementstatus
