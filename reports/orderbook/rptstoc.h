#pragma once
// RptStoc: the window of the client and supplier orders report.
#include "reports/frame/reportwindow.h"

namespace orderbook {

// The window's controls at the design's geometry.
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

protected:
  void bindData(report::Report& report, const frame::Statement& statement) override;
};

}  // namespace orderbook
