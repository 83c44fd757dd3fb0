/*
 * Describes the article list's window as data for the report frame: its lookup fields, combos,
 * keys, checks and run plan. The lookups form a chain from producer to product, in which each
 * names the later fields that depend on it and the product, as the last, names none. Focus follows
 * the same chain through two combos and on to the buttons. The descriptor is built once, and its
 * stored functions receive the window's context or controller when they are called.
 */
#include "reports/itemcatalog/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/itemcatalog/query.h"

namespace itemcatalog {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

// The names tie the lookups, combos, key rules and checks together. make() reads them, so
// windowDescriptor must first be called after this file's static objects are constructed.
const QString kProducer = QStringLiteral("txtProducator"), kType = QStringLiteral("txtTipProdus"),
              kStock = QStringLiteral("txtContPStoc"), kExpense = QStringLiteral("txtContPCh"),
              kRevenue = QStringLiteral("txtContPVenit"), kGroup = QStringLiteral("txtGrupaProdus"),
              kSub = QStringLiteral("txtSubGrupaProdus"), kProduct = QStringLiteral("txtCodProdus"),
              kCategory = QStringLiteral("cmbCategorie"), kState = QStringLiteral("cmbStare");

// Makes one builder for each of the three account fields. The field name is captured by value
// because the builder outlives this call.
frame::LookupBuilder account(const QString& field) {
  return [field](const frame::LookupContext& ctx) { return frame::productAccountLookup(ctx, field); };
}

// A choice moves the focus forward: producer, category, type, stock, expense, revenue, group,
// subgroup, product, then Raport. Choosing a group also empties the subgroup and product, and
// choosing a subgroup empties the product. The producer and product use column 2 and keep a code
// in a named slot; the other fields use column 1 and have none.
QList<LookupField> lookups() {
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {
      {kProducer, "Producatori", "Producatori", {}, 2, "ChosenProducerCode", {kType, kGroup, kSub, kProduct}, kCategory, true,
       {}, kCategory, {kCategory}, {kState}, frame::producerLookup},
      {kType, "Tip Produs", "Tipuri Produse", {}, 1, {}, {kGroup, kSub, kProduct, kExpense, kStock, kRevenue}, {}, true, {},
       kStock, {kStock}, {kCategory}, frame::usedProductTypeLookup},
      {kStock, "Conturi Stoc", "Conturi Stoc", {}, 1, {}, {kExpense, kRevenue, kGroup, kSub, kProduct}, {}, true, {}, kExpense,
       {kExpense}, {kType}, account(kStock)},
      {kExpense, "Conturi Cheltuiala", "Conturi Cheltuiala", {}, 1, {}, {kRevenue, kGroup, kSub, kProduct}, {}, true, {},
       kRevenue, {kRevenue}, {kStock}, account(kExpense)},
      {kRevenue, "Conturi Venit", "Conturi Venit", {}, 1, {}, {kGroup, kSub, kProduct}, {}, true, {}, kGroup, {kGroup},
       {kExpense}, account(kRevenue)},
      {kGroup, "Grupa Produs", "Grupa Produs", {}, 1, {}, {kSub, kProduct}, {}, true, {kSub, kProduct}, kSub, {kSub}, {kRevenue},
       frame::accountChainGroupLookup},
      {kSub, "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {kProduct}, {}, true, {kProduct}, kProduct, {kProduct}, {kGroup},
       frame::accountChainSubgroupLookup},
      {kProduct, "Coduri Produse", "Coduri Produse", {}, 2, "ChosenProductCode", {}, {}, true, {}, "Raport", {"Raport"}, {kSub},
       frame::accountChainProductLookup},
  };
}

QList<KeyRule> keys() {
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  // An empty forward list turns the onward keys into Consume, so cmdExit, the last button, keeps
  // the focus on Tab. The rule without keys stays behind the specific ones.
  auto button = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, Act::Focus, backward},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  QList<KeyRule> k;
  // Down leaves this combo only from its last entry, and Up is consumed only at the first. Between
  // them no rule here takes either key, which leaves them to move through the list.
  k << KeyRule{"cmbTipRaport", {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {kState}}
    << KeyRule{"cmbTipRaport", {key::Down}, When::AtLast, Act::Focus, {kState}}
    << KeyRule{"cmbTipRaport", {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{"cmbTipRaport", {key::Left}, When::Always, Act::Consume, {}};
  // These neighbours must agree with the next and previous fields in lookups(): the state leads to
  // the producer, and the category sits between producer and type.
  k << frame::stockkeys::list(kState, {kProducer}, {"cmbTipRaport"}, false);
  k << frame::stockkeys::list(kCategory, {kType}, {kProducer}, true);
  k << button("Raport", {"cmbVizual"}, {kProduct}) << button("cmbVizual", {"cmdExit"}, {"Raport"})
    << button("cmdExit", {}, {"cmbVizual"});
  k << KeyRule{"cmdViz", {key::Tab, key::Left, key::Up, key::Right, key::Down}, When::Always, Act::Focus, {"Command1"}};
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Modul Rapoarte Vanzari");
  d.lookups = lookups();
  // Both combos below share this list. It leaves out the producer, whose own lookup row names the
  // category as the combo it resets.
  const QStringList products = {kType, kGroup, kSub, kProduct, kExpense, kStock, kRevenue};
  d.combos = {
      {"cmbTipRaport", [](const QString&) { return criteria(); }, true, false, {}, {}},
      {kState, [](const QString&) { return stateEntries(); }, true, false, products, {}},
      {kCategory, [](const QString&) { return categoryEntries(); }, true, false, products, {}},
  };
  d.keys = keys();
  d.editedCheck = {{kProducer, "Producator"},      {kType, "Tip Produs"},          {kGroup, "Grupa Produs"},
                   {kSub, "Subgrupa Produs"},      {kProduct, "Cod Produs"},       {kStock, "Conturi Stoc"},
                   {kExpense, "Conturi Cheltuiala"}, {kRevenue, "Conturi Venit"}};
  // The slot name must match the one in the product's row of lookups().
  d.staleChoices = {{kProduct, "ChosenProductCode"}};
  d.lookupOptions.insert(kType, frame::LookupOptions{{}, {2000, 4400}, {}});
  d.options.withoutDepots = true;
  d.options.viewerPrints = true;  // the viewer's own print button prints the list
  // Filters are read from the controller at each run, not when the descriptor is built, so the
  // shared descriptor holds no window's values.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readFilters(fc)); };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace itemcatalog
