#include "reports/daybooksummary/window.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"

namespace daybooksummary {

namespace {

// The credit register lists credit movements, which the functions give as negative amounts: it
// shows them, and their totals, as the positive amounts booked.
void showCreditsPositive(report::Report& rpt) {
  const QList<QPair<QString, QString>> sums = {
      {"Section4", "Suma"}, {"Section5", "TotalSuma_1"}, {"SectiuneLei", "TotalSuma"}};
  for (const auto& [section, object] : sums) {
    rpt.onFormat(section, [object = object](report::FormatContext& f) {
      report::ObjectState& o = f.object(object);
      const QVariant v = f.fieldValue(object);
      if (v.isNull()) return;
      o.value = -v.toDouble();
      o.valueSet = true;
    });
  }
}

}  // namespace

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
    const Filters f = readFilters(fc);
    Plan p = composePlan(f, fc.year(), frame::ledger::companyName(fc));
    p.run.suppressed = p.suppressedSections;
    if (f.side == kCredit) p.run.prepare = showCreditsPositive;
    return p.run;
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
