// The sales and purchases window's tables, run through the report frame's table-driven checks, and
// the behaviours of its choice controls, pick grid and run on in-memory controls.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/tradebook/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// Holds the expected behaviour of the trade window as tables and passes them, with the window's
// descriptor and a kind, to the shared checks. A row names a control, what is done to it and what
// must follow: fields emptied, codes forgotten, focus moved or a key taken. Rows that need a
// special state bring a small function that prepares the harness, and some bring one that inspects
// it afterwards. A change to the window's cascades or focus order usually touches several tables,
// because the same field sequence appears in more than one.
const WindowDescriptor& D() { return tradebook::windowDescriptor(); }

// The product type must stay first: the cascade table uses mid(1) to mean every product field
// except the type, which a change of type leaves alone.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus",
                               "txtContPCh", "txtContPStoc", "txtContPVenit"};

// Enables the combo directly. Reaching the same state through the category would need index 6 or 7
// for purchases, and that change would also empty the product fields.
void enableCostOfGoods(Harness& h) { h.controls.setEnabled("cmbCostMarfa", true); }

}  // namespace

// Dependence runs one way, from the wider filter to the narrower. Among the products it goes type,
// stock account, expense account, income account, group, subgroup, product; among the partners
// type, category, account, partner. A change empties what lies after it and leaves what lies
// before it.
TEST(TradeBookWindow, ChangesEmptyTheirDependentFieldsAndForgetCodes) {
  // For example, changing txtContPVenit empties group, subgroup and product but neither of the
  // other two accounts. The product code is forgotten in every product row, even for txtCodProdus
  // itself, because typed text no longer stands for the row that was chosen.
  checkCascades(D(), "Vanzari",
                {
                    {"txtProducator", kProducts, {"ChosenProducerCode", "ChosenProductCode"}, "cmbCategorie"},
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtContPStoc", {"txtContPCh", "txtContPVenit", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"},
                     {"ChosenProductCode"}},
                    {"txtContPCh", {"txtContPVenit", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtContPVenit", {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtGrupaProdus", {"txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                    {"txtTipClient", {"txtCodClient", "txtCatClient", "txtContC"}, {"ChosenPartnerCode"}},
                    {"txtCatClient", {"txtCodClient", "txtContC"}, {"ChosenPartnerCode"}},
                    {"txtContC", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCodClient", {}, {"ChosenPartnerCode"}},
                    {"txtCodAgent", {}, {"ChosenAgentCode"}},
                });
}

// Choosing from the grid fills the field and moves focus to the next one, so the last column of
// these rows repeats the forward order of the lookup fields. The list key and the visible caption
// are given separately because they can differ.
TEST(TradeBookWindow, GridChoicesFillTheirFieldAndMoveOn) {
  // The number is the grid column copied into the field. It is 1 where the field shows the value
  // itself, and 2 where it shows a name; rows with 2 also name the place where the code from the
  // list is kept. A producer row of P1 and "Prod" thus shows "Prod" and keeps P1.
  const QList<ChoiceCase> common = {
      {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", {}, "cmbCategorie"},
      {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtContPStoc"},
      {"txtContPStoc", "Conturi Stoc", "Conturi Stoc", 1, {}, {}, "txtContPCh"},
      {"txtContPCh", "Conturi Cheltuiala", "Conturi Cheltuiala", 1, {}, {}, "txtContPVenit"},
      {"txtContPVenit", "Conturi Venit", "Conturi Venit", 1, {}, {}, "txtGrupaProdus"},
      {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus"},
      {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
      {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "txtTipClient"},
      {"txtContC", "Conturi Terti", "Conturi Terti", 1, {}, {}, "txtCodClient"},
      {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "cmbSelectie"},
  };
  // The partner rows are added separately because their captions depend on the kind, as the
  // purchases table below shows.
  checkChoices(D(), "Vanzari",
               common + QList<ChoiceCase>{
                            {"txtTipClient", "Tip Client", "Tip Client", 1, {}, {}, "txtCatClient"},
                            {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {}, "txtContC"},
                            {"txtCodClient", "Clienti", "Clienti", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                        });
  // Suppliers are listed under their own captions; the list keys stay those of the clients.
  checkChoices(D(), "Achizitii",
               QList<ChoiceCase>{
                   {"txtTipClient", "Tip Client", "Tip Furnizor", 1, {}, {}, "txtCatClient"},
                   {"txtCatClient", "Categorie Client", "Categorie Furnizor", 1, {}, {}, "txtContC"},
                   {"txtCodClient", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
               });
}

// A row gives the field, the next one and the previous one, then an optional preparation.
// Neighbours must agree: txtContC leads on to txtCodClient, and txtCodClient leads back to
// txtContC. A field put between them changes both rows.
TEST(TradeBookWindow, LookupFieldsMoveByTheFocusTable) {
  // Disabled fields are passed over. Going back from txtTipProdus reaches cmbCategorie while the
  // cost of goods is disabled, and cmbCostMarfa once it is enabled. With txtCodProdus disabled,
  // txtTipClient goes back past the whole product block to Ladata.
  checkLookupMoves(D(), "Achizitii",
                   {
                       {"txtProducator", "cmbCategorie", "Ladata"},
                       {"txtTipProdus", "txtContPStoc", "cmbCategorie"},
                       {"txtTipProdus", "txtContPStoc", "cmbCostMarfa", enableCostOfGoods},
                       {"txtContPStoc", "txtContPCh", "txtTipProdus"},
                       {"txtContPCh", "txtContPVenit", "txtContPStoc"},
                       {"txtContPVenit", "txtGrupaProdus", "txtContPCh"},
                       {"txtGrupaProdus", "txtSubGrupaProdus", "txtContPVenit"},
                       {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                       {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                       {"txtTipClient", "txtCatClient", "txtCodProdus"},
                       {"txtTipClient", "txtCatClient", "Ladata", [](Harness& h) { h.controls.setEnabled("txtCodProdus", false); }},
                       {"txtCatClient", "txtContC", "txtTipClient"},
                       {"txtContC", "txtCodClient", "txtCatClient"},
                       {"txtCodClient", "cmbDepozit", "txtContC"},
                       {"txtCodAgent", "cmbSelectie", "cmbDepozit"},
                   });
}

// Covers the controls without a lookup. The small functions below build preparations and later
// checks, so that a table row can state its special condition in place.
TEST(TradeBookWindow, KeyboardChainOfTheOtherControls) {
  // The control name and index are captured by value, because the returned function runs later,
  // inside the check, when the arguments of this call are gone.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  // The list length is read when the preparation runs, not when the table is built, since there is
  // no harness to ask before that.
  const auto last = [](const QString& c) {
    return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); };
  };
  // Takes a list because some moves need several fields disabled at once: Ladata reaches
  // txtTipClient only when both txtProducator and txtTipProdus are out.
  const auto disable = [](const QStringList& cs) {
    return [cs](Harness& h) {
      for (const QString& c : cs) h.controls.setEnabled(c, false);
    };
  };
  // Used after the key, for rows where the focus stays and only the selected entry should have
  // changed.
  const auto index = [](const QString& c, int i) {
    return [c, i](Harness& h) { EXPECT_EQ(h.controls.listIndex(c), i); };
  };
  // The flag after the focus tells whether the handler takes the key or leaves it to the control.
  // Down in cmbCategorie is left to the combo until the last entry, where it moves to
  // txtTipProdus; in cmbTipRaport the last entry takes the key and stays. The depot combo moves
  // its own entry: Down goes from 0 to 1, and from 2 on to the agent, so these rows need exactly
  // three depots.
  checkKeys(D(), "Vanzari",
            {
                {"cmbTipRaport", key::Tab, "chkTotale"},
                {"cmbTipRaport", key::Enter, "chkTotale"},
                {"cmbTipRaport", key::Right, "chkTotale"},
                {"cmbTipRaport", key::Up, {}, true},
                {"cmbTipRaport", key::Down, {}, false},
                {"cmbTipRaport", key::Down, {}, true, last("cmbTipRaport")},
                {"cmbTipRaport", key::Left, {}, true},
                {"cmbTipRaport", key::Esc, {}, true, {}, true},
                {"chkTotale", key::Tab, "cmbSortare"},
                {"chkTotale", key::Enter, "Deladata", true, disable({"cmbSortare"})},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"cmbSortare", key::Right, "Deladata"},
                {"cmbSortare", key::Left, "chkTotale"},
                {"cmbSortare", key::Up, {}, true},
                {"cmbSortare", key::Down, {}, false},
                {"Deladata", key::Enter, "Ladata"},
                {"Deladata", key::Right, {}, false},
                {"Ladata", key::Tab, "txtProducator"},
                {"Ladata", key::Tab, "txtTipProdus", true, disable({"txtProducator"})},
                {"Ladata", key::Enter, "txtTipClient", true, disable({"txtProducator", "txtTipProdus"})},
                {"cmbCategorie", key::Tab, "txtTipProdus"},
                {"cmbCategorie", key::Enter, "cmbCostMarfa", true, enableCostOfGoods},
                {"cmbCategorie", key::Down, {}, false},
                {"cmbCategorie", key::Down, "txtTipProdus", true, last("cmbCategorie")},
                {"cmbCategorie", key::Up, "txtProducator"},
                {"cmbCategorie", key::Up, {}, false, at("cmbCategorie", 3)},
                {"cmbCategorie", key::Left, "txtProducator", true, at("cmbCategorie", 3)},
                {"cmbCategorie", key::Delete, {}, true, at("cmbCategorie", 6), false, index("cmbCategorie", 0)},
                {"cmbCostMarfa", key::Tab, "txtTipProdus"},
                {"cmbCostMarfa", key::Left, "cmbCategorie"},
                {"cmbDepozit", key::Tab, "txtCodAgent"},
                {"cmbDepozit", key::Left, "txtCodClient"},
                {"cmbDepozit", key::Up, "txtCodClient"},
                {"cmbDepozit", key::Down, {}, true, {}, false, index("cmbDepozit", 1)},
                {"cmbDepozit", key::Down, "txtCodAgent", true, at("cmbDepozit", 2)},
                {"cmbDepozit", key::Up, {}, true, at("cmbDepozit", 2), false, index("cmbDepozit", 1)},
                {"cmbDepozit", key::Delete, {}, true, at("cmbDepozit", 2), false, index("cmbDepozit", 0)},
                {"cmbDepozit", key::Space, {}, true, at("cmbDepozit", 1), false,
                 [](Harness& h) {
                   // Space ticks the entry the combo stands on, here 1; entry 0 is checked too, to
                   // show that the tick does not land on the first entry.
                   EXPECT_TRUE(h.controls.ticked("cmbDepozit", 1));
                   EXPECT_FALSE(h.controls.ticked("cmbDepozit", 0));
                 }},
                {"cmbSelectie", key::Tab, "cmbValuta"},
                {"cmbSelectie", key::Up, "txtCodAgent"},
                {"cmbValuta", key::Enter, "chkLohn"},
                {"cmbValuta", key::Tab, {}, false},
                {"cmbValuta", key::Esc, {}, true, {}, true},
                {"chkLohn", key::Down, "Raport"},
                {"chkLohn", key::Up, "cmbValuta"},
                {"chkLohn", key::Space, {}, false},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Left, "chkLohn"},
                {"Raport", 'A', {}, true},
                {"Raport", key::Enter, {}, true, {}, false, [](Harness& h) { EXPECT_EQ(h.services.shown.size(), 1); }},
                {"cmbVizual", key::Right, "cmdExit"},
                {"cmbVizual", key::Up, "Raport"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Left, "cmbVizual"},
                {"cmdExit", key::Space, {}, true, {}, true},
                {"cmdViz", key::Down, "Command1"},
                {"cmdViz", key::Left, "Command1"},
                {"Command1", key::Esc, {}, false},
            });
}

// The message follows the order of this table, not the focus order: the four accounts come last,
// although focus reaches the stock account right after the product type.
TEST(TradeBookWindow, RefusalListsEditedFiltersInItsOrder) {
  // The kind is purchases, yet the names remain "Tip Client" and "Denumire Client". The supplier
  // wording used for the grid captions does not reach this message.
  checkEditedAfterChoice(D(), "Achizitii",
                         {{"txtProducator", "Producator"},     {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},   {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"},       {"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"},    {"txtContC", "Conturi Terti"},
                          {"txtContPStoc", "Conturi Stoc"},     {"txtContPCh", "Conturi Cheltuiala"},
                          {"txtContPVenit", "Conturi Venit"}});
}
