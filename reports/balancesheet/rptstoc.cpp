#include "reports/balancesheet/rptstoc.h"

#include "reports/balancesheet/descriptor.h"
#include "reports/frame/statementwindow.h"
#include "shared/numericfield/numericfield.h"

namespace balancesheet {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/balancesheet/reports/");
  const int width = 7800, height = 3000;
  frame::statements::openLayout(l, width, height);
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Label, "lblDeLaData", "frmEnable", "De La Data:", 240, 420};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 1440, 360, 1575, 330};
  c << ControlDef{ControlKind::Label, "lblLaData", "frmEnable", "La Data:", 240, 900};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 1440, 840, 1575, 330};
  // The vertical line between the dates and the currency.
  c << ControlDef{ControlKind::Label, "Line1", "frmEnable", {}, 3600, 300, 15, 1000, {}, 0x0000FF00};
  c << ControlDef{ControlKind::Label, "lblValuta", "frmEnable", "Moneda:", 4080, 420};
  c << ControlDef{ControlKind::Combo, "CmbValuta", "frmEnable", {}, 5280, 360, 2160, 360};
  c << ControlDef{ControlKind::Label, "lblCurs", "frmEnable", "Cursul:", 4080, 900};
  c << ControlDef{ControlKind::NumericField, "txtCurs", "frmEnable", {}, 5280, 840, 2160, 360};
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
  // The rate: four decimals, no unit.
  if (auto* rate = as<NumericField>(Rate)) {
    rate->setNumarZecimale(4);
    rate->setForma(QString());
  }
}

}  // namespace balancesheet
