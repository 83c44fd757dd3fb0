/*
 * Describes the report window to the shared frame as one table for both sides: lookup fields,
 * lists, keyboard rules, captions and the plan of a run. The table is built once, so whatever
 * differs between sales and purchases is picked later, by the report kind given to its callbacks
 * and kind captions. A run reads the filters off the controller and turns them into a run plan.
 */
#include "reports/prepayments/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/productfilters.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/prepayments/query.h"

namespace prepayments {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

// The first four fields narrow one another in order, and each names the later ones as dependents:
// a new type affects category, account and partner, a new account only the partner. The agent
// stands apart. Only partner and agent have a code slot.
QList<LookupField> lookups() {
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {
      {"txtTipClient", "Tip Client", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient", "txtCatClient", "txtContC"}, {},
       true, {}, "txtCatClient", {"txtCatClient"}, {"Ladata"}, frame::partnerTypeLookup},
      {"txtCatClient", "Categorie Client", "Categorie Client", "Categorie Furnizor", 1, {}, {"txtCodClient", "txtContC"}, {},
       true, {}, "txtContC", {"txtContC"}, {"txtTipClient"}, frame::usedPartnerCategoryLookup},
      {"txtContC", "Conturi Terti", "Conturi Terti", {}, 1, {}, {"txtCodClient"}, {}, true, {}, "txtCodClient",
       {"txtCodClient"}, {"txtCatClient"}, frame::partnerCategoryAccountLookup},
      {"txtCodClient", "Clienti", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, {}, true, {}, "cmbDepozit",
       {"cmbDepozit"}, {"txtContC"}, frame::partnerOfAccountLookup},
      {"txtCodAgent", "Agenti", "Agenti", {}, 2, "ChosenAgentCode", {}, {}, true, {}, "cmbValuta", {"cmbValuta"},
       {"cmbDepozit"}, frame::anyAgentLookup},
  };
}

// The lookup fields carry their next and previous controls in lookups(), so a change of the focus
// order must be made in both places.
QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  QList<KeyRule> k = frame::saleskeys::head();
  k << KeyRule{"Ladata", {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtTipClient"}};
  // Up and Down move inside the list until its first or last entry, where these two rules stop
  // applying.
  k << frame::stockkeys::list("cmbDepozit", {"txtCodAgent"}, {"txtCodClient"}, true)
    << KeyRule{"cmbDepozit", {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{"cmbDepozit", {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{"cmbDepozit", {key::Space}, When::Always, Act::ToggleTick, {}};
  // The currency list has no way back.
  k << KeyRule{"cmbValuta", fwd, When::Always, Act::Focus, {"Raport"}}
    << KeyRule{"cmbValuta", {key::Down}, When::AtLast, Act::Focus, {"Raport"}};
  k << frame::saleskeys::buttons({"cmbValuta"});
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.lookups = lookups();
  // Only the first list depends on the report kind; the other two ignore it.
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return criteria(kind); }, true, false, {}, {}},
      {"cmbSortare", [](const QString&) { return QStringList{"Data", "Numar Document"}; }, true, false, {}, {}},
      // Every amount of the report is in lei: the list offers that alone.
      {"cmbValuta", [](const QString&) { return QStringList{"Echivalent ROL"}; }, true, false, {}, {}},
  };
  d.checks = {{"chkTotale", {}, frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {"Profit", "NIR"})}};
  d.keys = keys();
  d.editedCheck = {{"txtTipClient", "Tip Client"},
                   {"txtCatClient", "Categorie Client"},
                   {"txtCodClient", "Denumire Client"},
                   {"txtCodAgent", "Denumire Agent"},
                   {"txtContC", "Conturi Terti"}};
  // These slot names must match those in lookups(), where the choice is stored.
  d.staleChoices = {{"txtCodClient", "ChosenPartnerCode"}, {"txtCodAgent", "ChosenAgentCode"}};
  d.dates = {{"Deladata", "Ladata", true}};
  // Sales changes the window title alone and keeps the labels already on the form.
  d.kindCaptions = {
      {"Achizitii", "Raport Exigibilitate Cheltuieli in Avans",
       {{"frmClient", "Filtrare Furnizori"},
        {"lblTipClient", "Tip Furnizor"},
        {"lblCatClient", "Categorie Furnizor"},
        {"lblCodClient", "Denumire Furnizor"}}},
      {"Vanzari", "Raport Exigibilitate Venituri in Avans", {}},
  };
  // The company comes as a name the window does not use.
  d.options.companyIsName = true;
  // A kind that sideOf does not recognise gives no plan, and the filters are not read.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const std::optional<Side> side = sideOf(fc.reportKind());
    if (!side) return std::nullopt;
    return runPlan(readFilters(fc, *side));
  };
  return d;
}

}  // namespace

// The reference stays valid until the program ends, and every caller shares the same table.
const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace prepayments
