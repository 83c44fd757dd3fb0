#include "reports/holdingsatdate/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/stocklayout.h"
#include "reports/holdingsatdate/atdate.h"

namespace holdingsatdate {
namespace {

using frame::Act;
using frame::ControlKind;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace stockkeys = frame::stockkeys;

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Stoc la data");
  // The chosen producer is kept when its field changes: it changes only by a new choice.
  d.lookups = frame::stockLookupFields(
      {{QStringLiteral("cmbGrupare")}, {QStringLiteral("cmbCategorie"), QStringLiteral("cmbTip"), QStringLiteral("LaData")}, true});
  d.combos = {
      {QStringLiteral("cmbTip"), [](const QString&) { return QStringList{"Raport cantitativ", "Raport valoric"}; }, true, false, {}, {}},
      {QStringLiteral("cmbGrupare"), [](const QString&) { return frame::stockGroupingEntries(); }, true, false, {}, {}},
      {QStringLiteral("cmbCategorie"), [](const QString&) { return frame::stockKindEntries(); }, true, false,
       {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
        QStringLiteral("txtCodProdus")},
       {}},
  };
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}, {QStringLiteral("chkStoc"), {}, {}}};
  d.keys << KeyRule{QStringLiteral("LaData"), {key::Tab, key::Enter}, When::Always, Act::Focus,
                    {QStringLiteral("cmbTip"), QStringLiteral("cmbCategorie")}};
  d.keys << stockkeys::list(QStringLiteral("cmbTip"), {QStringLiteral("cmbGrupare")}, {QStringLiteral("LaData")}, true)
         << stockkeys::list(QStringLiteral("cmbGrupare"), {QStringLiteral("txtProducator")}, {QStringLiteral("cmbTip")}, false)
         << stockkeys::list(QStringLiteral("cmbCategorie"), {QStringLiteral("txtTipProdus")}, {QStringLiteral("txtProducator")}, true)
         << stockkeys::depots({QStringLiteral("txtCodProdus")})
         << stockkeys::buttonRow({QStringLiteral("chkStoc"), frame::ctl::Exit}, {QStringLiteral("chkStoc"), QStringLiteral("ckkExport")})
         << stockkeys::rowCheck(QStringLiteral("chkStoc"), {frame::ctl::Exit}, {QStringLiteral("ckkExport")});
  d.editedCheck = frame::stockEditedCheck();
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")}};
  d.dates = {{QStringLiteral("LaData"), QStringLiteral("LaData"), true}};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Stocuri La Data"), {}}};
  d.firstFocus = QStringLiteral("LaData");
  d.options.custodyDepots = true;
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.crosstabsWhiteOnPrint = true;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const AtDateFilters f = readAtDate(fc);
    frame::RunPlan plan;
    plan.statement = atDateStatement(f, fc.soc());
    plan.reportObject = QStringLiteral("CRStocuriCurenteVal");
    const QString title = atDateTitle(f, f.value ? frame::valuationMethod(fc) : QString());
    plan.texts << qMakePair(QStringLiteral("Titlu"), title) << qMakePair(QStringLiteral("Selectie"), f.selectionText());
    frame::stockListPrint(plan, f.value, !f.grouping.isEmpty(), title + QStringLiteral(" - ") + f.selectionText());
    plan.exportButton = fc.controls().value(QStringLiteral("ckkExport")) == 1;
    plan.groupTree = !f.grouping.isEmpty();
    return plan;
  };
  return d;
}

frame::WindowLayout makeLayout() {
  frame::StockWindowPlaces p;
  p.panelHeight = 5400;
  p.filtersTop = 360;
  p.filtersHeight = 4125;
  p.buttonsTop = 4710;
  p.waitLeft = 2648;
  p.waitTop = 2055;
  p.fields = {{ControlKind::DatePicker, "LaData", "La Data :", 1020, 390, 1560, 330, 150},
              {ControlKind::Combo, "cmbTip", "Tip raport:", 2160, 1080, 3585, 360},
              {ControlKind::Combo, "cmbGrupare", "Grupare pe:", 7890, 1080, 3105, 360, 6000},
              {ControlKind::TextBox, "txtProducator", "Producator:", 2160, 1710, 3585, 360},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", 7920, 1710, 3105, 360, 6000},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", 2160, 2340, 3585, 360},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", 7920, 2340, 3105, 360, 6000},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", 2160, 2970, 3585, 360},
              {ControlKind::CheckList, "cmbDepozit", "Cod Depozit:     (implicit toate)", 7920, 2760, 3105, 1200, 6000},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", 2160, 3600, 3585, 360}};
  p.row = {{ControlKind::CheckBox, "chkStoc", "Stocuri Zero", 6720, 45, 1800, 375}};
  frame::WindowLayout l = frame::stockWindowLayout(p);
  l.reports = QStringLiteral(":/holdingsatdate/reports/");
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

}  // namespace holdingsatdate
