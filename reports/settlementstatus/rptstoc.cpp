/*
 * Joins the settlement descriptor and the partner layout into the report window.
 */
#include "reports/settlementstatus/rptstoc.h"

#include "reports/frame/partnerwindow.h"
#include "reports/settlementstatus/descriptor.h"

namespace settlementstatus {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::partner::partnerLayout(QStringLiteral(":/settlementstatus/reports/"));
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // Both panels start hidden; fraGrid appears when a lookup field lists its rows.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace settlementstatus
