#pragma once
// RptStoc of the income tax grid: the payroll month window; the monthly grid of the chosen month.
#include "reports/frame/monthwindow.h"

namespace levybook {

// The brackets of the monthly grid (TIP 0) of `month` (1 to 12), by their lower bound.
frame::Statement gridStatement(int month);
// "Grila de Impozitare Luna - Martie, 2026".
QString title(const QString& monthName, int year);

const frame::MonthWindowTables& tables();

class RptStoc : public frame::MonthWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::MonthWindow(tables(), parent) {}
};

}  // namespace levybook
