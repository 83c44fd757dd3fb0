/*
 * Describes the VAT journals' filter window as a table of control definitions and opens it on a
 * company. The table is built once and goes, with the component's descriptor, to the frame's
 * ReportWindow, whose constructor must have run before the two panels can be hidden. Incarca then
 * passes the company id to the controller and leaves the rest of the opening to the base class.
 */
#include "reports/taxbooks/rptstoc.h"

#include "reports/taxbooks/descriptor.h"

namespace taxbooks {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/taxbooks/reports/");
  QList<ControlDef>& c = l.controls;
  const quint32 green = 0x0000FF00, labelGreen = 0x0000C000;
  // A control names its parent in the third field, and each parent is listed before its children;
  // keep that order when adding one.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 2400, 1200, 7200, 4200};
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 240, 240, 6720, 2760, green, {}, 9, 1};
  const QStringList labels = {"De La Data:", "La Data:", "Sursa Datelor:", "Exigibilitate TVA:", "Filtrare Cont Tert:"};
  // Labels step by 480 from 420, each 60 below the top of its input: i = 2 gives 1380, beside
  // CmbSursa at 1320. A new filter must keep both series in step.
  for (int i = 0; i < labels.size(); ++i)
    c << ControlDef{ControlKind::Label, QStringLiteral("Label1(%1)").arg(i), "frmProduse", labels[i], 240, 420 + i * 480, 0,
                    0, labelGreen, {}, 9};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmProduse", {}, 2400, 360, 1575, 330};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmProduse", {}, 2400, 840, 1575, 330};
  c << ControlDef{ControlKind::Combo, "CmbSursa", "frmProduse", {}, 2400, 1320, 3960, 360, green};
  c << ControlDef{ControlKind::Combo, "cmbTVA", "frmProduse", {}, 2400, 1800, 3960, 360, green};
  c << ControlDef{ControlKind::TextBox, "txtContTert", "frmProduse", {}, 2400, 2280, 3960, 360, green};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza ", 240, 3240, 1800, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "Doar Inregistrari Validate", 2160, 3300, 2760, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire ", 5040, 3240, 1920, 480};
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 480, 1320, 6240, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...", 240,
                  270, 5220, 270, 0x000000FF, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 150, 100, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 240, 240, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  // Starts where Command1 ends: 5640 + 1770 = 7410.
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  return l;
}

}  // namespace

const frame::WindowLayout& windowLayout() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // Left visible, fraMesaj would lie over the CmbSursa row.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::Incarca(const QDate& DataProgram, const QString& Soc, const QString& argTipRaport, qint32 IdSoc) {
  // Set before the base call so that the id is in place while it runs, and again after it so that
  // the id holds whatever that call did to the slot.
  controller().setChosen(CompanyIdSlot, QString::number(IdSoc));
  // The base takes the kind first and Soc last; both are QString, so swapping them would still
  // compile.
  frame::ReportWindow::Incarca(argTipRaport, DataProgram, Soc);
  controller().setChosen(CompanyIdSlot, QString::number(IdSoc));
}

}  // namespace taxbooks
