#pragma once
// RptStoc: the stock at a date window.
#include "reports/frame/reportwindow.h"

namespace holdingsatdate {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace holdingsatdate
