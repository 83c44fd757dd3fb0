#include "reports/marginreport/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/productchain.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/marginreport/query.h"

namespace marginreport {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

// The window lists the finished products alone while no category is chosen.
const QString kFinished = QStringLiteral("3, 4");

QList<LookupField> lookups() {
  frame::ProducerChainConfig config;
  config.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "cmbSortare", "chkTotale", "cmbTipRaport"};
  config.kinds = [](const QString&) { return kFinished; };
  config.partners = frame::ProducerChainConfig::Partners::Clients;
  QList<LookupField> l = frame::producerChainFields(config);
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  l << LookupField{"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbSelectie",
                   {"cmbSelectie"}, {"cmbDepozit"}, frame::agentLookup};
  return l;
}

QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  auto button = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, Act::Focus, backward},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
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
  k << frame::stockkeys::list("cmbCategorie", {"txtTipProdus"}, {"txtProducator"}, true);
  k << frame::stockkeys::list("cmbDepozit", {"txtCodAgent"}, {"txtCodClient"}, true)
    << KeyRule{"cmbDepozit", {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{"cmbDepozit", {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{"cmbDepozit", {key::Space}, When::Always, Act::ToggleTick, {}};
  k << frame::stockkeys::list("cmbSelectie", {"Raport"}, {"txtCodAgent"}, false);
  k << button("Raport", {"cmbVizual"}, {"cmbSelectie"}) << button("cmbVizual", {"cmdExit"}, {"Raport"})
    << button("cmdExit", {}, {"cmbVizual"}) << button("cmdViz", {"Command1"}, {"Command1"});
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Structura profitului vanzarilor");
  d.lookups = lookups();
  d.combos = {
      {"cmbTipRaport", [](const QString&) { return criteria(); }, true, false, {}, {}},
      {"cmbSortare", [](const QString&) { return QStringList{"Da", "Nu"}; }, true, false, {}, {}},
      {"cmbCategorie", [](const QString&) { return QStringList{QString(), "Produse Finite", "Produse Finite in Consignatie"}; },
       true, true, {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Avize si Facturi", "Avize", "Facturi"}; }, true, false, {}, {}},
  };
  d.checks = {{"chkTotale", {}, {}}};
  d.keys = keys();
  d.editedCheck = {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
                   {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
                   {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
                   {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                   {"txtCodAgent", "Denumire Agent"}};
  d.staleChoices = {{"txtCodProdus", "ChosenProductCode"},
                    {"txtCodClient", "ChosenPartnerCode"},
                    {"txtCodAgent", "ChosenAgentCode"},
                    {"txtProducator", "ChosenProducerCode"}};
  frame::DatePair dates{"Deladata", "Ladata", true};
  dates.fromYearStart = true;
  d.dates = {dates};
  d.kindCaptions = {{QString(), "Structura profitului vanzarilor", {{"lblSortare", "Lunare:"}}}};
  d.options.exportResetsOptions = true;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readFilters(fc)); };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace marginreport
