/*
 * Describes the balance window as data and turns its controls into a run plan. The plan callback
 * reads the controls afresh at each call into an AtDate, from which alone the statement is built.
 */
#include "reports/positionsatdate/descriptor.h"

#include "reports/frame/controller.h"

namespace positionsatdate {

using namespace frame::balance;

namespace {

frame::WindowDescriptor make() {
  BalanceVariant v;
  v.atDate = true;
  v.clientCaption = QStringLiteral("Balanta Clienti la Data");
  v.criterion = QStringLiteral("Balanta la data...");
  // Every document in its own currency.
  v.currencies = {QStringLiteral("Moneda document")};
  frame::WindowDescriptor d = balanceDescriptor(v);
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readWindow(fc)); };
  return d;
}

}  // namespace

AtDate readWindow(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  AtDate a;
  a.supplier = suppliers(fc.reportKind());
  a.soc = fc.soc();
  a.date = c.date(QStringLiteral("Ladata"));
  // Index 0 or below sorts by name, 1 and up by code.
  a.byName = c.listIndex(QStringLiteral("cmbOrdonareRaport")) <= 0;
  // A value of 1 keeps the zero balances: runPlan then sends ZeroBalanceSwitch as "False".
  a.zeroBalances = c.value(QStringLiteral("chkStoc")) == 1;
  a.exportAllowed = c.value(QStringLiteral("ckkExport")) == 1;
  a.filter = readFilter(fc);
  return a;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace positionsatdate
