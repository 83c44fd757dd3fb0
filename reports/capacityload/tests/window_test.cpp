// The capacity window through the report frame's checks: the eleven order filters (cascade, choices, moves,
// the refusal of a code field typed after its choice), the keys of the kind lists, dates and buttons; the
// load's kinds and dates; and what a run hands the report: the parts by the client-order kind, the 22
// arguments of each part, the export button, the chart section's hook.
#include "reports/capacityload/capacity.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const WindowDescriptor& D() { return capacityload::windowDescriptor(); }
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
}  // namespace

TEST(CapacityWindow, TheOrderFiltersCascadeChooseAndMoveAlongTheRing) {
  checkCascades(D(), {},
                {{"txtTipProdus", {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtGrupaProdus", {"txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtCodProdus", {}, {"ChosenProductCode"}},
                 {"txtTipClient", {"txtCodClient"}, {"ChosenClientCode"}},
                 {"txtCatClient", {"txtCodClient"}, {"ChosenClientCode"}},
                 {"txtCodClient", {}, {"ChosenClientCode"}},
                 {"txtCodAgent", {}, {"ChosenAgentCode"}},
                 {"cmbDepozit", {}, {"ChosenDepotCode"}},
                 {"txtCC", {}, {}},
                 {"txtCP", {}, {}},
                 {"cmbTipCC", {"txtCC", "txtCP"}, {}, {}, false}});
  checkChoices(D(), {},
               {{"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
                {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {}, "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "txtTipClient"},
                {"txtTipClient", "Tip Client", "Tip Client", 1, {}, {}, "txtCatClient"},
                {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {}, "txtCodClient"},
                {"txtCodClient", "Clienti", "Clienti", 2, "ChosenClientCode", {}, "txtCodAgent"},
                {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "cmbDepozit"},
                {"cmbDepozit", "Depozite", "Depozite", 2, "ChosenDepotCode", {}, "DeLaCCE"},
                {"txtCC", "Comenzi Clienti", "Comenzi Clienti", 3, {}, {}, "DeLaCP"},
                {"txtCP", "Comenzi Productie", "Comenzi Productie", 3, {}, {}, "txtCP"}});
  checkLookupMoves(D(), {},
                   {{"txtTipProdus", "txtGrupaProdus", "txtCP"},
                    {"txtGrupaProdus", "txtSubGrupaProdus", "txtTipProdus"},
                    {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                    {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                    {"txtTipClient", "txtCatClient", "txtCodProdus"},
                    {"txtCatClient", "txtCodClient", "txtTipClient"},
                    {"txtCodClient", "txtCodAgent", "txtCatClient"},
                    {"txtCodAgent", "cmbDepozit", "txtCodClient"},
                    {"cmbDepozit", "DeLaCCE", "txtCodAgent"},
                    {"txtCC", "DeLaCP", "cmbTipCC"},
                    {"txtCP", "txtTipProdus", "cmbTipCP"}});
  checkEditedAfterChoice(D(), {},
                         {{"txtCodProdus", "Produs"}, {"txtCodClient", "Client"}, {"txtCodAgent", "Agent"}, {"cmbDepozit", "Depozit"}});
}

TEST(CapacityWindow, KeysOfTheKindListsDatesAndButtons) {
  const auto atEntry = [](const QString& combo, int i) { return [combo, i](Harness& h) { h.controls.setListIndex(combo, i); }; };
  checkKeys(D(), {},
            {{"cmbTipCC", key::Enter, "txtCC"},
             {"cmbTipCC", key::Tab, "txtCC"},
             {"cmbTipCC", key::Down, "txtCC", true, atEntry("cmbTipCC", 2)},
             {"cmbTipCC", key::Down, {}, false, atEntry("cmbTipCC", 0)},
             {"cmbTipCC", key::Left, "LaCCL"},
             {"cmbTipCC", key::Up, "LaCCL", true, atEntry("cmbTipCC", 0)},
             {"cmbTipCC", key::Up, {}, false, atEntry("cmbTipCC", 1)},
             {"cmbTipCP", key::Down, "txtCP"},
             {"cmbTipCP", key::Up, "laCPL"},
             {"DeLaCCE", key::Enter, "LaCCE"},
             {"LaCCE", key::Enter, "DeLaCCL"},
             {"LaCCL", key::Enter, "cmbTipCC"},
             {"DeLaCP", key::Enter, "LaCP"},
             {"laCPL", key::Enter, "cmbTipCP"},
             {"Raport", key::Tab, "cmbVizual"},
             {"Raport", key::Left, "cmbDepozit"},
             {"cmbVizual", key::Right, "ckkExport"},
             {"cmbVizual", key::Up, "cmbDepozit"},
             {"ckkExport", key::Tab, "cmdExit"},
             {"ckkExport", key::Left, "cmbVizual"},
             {"ckkExport", key::Space, {}, false},
             {"cmdExit", key::Tab, {}},
             {"cmdExit", key::Left, "ckkExport"},
             {"cmdExit", 'A', {}},
             {"cmdExit", key::Esc, {}, true, {}, true},
             {"txtCodAgent", key::Esc, {}, false, {}, true}});
}

TEST(CapacityWindow, LoadOpensTheKindsAndTheFourRanges) {
  struct Case {
    QDate working;
    QDate issuedTo;
  };
  // The financial year is 2026; a working date before or after it counts as its first or last day, never reversed.
  for (const Case& c : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)}, {QDate(2025, 7, 9), QDate(2026, 1, 1)}, {QDate(2027, 2, 1), QDate(2026, 12, 31)}}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, c.working));
    EXPECT_EQ(h.controls.text("cmbTipCC"), "Toate comenzile");
    EXPECT_EQ(h.controls.listCount("cmbTipCC"), 3);
    EXPECT_EQ(h.controls.listItem("cmbTipCC", 2), "Fara rezervare de marfa");
    EXPECT_EQ(h.controls.listCount("cmbTipCP"), 1);
    for (const QString from : {"DeLaCCE", "DeLaCCL", "DeLaCP", "delaCPL"}) EXPECT_EQ(h.controls.date(from), QDate(2026, 1, 1)) << from.toStdString();
    for (const QString to : {"LaCCE", "LaCP"}) EXPECT_EQ(h.controls.date(to), c.issuedTo) << to.toStdString();
    for (const QString to : {"LaCCL", "laCPL"}) EXPECT_EQ(h.controls.date(to), QDate(2026, 12, 31)) << to.toStdString();
    EXPECT_EQ(h.controls.value("ckkExport"), 0);
  }
}

TEST(CapacityWindow, TheRunComposesThePartsOfTheKindWithTheirArguments) {
  struct Case {
    int clientKind;
    QList<QList<int>> switches;  // per part: the two reservation switches
    QStringList orderPatterns;   // per part: client order, production order
  };
  for (const Case& c : QList<Case>{{0, {{1, 0}, {0, 1}, {0, 1}}, {"CMD/", "F", "CMD/", "F", "F", "%"}},
                                   {1, {{1, 0}, {0, 0}}, {"CMD/", "F", "F", "%"}},
                                   {2, {{0, 1}, {0, 1}}, {"CMD/", "F", "F", "%"}}}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    h.controls.setListIndex("cmbTipCC", c.clientKind);
    h.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {"PF-PÂINE", "Produse Finite"}});
    h.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs"}, {"PÂINE-ȚĂR", "Pâine țărănească 1kg"}});
    h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"7", "Ștefan Ionescu-Brâncoveanu"}});
    h.type("txtCC", "CMD/");
    h.controls.setValue("ckkExport", c.clientKind == 1 ? 1 : 0);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1) << c.clientKind;
    const RunPlan& plan = h.services.shown[0];
    const Statement& st = plan.statement;
    const int parts = c.switches.size();
    EXPECT_EQ(st.text.count(" UNION ALL "), parts - 1);
    EXPECT_FALSE(st.text.startsWith(" UNION ALL"));
    EXPECT_TRUE(st.text.endsWith(" order by cod, denumire "));
    EXPECT_EQ(st.text.contains("as CCR"), true);
    EXPECT_EQ(st.text.contains("sum(C.Cants) as CCR"), c.clientKind != 2) << c.clientKind;
    EXPECT_EQ(st.text.contains("sum(C.Cants) as CCN"), c.clientKind != 1) << c.clientKind;
    ASSERT_EQ(st.params.size(), 24 * parts);
    for (int p = 0; p < parts; ++p) {
      const QVariantList a = st.params.mid(24 * p, 24);
      EXPECT_EQ((QList<int>{a[22].toInt(), a[23].toInt()}), (QList<int>{0, 0})) << "typed, not picked";
      EXPECT_EQ((QList<int>{a[1].toInt(), a[2].toInt()}), c.switches[p]) << c.clientKind << " part " << p;
      EXPECT_EQ(a[3].toString(), c.orderPatterns[2 * p]);
      EXPECT_EQ(a[8].toString(), c.orderPatterns[2 * p + 1]);
      EXPECT_EQ(a[4].toString(), "2026-01-01");
      EXPECT_EQ(a[5].toString(), "2026-03-15");
      EXPECT_EQ(a[7].toString(), "2026-12-31");
      EXPECT_EQ(a[15].toString(), "%");  // no client
      EXPECT_EQ(a[16].toInt(), 7);       // the agent's number
      EXPECT_EQ(a[17].toInt(), -1);      // no depot
      EXPECT_EQ(a[18].toString(), "PF-PÂINE");
      EXPECT_EQ(a[21].toString(), "PÂINE-ȚĂR");
    }
    EXPECT_EQ(plan.reportObject, "CROp");
    EXPECT_EQ(plan.exportButton, c.clientKind == 1);
    EXPECT_TRUE(bool(plan.prepare));
  }
}

TEST(CapacityWindow, ACodeFieldTypedAfterItsChoiceRefusesTheRun) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.choose("txtCodClient", {{"Cod Client", "Denumire Client"}, {"CL-Ș", "Magazinul „La Ștefan”"}});
  h.type("txtCodClient", "Magazinul");
  h.fc.runReport();
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains(" - Client")) << h.services.messages[0].prompt.toStdString();
}

TEST(CapacityWindow, TheOrderListsWidenThePickGridForTheListsAfterThem) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  const QList<QStringList> orders = {{"Data Emiterii", "Data Livrarii", "Document", "Rest", "Client", "Produs"},
                                     {"02/03/2026", "20/03/2026", "CMD 10", "15", "CL-Ș Magazinul „La Ștefan”", "PÂINE-ȚĂR Pâine"}};
  h.choose("txtCC", orders);
  EXPECT_EQ(h.controls.text("txtCC"), "CMD 10");
  EXPECT_EQ(h.controls.focused(), "DeLaCP");
  EXPECT_EQ(h.controls.width("Grid"), 11000);
  EXPECT_EQ(h.controls.width("fraGrid"), 11200);
  EXPECT_EQ(h.controls.gridColWidth(5), 3000);
  // A client list after it: its own column widths in the wider grid.
  h.choose("txtCodClient", {{"Cod Client", "Denumire Client"}, {"CL-Ș", "Magazinul „La Ștefan”"}});
  EXPECT_EQ(h.controls.width("fraGrid"), 11200);
  EXPECT_EQ(h.controls.gridColWidth(1), 1700);
  EXPECT_EQ(h.controls.gridColWidth(2), 4700);
}

TEST(CapacityWindow, TheClientCategoryTakesEveryCharacterTheOtherFieldsRefuse) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  for (const int ch : {'\'', ';', '%', ',', '"'}) {
    EXPECT_EQ(h.keyPress("txtCatClient", ch), ch) << char(ch);
    for (const QString field : {"txtCodClient", "txtCC", "txtCP", "cmbDepozit", "txtTipProdus"})
      EXPECT_EQ(h.keyPress(field, ch), 0) << field.toStdString() << " " << char(ch);
  }
  // A blank is part of a name of two words: every lookup field takes it.
  for (const QString field : {"txtCatClient", "txtCodClient", "txtCC", "txtCP", "cmbDepozit", "txtTipProdus"})
    EXPECT_EQ(h.keyPress(field, ' '), ' ') << field.toStdString();
}
