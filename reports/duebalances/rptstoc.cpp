#include "reports/duebalances/rptstoc.h"

#include "reports/duebalances/run.h"

namespace duebalances {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace duebalances
