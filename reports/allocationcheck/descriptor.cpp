/*
 * Describes the report window to the frame and turns its controls into a run. The descriptor and
 * the layout are both built from variant(), so they share one set of captions, kinds and
 * currencies, and variant() also carries runPlan as the callback that reads the selection.
 */
#include "reports/allocationcheck/descriptor.h"

#include "reports/allocationcheck/check.h"
#include "reports/frame/centrewindow.h"
#include "reports/frame/controller.h"

namespace allocationcheck {
namespace {

namespace c = frame::centres;

c::CentreVariant variant() {
  c::CentreVariant v;
  v.allocationCheck = true;
  v.caption = QStringLiteral("Verificare Repartizari Centre Venit/Cost");
  v.reportKinds = kindEntries();
  // LeiEquivalent has to stay first: runPlan turns index 0 or below into the empty currency, while
  // later entries pass by their text.
  v.fixedCurrencies = {LeiEquivalent, Lei};
  v.reports = QStringLiteral(":/allocationcheck/reports/");
  v.plan = runPlan;
  return v;
}

}  // namespace

std::optional<frame::RunPlan> runPlan(frame::FrameController& fc) {
  frame::Controls& k = fc.controls();
  const c::Selection s = c::readSelection(fc);
  // "Echivalent ROL": every value in lei; "ROL" or a currency: the documents kept in it.
  const QString currency = k.listIndex(c::name::Currency) <= 0 ? QString() : k.text(c::name::Currency);
  frame::RunPlan p;
  p.statement = checkStatement(s, currency);
  p.reportObject = QStringLiteral("CRBalantaClientiCompleta");
  // Index 1 is "Detaliat"; any other index, no choice included, gets the sections hidden for
  // "Sumar".
  p.suppressed = hiddenSections(k.listIndex(frame::ctl::Criterion) == 1);
  p.exportButton = k.value(c::name::Export) == 1;
  return p;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = c::centreDescriptor(variant());
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = c::centreLayout(variant());
  return l;
}

}  // namespace allocationcheck
