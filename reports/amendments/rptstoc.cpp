/*
 * Lays out the corrections window and builds it on frame::ReportWindow from this layout and the
 * module's descriptor. Control names tie the parts together: the descriptor's rules and
 * readFilters look controls up by these strings, so a rename here must be made there too.
 */
#include "reports/amendments/rptstoc.h"

#include "reports/amendments/descriptor.h"

namespace amendments {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/amendments/reports/");
  QList<ControlDef>& c = l.controls;
  frame::addOpeningControls(c, 9135, 4335);

  // Controls inside Frame1 are placed from its own corner. The input rows start 500 apart, at 300,
  // 800, 1300 and 1800, and the last ends at 2160 of the height of 2500.
  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 200, 950, 8000, 2500};
  c << ControlDef{ControlKind::Label, "lblPerioada", "Frame1", "Perioada:", 120, 360};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "Frame1", {}, 2000, 300, 1335, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "lblLinie", "Frame1", "-", 3420, 360};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "Frame1", {}, 3600, 300, 1335, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "lblCodBanca", "Frame1", "Filtrare Cont Tert:", 120, 860};
  c << ControlDef{ControlKind::TextBox, "txtCodBanca", "Frame1", {}, 2000, 800, 3500, 360};
  c << ControlDef{ControlKind::Label, "lblValuta", "Frame1", "Moneda:", 120, 1360, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbValuta", "Frame1", {}, 2000, 1300, 3500, 360};
  c << ControlDef{ControlKind::Label, "lblSelectie", "Frame1", "Tip Corectii:", 120, 1860, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbSelectie", "Frame1", {}, 2000, 1800, 3500, 360};

  frame::addClosingControls(c, 3600, 6120, QPoint(1400, 1700));
  return l;
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid
// for every window.
const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

// The base constructor runs first, so both frames can be reached by name when they are hidden
// here.
RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace amendments
