/*
 * Describes the advances window to the report frame as a list of positioned controls and opens it
 * with two areas hidden. makeLayout puts this report's period, partner and other filters between
 * the frame's opening and closing controls. windowLayout keeps the single result, which the
 * constructor passes to the base class together with windowDescriptor(). The control names are the
 * ones readFilters looks up, so renaming one here means renaming it there.
 */
#include "reports/prepayments/rptstoc.h"

#include "reports/prepayments/descriptor.h"

namespace prepayments {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/prepayments/reports/");
  QList<ControlDef>& c = l.controls;
  frame::addOpeningControls(c, 11775, 5415);
  c << ControlDef{ControlKind::Label, "lblInterval", "frmEnable", "Devenite exigibile in perioada:", 8475, 165};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 8475, 412, 1335, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "lblLinie", "frmEnable", "-", 9945, 465};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 10140, 412, 1335, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};

  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 200, 950, 5600, 2300};
  const QList<QPair<QString, QString>> partners = {{"txtTipClient", "Tip Client:"},
                                                   {"txtCatClient", "Categorie Client :"},
                                                   {"txtContC", "Cont Contabil:"},
                                                   {"txtCodClient", "Denumire Client:"}};
  // The four rows start at 300, 800, 1300 and 1800; the last box ends at 2160, within the frame's
  // height of 2300. A fifth row would need a taller frame.
  int top = 300;
  for (const auto& [name, label] : partners) {
    // The label's name is the box's with its first three letters exchanged: txtCodClient gives
    // lblCodClient.
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmClient", label, 120, top + 60};
    c << ControlDef{ControlKind::TextBox, name, "frmClient", {}, 1900, top, 3500, 360};
    top += 500;
  }

  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 6000, 950, 5580, 2900};
  c << ControlDef{ControlKind::Label, "lblDepozit", "Frame1", "    Depozitul:         (implicit toate)", 120, 360, 1650, 540};
  c << ControlDef{ControlKind::CheckList, "cmbDepozit", "Frame1", {}, 1860, 300, 3500, 1080};
  c << ControlDef{ControlKind::Label, "lblCodAgent", "Frame1", "Filtrare Agent:", 120, 1610};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 1860, 1550, 3500, 360};
  c << ControlDef{ControlKind::Label, "lblValuta", "Frame1", "Moneda:", 120, 2110, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbValuta", "Frame1", {}, 1860, 2050, 3500, 360};

  frame::addClosingControls(c, 4440, 7680, QPoint(2760, 3480));
  return l;
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid
// for every window.
const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace prepayments
