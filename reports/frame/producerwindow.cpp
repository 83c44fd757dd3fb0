/*
 * Builds the extended form of the producer window's controls, its keyboard chain, and the tables
 * for its agent field and run checks. The two-argument layout takes the base layout from
 * productchain.cpp and inserts the sort controls, and chkLohn on request. Keys and tables refer to
 * controls by name, so a control renamed in the layout must be renamed here too. Pass the same
 * `temporaryBox` to layout and keys, or focus rules will name a box that was not created.
 */
#include "reports/frame/producerwindow.h"

#include "reports/frame/productchain.h"
#include "reports/frame/stockfilters.h"

namespace frame {

WindowLayout producerWindowLayout(const QString& reports, bool temporaryBox) {
  WindowLayout l = producerWindowLayout(reports);
  QList<ControlDef>& c = l.controls;
  // Gives the list's size when the name is absent, which c[at(...)] below cannot index, so the
  // names asked for must exist in the base layout.
  auto at = [&](const char* name) {
    for (int i = 0; i < c.size(); ++i)
      if (c[i].name == QLatin1String(name)) return i;
    return int(c.size());
  };
  const int totals = at("chkTotale") + 1;
  // The sort fits between the totals box, which ends at 4440 + 900 = 5340, and the start date at
  // 8475: the combo ends at 6135 + 2100 = 8235.
  c.insert(totals, ControlDef{ControlKind::Label, "lblSortare", "frmEnable", "Sortare:", 5400, 465, 0, 0, 0x0000FF00});
  c.insert(totals + 1, ControlDef{ControlKind::Combo, "cmbSortare", "frmEnable", {}, 6135, 397, 2100, 360, {}, {}, 9, 0});
  if (temporaryBox) {
    // chkLohn ends at 2550 + 375 = 2925, past the base height of 2700. The taller frame ends at
    // 2850 + 3150 = 6000, still above the buttons at 6240.
    c[at("Frame1")].height = 3150;
    c.insert(at("cmbSelectie") + 1, ControlDef{ControlKind::CheckBox, "chkLohn", "Frame1", {}, 1860, 2550, 3270, 375});
  }
  return l;
}

// `sort` adds only the rules of cmbSortare itself. In this chain nothing but `afterTotals` leads
// to that combo, so a caller that sets `sort` must name it there.
QList<KeyRule> producerWindowKeys(const FocusTarget& afterTotals, bool sort, bool temporaryBox) {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  // With an empty `forward` the forward keys are swallowed, as on the exit button at the end of
  // the row. The rule without keys covers the remaining keys and is listed last.
  auto button = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, Act::Focus, backward},
                          {c, {key::Enter, key::Space}, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  // The control after the selection, and the one before the report button.
  const QString afterSelection = temporaryBox ? QStringLiteral("chkLohn") : ctl::Run;
  const QString beforeRun = temporaryBox ? QStringLiteral("chkLohn") : QStringLiteral("cmbSelectie");
  QList<KeyRule> k;
  k << KeyRule{"cmbTipRaport", fwd, When::Always, Act::Focus, {"chkTotale"}}
    << KeyRule{"cmbTipRaport", {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{"cmbTipRaport", {key::Down}, When::AtLast, Act::Consume, {}}
    << KeyRule{"cmbTipRaport", {key::Left}, When::Always, Act::Consume, {}};
  k << KeyRule{"chkTotale", fwd, When::Always, Act::Focus, afterTotals}
    << KeyRule{"chkTotale", {key::Left}, When::Always, Act::Focus, {"cmbTipRaport"}};
  if (sort)
    k << KeyRule{"cmbSortare", fwd, When::Always, Act::Focus, {"Deladata"}}
      << KeyRule{"cmbSortare", {key::Left}, When::Always, Act::Focus, {"chkTotale"}}
      << KeyRule{"cmbSortare", {key::Up}, When::AtFirst, Act::Consume, {}}
      << KeyRule{"cmbSortare", {key::Down}, When::AtLast, Act::Consume, {}};
  k << KeyRule{"Deladata", {key::Tab, key::Enter}, When::Always, Act::Focus, {"Ladata"}};
  k << KeyRule{"Ladata", {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtProducator", "txtTipProdus", "txtTipClient"}};
  k << stockkeys::list("cmbCategorie", {"txtTipProdus"}, {"txtProducator"}, true);
  k << stockkeys::list(ctl::Depots, {"txtCodAgent"}, {"txtCodClient"}, true)
    << KeyRule{ctl::Depots, {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{ctl::Depots, {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{ctl::Depots, {key::Space}, When::Always, Act::ToggleTick, {}};
  k << stockkeys::list("cmbSelectie", {afterSelection}, {"txtCodAgent"}, false);
  if (temporaryBox)
    k << KeyRule{"chkLohn", next, When::Always, Act::Focus, {ctl::Run}}
      << KeyRule{"chkLohn", back, When::Always, Act::Focus, {"cmbSelectie"}}
      << KeyRule{"chkLohn", {key::Enter}, When::Always, Act::Pass, {}}
      << KeyRule{"chkLohn", {}, When::Always, Act::Consume, {}};
  k << button(ctl::Run, {ctl::ShowViewer}, {beforeRun}) << button(ctl::ShowViewer, {ctl::Exit}, {ctl::Run})
    << button(ctl::Exit, {}, {ctl::ShowViewer}) << button(ctl::BackToFilters, {ctl::PrinterSetup}, {ctl::PrinterSetup});
  return k;
}

// agentLookup selects the code first and the name second, so column 2, counted from 1, is the
// name.
LookupField producerAgentField() {
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbSelectie",
          {"cmbSelectie"}, {ctl::Depots}, agentLookup};
}

// Covers the eight fields of producerChainFields and the agent; a lookup field added there needs
// its pair here.
QList<QPair<QString, QString>> producerEditedCheck() {
  return {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
          {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
          {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
          {"txtCodAgent", "Denumire Agent"}};
}

// Holds a pair for each lookup with a code slot. The slot names must equal those in the lookup
// tables, or the code of an emptied field would remain.
QList<QPair<QString, QString>> producerStaleChoices() {
  return {{"txtCodProdus", "ChosenProductCode"},
          {"txtCodClient", "ChosenPartnerCode"},
          {"txtCodAgent", "ChosenAgentCode"},
          {"txtProducator", "ChosenProducerCode"}};
}

}  // namespace frame
