// The stock balance window through the report frame's checks: its lists and keys, the ten arguments the
// filters give the server, and the check of the printed rows (exactly the rows that break are red, one
// warning when the viewer has finished).
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/goodsturnover/balance.h"
#include "reports/goodsturnover/rptstoc.h"
#include "reports/goodsturnover/tests/redrows.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return goodsturnover::windowDescriptor(); }
// In the order of the chain, widest first, so mid(1) is what a new type empties and mid(2) what a
// new group empties.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
const QString kWarning = "Exista articole pentru care nu se respecta corelatiile!\r\nAcestea sunt marcate cu culoarea rosie!";

// The working date is in July, so a month list that followed it could not pass for one that starts
// at January. Its year, 2026, returns in the heading of the report.
Harness& opened(Harness& h) {
  EXPECT_TRUE(h.load({}, QDate(2026, 7, 20)));
  return h;
}

}  // namespace

TEST(GoodsTurnoverWindow, OpensOnJanuaryWithEveryDepotAndADepotLocksTheTransfers) {
  Harness h(D());
  h.services.depots = {"1 - Depozit Central Bucureşti", "7 - C: Custodie Ţara Bârsei"};
  opened(h);
  EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Balanta Stocuri");
  EXPECT_EQ(h.controls.text("cmbLuna"), "Ianuarie");  // whatever the working date
  EXPECT_EQ(h.controls.listCount("cmbLuna"), 12);
  EXPECT_EQ(h.controls.listItem("cmbLuna", 11), "Decembrie");
  EXPECT_EQ(h.controls.at("cmbTipRaport").items,
            QStringList({"", "Cont stoc", "Categorie produs", "Tip produs", "Grupa produs", "Subgrupa produs"}));
  // Position and kind differ here: the kinds are 0, 1, 3 and 4, so entry 1 stands for kind 0 while
  // entry 4 stands for kind 4.
  EXPECT_EQ(h.controls.at("cmbCategorie").items,
            QStringList({"", "Materiale Stocate cu NIR", "Materiale Stocate fara NIR", "Produse Finite",
                         "Produse Finite in Consignatie"}));
  EXPECT_EQ(h.controls.at("cmbDepozit").items,
            QStringList({"", "1 - Depozit Central Bucureşti", "7 - C: Custodie Ţara Bârsei"}));
  EXPECT_EQ(h.controls.listIndex("cmbDepozit"), 0);
  EXPECT_EQ(h.controls.value("chkTransf"), 0);
  EXPECT_FALSE(h.controls.locked("chkTransf"));

  // The user ticks the transfers, then chooses a depot and goes back to every depot.
  h.controls.setValue("chkTransf", 1);
  // The box is already ticked at this point, so only the lock is new. That a depot also ticks an
  // empty box is shown by the custody depot case of the argument test, where transfers become 1.
  h.controls.setListIndex("cmbDepozit", 2);
  EXPECT_EQ(h.controls.value("chkTransf"), 1);
  EXPECT_TRUE(h.controls.locked("chkTransf"));
  h.controls.setListIndex("cmbDepozit", 0);
  // 0 although the user had ticked it by hand: the earlier tick is not restored.
  EXPECT_EQ(h.controls.value("chkTransf"), 0);
  EXPECT_FALSE(h.controls.locked("chkTransf"));
}

TEST(GoodsTurnoverWindow, ChangesEmptyTheChainAndKeepTheChosenProducer) {
  // Emptying runs one way down the chain: the producer and the kind clear all four product fields,
  // the subgroup only the product. Each row drops ChosenProductCode, even an edit of txtCodProdus
  // itself. The producer's own code is absent from its row because it is kept until a new choice.
  checkCascades(D(), {},
                {
                    {"txtProducator", kProducts, {"ChosenProductCode"}, "cmbCategorie"},
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                });
  // Only the producer and the product remember a code beside their text, under the name given in
  // the row. For type, group and subgroup the text itself is the filter. The last name in a row is
  // the field that gets the focus after the choice.
  checkChoices(D(), {},
               {{"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", kProducts, "cmbCategorie"},
                {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
                {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "cmbDepozit"}});
  checkEditedAfterChoice(D(), {},
                         {{"txtProducator", "Producator"},
                          {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Denumire Produs"}});
}

TEST(GoodsTurnoverWindow, KeysMoveAlongTheWindow) {
  // Each helper returns a function for the check to call on its own harness, before the key to set
  // an index or after it to read one. The captures are by value because the function outlives the
  // call that received the index.
  auto depotAt = [](int i) { return [i](Harness& h) { h.controls.setListIndex("cmbDepozit", i); }; };
  auto depotIs = [](int i) { return [i](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbDepozit"), i); }; };
  auto indexAt = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  auto indexIs = [](const QString& c, int i) { return [c, i](Harness& h) { EXPECT_EQ(h.controls.listIndex(c), i); }; };
  // The last row disables the depot list: moving on from the product must then skip it and land on
  // the run button.
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "cmbTipRaport"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"},
                    {"txtCodProdus", "Raport", "txtSubGrupaProdus", [](Harness& h) { h.controls.setEnabled("cmbDepozit", false); }}});
  // Delete returns a list to its blank entry, the grouping from 3 to 0 and the depot from 2 to 0.
  // The month list has no blank entry, so there Delete must leave index 4 alone. On the depot list
  // Up and Down are tried both inside the list, where the index changes, and at its ends, where
  // the focus moves.
  checkKeys(D(), {},
            {
                {"cmbLuna", key::Enter, "cmbTipRaport"},
                {"cmbLuna", key::Left, {}, false},
                {"cmbLuna", key::Delete, {}, false, indexAt("cmbLuna", 4), false, indexIs("cmbLuna", 4)},
                {"cmbTipRaport", key::Tab, "txtProducator"},
                {"cmbTipRaport", key::Up, "cmbLuna"},
                {"cmbTipRaport", key::Delete, {}, true, indexAt("cmbTipRaport", 3), false, indexIs("cmbTipRaport", 0)},
                {"cmbCategorie", key::Right, "txtTipProdus"},
                {"cmbCategorie", key::Left, "txtProducator"},
                {"cmbCategorie", key::Delete, {}, true, indexAt("cmbCategorie", 2), false, indexIs("cmbCategorie", 0)},
                {"cmbDepozit", key::Up, "txtCodProdus"},
                {"cmbDepozit", key::Down, "Raport", true, depotAt(3)},
                {"cmbDepozit", key::Up, {}, true, depotAt(2), false, depotIs(1)},
                {"cmbDepozit", key::Down, {}, true, depotAt(1), false, depotIs(2)},
                {"cmbDepozit", key::Delete, {}, true, depotAt(2), false, depotIs(0)},
                {"Raport", key::Left, "cmbDepozit"},
                {"Raport", key::Up, "txtCodProdus", true, [](Harness& h) { h.controls.setEnabled("cmbDepozit", false); }},
                {"Raport", 'A', {}},
                {"cmbVizual", key::Right, "ckkExport"},
                {"cmbVizual", key::Up, "cmbDepozit"},
                {"ckkExport", key::Tab, "chkTransf"},
                {"chkTransf", key::Right, "cmdExit"},
                {"chkTransf", key::Left, "ckkExport"},
                {"chkTransf", key::Up, "cmbDepozit"},
                {"chkTransf", key::Space, {}, false},
                {"chkTransf", 'T', {}},
                {"cmdExit", key::Left, "chkTransf"},
                {"cmdExit", key::Tab, {}},
                {"cmdExit", key::Right, {}},
                {"cmbLuna", key::Esc, {}, true, {}, true},
                {"chkTransf", key::Esc, {}, true, {}, true},
            });
}

// The ten arguments of the server call as the filters leave them at the click.
TEST(GoodsTurnoverWindow, TheFiltersGiveTheServerItsTenArguments) {
  struct Case {
    const char* what;
    // Runs on the loaded window, before the click.
    std::function<void(Harness&)> setup;
    // In the order of BalanceArgs; the last one, index 9, is the grouping, which the loop reads
    // again to know whether a group tree is due.
    QVariantList args;
    QString covers = {};  // what the print says it covers (empty: not checked)
  };
  // The first row holds the column names and the second the row chosen; its first column, the
  // code, is what reaches the arguments.
  const QList<QStringList> producer = {{"Cod", "Denumire"}, {"P7", "Fabrica de Brânzeturi Şercaia"}};
  const QList<QStringList> product = {{"Cod Produs", "Denumire Produs"},
                                      {"PF-BRANZA-BURDUF-1KG", "Brânză de burduf în coajă de brad Ţara Bârsei 1 kg"}};
  // In the custody case the entry "7 - C: ..." sits at index 2 but gives the argument 7, its
  // leading number, and transfers become 1 without the user touching the box.
  const QList<Case> cases = {
      {"as loaded", [](Harness&) {}, {1, "%", -1, "%", "%", "%", "%", -1, 0, 0},
       "Toate depozitele; fara transferurile intre depozite"},
      {"December, grouped by type, finished products in consignment",
       [](Harness& h) {
         h.controls.setListIndex("cmbLuna", 11);
         h.controls.setListIndex("cmbTipRaport", 3);
         h.controls.setListIndex("cmbCategorie", 4);
       },
       {12, "%", 4, "%", "%", "%", "%", -1, 0, 3},
       "Toate depozitele; Categorie: Produse Finite in Consignatie; fara transferurile intre depozite"},
      {"a custody depot: its number only, transfers counted",
       [](Harness& h) { h.controls.setListIndex("cmbDepozit", 2); }, {1, "%", -1, "%", "%", "%", "%", 7, 1, 0},
       "Depozitul 7 - C: Custodie Ţara Bârsei; cu transferurile intre depozite"},
      {"every depot with the transfers ticked by the user",
       [](Harness& h) { h.controls.setValue("chkTransf", 1); }, {1, "%", -1, "%", "%", "%", "%", -1, 1, 0},
       "Toate depozitele; cu transferurile intre depozite"},
      {"a producer and a product chosen",
       [&](Harness& h) {
         // The order matters: choosing a producer empties the product fields, and a new type
         // empties the product, so the product has to come last.
         h.choose("txtProducator", producer);
         h.controls.setText("txtTipProdus", "PRODUSE FINITE");
         // The text was set directly and not picked from a list, so its changed mark is cleared by
         // hand to let it stand as a choice.
         h.controls.setDataChanged("txtTipProdus", false);
         h.choose("txtCodProdus", product);
       },
       {1, "P7", -1, "PRODUSE FINITE", "%", "%", "PF-BRANZA-BURDUF-1KG", -1, 0, 0}},
      {"a producer chosen and its field emptied: every producer",
       [&](Harness& h) {
         h.choose("txtProducator", producer);
         // The producer's code is still remembered after this edit, so the plan must take the
         // empty field as every producer and send "%", not P7.
         h.controls.setText("txtProducator", "");
       },
       {1, "%", -1, "%", "%", "%", "%", -1, 0, 0}},
      {"a product chosen and its field emptied: every product",
       [&](Harness& h) {
         h.choose("txtCodProdus", product);
         // Here the edit itself drops the remembered code, unlike the producer's, and the argument
         // falls back to "%".
         h.controls.setText("txtCodProdus", "");
       },
       {1, "%", -1, "%", "%", "%", "%", -1, 0, 0}},
  };
  for (const Case& k : cases) {
    Harness h(D());
    h.services.depots = {"1 - Depozit Central Bucureşti", "7 - C: Custodie Ţara Bârsei"};
    opened(h);
    k.setup(h);
    // The answer to the run's lookup of the company name: a header row and one row. The name and
    // the year together make the first text of the print.
    h.services.lookupRows = {{"DenumireS"}, {"SC Brânzeturi Ţara Bârsei SRL"}};
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1) << k.what;
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.statement.params, k.args) << k.what;
    // The viewer's group tree goes with the grouping: 3 gives a tree, 0 none.
    EXPECT_EQ(p.groupTree, k.args[9].toInt() > 0) << k.what;
    // Texts are read by position, so their order in the plan is checked along with their words:
    // company, month, grouping, selection.
    EXPECT_EQ(p.texts.value(0).second, "SC Brânzeturi Ţara Bârsei SRL, 2026") << k.what;
    EXPECT_EQ(p.texts.value(1).second, "Balanta Stocuri Luna " + h.controls.text("cmbLuna")) << k.what;
    EXPECT_EQ(p.texts.value(2).second, h.controls.text("cmbTipRaport")) << k.what;
    // One depot's balance names its depot; every balance says its filters and whether transfers count.
    EXPECT_EQ(p.texts.value(3).first, "Selectie");
    if (!k.covers.isEmpty()) {
      EXPECT_EQ(p.texts.value(3).second, k.covers) << k.what;
    }
  }
}

namespace {

// A month of the balance as the server gives it: consistent rows and rows whose statistics disagree
// with the movements, at and just past the thresholds, a negative stock among them.
std::shared_ptr<report::MemoryRows> month() {
  const QStringList cols = {"Tipraport", "Produs", "Denumire", "UM", "SICant", "IntrariCant", "IesiriCant",
                            "SFCant", "SIVal", "IntrariVal", "IesiriVal", "SFVal"};
  // Opening + receipts - issues against closing, row by row: 120 + 48 - 30.5 = 137.5 agrees; 12.5
  // + 0 - 4.248 = 8.252 against 8.25 breaks; -10 + 40 - 6 = 24 against 13.5 breaks in value; 0 +
  // 1.001 - 0 against 1 and 0 + 1000 - 400 = 600 against 590 sit on the thresholds and pass. The
  // closing values also feed the grand total checked further down, so changing one changes that
  // figure too.
  return std::make_shared<report::MemoryRows>(
      cols, QVector<QVariantList>{
                {"371", "MF-TUICA-ZETEA-050", "Ţuică de prune Bătrânească Zetea 52% vol. 0,5 l", "sticla", 120, 48, 30.5,
                 137.5, 3600, 1440, 915, 4125},
                // quantities off by 0.002, values by 0.08
                {"371", "PF-BRANZA-BURDUF-1KG", "Brânză de burduf în coajă de brad Ţara Bârsei 1 kg", "kg", 12.5, 0,
                 4.248, 8.25, 475, 0, 161.42, 313.5},
                // negative opening stock; quantities agree, values off by 10.5
                {"302", "MAT-AMBALAJ-CUTIE", "Cutie carton ondulat 40x30x20 cm", "buc", -5, 20, 3, 12, -10, 40, 6, 13.5},
                // values off by exactly 10, quantities by exactly 0.001: both pass
                {"302", "MAT-FOLIE-STRETCH", "Folie stretch 23 microni rola 300 m", "rola", 0, 1.001, 0, 1, 0, 1000, 400,
                 590},
            });
}

// The month laid out by a run's plan, as the window's report object shows it.
std::shared_ptr<report::Report> laidOut(const RunPlan& plan) {
  // The harness only records a plan, so this does by hand what turns it into a report: load the
  // layout the plan names, give it the rows and the texts, then let prepare() make the plan's own
  // changes. It must be complete before render(), which is left to the caller so that the report
  // can still be asked about its groups.
  auto rpt = report::Report::fromResource(":/goodsturnover/reports/" + plan.reportObject + ".json");
  rpt->setDataSource(month());
  for (const auto& [name, text] : plan.texts) rpt->setText(name, text);
  plan.prepare(*rpt);
  return rpt;
}

}  // namespace

TEST(GoodsTurnoverWindow, ExactlyTheRowsThatBreakAreRedAndOneWarningFollows) {
  const QStringList quantities = {"Produs", "SICant", "IntrariCant", "IesiriCant", "SFCant"};
  const QStringList values = {"Produs", "SIVal", "IntrariVal", "IesiriVal", "SFVal"};
  struct Case {
    const char* what;
    int depot;          // cmbDepozit at the click
    int depotAfterRun;  // cmbDepozit while the rows are formatted
    QMap<QString, QStringList> red;
  };
  // MAT-FOLIE-STRETCH is in none of the expected maps, which pins both thresholds as "more than",
  // and MF-TUICA-ZETEA-050 shows that a consistent row stays as it was. Each broken row lists only
  // the four figures of the check it failed, plus the product.
  const QList<Case> cases = {
      {"every depot: quantities and values checked", 0, 0,
       {{"PF-BRANZA-BURDUF-1KG", quantities}, {"MAT-AMBALAJ-CUTIE", values}}},
      {"one depot: values are not compared", 1, 1, {{"PF-BRANZA-BURDUF-1KG", quantities}}},
      {"a run over every depot keeps its value check when a depot is chosen after it", 0, 2,
       {{"PF-BRANZA-BURDUF-1KG", quantities}, {"MAT-AMBALAJ-CUTIE", values}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Harness h(D());
    opened(h);
    h.controls.setListIndex("cmbDepozit", k.depot);
    h.services.lookupRows = {{"DenumireS"}, {"SC Brânzeturi Ţara Bârsei SRL"}};
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    // Set between the click and the formatting. A check that read the list at this point would see
    // depot index 2 in the third case and skip the values, leaving MAT-AMBALAJ-CUTIE without its
    // red.
    h.controls.setListIndex("cmbDepozit", k.depotAfterRun);
    // Formatting has to fall between the start and the end of loading: render() is where the rows
    // are checked and a break is noted, and loadingFinished() is where the note becomes a warning.
    h.fc.loadingStarted();
    // The maps are compared whole, so a red row too many fails as surely as one missing. The lists
    // follow the order of fields in redFields.
    EXPECT_EQ(redFields(*laidOut(h.services.shown[0])->render()), k.red);
    h.fc.loadingFinished();
    // One message even where two rows broke.
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_EQ(h.services.messages[0].prompt, kWarning);
    EXPECT_EQ(h.services.messages[0].icon, 64);
    EXPECT_EQ(h.services.messages[0].title, "ATENTIE!");
    // The next period of the viewer's work with nothing broken says nothing.
    h.fc.loadingStarted();
    h.fc.loadingFinished();
    // Still 1 only if giving the warning also cleared the note of a broken row; otherwise this
    // second, empty period would repeat it.
    EXPECT_EQ(h.services.messages.size(), 1);
  }
}

TEST(GoodsTurnoverWindow, WithoutGroupingTheGroupLevelGoesAndWithItTheCaptionNamesIt) {
  // One value for each side of the rule: 0 is the blank entry, 3 is "Tip produs".
  for (const int grouping : {0, 3}) {
    Harness h(D());
    opened(h);
    h.controls.setListIndex("cmbTipRaport", grouping);
    h.services.lookupRows = {{"DenumireS"}, {"SC Brânzeturi Ţara Bârsei SRL"}};
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& plan = h.services.shown[0];
    const auto rpt = laidOut(plan);
    const auto doc = rpt->render();
    // The layout comes with one group level, and the plan's prepare() is what takes it out when
    // nothing is grouped.
    EXPECT_EQ(rpt->groupCount(), grouping > 0 ? 1 : 0);
    const QString page = doc->pageText(0);
    // "Total 371" belongs to the group level, so it must vanish with it and not stay behind as a
    // total of nothing.
    EXPECT_EQ(page.contains("Total 371"), grouping > 0) << page.toStdString();
    EXPECT_EQ(plan.groupTree, grouping > 0);
    EXPECT_FALSE(plan.exportButton);
    // With grouping the page must name what it groups by; without it, the general total still has
    // to be there.
    EXPECT_TRUE(page.contains(grouping > 0 ? "Tip produs" : "TOTAL GENERAL"));
    // The grand total of the values over the four rows: 4125 + 313,5 + 13,5 + 590.
    EXPECT_TRUE(page.contains("5.042,00")) << page.toStdString();
  }
}

// A company id without a row: the run fails through the frame's failure path with the reason.
TEST(GoodsTurnoverWindow, AnUnknownCompanyFailsTheRunWithItsReason) {
  Harness h(D());
  opened(h);
  // Column names and no row: the lookup itself works and finds no company, which must stop the run
  // and not print a balance without a name.
  h.services.lookupRows = {{"DenumireS"}};
  h.fc.runReport();
  // Nothing reaches the viewer, and the reason comes in a single message.
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains("nu exista")) << h.services.messages[0].prompt.toStdString();
  // After the failure the window has to be usable again, with the run button enabled and frmEnable
  // showing, so the user can start another run without reopening it.
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_TRUE(h.controls.visible("frmEnable"));
}
