/*
 * Binds the shared stock window to this module's descriptor and layout, which the constructor
 * hands to the base class.
 */
#pragma once
// RptStoc: the product sheet window.
#include "reports/frame/stocklayout.h"

namespace itemsheet {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {}
};

}  // namespace itemsheet
