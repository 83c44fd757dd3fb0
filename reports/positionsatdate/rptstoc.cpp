#include "reports/positionsatdate/rptstoc.h"

#include "platform/report/document.h"
#include "reports/positionsatdate/balancewindow.h"
#include "reports/positionsatdate/descriptor.h"

namespace positionsatdate {

frame::WindowLayout balanceLayout(bool atDate, const QString& reports) {
  using frame::ControlDef;
  using frame::ControlKind;
  constexpr quint32 green = 0x0000FF00, red = 0x000000FF;
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 360, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 45, 405, 9855, 4080};
  c << ControlDef{ControlKind::Label, "Label1(6)", "frmEnable", "Tip Raport :", 240, 300};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1500, 240, 2700, 360};
  if (atDate) {
    c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 4440, 240, 1500, 360};
    c << ControlDef{ControlKind::Label, "Label1(1)", "frmEnable", "Ordonare raport dupa :", 6120, 300};
    c << ControlDef{ControlKind::Combo, "cmbOrdonareRaport", "frmEnable", {}, 7920, 240, 1740, 360};
  }
  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 180, 780, 4740, 2400, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "lblTIpCLient", "frmClient", "Tip Client:", 180, 420};
  c << ControlDef{ControlKind::TextBox, "txtTipClient", "frmClient", {}, 1680, 360, 2880, 360};
  c << ControlDef{ControlKind::Label, "lblCatClient", "frmClient", "Categorie Client :", 180, 1020};
  c << ControlDef{ControlKind::TextBox, "txtCatClient", "frmClient", {}, 1680, 960, 2880, 360};
  c << ControlDef{ControlKind::Label, "lblTert", "frmClient", "Denumire Client:", 180, 1620};
  c << ControlDef{ControlKind::TextBox, "txtCodClient", "frmClient", {}, 1680, 1560, 2880, 360};
  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 5040, 780, 4620, 2400, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "Label1(10)", "Frame1", "Filtrare Agent:", 180, 420};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 1560, 360, 2880, 360};
  c << ControlDef{ControlKind::Label, "Label1(0)", "Frame1", "Filtrare Cont:", 180, 1020};
  c << ControlDef{ControlKind::TextBox, "txtCodBanca", "Frame1", {}, 1560, 960, 2880, 360};
  c << ControlDef{ControlKind::Label, "Label1(7)", "Frame1", atDate ? "Moneda:" : "Tip Valuta:", 180, 1620};
  c << ControlDef{ControlKind::Combo, "CmbValuta", "Frame1", {}, 1560, 1560, 2880, 360};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 180, 3360, 1980, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2280, 3360, 2160, 480};
  c << ControlDef{ControlKind::CheckBox, "chkStoc", "frmEnable", "&Solduri Zero", 4560, 3405, 1560, 375};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 6240, 3405, 1440, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 7800, 3360, 1860, 480};
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 1740, 1500, 6315, 735};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...", 120, 270,
                  6000, 285, red, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 150, 100, 7170, 3435, red};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 300, 315, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 10530, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 12300, 75, 1770, 345};
  return l;
}

namespace {
const frame::WindowLayout& balanceWindowLayout() {
  static const frame::WindowLayout l = balanceLayout(true, QStringLiteral(":/positionsatdate/reports/"));
  return l;
}
}  // namespace

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), balanceWindowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::Incarca(bool Tip, const QDate& DataProgram, const QString& Soc) {
  frame::ReportWindow::Incarca(kindOf(Tip), DataProgram, Soc);
}

void RptStoc::fieldClicked(const report::ClickInfo& info) {
  frame::FrameController& fc = controller();
  const CardCaller caller{Priza, fc.workingDate(), fc.loadArgs().company, controls().date(QStringLiteral("Ladata"))};
  openPartnerCard(*this, Caption(), suppliers(fc.reportKind()), caller, info);
}

}  // namespace positionsatdate
