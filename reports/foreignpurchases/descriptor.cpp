#include "reports/foreignpurchases/descriptor.h"

#include "reports/foreignpurchases/query.h"
#include "reports/frame/controller.h"
#include "reports/frame/productchain.h"
#include "reports/frame/stockfilters.h"

namespace foreignpurchases {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

const QStringList kProductFields = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

QList<LookupField> lookups() {
  frame::ProducerChainConfig config;
  config.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "cmbSortare", "chkTotale", "cmbTipRaport"};
  // The group, subgroup and product lists while no category is chosen.
  config.kinds = [](const QString& kind) { return kind == kImport ? QStringLiteral("3, 5, 6, 7") : QStringLiteral("3, 4, 5, 7, 8"); };
  // The type list: a typed prefix looks among the kinds of the report kind, an empty field among the
  // stocked and finished kinds whatever the report kind.
  config.typeKinds = [](const QString& kind, bool typed) {
    if (!typed) return QStringLiteral("0, 1, 3, 4, 7, 8");
    return kind == kImport ? QStringLiteral("2, 3, 5, 6, 7, 8") : QStringLiteral("3, 4, 5, 7, 8");
  };
  QList<LookupField> l = frame::producerChainFields(config);
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  l << LookupField{"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbSelectie",
                   {"cmbSelectie"}, {"cmbDepozit"}, frame::agentLookup};
  return l;
}

QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  auto button = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, Act::Focus, backward},
                          {c, {key::Enter, key::Space}, When::Always, Act::Press, {}},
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
  k << frame::stockkeys::list("cmbSelectie", {"chkLohn"}, {"txtCodAgent"}, false);
  // The temporary invoices' box changes by the mouse: Enter is left to it, every other key but the
  // moves and Esc is swallowed.
  k << KeyRule{"chkLohn", next, When::Always, Act::Focus, {"Raport"}}
    << KeyRule{"chkLohn", back, When::Always, Act::Focus, {"cmbSelectie"}}
    << KeyRule{"chkLohn", {key::Enter}, When::Always, Act::Pass, {}}
    << KeyRule{"chkLohn", {}, When::Always, Act::Consume, {}};
  k << button("Raport", {"cmbVizual"}, {"chkLohn"}) << button("cmbVizual", {"cmdExit"}, {"Raport"})
    << button("cmdExit", {}, {"cmbVizual"}) << button("cmdViz", {"Command1"}, {"Command1"});
  return k;
}

// The captions of the report kind: the supplier wording for imports, the client wording otherwise.
void kindCaptions(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QString kind = fc.reportKind();
  const bool imports = kind == kImport;
  c.setCaption(frame::ctl::Form, kind == kExport ? QStringLiteral("Facturi Export Clienti") : QStringLiteral("Facturi Import Furnizori"));
  c.setCaption("frmProduse", kind == kExport ? QStringLiteral("Facturi care contin:") : QStringLiteral("Filtrare Produse"));
  c.setCaption("frmClient", imports ? QStringLiteral("Filtrare Furnizori:") : QStringLiteral("Filtrare Clienti"));
  c.setCaption("lblTipClient", imports ? QStringLiteral("Tip Furnizor:") : QStringLiteral("Tip Client:"));
  c.setCaption("lblCatClient", imports ? QStringLiteral("Categorie Furnizor:") : QStringLiteral("Categorie Client :"));
  c.setCaption("lblCodClient", imports ? QStringLiteral("Denumire Furnizor:") : QStringLiteral("Denumire Client:"));
  c.setCaption("chkLohn", imports           ? QStringLiteral("Inclusiv importurile temporare")
                          : kind == kExport ? QStringLiteral("Inclusiv exporturile temporare")
                                            : QString());
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Rapoarte Terti");
  d.lookups = lookups();
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return QStringList{kind == kExport ? "Client" : "Furnizor", "Zi"}; }, true,
       false, {}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Facturi"}; }, true, false, {},
       frame::handlers::selectionLocksCheck("cmbSelectie", "chkLohn", 1)},
      {"cmbSortare",
       [](const QString& kind) { return QStringList{"Data", "Numar Document", kind == kImport ? "Furnizor" : "Client"}; },
       true, false, {}, {}},
      {"cmbCategorie", [](const QString& kind) { return QStringList{QString()} + categoryEntries(kind); }, true, true,
       kProductFields, {}},
  };
  d.checks = {{"chkTotale", frame::handlers::totalsDisablesProducts("chkTotale", "cmbCategorie", kProductFields, {}),
               frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {})},
              {"chkLohn", {}, {}}};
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
  d.dates = {{"Deladata", "Ladata", true}};
  d.onLoad = kindCaptions;
  // The layouts name no shaded parts to whiten: they print as shown. Each export starts from empty options.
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

}  // namespace foreignpurchases
