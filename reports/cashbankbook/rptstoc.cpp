/*
 * Sets out the register window as a table of controls and opens it for either the cash register or
 * the bank register. RptStoc hands the table to frame::ReportWindow, then hides the lookup grid
 * and the waiting message. The control names are keys: readRegister, checkChoice and plan look the
 * filters up by them, so a control renamed here must be renamed there too. Incarca sets the
 * company and passes on the report kind, which later decides the tables queried.
 */
#include "reports/cashbankbook/rptstoc.h"

#include "reports/cashbankbook/descriptor.h"
#include "reports/cashbankbook/run.h"

namespace cashbankbook {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/cashbankbook/reports/");
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 360, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 45, 405, 8835, 3000};
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 225, 480, 8385, 1845, 0x0000FF00, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "Label1(4)", "frmProduse", "De la Data:", 360, 585};
  c << ControlDef{ControlKind::DatePicker, "DeLaData", "frmProduse", {}, 1380, 525, 1320, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "Label1(3)", "frmProduse", "La Data:", 3000, 585};
  c << ControlDef{ControlKind::DatePicker, "LaData", "frmProduse", {}, 3780, 525, 1320, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "Label1(0)", "frmProduse", "Tip Moneda:", 5520, 585};
  c << ControlDef{ControlKind::Combo, "cmbValuta", "frmProduse", {}, 6615, 525, 1560, 360};
  c << ControlDef{ControlKind::Label, "Label1(2)", "frmProduse", "Tip Raport:", 360, 1170};
  // The position in this list counts, not its text: readRegister takes index 1 as cumulated and
  // any other as detailed.
  c << ControlDef{ControlKind::Combo, "txtGrupaProdus", "frmProduse", {}, 1320, 1140, 1665, 360};
  c << ControlDef{ControlKind::Label, "Label1(1)", "frmProduse", "Denumire Casierie:", 3240, 1170};
  c << ControlDef{ControlKind::TextBox, "txtCont", "frmProduse", {}, 5040, 1140, 3135, 360};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 210, 2430, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2535, 2430, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 5025, 2475, 1350, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 6600, 2430, 2025, 480};
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 1200, 1080, 6315, 735};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...",
                  120, 270, 6000, 285, 0x000000FF, 0x00C0C0C0, 12};
  // Has no parent, so it stands on the window itself, just below frmEnable, which ends at 405 +
  // 3000 = 3405.
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 360, 3600, 7170, 2835, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 300, 315, 6750, 2370};
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 75, 1770, 345};
  return l;
}

}  // namespace

// Built at the first call and kept until the program ends, so the reference stays valid for each
// window.
const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::Incarca(const QDate& DataProgram, const QString& soc, int IdSoc, bool Rc) {
  // Set before the base class loads, so the load already finds the new company's id.
  companyId() = IdSoc;
  frame::ReportWindow::Incarca(Rc ? CashKind : BankKind, DataProgram, soc);
}

}  // namespace cashbankbook
