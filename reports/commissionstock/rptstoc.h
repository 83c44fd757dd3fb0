#pragma once
// RptStoc: the consignment window. Its viewer leaves room below it and the pick list opens where the
// filter panel stands.
#include "reports/frame/stocklayout.h"

namespace commissionstock {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // The viewer at (0, 0) over the window's outer width and its outer height less 350 twips; the pick
  // list at the filter panel's place; cmdViz and Command1 200 twips apart from the viewer's right edge.
  void FitViewerToForm();
};

}  // namespace commissionstock
