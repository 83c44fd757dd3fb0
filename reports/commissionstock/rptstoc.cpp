/*
 * Turns the frame's catalogue window into the consignment window: one fixed kind, no depots, two
 * report forms and consignmentPlan as its run. The descriptor and the layout are built on first
 * use and then shared by reference, so neither may hold anything that belongs to a single window.
 * RptStoc is built from both and then replaces the resize handling with its own fit.
 */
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

namespace ctl = frame::ctl;

const QString kKind = QStringLiteral("cmbCategorie");

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::catalogueWindowDescriptor({QString(), QStringLiteral("Produse Finite in Consignatie")});
  d.designCaption = QStringLiteral("Rapoart Consignatie");
  // The depot list is never enabled here: a chosen product sends the focus to the report button.
  for (frame::LookupField& f : d.lookups)
    if (f.name == QLatin1String("txtCodProdus")) f.focusAfterChoice = ctl::Run;
  // The order matters: index 0 runs without a subreport, index 1 with one.
  d.combos[0].entries = [](const QString&) { return QStringList{"Sumar", "Detaliat"}; };
  d.disabledOnLoad = {QStringLiteral("DeLaData")};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Produse in Consignatie"), {}}};
  d.firstFocus = QStringLiteral("LaData");
  d.options.withoutDepots = true;
  d.onLoad = [](frame::FrameController& fc) {
    frame::Controls& c = fc.controls();
    c.setValue(QStringLiteral("ckkExport"), 0);
    c.setLocked(QStringLiteral("ckkExport"), true);
    c.setVisible(QStringLiteral("chkStoc"), false);
    // Index 0 is the empty kind given to catalogueWindowDescriptor in make(), index 1 the
    // consignment kind.
    c.setListIndex(kKind, 1);
    c.setEnabled(kKind, false);
    c.clearList(ctl::Depots);
    c.setEnabled(ctl::Depots, false);
  };
  d.plan = consignmentPlan;
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::catalogueWindowLayout(QStringLiteral(":/commissionstock/reports/"));
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {
  // Removes what is already connected from Resize to this window. It must come before the connect
  // below, whose handler it would otherwise remove as well.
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
  // cmdViz moves first because Command1 is placed from its new Left. With a viewer 9000 twips wide
  // and buttons of 1500 and 1000, they land at 7300 and 6100.
  viz->Move(forms::pixelsToTwipsX(v->width()) - viz->Width() - 200, viz->Top());
  setup->Move(viz->Left() - setup->Width() - 200, setup->Top());
  viz->raise();
  setup->raise();
}

}  // namespace commissionstock
