#pragma once
// RptStoc: the window of the import and export invoices.
#include "reports/frame/reportwindow.h"

namespace foreignpurchases {

// The window's controls at the design's geometry.
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace foreignpurchases
