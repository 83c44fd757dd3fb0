#pragma once
// RptStoc: the window of the price offer.
#include "reports/frame/reportwindow.h"

namespace quotations {

// The window's controls at the design's geometry.
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // A number as text with "." as the decimal separator whatever the locale (offer.h, valText).
  Q_INVOKABLE QString ValText(const double& m_Valoare) const;
};

}  // namespace quotations
