#include "reports/tradebook/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/tradebook/lookups.h"
#include "reports/frame/productlookups.h"
#include "reports/tradebook/query.h"
#include "reports/tradebook/run.h"

namespace tradebook {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

frame::LookupBuilder builder(const QString& field) {
  return [field](const frame::LookupContext& ctx) { return lookupStatement(field, ctx); };
}

QList<LookupField> lookups() {
  const QStringList productFields = {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
  QList<LookupField> l;
  auto add = [&](LookupField f) {
    f.statement = builder(f.name);
    l << f;
  };
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous
  add({"txtProducator", "Producatori", "Producatori", {}, 2, "ChosenProducerCode",
       {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus", "txtContPCh", "txtContPStoc", "txtContPVenit"},
       "cmbCategorie", true, {}, "cmbCategorie", {"cmbCategorie"}, {"Ladata"}, {}});
  add({"txtTipProdus", "Tip Produs", "Tipuri Produse", {}, 1, {},
       {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus", "txtContPCh", "txtContPStoc", "txtContPVenit"}, {}, true,
       {}, "txtContPStoc", {"txtContPStoc"}, {"cmbCostMarfa", "cmbCategorie"}, {}});
  add({"txtContPStoc", "Conturi Stoc", "Conturi Stoc", {}, 1, {},
       {"txtContPCh", "txtContPVenit", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}, true, {}, "txtContPCh",
       {"txtContPCh"}, {"txtTipProdus"}, {}});
  add({"txtContPCh", "Conturi Cheltuiala", "Conturi Cheltuiala", {}, 1, {},
       {"txtContPVenit", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}, true, {}, "txtContPVenit",
       {"txtContPVenit"}, {"txtContPStoc"}, {}});
  add({"txtContPVenit", "Conturi Venit", "Conturi Venit", {}, 1, {}, productFields, {}, true, {}, "txtGrupaProdus",
       {"txtGrupaProdus"}, {"txtContPCh"}, {}});
  add({"txtGrupaProdus", "Grupa Produs", "Grupa Produs", {}, 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, {}, true,
       {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus", {"txtSubGrupaProdus"}, {"txtContPVenit"}, {}});
  add({"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {"txtCodProdus"}, {}, true,
       {"txtCodProdus"}, "txtCodProdus", {"txtCodProdus"}, {"txtGrupaProdus"}, {}});
  add({"txtCodProdus", "Coduri Produse", "Coduri Produse", {}, 2, "ChosenProductCode", {}, {}, true, {},
       "txtTipClient", {"txtTipClient"}, {"txtSubGrupaProdus"}, {}});
  add({"txtTipClient", "Tip Client", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient", "txtCatClient", "txtContC"},
       {}, true, {}, "txtCatClient", {"txtCatClient"}, {"txtCodProdus", "Ladata"}, {}});
  add({"txtCatClient", "Categorie Client", "Categorie Client", "Categorie Furnizor", 1, {}, {"txtCodClient", "txtContC"},
       {}, true, {}, "txtContC", {"txtContC"}, {"txtTipClient"}, {}});
  add({"txtContC", "Conturi Terti", "Conturi Terti", {}, 1, {}, {"txtCodClient"}, {}, true, {}, "txtCodClient",
       {"txtCodClient"}, {"txtCatClient"}, {}});
  add({"txtCodClient", "Clienti", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, {}, true, {}, "cmbDepozit",
       {"cmbDepozit"}, {"txtContC"}, {}});
  add({"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbSelectie", {"cmbSelectie"},
       {"cmbDepozit"}, {}});
  return l;
}

// The cost-of-goods choice exists for purchases of services and other expenses only.
void refillCostOfGoods(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QString combo = QStringLiteral("cmbCostMarfa");
  c.clearList(combo);
  c.addItem(combo, QString());
  c.setListIndex(combo, 0);
  const QString kind = c.text(QStringLiteral("cmbCategorie"));
  if ((kind == QLatin1String("Alte Cheltuieli") || kind == QLatin1String("Servicii")) &&
      fc.reportKind() == QLatin1String("Achizitii")) {
    c.addItem(combo, QStringLiteral("Incluse in costul marfii"));
    c.addItem(combo, QStringLiteral("Neincluse in costul marfii"));
    c.setEnabled(combo, true);
  } else {
    c.setEnabled(combo, false);
  }
}

QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  auto listRules = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, fwd, When::Always, Act::Focus, forward},
                          {c, {key::Down}, When::AtLast, Act::Focus, forward},
                          {c, {key::Left}, When::Always, Act::Focus, backward},
                          {c, {key::Up}, When::AtFirst, Act::Focus, backward}};
  };
  auto buttonRules = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    QList<KeyRule> r;
    r << KeyRule{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward}
      << KeyRule{c, back, When::Always, Act::Focus, backward} << KeyRule{c, press, When::Always, Act::Press, {}}
      << KeyRule{c, {}, When::Always, Act::Consume, {}};
    return r;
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
  k << listRules("cmbCategorie", {"cmbCostMarfa", "txtTipProdus"}, {"txtProducator"})
    << KeyRule{"cmbCategorie", {key::Delete}, When::Always, Act::FirstEntry, {}};
  k << listRules("cmbCostMarfa", {"txtTipProdus"}, {"cmbCategorie"})
    << KeyRule{"cmbCostMarfa", {key::Delete}, When::Always, Act::FirstEntry, {}};
  k << listRules("cmbDepozit", {"txtCodAgent"}, {"txtCodClient"})
    << KeyRule{"cmbDepozit", {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{"cmbDepozit", {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{"cmbDepozit", {key::Delete}, When::Always, Act::FirstEntry, {}}
    << KeyRule{"cmbDepozit", {key::Space}, When::Always, Act::ToggleTick, {}};
  k << listRules("cmbSelectie", {"cmbValuta"}, {"txtCodAgent"});
  k << KeyRule{"cmbValuta", {key::Enter}, When::Always, Act::Focus, {"chkLohn"}};
  k << KeyRule{"chkLohn", {key::Tab, key::Enter, key::Right, key::Down}, When::Always, Act::Focus, {"Raport"}}
    << KeyRule{"chkLohn", back, When::Always, Act::Focus, {"cmbValuta"}};
  k << buttonRules("Raport", {"cmbVizual"}, {"chkLohn"}) << buttonRules("cmbVizual", {"cmdExit"}, {"Raport"})
    << buttonRules("cmdExit", {}, {"cmbVizual"}) << buttonRules("cmdViz", {"Command1"}, {"Command1"});
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.lookups = lookups();
  const QStringList productFields = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus",
                                     "txtContPCh", "txtContPStoc", "txtContPVenit"};
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return criteria(kind); }, true, false, {}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Avize si Facturi", "Avize", "Facturi"}; }, true, false, {},
       frame::handlers::selectionLocksCheck("cmbSelectie", "chkLohn", selection::Notes)},
      {"cmbSortare", [](const QString&) { return QStringList{"Data", "Numar Document"}; }, true, false, {}, {}},
      {"cmbCategorie", [](const QString&) { return QStringList{QString()} + frame::productKindLabels(); }, true, true,
       productFields, refillCostOfGoods},
      {"cmbCostMarfa", nullptr, false, false, {}, {}},
      {"cmbValuta", [](const QString&) { return QStringList{"Echivalent ROL", "Moneda Document"}; }, true, true, {}, {}},
  };
  d.checks = {
      {"chkTotale",
       frame::handlers::totalsDisablesProducts("chkTotale", "cmbCategorie",
                                               {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"},
                                               {"Export", "Import"}),
       frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {"Profit", "NIR"})},
      {"chkLohn", {}, {}},
  };
  d.keys = keys();
  d.editedCheck = {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
                   {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
                   {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
                   {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                   {"txtCodAgent", "Denumire Agent"},    {"txtContC", "Conturi Terti"},
                   {"txtContPStoc", "Conturi Stoc"},     {"txtContPCh", "Conturi Cheltuiala"},
                   {"txtContPVenit", "Conturi Venit"}};
  d.staleChoices = {{"txtCodProdus", "ChosenProductCode"},
                    {"txtCodClient", "ChosenPartnerCode"},
                    {"txtCodAgent", "ChosenAgentCode"},
                    {"txtProducator", "ChosenProducerCode"}};
  d.dates = {{"Deladata", "Ladata", true}};
  d.disabledOnLoad = {"cmbCostMarfa"};
  d.kindCaptions = {
      {"Achizitii", "Raport Achizitii",
       {{"frmClient", "Filtrare Furnizori"},
        {"lblTipClient", "Tip Furnizor"},
        {"lblCatClient", "Categorie Furnizor"},
        {"lblCodClient", "Denumire Furnizor"},
        {"chkLohn", "Inclusiv importuri temporare"}}},
      {"Vanzari", "Raport Vanzari", {{"chkLohn", "Inclusiv exporturi temporare"}}},
  };
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const std::optional<Kind> kind = kindOf(fc.reportKind());
    if (!kind) return std::nullopt;
    return runPlan(readFilters(fc, *kind));
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace tradebook
