#include "reports/accounttotals/window.h"

#include "reports/accounttotals/drilldown.h"
#include "reports/frame/controller.h"

namespace accounttotals {

namespace name = frame::ledger::name;

Filters readFilters(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.kind = c.listIndex(name::Kind) == kSynthetic ? kSynthetic : kAnalytic;
  f.opening = c.listIndex(name::Opening) == kOpeningBalances ? kOpeningBalances : kOpeningTurnovers;
  f.from = c.date(name::From);
  f.to = c.date(name::To);
  f.grupa = c.text(name::Grupa);
  f.subgrupa = c.text(name::Subgrupa);
  f.account = c.text(name::SingleAccount);
  f.operatie = qMax(0, c.listIndex(name::Operatie));
  f.journal = c.text(name::Journals);
  f.currency = c.text(name::Currency);
  f.currencyIndex = qMax(0, c.listIndex(name::Currency));
  f.class8 = c.value(name::Class8) == 1;
  f.classTotals = c.value(name::ClassTotals) == 1;
  f.subclassTotals = c.value(name::SubclassTotals) == 1;
  return f;
}

frame::ledger::LedgerConfig ledgerConfig() {
  frame::ledger::LedgerConfig s;
  s.window = frame::ledger::Window::TrialBalance;
  s.designCaption = QStringLiteral("Balanta Contabilitate");
  s.caption = QStringLiteral("Balanta Contabila");
  // Both pickers hold 1 January to 31 January of the next year.
  s.fromBounds = s.toBounds = [](int year) { return frame::ledger::DateBounds{QDate(year, 1, 1), QDate(year + 1, 1, 31)}; };
  s.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return composePlan(readFilters(fc), fc.year(), frame::ledger::companyName(fc)).run;
  };
  return s;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = frame::ledger::windowDescriptor(ledgerConfig());
  return d;
}

RptStoc::RptStoc(QWidget* parent)
    : frame::ledger::LedgerWindow(windowDescriptor(), frame::ledger::Window::TrialBalance, kReportFolder, parent) {}

void RptStoc::showReport(const frame::RunPlan& plan) {
  const Filters f = readFilters(controller());
  frame::ReportWindow::showReport(plan);
  shown_ = f;
}

void RptStoc::fieldClicked(const report::ClickInfo& info) {
  if (!shown_) return;
  const frame::LoadArgs& a = controller().loadArgs();
  const SheetCaller caller{Priza, QDateTime(a.date, QTime()), a.company, a.companyId};
  openAccountSheet(*this, Caption(), caller, *shown_, info);
}

}  // namespace accounttotals
