#pragma once
// RptStoc: the stock card window.
#include "reports/frame/reportwindow.h"

namespace itemhistory {

// The window's tables (lookups, keys, dates, run) and its controls at the design's geometry.
const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Loads the window: the company id and the application folder are kept for the reprints.
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& strPath);
};

}  // namespace itemhistory
