#include "reports/incomestatement/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/statementwindow.h"
#include "reports/incomestatement/computation.h"

namespace incomestatement {
namespace {

Sums readSums(frame::FrameController& fc, Column column, const QDate& from, const QDate& to) {
  const ado::RecordsetPtr rs = fc.services().openRecordset(composeStatement(column, from, to));
  Sums s{};
  if (!rs || rs->EOF_()) return s;
  for (int i = 0; i < kSums && i < rs->fields().Count(); ++i) {
    const QVariant v = rs->fields().Item(i).Value();
    if (!v.isNull() && v.isValid()) s[size_t(i)] = v.toDouble();
  }
  rs->Close();
  return s;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::statements::descriptor(true, frame::ctl::Run, frame::statements::To);
  d.designCaption = QStringLiteral("Contul de Profit si Pierdere");
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(fc); };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

frame::RunPlan runPlan(frame::FrameController& fc) {
  const QDate from = fc.controls().date(frame::statements::From);
  const QDate to = fc.controls().date(frame::statements::To);
  frame::RunPlan plan = frame::statements::plan(fc, QStringLiteral("CRContProfitPierderi"));
  for (const Column column : {Column::Only891, Column::AllEntries}) {
    const QMap<int, qint64> c = cells(readSums(fc, column, from, to));
    for (auto it = c.cbegin(); it != c.cend(); ++it) plan.texts << qMakePair(cellName(it.key(), column), cellText(it.value()));
  }
  plan.texts << qMakePair(QStringLiteral("TextPerioada"), periodCaption(to));
  return plan;
}

}  // namespace incomestatement
