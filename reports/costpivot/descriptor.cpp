/*
 * Fits the frame's centre window to the crosstab and turns its controls into a run. One variant
 * feeds both the descriptor and the layout, which are built once and then shared. The variant also
 * carries runPlan, which reads the selection, settles rate, kind and grouping, and lets
 * crosstab.cpp write the statement and captions.
 */
#include "reports/costpivot/descriptor.h"

#include "reports/costpivot/crosstab.h"
#include "reports/frame/controller.h"

namespace costpivot {
namespace {

namespace c = frame::centres;

c::CentreVariant variant() {
  c::CentreVariant v;
  v.allocationCheck = false;
  v.caption = QStringLiteral("Raport Centre Cost/Venit");
  v.reportKinds = kindEntries();
  v.fixedCurrencies = {QStringLiteral("Lei")};
  v.reports = QStringLiteral(":/costpivot/reports/");
  v.plan = runPlan;
  return v;
}

}  // namespace

std::optional<frame::RunPlan> runPlan(frame::FrameController& fc) {
  frame::Controls& k = fc.controls();
  const c::Selection s = c::readSelection(fc);
  // Index 0 is the fixed "Lei" entry; -1, with nothing selected, counts as lei too.
  const bool lei = k.listIndex(c::name::Currency) <= 0;
  QString rate;
  if (!lei) {
    // The rate column is an identifier: only a column the window read from the rate table.
    const std::optional<QString> column = c::rateColumn(k.text(c::name::Currency), c::rateColumns(fc));
    if (!column) throw ado::Error(5, QStringLiteral("Moneda \"%1\" nu este o coloana a cursului valutar.").arg(k.text(c::name::Currency)));
    rate = *column;
  }
  // A list with nothing selected gives -1, which becomes 0, Total. The upper limits here and on
  // the next line must grow with the enums.
  const Kind kind = Kind(qBound(0, k.listIndex(frame::ctl::Criterion), 3));
  const Grouping grouping = Grouping(qBound(0, k.listIndex(c::name::Grouping), 2));
  frame::RunPlan p;
  p.statement = crosstabStatement(s, kind, grouping, rate);
  p.reportObject = reportObject(kind);
  p.texts << qMakePair(QStringLiteral("Text1"), title(k.text(c::name::Grouping)));
  p.texts << qMakePair(QStringLiteral("Text2"), currencyLine(k.text(c::name::Currency)));
  p.unbound << qMakePair(QStringLiteral("UnboundNumber1"), QVariant(lei ? 0 : 1));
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

}  // namespace costpivot
