#pragma once
// RptStoc: the stock balance window.
#include "reports/frame/stocklayout.h"

namespace goodsturnover {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {}
};

}  // namespace goodsturnover
