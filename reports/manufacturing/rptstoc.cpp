#include "reports/manufacturing/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/manufacturing/production.h"

namespace manufacturing {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/manufacturing/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 480, 11775, 6300};
  c << ControlDef{ControlKind::Label, "lblTipRaport", "frmEnable", "Raport detaliat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1800, 397, 2535, 360};
  c << ControlDef{ControlKind::Label, "lblInterval", "frmEnable", "Interval:", 7600, 465};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 8475, 412, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinie", "frmEnable", "-", 9945, 465};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 10140, 412, 1335, 330};

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse Finite", 200, 950, 11375, 4500};
  const QList<QPair<QString, QString>> products = {{"txtTipProdus", "Tip de Produse:"},
                                                   {"txtGrupaProdus", "Grupa de Produse:"},
                                                   {"txtSubGrupaProdus", "Subgrupa de Produse:"},
                                                   {"txtCodProdus", "Denumire  Produs:"}};
  int top = 400;
  for (const auto& [name, label] : products) {
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmProduse", label, 120, top + 60};
    c << ControlDef{ControlKind::TextBox, name, "frmProduse", {}, 2160, top, 3615, 360};
    top += 600;
  }
  c << ControlDef{ControlKind::Label, "lblDepozit", "frmProduse", "    Depozitul: ", 6000, 460, 1500, 300};
  c << ControlDef{ControlKind::CheckList, "cmbDepozit", "frmProduse", {}, 7560, 400, 3600, 2160};

  frame::addClosingControls(c, 5600, 7680, QPoint(2760, 2880));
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

void RptStoc::Incarca(const QDate& DataProgram, const QString& /*Soc*/, int /*IdSoc*/) {
  // The statements name the connection's own tables: no qualifier is handed to the frame.
  controller().load(QString(), DataProgram, QString());
}

}  // namespace manufacturing
