#pragma once
// RptStoc: the stock card window.
#include "reports/frame/stocklayout.h"

namespace itemhistory {

// The window's tables (lookups, keys, dates, run) and its controls at the design's geometry.
const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {}
};

}  // namespace itemhistory
