#include "reports/positionsatdate/rptstoc.h"

#include "platform/report/document.h"
#include "reports/frame/balancewindow.h"
#include "reports/positionsatdate/descriptor.h"

namespace positionsatdate {

using namespace frame::balance;

namespace {
const frame::WindowLayout& balanceWindowLayout() {
  static const frame::WindowLayout l = balanceLayout(true, QStringLiteral(":/positionsatdate/reports/"));
  return l;
}
}  // namespace

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), balanceWindowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::Incarca(bool Tip, const QDate& DataProgram, const QString& Soc) {
  frame::ReportWindow::Incarca(kindOf(Tip), DataProgram, Soc);
}

void RptStoc::fieldClicked(const report::ClickInfo& info) {
  frame::FrameController& fc = controller();
  const CardCaller caller{Priza, fc.workingDate(), fc.loadArgs().company, controls().date(QStringLiteral("Ladata"))};
  openPartnerCard(*this, Caption(), suppliers(fc.reportKind()), caller, info);
}

}  // namespace positionsatdate
