#include "reports/commissionstock/rptstoc.h"

#include "platform/com/guard.h"
#include "platform/forms/buttons.h"
#include "platform/forms/convert.h"
#include "platform/report/viewer.h"
#include "reports/commissionstock/consignment.h"
#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"

namespace commissionstock {
namespace {

using frame::ControlKind;
namespace ctl = frame::ctl;

const QString kKind = QStringLiteral("cmbCategorie");

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Rapoart Consignatie");
  d.lookups = frame::stockLookupFields({{}, {kKind, QStringLiteral("cmbTip"), QStringLiteral("LaData")}, false, true});
  // The depot list is never enabled here: a chosen product sends the focus to the report button.
  for (frame::LookupField& f : d.lookups)
    if (f.name == QLatin1String("txtCodProdus")) f.focusAfterChoice = ctl::Run;
  d.combos = {{QStringLiteral("cmbTip"), [](const QString&) { return QStringList{"Sumar", "Detaliat"}; }, true, false, {}, {}},
              {kKind, [](const QString&) { return QStringList{QString(), QStringLiteral("Produse Finite in Consignatie")}; },
               true, false,
               {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
                QStringLiteral("txtCodProdus")},
               {}}};
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}, {QStringLiteral("chkStoc"), {}, {}}};
  d.keys = frame::stockkeys::catalogueWindow();
  d.editedCheck = frame::stockEditedCheck().mid(1);  // no producer field here
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")}};
  d.dates = {{QStringLiteral("DeLaData"), QStringLiteral("LaData"), true, false, false, {}, true}};
  d.disabledOnLoad = {QStringLiteral("DeLaData")};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Produse in Consignatie"), {}}};
  d.firstFocus = QStringLiteral("LaData");
  d.options.withoutDepots = true;
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.printKeepsColours = true;
  d.onLoad = [](frame::FrameController& fc) {
    frame::Controls& c = fc.controls();
    c.setValue(QStringLiteral("ckkExport"), 0);
    c.setLocked(QStringLiteral("ckkExport"), true);
    c.setVisible(QStringLiteral("chkStoc"), false);
    c.setListIndex(kKind, 1);
    c.setEnabled(kKind, false);
    c.clearList(ctl::Depots);
    c.setEnabled(ctl::Depots, false);
  };
  d.plan = consignmentPlan;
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
  l.reports = QStringLiteral(":/commissionstock/reports/");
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

RptStoc::RptStoc(QWidget* parent) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {
  disconnect(this, &forms::Form::Resize, this, nullptr);
  connect(this, &forms::Form::Resize, this, com::guarded([this] { FitViewerToForm(); }));
}

void RptStoc::FitViewerToForm() {
  report::Viewer* v = viewer();
  if (!v) return;
  v->setGeometry(forms::twipsRect(0, 0, Width(), qMax(0, Height() - 350)));
  if (auto* grid = forms::Control::of(control(ctl::GridFrame)))
    if (auto* panel = forms::Control::of(control(ctl::Filters))) grid->Move(panel->Left(), panel->Top());
  auto* viz = as<forms::CommandButton>(ctl::BackToFilters);
  auto* setup = as<forms::CommandButton>(ctl::PrinterSetup);
  if (!viz || !setup) return;
  viz->Move(forms::pixelsToTwipsX(v->width()) - viz->Width() - 200, viz->Top());
  setup->Move(viz->Left() - setup->Width() - 200, setup->Top());
  viz->raise();
  setup->raise();
}

}  // namespace commissionstock
