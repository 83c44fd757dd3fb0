/*
 * Describes the orders window as data: lookup fields, lists, key rules, checks, dates, captions
 * and the hooks around a run. make assembles one WindowDescriptor from lookups(), keys() and its
 * own tables, and windowDescriptor hands out that single object. Controls are tied together by
 * name strings, so a name must be spelled alike in the tables here and in lookupStatement. For a
 * run, preCheck tests the exchange rates, while plan turns the report kind and the filters into a
 * RunPlan.
 */
#include "reports/orderbook/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/orderbook/currency.h"
#include "reports/orderbook/lookups.h"
#include "reports/orderbook/query.h"
#include "reports/orderbook/run.h"
#include "reports/frame/productlookups.h"

namespace orderbook {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

QList<LookupField> lookups() {
  QList<LookupField> l;
  auto add = [&](LookupField f) {
    // The lambda keeps its own copy of the name, because it is called long after f and this call
    // are gone. The statement is built anew from the context at each call, so it follows the
    // window's current state.
    const QString name = f.name;
    f.statement = [name](const frame::LookupContext& ctx) { return lookupStatement(name, ctx); };
    l << f;
  };
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous
  add({"txtProducator", "Producatori", "Producatori", {}, 2, "ChosenProducerCode",
       {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, "cmbCategorie", true, {}, "cmbCategorie",
       {"cmbCategorie"}, {"LaDataL"}, {}});
  add({"txtTipProdus", "Tip Produs", "Tipuri Produse", {}, 1, {}, {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"},
       {}, true, {}, "txtGrupaProdus", {"txtGrupaProdus"}, {"cmbCategorie"}, {}});
  // Column 1 is the group itself, the column that groups() matches typed text against. A new group
  // empties the subgroup and the product, which may not belong to it.
  add({"txtGrupaProdus", "Grupa Produs", "Grupa Produs", {}, 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, {}, true,
       {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus", {"txtSubGrupaProdus"}, {"txtTipProdus"}, {}});
  add({"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {"txtCodProdus"}, {}, true,
       {"txtCodProdus"}, "txtCodProdus", {"txtCodProdus"}, {"txtGrupaProdus"}, {}});
  // Column 2 is the product name: products() selects the code first and the name second, and
  // matches typed text against the name. Changing the order of its SELECT means changing this
  // number too. The partner and agent fields below follow the same pattern.
  add({"txtCodProdus", "Coduri Produse", "Coduri Produse", {}, 2, "ChosenProductCode", {}, {}, true, {}, "txtTipClient",
       {"txtTipClient"}, {"txtSubGrupaProdus"}, {}});
  // The client type leaves the category as it is.
  add({"txtTipClient", "Tip Client", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient"}, {}, true, {}, "txtCatClient",
       {"txtCatClient"}, {"txtCodProdus", "Ladata"}, {}});
  add({"txtCatClient", "Categorie Client", "Categorie Client", "Categorie Furnizor", 1, {}, {"txtCodClient"}, {}, true,
       {}, "txtCodClient", {"txtCodClient"}, {"txtTipClient"}, {}});
  add({"txtCodClient", "Clienti", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, {}, true, {}, "cmbDepozit",
       {"cmbDepozit"}, {"txtCatClient"}, {}});
  add({"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, currency::Combo, {currency::Combo},
       {"cmbDepozit"}, {}});
  return l;
}

QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  // Right is left out, so no rule here takes that key away from a date field.
  const QList<int> dateKeys = {key::Enter, key::Tab};
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  // A list: forward at its last entry, backward at its first.
  auto listRules = [&](const QString& c, const QString& forward, const QString& backward) {
    return QList<KeyRule>{{c, fwd, When::Always, Act::Focus, {forward}},
                          {c, {key::Down}, When::AtLast, Act::Focus, {forward}},
                          {c, {key::Left}, When::Always, Act::Focus, {backward}},
                          {c, {key::Up}, When::AtFirst, Act::Focus, {backward}}};
  };
  // An empty forward name turns the forward keys into Consume, as for cmdExit, the end of the
  // chain. The rule that names no keys stands last, behind those for particular keys.
  auto buttonRules = [&](const QString& c, const QString& forward, const QString& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, {forward}},
                          {c, back, When::Always, Act::Focus, {backward}},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  // The forward keys lead from cmbTipRaport through chkTotale and the four dates to txtProducator,
  // and later from cmbDepozit to the agent, the two currency lists and the buttons. The lookup
  // fields between them carry their neighbours in lookups(), so moving a control means changing
  // both functions.
  QList<KeyRule> k;
  k << KeyRule{"cmbTipRaport", fwd, When::Always, Act::Focus, {"chkTotale"}}
    << KeyRule{"cmbTipRaport", {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{"cmbTipRaport", {key::Down}, When::AtLast, Act::Consume, {}}
    << KeyRule{"cmbTipRaport", {key::Left}, When::Always, Act::Consume, {}};
  k << KeyRule{"chkTotale", fwd, When::Always, Act::Focus, {"Deladata"}}
    << KeyRule{"chkTotale", {key::Left}, When::Always, Act::Focus, {"cmbTipRaport"}};
  k << KeyRule{"Deladata", dateKeys, When::Always, Act::Focus, {"Ladata"}}
    << KeyRule{"Ladata", dateKeys, When::Always, Act::Focus, {"DeLaDataL"}}
    << KeyRule{"DeLaDataL", dateKeys, When::Always, Act::Focus, {"LaDataL"}}
    << KeyRule{"LaDataL", dateKeys, When::Always, Act::Focus, {"txtProducator"}};
  // Delete goes to the first entry, which is the blank one that make puts in front of the product
  // kinds, so it clears the category.
  k << listRules("cmbCategorie", "txtTipProdus", "txtProducator")
    << KeyRule{"cmbCategorie", {key::Delete}, When::Always, Act::FirstEntry, {}};
  // The extra Up and Down rules complete those of listRules. With three entries, Down moves on
  // from entries 0 and 1 and leaves for txtCodAgent from entry 2; Up leaves for txtCodClient from
  // entry 0.
  k << listRules("cmbDepozit", "txtCodAgent", "txtCodClient")
    << KeyRule{"cmbDepozit", {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{"cmbDepozit", {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{"cmbDepozit", {key::Delete}, When::Always, Act::FirstEntry, {}};
  k << listRules(currency::Combo, currency::RateCombo, "txtCodAgent")
    << KeyRule{currency::Combo, {key::Delete}, When::Always, Act::FirstEntry, {}};
  // Unlike the three lists above, this one gets no Delete rule.
  k << listRules(currency::RateCombo, "Raport", currency::Combo);
  k << buttonRules("Raport", "cmbVizual", currency::RateCombo) << buttonRules("cmbVizual", "cmdExit", "Raport")
    << buttonRules("cmdExit", {}, "cmbVizual") << buttonRules("cmdViz", "Command1", "Command1");
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.lookups = lookups();
  // The two currency lists have no fill function here, because currency::fill loads them through
  // onLoad. Only the value currency has a change handler, which resets the rate source.
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return criteria(kind); }, true, false, {}, {}},
      {"cmbCategorie", [](const QString&) { return QStringList{QString()} + frame::productKindLabels(); }, true, true,
       {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {}},
      {currency::Combo, nullptr, true, false, {}, currency::valueCurrencyChanged},
      {currency::RateCombo, nullptr, true, false, {}, {}},
  };
  // The totals box acts only in the windows of the kinds "Export" and "Import".
  d.checks = {{"chkTotale",
               frame::handlers::totalsDisablesProducts(
                   "chkTotale", "cmbCategorie", {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"},
                   {"Export", "Import"}),
               {}}};
  d.keys = keys();
  d.editedCheck = {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
                   {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
                   {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
                   {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                   {"txtCodAgent", "Denumire Agent"}};
  d.staleChoices = {{"txtCodProdus", "ChosenProductCode"},
                    {"txtCodClient", "ChosenPartnerCode"},
                    {"txtCodAgent", "ChosenAgentCode"}};
  // The delivery range has no upper bound; below the year it falls back to 1 January, like the issue range.
  d.dates = {{"Deladata", "Ladata", true}, {"DeLaDataL", "LaDataL", false}};
  // The supplier kind renames the client frame and its labels, while "Vanzari" sets just the
  // title. The lookup captions for suppliers are held separately, in lookups().
  d.kindCaptions = {
      {"Achizitii", "Raport Comenzi Furnizori",
       {{"frmClient", "Filtrare Furnizori"},
        {"lblTipClient", "Tip Furnizor"},
        {"lblCatClient", "Categorie Furnizor"},
        {"lblCodClient", "Denumire Furnizor"}}},
      {"Vanzari", "Raport Comenzi Clienti", {}},
  };
  // An unknown report kind gives no plan. The test has to come before *kind, since dereferencing
  // an empty optional is undefined.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const std::optional<Kind> kind = kindOf(fc.reportKind());
    if (!kind) return std::nullopt;
    return runPlan(readFilters(fc, *kind));
  };
  d.onLoad = currency::fill;
  // After a refusal the focus goes to the value currency, where another choice, such as Document,
  // can avoid the missing rates.
  d.preCheck = [](frame::FrameController& fc) {
    if (currency::checkExchangeRates(fc)) return true;
    fc.controls().setFocus(currency::Combo);
    return false;
  };
  d.options.backToFiltersWaitsForViewer = true;
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace orderbook
