// The fixed-asset windows' tables through the report frame's checks: what a change empties (the kind and the
// state always, before any report too), where a choice goes, the moves of the lookup fields, the refusal of
// edited filters, and what a run hands the report engine.
#include "reports/assets/window.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;
using assets::Variant;

namespace {

// windowDescriptor returns a reference into a static array, so the result stays valid however long
// a check keeps it.
const WindowDescriptor& D(Variant v) { return assets::windowDescriptor(v); }
// In the order of the register, transactions and plan windows: group, account, asset. The
// inventory window swaps the first two, so its rows below spell their own chains out where the
// order counts.
const QStringList kLookups = {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

}  // namespace

// The kind and the state empty the lookups through their own callback (resetAfter), the method
// through its list of dependents; the rows expect the same result from both ways.
TEST(AssetWindows, ChangesEmptyTheChain) {
  // These three windows share the chain group, account, asset, so one set of rows serves them. A
  // link emptied here is one further down the chain, never one above it.
  for (Variant v : {Variant::Register, Variant::Events, Variant::Plan}) {
    checkCascades(D(v), {},
                  {{"cmbTip", kLookups, {"AssetCode"}, {}, false},
                   {"cmbCategorie", kLookups, {"AssetCode"}, {}, false},
                   {"txtTipProdus", kLookups, {"AssetCode"}, {}, false},
                   {"txtGrupaProdus", {"txtSubGrupaProdus", "txtCodProdus"}, {"AssetCode"}},
                   {"txtSubGrupaProdus", {"txtCodProdus"}, {"AssetCode"}},
                   {"txtCodProdus", {}, {"AssetCode"}}});
  }
  // The inventory window: the account before the group, the section empties the asset.
  checkCascades(D(Variant::Count), {},
                {{"cmbTip", kLookups, {"AssetCode"}, {}, false},
                 {"txtSubGrupaProdus", {"txtGrupaProdus", "txtCodProdus"}, {"AssetCode"}},
                 {"txtGrupaProdus", {"txtCodProdus"}, {"AssetCode"}},
                 {"cmbDepozit", {"txtCodProdus"}, {"AssetCode"}, {}, false}});
}

TEST(AssetWindows, ChoicesFillTheFieldAndMoveOn) {
  // An asset is the one choice that also keeps a code: the field takes column 2 of the list and
  // the code goes to the slot AssetCode. The group and the account are filters by their own text
  // and need no slot.
  checkChoices(D(Variant::Register), {},
               {{"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "AssetCode", {}, "cmbDepozit"}});
  // Here the group leads to the section and the asset to the run button, because the section
  // stands before the asset in this window.
  checkChoices(D(Variant::Count), {},
               {{"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtGrupaProdus", "txtCodProdus"},
                 "txtGrupaProdus"},
                {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtCodProdus"}, "cmbDepozit"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "AssetCode", {}, "Raport"}});
}

TEST(AssetWindows, LookupMovesAndEditedFilters) {
  // Each row gives the field, where the forward move lands and where the backward one does. The
  // asset names two forward targets in the descriptor; the first, the section list, is expected
  // here.
  checkLookupMoves(D(Variant::Register), {},
                   {{"txtGrupaProdus", "txtSubGrupaProdus", "txtTipProdus"},
                    {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"}});
  checkLookupMoves(D(Variant::Count), {},
                   {{"txtSubGrupaProdus", "txtGrupaProdus", "txtTipProdus"},
                    {"txtGrupaProdus", "cmbDepozit", "txtSubGrupaProdus"},
                    {"txtCodProdus", "Raport", "cmbDepozit"}});
  // The names in the refusal are the labels the user sees beside the fields, not the titles of the
  // lookup lists, and they are the same in the four windows.
  for (Variant v : {Variant::Register, Variant::Events, Variant::Plan, Variant::Count})
    checkEditedAfterChoice(D(v), {},
                           {{"txtGrupaProdus", "Grupa Mijloc Fix"}, {"txtSubGrupaProdus", "Cont Imobilizare"},
                            {"txtCodProdus", "Mijloc Fix"}});
}

// The plan: "Anual" fills no month, "Lunar" twelve; a run's texts, line spacing, the company as a value, the
// export switch.
TEST(AssetWindows, PlanRunHandsTheEngineItsTexts) {
  // The plan window takes the longest way through planOf: an extra query, a possible message,
  // texts, line spacing and an unbound value.
  Harness h(D(Variant::Plan));
  h.services.depots = {"PROD", "SED"};
  h.services.year = 2024;
  ASSERT_TRUE(h.load({}, QDate(2024, 3, 15)));
  // Two sections plus the entry for all of them make three; the plan has a drop-down list, not a
  // tick list.
  EXPECT_EQ(h.controls.listCount("cmbDepozit"), 3);
  EXPECT_FALSE(h.controls.enabled("cmbLuna"));
  h.controls.setListIndex("cmbTipRaport", 1);
  // The change is what runs fillMonths; without it the month list would still be empty and
  // disabled from the load.
  h.fc.changed("cmbTipRaport");
  EXPECT_EQ(h.controls.listCount("cmbLuna"), 12);
  // Entry 1 is February, since the month is the list index plus one. With the year 2024 the text
  // further down must therefore end on 29-2-2024, the last day of a leap February.
  h.controls.setListIndex("cmbLuna", 1);
  h.controls.setValue("ckkExport", 1);
  // The first row is the column heading and the second the data, so only MF011 may turn up in the
  // message.
  h.services.lookupRows = {{"cod"}, {"MF011"}};
  h.fc.runReport();
  // The first message is printed on failure, because a run that stops early usually tells its
  // reason there.
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
  const RunPlan& p = h.services.shown[0];
  // The note about uncomputed assets comes exactly once and does not stop the run: the plan above
  // was still shown.
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].prompt,
            "Amortizarea degresiva cu uzura nu este calculata; MF011 apar doar cu amortizarea inregistrata!");
  EXPECT_EQ(p.reportObject, "CRPlanAm");
  EXPECT_TRUE(p.exportButton);
  EXPECT_EQ(p.texts.value(3).second, "Amortizare\r\nCumulata la\r\n29-2-2024");
  // planOf gives a spacing to each text but Text1, so four other texts are expected for a monthly
  // plan.
  EXPECT_EQ(p.lineSpacing.size(), 4);
  EXPECT_EQ(p.unbound.value(0).first, "Soc");
  EXPECT_FALSE(p.statement.text.contains("'Soc'"));
}

TEST(AssetWindows, KeysMoveAlongEachWindow) {
  // Without a section the window's onLoad tells the user and closes the form, so each key check
  // needs some.
  const auto sections = [](Harness& h) { h.services.depots = {"PROD", "SED"}; };
  checkKeys(D(Variant::Plan), {},
            {{"cmbTipRaport", key::Tab, "cmbTip"},  // the month list is disabled for "Anual"
             {"cmbTipRaport", key::Left, {}},
             {"cmbTip", key::Left, "cmbTipRaport"},
             {"cmbTip", key::Enter, "cmbCategorie"},
             {"cmbCategorie", key::Left, "cmbTip"},
             {"txtTipProdus", key::Enter, "txtGrupaProdus"},
             {"cmbDepozit", key::Enter, "Raport"},
             {"cmbTip", key::Delete, {}, true, [](Harness& h) { h.controls.setListIndex("cmbTip", 2); }, false,
              [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbTip"), 0); }},
             {"cmbTip", key::Esc, {}, true, {}, true}},
            sections);
  // The method leads to the account and the section to the asset, the two places where this
  // window's order differs from the others.
  checkKeys(D(Variant::Count), {},
            {{"cmbTip", key::Enter, "cmbCategorie"},
             {"txtTipProdus", key::Enter, "txtSubGrupaProdus"},
             {"cmbDepozit", key::Enter, "txtCodProdus"},
             {"ckkExport", key::Tab, "cmdExit"},
             {"cmdExit", key::Left, "ckkExport"}},
            sections);
  checkKeys(D(Variant::Register), {},
            {{"txtTipProdus", key::Enter, "txtGrupaProdus"},
             {"cmbDepozit", key::Tab, "Raport"},
             {"cmbDepozit", key::Left, "txtCodProdus"},
             {"Raport", key::Up, "cmbDepozit"}},
            sections);
}

// A statement the server refuses gives the filters back, enabled, with the error told.
TEST(AssetWindows, AFailedRunGivesTheFiltersBack) {
  for (Variant v : {Variant::Register, Variant::Events, Variant::Count}) {
    Harness h(D(v));
    h.services.depots = {"PROD"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    // Set after the load, so that the window opens normally and only the run meets the failure.
    h.services.showFails = true;
    h.fc.runReport();
    EXPECT_TRUE(h.services.shown.isEmpty());
    // An assertion and not an expectation, as the next check reads the first message and must not
    // index an empty list.
    ASSERT_EQ(h.services.messages.size(), 1);
    // the server's refusal (the register and the transactions), or the company's name unread (the inventory)
    EXPECT_FALSE(h.services.messages[0].prompt.isEmpty());
    // The whole way back is checked: the filter panel and its buttons enabled, the panel visible
    // and the waiting message hidden.
    for (const char* c : {"frmEnable", "Raport", "cmdExit", "cmbVizual"}) EXPECT_TRUE(h.controls.enabled(c)) << c;
    EXPECT_TRUE(h.controls.visible("frmEnable"));
    EXPECT_FALSE(h.controls.visible("fraMesaj"));
  }
}
