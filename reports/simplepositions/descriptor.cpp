/*
 * Describes the window to the report frame and reads its controls back into a Current. A load
 * fills the currency list; a run goes through preCheck, which keeps Rate and RateDate in the
 * controller, and then through plan, where readWindow picks them up for runPlan.
 */
#include "reports/simplepositions/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"

namespace simplepositions {

namespace {

// "Lei" and the currency columns of [Curs Valutar], the first chosen.
void fillCurrencies(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QStringList currencies = frame::readCurrencies(fc.services());
  c.clearList(QStringLiteral("CmbValuta"));
  // Lei must stay at index 0: checkLatestRate looks for currency columns from index 1 on.
  c.addItem(QStringLiteral("CmbValuta"), Lei);
  for (const QString& currency : currencies) c.addItem(QStringLiteral("CmbValuta"), currency);
  c.setListIndex(QStringLiteral("CmbValuta"), 0);
}

frame::WindowDescriptor make() {
  frame::balance::BalanceVariant v;
  v.atDate = false;
  v.clientCaption = QStringLiteral("Balanta Curenta Clienti");
  v.criterion = QStringLiteral("Balanta curenta");
  v.clientsAllPartners = true;
  v.clientAccountsWith5311 = true;
  frame::WindowDescriptor d = frame::balance::balanceDescriptor(v);
  d.options.backToFiltersWaitsForViewer = true;
  d.onLoad = fillCurrencies;
  d.preCheck = preCheck;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readWindow(fc)); };
  return d;
}

}  // namespace

Current readWindow(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Current r;
  r.supplier = frame::balance::suppliers(fc.reportKind());
  r.soc = fc.soc();
  r.currency = c.text(QStringLiteral("CmbValuta"));
  if (r.currency.isEmpty()) r.currency = Lei;
  if (r.currency != Lei) {
    // In lei these are not read, and the defaults stand: rate 1 and no date.
    r.rate = fc.value(QStringLiteral("Rate")).toDouble();
    r.rateDate = fc.value(QStringLiteral("RateDate")).toDate();
  }
  // Ticked or undecided: no partner is left out for a zero balance.
  r.zeroBalances = c.value(QStringLiteral("chkStoc")) != 0;
  // Only a full tick counts here, unlike chkStoc above.
  r.exportAllowed = c.value(QStringLiteral("ckkExport")) == 1;
  r.filter = frame::balance::readFilter(fc);
  return r;
}

const frame::WindowDescriptor& windowDescriptor() {
  // Built at the first call and shared by all windows.
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace simplepositions
