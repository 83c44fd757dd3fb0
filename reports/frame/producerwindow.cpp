#include "reports/frame/producerwindow.h"

#include "reports/frame/productchain.h"
#include "reports/frame/stockfilters.h"

namespace frame {

WindowLayout producerWindowLayout(const QString& reports, bool temporaryBox) {
  WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 480, 11775, 6975};
  c << ControlDef{ControlKind::Label, "lblTipRaport", "frmEnable", "Raport detaliat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1800, 397, 2535, 360};
  c << ControlDef{ControlKind::CheckBox, "chkTotale", "frmEnable", "Totale", 4440, 390, 900, 375};
  c << ControlDef{ControlKind::Label, "lblSortare", "frmEnable", "Sortare:", 5400, 465, 0, 0, 0x0000FF00};
  c << ControlDef{ControlKind::Combo, "cmbSortare", "frmEnable", {}, 6135, 397, 2100, 360, {}, {}, 9, 0};
  c << ControlDef{ControlKind::Label, "lblInterval", "frmEnable", "Interval:", 9675, 165};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 8475, 412, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinie", "frmEnable", "-", 9945, 465};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 10140, 412, 1335, 330};

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse", 200, 950, 5940, 3600};
  const QList<QPair<QString, QString>> products = {
      {"txtProducator", "Producator:"},        {"cmbCategorie", "Categorie de Produse:"},
      {"txtTipProdus", "Tip de Produse:"},     {"txtGrupaProdus", "Grupa de Produse:"},
      {"txtSubGrupaProdus", "Subgrupa de Produse:"}, {"txtCodProdus", "Denumire  Produs:"}};
  int top = 300;
  for (const auto& [name, label] : products) {
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmProduse", label, 120, top + 60};
    const ControlKind kind = name.startsWith("cmb") ? ControlKind::Combo : ControlKind::TextBox;
    c << ControlDef{kind, name, "frmProduse", {}, 2160, top, 3615, 360};
    top += 550;
  }

  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 6285, 950, 5300, 1800};
  const QList<QPair<QString, QString>> partners = {
      {"txtTipClient", "Tip Client:"}, {"txtCatClient", "Categorie Client :"}, {"txtCodClient", "Denumire Client:"}};
  top = 300;
  for (const auto& [name, label] : partners) {
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmClient", label, 120, top + 60};
    c << ControlDef{ControlKind::TextBox, name, "frmClient", {}, 1755, top, 3345, 360};
    top += 500;
  }

  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 6285, 2850, 5295, temporaryBox ? 3150 : 2700};
  c << ControlDef{ControlKind::Label, "lblDepozit", "Frame1", "    Depozitul:         (implicit toate)", 120, 360, 1650, 540};
  c << ControlDef{ControlKind::CheckList, "cmbDepozit", "Frame1", {}, 1860, 300, 3270, 1080};
  c << ControlDef{ControlKind::Label, "lblCodAgent", "Frame1", "Filtrare Agent:", 120, 1610};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 1860, 1550, 3270, 360};
  c << ControlDef{ControlKind::Label, "lblSelectie", "Frame1", "Selectie:", 120, 2110, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbSelectie", "Frame1", {}, 1860, 2050, 3270, 360};
  if (temporaryBox) c << ControlDef{ControlKind::CheckBox, "chkLohn", "Frame1", {}, 1860, 2550, 3270, 375};

  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  Raporteaza", 360, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "VIzualizeaza Raport", 3240, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  Iesire", 7680, 6240, 2715, 480};

  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 2760, 3000, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...",
                  240, 270, 5220, 270, 0x000000FF, 0x00C0C0C0, 12};

  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 360, 10440, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 240, 240, 6750, 2850};

  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  return l;
}

QList<KeyRule> producerWindowKeys(bool temporaryBox) {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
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
  k << KeyRule{"chkTotale", fwd, When::Always, Act::Focus, {"cmbSortare", "Deladata"}}
    << KeyRule{"chkTotale", {key::Left}, When::Always, Act::Focus, {"cmbTipRaport"}};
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

LookupField producerAgentField() {
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbSelectie",
          {"cmbSelectie"}, {ctl::Depots}, agentLookup};
}

QList<QPair<QString, QString>> producerEditedCheck() {
  return {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
          {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
          {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
          {"txtCodAgent", "Denumire Agent"}};
}

QList<QPair<QString, QString>> producerStaleChoices() {
  return {{"txtCodProdus", "ChosenProductCode"},
          {"txtCodClient", "ChosenPartnerCode"},
          {"txtCodAgent", "ChosenAgentCode"},
          {"txtProducator", "ChosenProducerCode"}};
}

}  // namespace frame
