#include "reports/capacityload/rptstoc.h"

#include "reports/capacityload/capacity.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"

namespace capacityload {
namespace {

using frame::ControlDef;
using frame::ControlKind;

constexpr quint32 kRed = 0x000000FF, kGreen = 0x0000FF00, kLabelGreen = 0x0000C000;

struct Field {
  const char* name;
  const char* label;
  int left, top, width;
};

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/capacityload/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 80, 450, 11775, 7800};
  const auto fields = [&c](const QString& frame, const QList<Field>& list) {
    for (const Field& f : list) {
      const QString name = QString::fromLatin1(f.name);
      c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), frame, QString::fromUtf8(f.label), f.left - 1900, f.top + 45,
                      1850, 300, kLabelGreen};
      c << ControlDef{name.startsWith(u'c') && name != "cmbDepozit" ? ControlKind::Combo : ControlKind::TextBox, name, frame,
                      {}, f.left, f.top, f.width, 360};
    }
  };
  const auto dates = [&c](const QString& frame, const char* label, const char* from, const char* to, int left, int top) {
    c << ControlDef{ControlKind::Label, QStringLiteral("lbl") + from, frame, QString::fromUtf8(label), left - 1650, top + 30,
                    1600, 300, kLabelGreen};
    c << ControlDef{ControlKind::DatePicker, from, frame, {}, left, top, 1335, 330};
    c << ControlDef{ControlKind::Label, QStringLiteral("lbl") + to, frame, "-", left + 1380, top + 30, 120, 300, kLabelGreen};
    c << ControlDef{ControlKind::DatePicker, to, frame, {}, left + 1665, top, 1335, 330};
  };

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse", 120, 120, 11535, 1455, kRed};
  fields("frmProduse", {{"txtTipProdus", "Tip de Produse:", 2160, 375, 3615},
                        {"txtGrupaProdus", "Grupa de Produse:", 2160, 915, 3615},
                        {"txtSubGrupaProdus", "Subgrupa de Produse:", 7905, 360, 3375},
                        {"txtCodProdus", "Denumire  Produs:", 7905, 915, 3375}});

  c << ControlDef{ControlKind::Frame, "frmCC", "frmEnable", "Filtrare Comenzi Clienti", 120, 1800, 11535, 3795, kRed};
  c << ControlDef{ControlKind::Frame, "frmClient", "frmCC", "Filtrare Clienti", 120, 360, 5295, 1935, kGreen};
  fields("frmClient", {{"txtTipClient", "Tip Client:", 1755, 330, 3345},
                       {"txtCatClient", "Categorie Client :", 1755, 892, 3345},
                       {"txtCodClient", "Denumire Client:", 1755, 1455, 3345}});
  c << ControlDef{ControlKind::Frame, "Frame1", "frmCC", "Alte Filtrari", 5520, 360, 5835, 1920, kGreen};
  fields("Frame1", {{"txtCodAgent", "Filtrare Agent:", 2160, 555, 3495}, {"cmbDepozit", "Depozit:", 2160, 1200, 3495}});
  c << ControlDef{ControlKind::Frame, "Frame3", "frmCC", "Filtrare Comenzi", 120, 2400, 11250, 1215, kGreen};
  dates("Frame3", "Data emiterii intre:", "DeLaCCE", "LaCCE", 1755, 240);
  dates("Frame3", "Data livrarii intre:", "DeLaCCL", "LaCCL", 1755, 735);
  fields("Frame3", {{"cmbTipCC", "Tip Comenzi:", 7515, 240, 3585}, {"txtCC", "Comanda:", 7515, 720, 3585}});

  c << ControlDef{ControlKind::Frame, "frmCP", "frmEnable", "Filtrare Comenzi de Productie Aflate in Executie", 120, 5760, 11535,
                  1275, kRed};
  dates("frmCP", "Data emiterii intre:", "DeLaCP", "LaCP", 1875, 300);
  dates("frmCP", "Data livrarii intre:", "delaCPL", "laCPL", 1875, 780);
  fields("frmCP", {{"cmbTipCP", "Tip Comenzi:", 7680, 285, 3495}, {"txtCP", "Comanda:", 7680, 765, 3495}});

  c << ControlDef{ControlKind::Button, frame::ctl::Run, "frmEnable", "  &Raporteaza", 480, 7200, 2145, 480};
  c << ControlDef{ControlKind::Button, frame::ctl::ShowViewer, "frmEnable", "&VIzualizeaza Raport", 2880, 7200, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 5520, 7253, 1600, 375};
  c << ControlDef{ControlKind::Button, frame::ctl::Exit, "frmEnable", "  &Iesire", 9120, 7200, 2145, 480};
  c << ControlDef{ControlKind::Frame, frame::ctl::WaitFrame, "frmEnable", {}, 2640, 2880, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, frame::ctl::WaitLabel, frame::ctl::WaitFrame, frame::text::Querying, 120, 240, 6000, 315,
                  kRed, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::Frame, frame::ctl::GridFrame, {}, QStringLiteral("Alege Produse"), 120, 8280, 7170, 3435, kRed};
  c << ControlDef{ControlKind::Grid, frame::ctl::Grid, frame::ctl::GridFrame, {}, 120, 240, 6750, 3090};
  c << ControlDef{ControlKind::ViewerButton, frame::ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, frame::ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 7410, 75, 1770, 345};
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

void RptStoc::Incarca(const QDate& DataProgram, const QString& /*Soc*/, int /*Id*/) {
  // The statements name the connection's own tables: no qualifier is handed to the frame.
  controller().load(QString(), DataProgram, QString());
}

}  // namespace capacityload
