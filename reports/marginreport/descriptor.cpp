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
using frame::When;
namespace key = frame::key;

// The window lists the finished products alone while no category is chosen.
const QString kFinished = QStringLiteral("3, 4");

// The rules of the sort combo, between the totals box and the start date.
QList<KeyRule> sortKeys() {
  return {{"cmbSortare", {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {"Deladata"}},
          {"cmbSortare", {key::Left}, When::Always, Act::Focus, {"chkTotale"}},
          {"cmbSortare", {key::Up}, When::AtFirst, Act::Consume, {}},
          {"cmbSortare", {key::Down}, When::AtLast, Act::Consume, {}}};
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Structura profitului vanzarilor");
  frame::ProducerChainConfig config;
  config.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "cmbSortare", "chkTotale", "cmbTipRaport"};
  config.kinds = [](const QString&) { return kFinished; };
  config.partners = frame::ProducerChainConfig::Partners::Clients;
  frame::producerWindowTables(d, config, {"cmbSortare", "Deladata"});
  d.keys << sortKeys();
  d.combos = {
      {"cmbTipRaport", [](const QString&) { return criteria(); }, true, false, {}, {}},
      {"cmbSortare", [](const QString&) { return QStringList{"Da", "Nu"}; }, true, false, {}, {}},
      {"cmbCategorie", [](const QString&) { return QStringList{QString(), "Produse Finite", "Produse Finite in Consignatie"}; },
       true, true, {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Avize si Facturi", "Avize", "Facturi"}; }, true, false, {}, {}},
  };
  d.checks = {{"chkTotale", {}, {}}};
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
