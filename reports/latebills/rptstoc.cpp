#include "reports/latebills/rptstoc.h"

#include "reports/latebills/descriptor.h"

namespace latebills {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace latebills
