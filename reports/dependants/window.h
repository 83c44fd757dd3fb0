#pragma once
// RptStoc of the insured persons list: the payroll month window; the employees of the chosen month with the
// co-insured persons they support, one line per co-insured person.
#include "reports/frame/monthwindow.h"

namespace dependants {

// The month's co-insured persons with their employee; the month reaches the server as its name.
frame::Statement insuredStatement(const QString& monthName);
// "Lista Nominala Persoane Asigurate si Coasigurate (cf. O UG 150/2002) pe Luna - Martie, 2026".
QString title(const QString& monthName, int year);

const frame::MonthWindowTables& tables();

class RptStoc : public frame::MonthWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::MonthWindow(tables(), parent) {}
};

}  // namespace dependants
