/*
 * Builds the window of the article list: a table of control names, kinds, captions and positions,
 * which the frame's ReportWindow receives together with the window descriptor. The layout is made
 * once, on first use, and shared by later windows. The control names are the keys by which
 * readFilters reads the panel, so renaming a filter here means renaming it there too.
 */
#include "reports/itemcatalog/rptstoc.h"

#include "reports/frame/partnerwindow.h"
#include "reports/itemcatalog/descriptor.h"

namespace itemcatalog {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/itemcatalog/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 480, 11775, 7095};
  c << ControlDef{ControlKind::Label, "lblTipRaport", "frmEnable", "Raport grupat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1920, 397, 3000, 360};
  c << ControlDef{ControlKind::Label, "lblStare", "frmEnable", "Stare:", 5400, 465};
  c << ControlDef{ControlKind::Combo, "cmbStare", "frmEnable", {}, 6135, 397, 2535, 360};

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse", 200, 950, 11370, 4850};
  // Two columns: the classification on the left, the accounts and the product on the right.
  const QList<QPair<QString, QString>> left = {{"txtProducator", "Producator"},
                                               {"cmbCategorie", "Categorie de Produse:"},
                                               {"txtTipProdus", "Tip de Produse:"},
                                               {"txtGrupaProdus", "Grupa de Produse:"},
                                               {"txtSubGrupaProdus", "Subgrupa de Produse:"}};
  const QList<QPair<QString, QString>> right = {{"txtContPStoc", "Cont Stoc:"},
                                                {"txtContPCh", "Cont Cheltuiala:"},
                                                {"txtContPVenit", "Cont Venit:"},
                                                {"txtCodProdus", "Denumire  Produs:"}};
  // Lays one label and one field per entry, 600 apart from 360 down, so the five on the left sit
  // at 360, 960, 1560, 2160 and 2760. The first three letters of a name do double duty: "cmb"
  // gives a combo and anything else a text box, and replacing them with "lbl" names the label, as
  // in lblCategorie for cmbCategorie.
  auto column = [&](const QList<QPair<QString, QString>>& fields, int labelLeft, int fieldLeft, int width) {
    int top = 360;
    for (const auto& [name, label] : fields) {
      c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmProduse", label, labelLeft, top + 60};
      const ControlKind kind = name.startsWith("cmb") ? ControlKind::Combo : ControlKind::TextBox;
      c << ControlDef{kind, name, "frmProduse", {}, fieldLeft, top, width, 360};
      top += 600;
    }
  };
  column(left, 120, 2160, 3300);
  // The left fields end at 2160 + 3300 = 5460, short of these labels at 5760, and the right ones
  // at 7440 + 3720 = 11160, within the 11370 of frmProduse.
  column(right, 5760, 7440, 3720);

  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 360, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 3240, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 8700, 6240, 2715, 480};

  c << frame::partner::waitAndPickControls();  // the wait frame, the pick grid and the viewer's two buttons, over the rest
  return l;
}

}  // namespace

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // The base constructor has finished by now, so the controls can be reached by name.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

}  // namespace itemcatalog
