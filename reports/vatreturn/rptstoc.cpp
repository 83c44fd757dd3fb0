#include "reports/vatreturn/rptstoc.h"

#include "reports/vatreturn/computation.h"
#include "reports/vatreturn/descriptor.h"

namespace vatreturn {
namespace {

using frame::ControlDef;
using frame::ControlKind;

constexpr quint32 kGreen = 0x0000FF00, kLabelGreen = 0x0000C000;

// A frame of account lists: each list with its caption above it and "I n c e p" over "c u" to its left.
void listFrame(QList<ControlDef>& c, const QString& frame, const QString& caption, int top, int width,
               const QList<std::pair<QString, QStringList>>& lists) {
  c << ControlDef{ControlKind::Frame, frame, "frmEnable", caption, 240, top, width, 2445, kGreen, {}, 9, 1};
  const int lefts[] = {720, 2520, 4320, 6120, 7920};
  for (int i = 0; i < lists.size(); ++i) {
    const int left = lefts[i];
    const auto& [box, labels] = lists[i];
    for (int l = 0; l < labels.size(); ++l)
      c << ControlDef{ControlKind::Label, QStringLiteral("lbl%1_%2").arg(box).arg(l), frame, labels[l], left, 240 + l * 180,
                      0, 0, kLabelGreen, {}, 9};
    // Narrow labels: one letter a line, down the list's left side.
    c << ControlDef{ControlKind::Label, QStringLiteral("lbl%1_Incep").arg(box), frame, "I n c e p", left - 300, 640, 240,
                    1050, kLabelGreen, {}, 9, 1};
    c << ControlDef{ControlKind::Label, QStringLiteral("lbl%1_Cu").arg(box), frame, "c u", left - 300, 1800, 240, 450,
                    kLabelGreen, {}, 9, 1};
    c << ControlDef{ControlKind::SortedList, box, frame, {}, left, 600, 1455, 1710, kGreen, 0x00000000, 9.75};
  }
}

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/vatreturn/reports/");
  l.width = 14610;
  l.height = 8625;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14610, 8625};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 0, 9945, 7800};
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 240, 270, 8295, 765, kGreen, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "lblLuna", "frmProduse", "Luna Raportare :", 480, 360, 0, 0, kLabelGreen, {}, 9};
  c << ControlDef{ControlKind::Combo, "cmbLuna", "frmProduse", {}, 1980, 270, 1680, 360};
  c << ControlDef{ControlKind::Label, "lblConfigurare", "frmProduse", "Configurare Luna :", 4620, 345, 0, 0, kLabelGreen, {}, 9};
  c << ControlDef{ControlKind::Combo, "cmbConfigurare", "frmProduse", {}, 6180, 270, 1560, 360};
  listFrame(c, "fraColectat", "Configurare conturi corespondente TVA colectat", 1080, 9585,
            {{"VP", {"Purtatoare de TVA:"}},
             {"VCD", {"Cu deducere:"}},
             {"VFD", {"Fara deducere:"}},
             {"VE", {"De export:"}},
             {"VR", {"De regularizare:"}}});
  listFrame(c, "fraDeductibil", "Configurare conturi corespondente TVA deductibil", 3600, 7905,
            {{"CP", {"Purtatoare de TVA:"}},
             {"CCD", {"Pentru vanzari", "cu drept de deducere:"}},
             {"CS", {"Scutite de TVA:"}},
             {"CR", {"De regularizare:"}}});
  c << ControlDef{ControlKind::Label, "lblCont", "frmEnable", "Cont:", 240, 6195, 0, 0, kLabelGreen, {}, 9};
  c << ControlDef{ControlKind::TextBox, "txtCont", "frmEnable", {}, 720, 6135, 3885, 345};
  c << ControlDef{ControlKind::Label, "lblLista", "frmEnable", "aferent listei de conturi", 240, 6480, 0, 0, kLabelGreen, {}, 9};
  c << ControlDef{ControlKind::Combo, "cmbLista", "frmEnable", {}, 120, 6720, 5040, 360};
  c << ControlDef{ControlKind::Button, "cmdSalCont", "frmEnable", "&Adauga cont in lista", 6120, 6480, 1905, 480};
  c << ControlDef{ControlKind::Button, "cmdSterCont", "frmEnable", "&Sterge cont din lista", 8040, 6480, 1785, 480};
  c << ControlDef{ControlKind::Line, "linJos", "frmEnable", {}, 0, 7080, 12000, 7080, kLabelGreen};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "&Raporteaza si salveaza configuratie", 420, 7170, 3705, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 4200, 7170, 2235, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 7800, 7170, 2025, 480};
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 1800, 2040, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...", 120, 270,
                  6000, 285, 0x000000FF, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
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

void RptStoc::Incarca(const QString& soc, const QDate& DataProgram, qint32 IdSoc) {
  controller().setValue(CompanyIdValue, IdSoc);
  frame::ReportWindow::Incarca(QString(), DataProgram, soc);
}

}  // namespace vatreturn
