#include "reports/incomestatement/rptstoc.h"

#include "reports/frame/statementwindow.h"
#include "reports/incomestatement/descriptor.h"

namespace incomestatement {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/incomestatement/reports/");
  const int width = 7200, height = 3600;
  frame::statements::openLayout(l, width, height);
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 240, 300, width - 480, 1200};
  c << ControlDef{ControlKind::Label, "lblDeLaData", "frmProduse", "De La Data:", 240, 540};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmProduse", {}, 1440, 480, 1575, 330};
  c << ControlDef{ControlKind::Label, "lblLaData", "frmProduse", "La Data:", 3480, 540};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmProduse", {}, 4440, 480, 1575, 330};
  frame::statements::closeLayout(l, width, height);
  return l;
}

}  // namespace

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  controls().setVisible(QStringLiteral("fraMesaj"), false);
}

}  // namespace incomestatement
