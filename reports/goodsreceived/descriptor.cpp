#include "reports/goodsreceived/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/productchain.h"
#include "reports/goodsreceived/query.h"

namespace goodsreceived {
namespace {

// The product lists read these kinds while no category is chosen (the type list too).
const QString kListedKinds = QStringLiteral("0, 1, 3, 4, 7, 8");

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Raport N.I.R.-uri");
  frame::ProducerChainConfig config;
  config.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "chkTotale", "cmbTipRaport"};
  config.kinds = [](const QString&) { return kListedKinds; };
  config.typeKeepsKinds = true;
  config.partners = frame::ProducerChainConfig::Partners::Suppliers;
  frame::producerWindowTables(d, config, {"Deladata"});
  d.combos = {
      {"cmbTipRaport", [](const QString&) { return QStringList{"Furnizor", "Zi"}; }, true, false, {}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Avize si Facturi", "Avize", "Facturi"}; }, true, false, {}, {}},
      {"cmbCategorie", [](const QString&) { return categoryEntries(); }, true, true,
       {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}},
  };
  d.checks = {{"chkTotale", {}, {}}};
  d.dates = {frame::DatePair{"Deladata", "Ladata", true}};
  d.kindCaptions = {{QString(),
                     "Raport N.I.R.-uri",
                     {{"lblTipClient", "Tip Furnizor:"},
                      {"lblCatClient", "Categorie Furnizor:"},
                      {"lblCodClient", "Denumire Furnizor:"},
                      {"frmClient", "Filtrare Furnizori:"}}}};
  d.options.printKeepsColours = true;
  d.options.exportResetsOptions = true;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readFilters(fc)); };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace goodsreceived
