/*
 * Fits the shared ledger window to the account sheet: captions, date bounds and the run go into
 * one config, from which the descriptor used by RptStoc is built.
 */
#include "reports/accountsheet/window.h"

#include "reports/frame/controller.h"

namespace accountsheet {

frame::ledger::LedgerConfig ledgerConfig() {
  frame::ledger::LedgerConfig s;
  s.window = frame::ledger::Window::Sheet;
  s.designCaption = QStringLiteral("Fisa Contului");
  s.caption = QStringLiteral("Fisa Cont");
  s.fromBounds = fromBounds;
  s.toBounds = toBounds;
  // The filters are read when the plan is requested, so it reflects the controls at that moment.
  s.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return composePlan(frame::ledger::readFilters(fc), fc.year(), frame::ledger::companyName(fc)).run;
  };
  return s;
}

const frame::WindowDescriptor& windowDescriptor() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const frame::WindowDescriptor d = frame::ledger::windowDescriptor(ledgerConfig());
  return d;
}

RptStoc::RptStoc(QWidget* parent)
    : frame::ledger::LedgerWindow(windowDescriptor(), frame::ledger::Window::Sheet,
                                  QStringLiteral(":/accountsheet/reports/"), parent) {}

}  // namespace accountsheet
