/*
 * Describes the balance window as data: make() gives its lists, keys and hooks, makeLayout() the
 * places of its controls, and each is built once, at the first call. The frame runs the window
 * from them and calls back into this module: depotLocksTransfers at the depot list, balancePlan
 * for the run, warnBrokenRows after the viewer's loading. The two halves meet only through the
 * names of the controls, so a name changed in one must change in the other.
 */
#include "reports/goodsturnover/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/stockfilters.h"
#include "reports/goodsturnover/balance.h"

namespace goodsturnover {
namespace {

using frame::Act;
using frame::ControlKind;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace stockkeys = frame::stockkeys;
namespace ctl = frame::ctl;

const QString kTransfers = QStringLiteral("chkTransf");

// One depot counts the transfers between depots: its box is ticked and locked; every depot gives it back.
void depotLocksTransfers(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  // Index 0 is the blank entry of every depot; a negative index takes the same branch.
  if (c.listIndex(ctl::Depots) <= 0) {
    c.setLocked(kTransfers, false);
    // The box goes back to 0, not to what it was: a tick the user set before choosing a depot is
    // lost on the return to every depot.
    c.setValue(kTransfers, 0);
  } else {
    c.setValue(kTransfers, 1);
    c.setLocked(kTransfers, true);
  }
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Balanta Stocuri");
  // The chosen producer is kept when its field changes: it changes only by a new choice.
  d.lookups = frame::stockLookupFields({{ctl::Criterion}, {QStringLiteral("cmbCategorie")}, true});
  // A new kind empties the four product fields listed with it, so a run can't pair it with a
  // product picked under the old one. The depot list has no entry function here; the frame's
  // services supply its entries.
  d.combos = {
      {QStringLiteral("cmbLuna"), [](const QString&) { return frame::monthNames(); }, true, false, {}, {}},
      {ctl::Criterion, [](const QString&) { return groupingEntries(); }, true, false, {}, {}},
      {QStringLiteral("cmbCategorie"), [](const QString&) { return kindEntries(); }, true, false,
       {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
        QStringLiteral("txtCodProdus")},
       {}},
      {ctl::Depots, {}, true, false, {}, depotLocksTransfers},
  };
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}, {kTransfers, {}, {}}};
  d.keys << KeyRule{QStringLiteral("cmbLuna"), {key::Enter}, When::Always, Act::Focus, {ctl::Criterion}};
  d.keys << stockkeys::list(ctl::Criterion, {QStringLiteral("txtProducator")}, {QStringLiteral("cmbLuna")}, true)
         << stockkeys::list(QStringLiteral("cmbCategorie"), {QStringLiteral("txtTipProdus")}, {QStringLiteral("txtProducator")}, true)
         << stockkeys::list(ctl::Depots, {ctl::Run}, {QStringLiteral("txtCodProdus")}, true);
  // Inside the list these change the entry: Up from index 2 gives 1. At the ends the focus leaves
  // instead, Up at index 0 going to txtCodProdus.
  d.keys << KeyRule{ctl::Depots, {key::Up}, When::Always, Act::EntryUp, {}}
         << KeyRule{ctl::Depots, {key::Down}, When::Always, Act::EntryDown, {}};
  d.keys << stockkeys::buttonRow({kTransfers}, {kTransfers}) << stockkeys::rowCheck(kTransfers, {ctl::Exit}, {QStringLiteral("ckkExport")});
  d.editedCheck = frame::stockEditedCheck();
  // The run filters by the product's code, not by the name shown, so a code outliving its text
  // would narrow the balance unseen.
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")}};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Balanta Stocuri"), {}}};
  d.firstFocus = QStringLiteral("cmbLuna");
  d.options.custodyDepots = true;
  d.options.depotsAllEntry = true;
  d.options.pickFramePlace = QPoint(0, frame::StockWindowPlaces{}.panelTop);  // the pick list opens over the filters
  d.options.backToFiltersFocus = QStringLiteral("cmbLuna");
  // Red is the only mark on a row that breaks, so it has to reach the paper too.
  d.options.printKeepsColours = true;
  d.options.exportResetsOptions = true;
  // These two work as a pair: rows are checked while the plan's report is formatted, and the hook
  // then gives a single warning for all of them.
  d.plan = balancePlan;
  d.afterLoading = warnBrokenRows;
  return d;
}

frame::WindowLayout makeLayout() {
  frame::StockWindowPlaces p;
  p.fields = {{ControlKind::Combo, "cmbLuna", "Luna:", 2160, 390, 3615, 360},
              {ControlKind::Combo, "cmbTipRaport", "Raport detaliat pe:", 7920, 390, 3105, 360, 6000},
              {ControlKind::TextBox, "txtProducator", "Producator:", 2160, 1080, 3615, 360},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", 7920, 1080, 3105, 360, 6000},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", 2160, 1770, 3615, 360},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", 7920, 1770, 3105, 360, 6000},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", 2160, 2460, 3615, 360},
              {ControlKind::Combo, "cmbDepozit", "Cod Depozit:     (implicit toate)", 7920, 2460, 3105, 360, 6000},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", 2160, 3150, 3615, 360}};
  // Narrower buttons leave the two check boxes of the row room for their whole captions.
  p.buttonWidth = 1800;
  // The export box ends at 4020 + 1500 = 5520 and the transfers box starts at 5580, so widening
  // the first by more than 60 makes them overlap.
  p.exportLeft = 4020;
  p.exportWidth = 1500;
  p.row = {{ControlKind::CheckBox, "chkTransf", "Inclusiv &transferuri intre depozite", 5580, 45, 3450, 375}};
  frame::WindowLayout l = frame::stockWindowLayout(p);
  l.reports = QStringLiteral(":/goodsturnover/reports/");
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

}  // namespace goodsturnover
