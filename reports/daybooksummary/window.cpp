#include "reports/daybooksummary/window.h"

#include "reports/frame/controller.h"

namespace daybooksummary {

Filters readFilters(frame::FrameController& fc) {
  Filters f;
  static_cast<frame::ledger::LedgerFilters&>(f) = frame::ledger::readFilters(fc);
  f.side = fc.controls().listIndex(frame::ledger::name::Side) == kDebit ? kDebit : kCredit;
  return f;
}

frame::ledger::LedgerConfig ledgerConfig() {
  frame::ledger::LedgerConfig s;
  s.window = frame::ledger::Window::JournalSummary;
  s.designCaption = QStringLiteral("Registru jurnal sintetic");
  s.fromBounds = fromBounds;
  s.toBounds = toBounds;
  s.viewerPrints = true;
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
    : frame::ledger::LedgerWindow(windowDescriptor(), frame::ledger::Window::JournalSummary,
                                  QStringLiteral(":/daybooksummary/reports/"), parent) {}

}  // namespace daybooksummary
