#pragma once
// RptStoc: the window of the production realised in a period.
#include "reports/frame/reportwindow.h"

namespace manufacturing {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Fills and shows the window at the working date; Soc and IdSoc are not used.
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace manufacturing
