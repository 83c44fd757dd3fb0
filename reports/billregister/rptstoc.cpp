#include "reports/billregister/rptstoc.h"

#include "reports/billregister/descriptor.h"

namespace billregister {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace billregister
