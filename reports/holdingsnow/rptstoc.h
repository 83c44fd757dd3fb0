#pragma once
// RptStoc: the current stock window, ungrouped (HoldingsCosted) or grouped by cmbGrupare (HoldingsNow):
// one design in two options.
#include "reports/frame/stocklayout.h"

namespace holdingsnow {

const frame::WindowDescriptor& windowDescriptor(bool grouped);
const frame::WindowLayout& windowLayout(bool grouped);

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : RptStoc(false, parent) {}

protected:
  RptStoc(bool grouped, QWidget* parent) : frame::StockWindow(windowDescriptor(grouped), windowLayout(grouped), parent) {}
};

// HoldingsNow's window: a type of its own, so that each module keeps its one window.
class RptStocGrouped : public RptStoc {
  Q_OBJECT
public:
  explicit RptStocGrouped(QWidget* parent = nullptr) : RptStoc(true, parent) {}
};

}  // namespace holdingsnow
