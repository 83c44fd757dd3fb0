// The orders window's tables, run through the report frame's table-driven checks.
#include "reports/frame/testkit/checks.h"
#include "reports/orderbook/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// Gives the checks below the descriptor under a short name, so every one of them runs on the same
// tables as the real window.
const WindowDescriptor& D() { return orderbook::windowDescriptor(); }

// The order runs from the widest product field to the narrowest and must stay so, because the
// cascade rows cut it by position: mid(1) is everything below the type, mid(2) everything below
// the group.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

}  // namespace

TEST(OrderBookWindow, ChangesEmptyTheirDependentFieldsAndForgetCodes) {
  // Each row gives the changed field, the fields it must empty and the codes it must forget.
  // Changing txtGrupaProdus, for example, empties the subgroup and the product and forgets
  // ChosenProductCode, but leaves the type above it alone. The code has to go together with the
  // text, since it would otherwise still name the earlier choice. Fields at the end of a chain,
  // such as txtCodProdus, empty nothing else and forget only their own code.
  checkCascades(D(), "Vanzari",
                {
                    {"txtProducator", kProducts, {"ChosenProducerCode", "ChosenProductCode"}, "cmbCategorie"},
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                    // The partner type leaves the category as it is.
                    {"txtTipClient", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCatClient", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCodClient", {}, {"ChosenPartnerCode"}},
                    {"txtCodAgent", {}, {"ChosenAgentCode"}},
                });
}

TEST(OrderBookWindow, GridChoicesFillTheirFieldAndMoveOn) {
  // A row gives the field, the list's key, the caption it is shown under, and at the end the
  // control that gets the focus once a row is picked. The rows with 2 in fourth place also name
  // the code that the choice stores; those with 1 store none. The final control matches the
  // forward move of the same field in the focus table below, so a change to one needs the other.
  const QList<ChoiceCase> products = {
      {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", {}, "cmbCategorie"},
      {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
      {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus"},
      {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
      {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "txtTipClient"},
      {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "CmbValuta"},
  };
  // The product and agent rows are checked for client orders only. The supplier call that follows
  // repeats just the three partner rows, whose captions change with the kind.
  checkChoices(D(), "Vanzari",
               products + QList<ChoiceCase>{
                              {"txtTipClient", "Tip Client", "Tip Client", 1, {}, {}, "txtCatClient"},
                              {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {}, "txtCodClient"},
                              {"txtCodClient", "Clienti", "Clienti", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                          });
  // Suppliers are listed under their own captions; the list keys stay those of the clients.
  checkChoices(D(), "Achizitii",
               QList<ChoiceCase>{
                   {"txtTipClient", "Tip Client", "Tip Furnizor", 1, {}, {}, "txtCatClient"},
                   {"txtCatClient", "Categorie Client", "Categorie Furnizor", 1, {}, {}, "txtCodClient"},
                   {"txtCodClient", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
               });
}

TEST(OrderBookWindow, LookupFieldsMoveByTheFocusTable) {
  // Each row gives the field, the control after it and the control before it. The way back can
  // depend on state: from txtTipClient it is txtCodProdus, but Ladata once txtCodProdus is
  // disabled. The category and depot lists appear only as targets, since their own keys are
  // checked in the next test.
  checkLookupMoves(D(), "Vanzari",
                   {
                       {"txtProducator", "cmbCategorie", "LaDataL"},
                       {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                       {"txtGrupaProdus", "txtSubGrupaProdus", "txtTipProdus"},
                       {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                       {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                       {"txtTipClient", "txtCatClient", "txtCodProdus"},
                       {"txtTipClient", "txtCatClient", "Ladata", [](Harness& h) { h.controls.setEnabled("txtCodProdus", false); }},
                       {"txtCatClient", "txtCodClient", "txtTipClient"},
                       {"txtCodClient", "cmbDepozit", "txtCatClient"},
                       {"txtCodAgent", "CmbValuta", "cmbDepozit"},
                   });
}

TEST(OrderBookWindow, KeyboardChainOfTheOtherControls) {
  // These helpers return functions that run later, against the harness of the row being checked,
  // so they capture the name and the row by value. This one puts a list on a given row before the
  // key is pressed.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  // The count is read when the function runs, not when the table is built, because the length of
  // lists such as CmbValuta is known only after the window has loaded.
  const auto last = [](const QString& c) {
    return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); };
  };
  // The counterpart of the first helper, run after the key to check which row the list ended on.
  const auto index = [](const QString& c, int i) {
    return [c, i](Harness& h) { EXPECT_EQ(h.controls.listIndex(c), i); };
  };
  // A row gives the control, the key and the control that should get the focus, where {} names no
  // move. A false after it goes with keys the control deals with itself, such as Space on
  // cmbDepozit, which ticks the row. Arrows leave a list only at its ends: Down on cmbCategorie
  // moves on to txtTipProdus from the last row, and Up goes back to txtProducator from the first,
  // while from row 3 Up stays inside. Left leaves from any row. On cmbDepozit the window moves the
  // row itself, from 0 to 1 on Down and from 2 to 1 on Up.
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
                {"chkTotale", key::Tab, "Deladata"},
                {"chkTotale", key::Enter, "Deladata"},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"chkTotale", key::Up, {}, false},
                {"Deladata", key::Enter, "Ladata"},
                {"Deladata", key::Left, {}, false},
                {"Ladata", key::Tab, "DeLaDataL"},
                {"DeLaDataL", key::Enter, "LaDataL"},
                {"LaDataL", key::Tab, "txtProducator"},
                {"LaDataL", key::Esc, {}, true, {}, true},
                {"cmbCategorie", key::Tab, "txtTipProdus"},
                {"cmbCategorie", key::Down, {}, false},
                {"cmbCategorie", key::Down, "txtTipProdus", true, last("cmbCategorie")},
                {"cmbCategorie", key::Up, "txtProducator"},
                {"cmbCategorie", key::Up, {}, false, at("cmbCategorie", 3)},
                {"cmbCategorie", key::Left, "txtProducator", true, at("cmbCategorie", 3)},
                {"cmbCategorie", key::Delete, {}, true,
                 [](Harness& h) {
                   // The row is set before the text because a change of category empties the
                   // product fields. In the other order the text would be gone before Delete was
                   // pressed, and its check would prove nothing.
                   h.controls.setListIndex("cmbCategorie", 6);
                   h.controls.setText("txtGrupaProdus", "G1");
                 },
                 false,
                 [](Harness& h) {
                   // Delete returns the category to its first row, and that change in turn empties
                   // the product fields through the same cascade as a user's choice.
                   EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0);
                   EXPECT_EQ(h.controls.text("txtGrupaProdus"), QString());
                 }},
                {"cmbDepozit", key::Tab, "txtCodAgent"},
                {"cmbDepozit", key::Left, "txtCodClient"},
                {"cmbDepozit", key::Up, "txtCodClient"},
                {"cmbDepozit", key::Down, {}, true, {}, false, index("cmbDepozit", 1)},
                {"cmbDepozit", key::Down, "txtCodAgent", true, at("cmbDepozit", 2)},
                {"cmbDepozit", key::Up, {}, true, at("cmbDepozit", 2), false, index("cmbDepozit", 1)},
                {"cmbDepozit", key::Delete, {}, true, at("cmbDepozit", 2), false, index("cmbDepozit", 0)},
                {"cmbDepozit", key::Space, {}, false},
                {"CmbValuta", key::Tab, "cmbCurs"},
                {"CmbValuta", key::Right, "cmbCurs"},
                {"CmbValuta", key::Down, {}, false},
                {"CmbValuta", key::Down, "cmbCurs", true, last("CmbValuta")},
                {"CmbValuta", key::Up, "txtCodAgent"},
                {"CmbValuta", key::Left, "txtCodAgent"},
                {"CmbValuta", key::Esc, {}, true, {}, true},
                // Delete goes back to lei, which starts the rate source again from its first entry.
                {"CmbValuta", key::Delete, {}, true, at("CmbValuta", 1), false,
                 [](Harness& h) {
                   // The key was pressed on row 1, "Moneda Document", which had emptied and locked
                   // cmbCurs. Two entries and an open lock therefore show that the list was filled
                   // again, not merely left as it was.
                   EXPECT_EQ(h.controls.listIndex("CmbValuta"), 0);
                   EXPECT_EQ(h.controls.listCount("cmbCurs"), 2);
                   EXPECT_EQ(h.controls.listIndex("cmbCurs"), 0);
                   EXPECT_FALSE(h.controls.locked("cmbCurs"));
                 }},
                {"cmbCurs", key::Tab, "Raport"},
                {"cmbCurs", key::Enter, "Raport"},
                {"cmbCurs", key::Down, "Raport", true, at("cmbCurs", 1)},
                {"cmbCurs", key::Down, {}, false},
                {"cmbCurs", key::Up, "CmbValuta"},
                {"cmbCurs", key::Up, {}, false, at("cmbCurs", 1)},
                {"cmbCurs", key::Left, "CmbValuta", true, at("cmbCurs", 1)},
                {"cmbCurs", key::Delete, {}, false},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Left, "cmbCurs"},
                {"Raport", key::Up, "cmbCurs"},
                {"Raport", 'A', {}, true},
                {"Raport", key::Enter, {}, true, {}, false, [](Harness& h) { EXPECT_EQ(h.services.shown.size(), 1); }},
                {"cmbVizual", key::Right, "cmdExit"},
                {"cmbVizual", key::Up, "Raport"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Left, "cmbVizual"},
                {"cmdExit", key::Space, {}, true, {}, true},
                {"cmdViz", key::Down, "Command1"},
                {"cmdViz", key::Left, "Command1"},
            });
}

TEST(OrderBookWindow, RefusalListsEditedFiltersInItsOrder) {
  // The order of the rows is the order in which the refusal must name the fields. The names keep
  // the client wording, such as "Tip Client", even though the window is loaded for supplier
  // orders.
  checkEditedAfterChoice(D(), "Achizitii",
                         {{"txtProducator", "Producator"},
                          {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"},
                          {"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"},
                          {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"}});
}
