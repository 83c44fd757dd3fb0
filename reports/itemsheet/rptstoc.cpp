#include "reports/itemsheet/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/itemsheet/sheet.h"

namespace itemsheet {
namespace {

using frame::ControlKind;
namespace ctl = frame::ctl;

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Fisa Produs");
  d.lookups = frame::stockLookupFields({{}, {QStringLiteral("cmbCategorie"), QStringLiteral("cmbTip"), QStringLiteral("LaData")}, false, true});
  d.combos = {{QStringLiteral("cmbTip"), {}, true, false, {}, {}},
              {QStringLiteral("cmbCategorie"),
               [](const QString&) { return QStringList{QString()} + frame::productKindLabels(); }, true, false,
               {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
                QStringLiteral("txtCodProdus")},
               {}}};
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}, {QStringLiteral("chkStoc"), {}, {}}};
  d.keys = frame::stockkeys::catalogueWindow();
  d.editedCheck = frame::stockEditedCheck().mid(1);  // no producer field here
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")}};
  d.dates = {{QStringLiteral("DeLaData"), QStringLiteral("LaData"), true, false, false, {}, true}};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Fisa de Produs "), {}}};
  d.firstFocus = QStringLiteral("DeLaData");
  d.options.custodyDepots = true;
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.printKeepsColours = true;
  d.onLoad = [](frame::FrameController& fc) {
    for (const QString& hidden : {QStringLiteral("chkStoc"), QStringLiteral("cmbTip"), QStringLiteral("lblTip")})
      fc.controls().setVisible(hidden, false);
  };
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::RunPlan plan;
    plan.statement = sheetStatement(readSheet(fc), fc.soc());
    plan.reportObject = QStringLiteral("CRFisaProd");
    plan.exportButton = fc.controls().value(QStringLiteral("ckkExport")) == 1;
    return plan;
  };
  return d;
}

frame::WindowLayout makeLayout() {
  frame::StockWindowPlaces p;
  p.fields = {{ControlKind::DatePicker, "DeLaData", "De La Data :", 1260, 510, 1560, 330, 195},
              {ControlKind::DatePicker, "LaData", "La Data :", 3900, 525, 1560, 330, 3030},
              {ControlKind::Combo, "cmbTip", "Tip raport:", 7920, 510, 3105, 360, 5880},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", 7920, 1200, 3105, 360, 5880},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", 2160, 1200, 3615, 360},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", 7920, 1920, 3105, 360, 5880},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", 2160, 1920, 3615, 360},
              {ControlKind::CheckList, "cmbDepozit", "Cod Depozit:     (implicit toate)", 7920, 2520, 3105, 1200, 5880},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", 2160, 2640, 3615, 360}};
  p.row = {{ControlKind::CheckBox, "chkStoc", "Stocuri Zero", 6720, 45, 1350, 375}};
  frame::WindowLayout l = frame::stockWindowLayout(p);
  for (frame::ControlDef& c : l.controls)
    if (c.kind == ControlKind::DatePicker) c.dateFormat = QStringLiteral("dd/MMM/yyyy");
  l.reports = QStringLiteral(":/itemsheet/reports/");
  return l;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

}  // namespace itemsheet
