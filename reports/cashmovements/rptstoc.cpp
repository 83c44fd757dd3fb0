#include "reports/cashmovements/rptstoc.h"

#include "reports/cashmovements/descriptor.h"
#include "reports/frame/partnerwindow.h"

namespace cashmovements {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/cashmovements/reports/");
  const quint32 green = 0x0000FF00;
  const QString date = QStringLiteral("dd/MMM/yyyy");
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 60, 450, 11580, 5190};
  c << ControlDef{ControlKind::Line, "Line1(0)", "frmEnable", {}, 0, 15, 11580, 15, 0x00FFFFFF};
  c << ControlDef{ControlKind::Line, "Line1(1)", "frmEnable", {}, 0, 5175, 11580, 5175, 0x00FFFFFF};
  c << ControlDef{ControlKind::Line, "Line2(0)", "frmEnable", {}, 15, 0, 15, 5190, 0x00FFFFFF};
  c << ControlDef{ControlKind::Line, "Line2(1)", "frmEnable", {}, 11565, 0, 11565, 5190, 0x00FFFFFF};
  c << ControlDef{ControlKind::Label, "Label1(3)", "frmEnable", "Tip Raport:", 180, 435};
  c << ControlDef{ControlKind::Combo, "cmbApi", "frmEnable", {}, 1200, 390, 2295, 315};
  c << ControlDef{ControlKind::Label, "Label1(6)", "frmEnable", "Grupare:", 3660, 435};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 4410, 390, 1905, 315};
  c << ControlDef{ControlKind::Label, "Label1(1)", "frmEnable", "Sortare:", 6420, 435};
  c << ControlDef{ControlKind::Combo, "cmbSortare", "frmEnable", {}, 7125, 390, 1770, 315};
  c << ControlDef{ControlKind::Label, "Label1(8)", "frmEnable", "De La Data:", 9000, 210};
  c << ControlDef{ControlKind::DatePicker, "DeLaData", "frmEnable", {}, 10050, 165, 1320, 330, {}, {}, 0, -1, date};
  c << ControlDef{ControlKind::Label, "Label1(5)", "frmEnable", "La Data :", 9000, 630};
  c << ControlDef{ControlKind::DatePicker, "LaData", "frmEnable", {}, 10050, 585, 1320, 330, {}, {}, 0, -1, date};
  c << frame::partner::partnerFrameControls();
  c << ControlDef{ControlKind::Label, "Label1(4)", "frmClient", "Cont:", 240, 2647};
  c << ControlDef{ControlKind::TextBox, "txtCont", "frmClient", {}, 1830, 2587, 3105, 360};
  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 5760, 930, 5640, 3285, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "Label1(10)", "Frame1", "Filtrare Agent:", 240, 390};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 2160, 330, 3135, 360};
  c << ControlDef{ControlKind::Label, "Label1(2)", "Frame1", "Modalitate de plata : (implicit toate)", 120, 885, 1980, 600};
  c << ControlDef{ControlKind::CheckList, "cmbModalitatePlata", "Frame1", {}, 2160, 885, 3135, 1080};
  c << ControlDef{ControlKind::Label, "Label1(7)", "Frame1", "Tip Valuta:", 240, 2200};
  c << ControlDef{ControlKind::Combo, "CmbValuta", "Frame1", {}, 2160, 2150, 3135, 315};
  c << ControlDef{ControlKind::Label, "Label1(0)", "Frame1", "Filtrare Banca:", 240, 2760};
  c << ControlDef{ControlKind::TextBox, "txtCodBanca", "Frame1", {}, 2160, 2700, 3135, 360};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 195, 4470, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&Vizualizeaza Raport", 2505, 4470, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 5580, 4560, 1500, 375};
  c << ControlDef{ControlKind::CheckBox, "chkTotale", "frmEnable", "Totale", 7440, 4560, 1500, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 9240, 4470, 2145, 480};
  c << frame::partner::waitAndPickControls();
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

}  // namespace cashmovements
