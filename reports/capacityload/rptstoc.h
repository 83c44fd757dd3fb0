#pragma once
// RptStoc: the window of the production centres' occupation.
#include "reports/frame/reportwindow.h"

namespace capacityload {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Fills and shows the window at the working date; Soc and Id are not used.
  void Incarca(const QDate& DataProgram, const QString& Soc, int Id);
};

}  // namespace capacityload
