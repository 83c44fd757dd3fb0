/*
 * Builds the two fixed tables behind the current stock window, each in an ungrouped and a grouped
 * variant chosen by one flag. The descriptor holds behaviour: lookups, combos, keys, options and
 * the plan a run calls. The layout places the same controls. The two meet only through control
 * names such as cmbTip, so a name changed in one must change in the other. On a run, the plan
 * reads the filters, composes the statement from them and adds the report's texts.
 */
#include "reports/holdingsnow/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/stocklayout.h"
#include "reports/holdingsnow/current.h"

namespace holdingsnow {
namespace {

using frame::ControlKind;
namespace stockkeys = frame::stockkeys;

frame::WindowDescriptor make(bool grouped) {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Stoc Curent");
  // The chosen producer is kept when its field changes: it changes only by a new choice.
  d.lookups = frame::stockLookupFields({{grouped ? QStringLiteral("cmbGrupare") : QStringLiteral("cmbTip")},
                                        {QStringLiteral("cmbCategorie"), QStringLiteral("cmbTip")}, true});
  // Relies on the order stockLookupFields returns: the caption goes to whichever lookup comes
  // first, so reordering that list would rename another field.
  if (grouped) d.lookups.first().caption = QStringLiteral("Producatori");
  // Entry order carries meaning: in cmbTip entry 1 is the value report, and the cmbS0 entries must
  // stay in step with the constants of stocks (0 positive, 1 zero, 2 all).
  d.combos = {
      {QStringLiteral("cmbTip"), [](const QString&) { return QStringList{"Raport cantitativ", "Raport valoric"}; }, true, false, {}, {}},
      {QStringLiteral("cmbCategorie"), [](const QString&) { return frame::stockKindEntries(); }, true, false,
       {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
        QStringLiteral("txtCodProdus")},
       {}},
      {QStringLiteral("cmbS0"), [](const QString&) { return QStringList{"Stocuri pozitive", "Stocuri zero", "Toate stocurile"}; },
       true, false, {}, {}},
  };
  // Position 2 puts cmbGrupare after cmbCategorie and before cmbS0. mid(1) leaves out the first of
  // the shared grouping entries.
  if (grouped)
    d.combos.insert(2, {QStringLiteral("cmbGrupare"), [](const QString&) { return frame::stockGroupingEntries().mid(1); }, true,
                        false, {}, {}});
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}};
  // The grouped window slips cmbGrupare between cmbTip and txtProducator, so the walk through the
  // fields has one more stop there.
  d.keys << stockkeys::list(QStringLiteral("cmbTip"), {grouped ? QStringLiteral("cmbGrupare") : QStringLiteral("txtProducator")}, {},
                            true);
  if (grouped)
    d.keys << stockkeys::list(QStringLiteral("cmbGrupare"), {QStringLiteral("txtProducator")}, {QStringLiteral("cmbTip")}, false);
  d.keys << stockkeys::list(QStringLiteral("cmbCategorie"), {QStringLiteral("txtTipProdus")}, {QStringLiteral("txtProducator")}, true)
         << stockkeys::depots({QStringLiteral("txtCodProdus")})
         << stockkeys::buttonRow({QStringLiteral("cmbS0")}, {QStringLiteral("cmbS0")})
         << stockkeys::list(QStringLiteral("cmbS0"), {frame::ctl::Exit}, {QStringLiteral("ckkExport")}, false);
  d.editedCheck = frame::stockEditedCheck();
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")},
                    {QStringLiteral("txtProducator"), QStringLiteral("ChosenProducerCode")}};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Stocuri Curente "), {}}};
  d.firstFocus = QStringLiteral("cmbTip");
  d.options.custodyDepots = true;
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.crosstabsWhiteOnPrint = true;
  // The current stock with its grouping leaves export and drill-down to the viewer; the costed window
  // exports through the frame and keeps the viewer from drilling by itself.
  if (grouped) d.options.viewerExports = true;
  else d.options.suppressViewerDrill = true;
  // grouped is captured by value because the lambda outlives this call. Filters are read inside
  // it, so each run uses what the window shows at that moment. Every path returns a plan, although
  // the type also allows none.
  d.plan = [grouped](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const CurrentFilters f = readCurrent(fc, grouped);
    frame::RunPlan plan;
    plan.statement = currentStatement(f, fc.soc());
    plan.reportObject = QStringLiteral("CRStocuriCurenteVal");
    // A quantity run gets no Titlu text at all, rather than an empty one.
    if (f.value)
      plan.texts << qMakePair(QStringLiteral("Titlu"), QStringLiteral("STOC VALORIC CURENT - EVALUARE PRIN METODA '") +
                                                           frame::valuationMethod(fc) + u'\'');
    if (grouped) plan.texts << qMakePair(QStringLiteral("Grupare"), f.grouping);
    plan.texts << qMakePair(QStringLiteral("Selectie"), f.selectionText());
    // The grouping flag needs both the grouped window and a grouping that isn't empty.
    frame::stockListPrint(plan, f.value, grouped && !f.grouping.isEmpty(), f.selectionText());
    plan.exportButton = fc.controls().value(QStringLiteral("ckkExport")) == 1;
    plan.groupTree = grouped;
    return plan;
  };
  return d;
}

// Field positions are numbers per variant: tops holds the five rows of the left column, and the
// right column reuses tops[2] and tops[3] to stay level with it. The depot list ends lowest, at
// 2600 + 1200 = 3800 ungrouped and 2400 + 1200 = 3600 grouped, under the filtersHeight of 4005 and
// 3765.
frame::WindowLayout makeLayout(bool grouped) {
  frame::StockWindowPlaces p;
  p.panelTop = 435;
  p.panelHeight = 5160;
  p.filtersTop = 375;
  p.filtersHeight = grouped ? 3765 : 4005;
  p.buttonsTop = 4500;
  p.waitLeft = grouped ? 2880 : 2760;
  p.waitTop = grouped ? 2040 : 1920;
  const int left = grouped ? 2160 : 2100, right = grouped ? 7890 : 7900;
  const QList<int> tops = grouped ? QList<int>{600, 1200, 1800, 2400, 3000} : QList<int>{527, 1200, 1900, 2600, 3300};
  p.fields = {{ControlKind::Combo, "cmbTip", "Tip raport:", left, tops[0], 3615, 360},
              {ControlKind::TextBox, "txtProducator", grouped ? "Producatori" : "Producator:", left, tops[1], 3615, 360},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", left, tops[2], 3615, 360},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", left, tops[3], 3615, 360},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", left, tops[4], 3615, 360},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", right, 1200, 3105, 360, 5880},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", grouped ? 7920 : 7900, tops[2], 3105, 360, 5880},
              {ControlKind::CheckList, "cmbDepozit", "Cod Depozit:     (implicit toate)", grouped ? 7920 : 7900, tops[3], 3105,
               1200, 5880}};
  // Top 600 equals the grouped tops[0], which sets the grouping beside cmbTip.
  if (grouped) p.fields << frame::StockField{ControlKind::Combo, "cmbGrupare", "Grupare pe:", 7890, 600, 3105, 360, 5880};
  p.row = {{ControlKind::Combo, "cmbS0", {}, 6600, 60, 1935, 360}};
  frame::WindowLayout l = frame::stockWindowLayout(p);
  l.reports = QStringLiteral(":/holdingsnow/reports/");
  return l;
}

}  // namespace

// Both variants are built on the first call, whichever is asked for, and live until the program
// ends, so callers may keep the reference.
const frame::WindowDescriptor& windowDescriptor(bool grouped) {
  static const frame::WindowDescriptor costed = make(false), now = make(true);
  return grouped ? now : costed;
}

const frame::WindowLayout& windowLayout(bool grouped) {
  static const frame::WindowLayout costed = makeLayout(false), now = makeLayout(true);
  return grouped ? now : costed;
}

}  // namespace holdingsnow
