#include "reports/marginreport/rptstoc.h"

#include "reports/frame/productchain.h"
#include "reports/marginreport/descriptor.h"

namespace marginreport {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l = frame::producerWindowLayout(QStringLiteral(":/marginreport/reports/"));
  // The sort combo beside the totals box.
  int at = 0;
  while (l.controls[at].name != QLatin1String("chkTotale")) ++at;
  l.controls.insert(at + 1, ControlDef{ControlKind::Label, "lblSortare", "frmEnable", "Sortare:", 5400, 465, 0, 0, 0x0000FF00});
  l.controls.insert(at + 2, ControlDef{ControlKind::Combo, "cmbSortare", "frmEnable", {}, 6135, 397, 2100, 360, {}, {}, 9, 0});
  return l;
}

}  // namespace

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace marginreport
