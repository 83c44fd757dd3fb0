#include "reports/generalledger/window.h"

#include "reports/frame/controller.h"

namespace generalledger {

frame::ledger::LedgerConfig ledgerConfig() {
  frame::ledger::LedgerConfig s;
  s.window = frame::ledger::Window::Sheet;
  s.designCaption = QStringLiteral("Cartea Mare Sah");
  s.fromBounds = fromBounds;
  s.toBounds = toBounds;
  s.viewerPrints = true;
  s.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    Plan p = composePlan(frame::ledger::readFilters(fc), fc.year(), frame::ledger::companyName(fc));
    return p.run;
  };
  return s;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = frame::ledger::windowDescriptor(ledgerConfig());
  return d;
}

RptStoc::RptStoc(QWidget* parent)
    : frame::ledger::LedgerWindow(windowDescriptor(), frame::ledger::Window::Sheet,
                                  QStringLiteral(":/generalledger/reports/"), parent) {}

}  // namespace generalledger
