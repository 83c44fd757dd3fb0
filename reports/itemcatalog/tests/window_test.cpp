// The article list window through the report frame's checks: what a change of each filter empties, where
// a choice goes, the keys of the panel, the refusal of edited filters, and what a run hands the report
// engine for each criterion and filter.
#include "reports/frame/testkit/checks.h"
#include "reports/itemcatalog/descriptor.h"
#include "reports/itemcatalog/query.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// The descriptor under test; the harness drives it with no real window or database behind it.
const WindowDescriptor& D() { return itemcatalog::windowDescriptor(); }
// Named constants because the same fields recur in the tables below, where a mistyped control name
// would be hard to spot.
const QString kType = "txtTipProdus", kStock = "txtContPStoc", kExpense = "txtContPCh", kRevenue = "txtContPVenit",
              kGroup = "txtGrupaProdus", kSub = "txtSubGrupaProdus", kProduct = "txtCodProdus";

}  // namespace

// The three lists have to open on entry 0: for state and category that is the empty entry, so a
// window just opened filters nothing, and for the criterion it is the first grouping.
TEST(ItemCatalogWindow, LoadsItsThreeListsOnTheirFirstEntry) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  EXPECT_EQ(h.controls.caption("RptStoc"), "Modul Rapoarte Vanzari");
  EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 8);
  EXPECT_EQ(h.controls.text("cmbTipRaport"), "Categorii de produse");
  EXPECT_EQ(h.controls.listItem("cmbTipRaport", 7), "Producatori");
  EXPECT_EQ(h.controls.listCount("cmbStare"), 3);
  EXPECT_EQ(h.controls.listItem("cmbStare", 2), "Articole Inactive");
  // The empty entry and nine kinds, which makes index 9 the kind Fel = 8.
  EXPECT_EQ(h.controls.listCount("cmbCategorie"), 10);
  EXPECT_EQ(h.controls.listItem("cmbCategorie", 9), "Produse in Lohn");
  for (const QString combo : {"cmbTipRaport", "cmbStare", "cmbCategorie"}) EXPECT_EQ(h.controls.listIndex(combo), 0);
}

// The filters form a chain, and a field's lookup depends on the ones before it. A change therefore
// empties what follows, so no value picked under the old filters stays behind to narrow the next
// run.
TEST(ItemCatalogWindow, EachChangeEmptiesTheFieldsBelowItAndEachChoiceFillsItsField) {
  const QStringList typeAndBelow = {kType, kGroup, kSub, kProduct, kExpense, kStock, kRevenue};
  // Each row gives the changed control, the fields it empties and the kept codes it drops; the
  // producer row also names the combo put back on its empty entry. ChosenProductCode is in every
  // row, since any change may make the chosen article a wrong one. The type empties the accounts
  // as well as the group, because accounts belong to the type.
  checkCascades(D(), {},
                {
                    {"cmbStare", typeAndBelow, {"ChosenProductCode"}, {}, false},
                    {"cmbCategorie", typeAndBelow, {"ChosenProductCode"}, {}, false},
                    // The category put back on its empty entry empties the accounts in turn.
                    {"txtProducator", typeAndBelow, {"ChosenProducerCode", "ChosenProductCode"}, "cmbCategorie"},
                    {kType, {kGroup, kSub, kProduct, kExpense, kStock, kRevenue}, {"ChosenProductCode"}},
                    {kStock, {kExpense, kRevenue, kGroup, kSub, kProduct}, {"ChosenProductCode"}},
                    {kExpense, {kRevenue, kGroup, kSub, kProduct}, {"ChosenProductCode"}},
                    {kRevenue, {kGroup, kSub, kProduct}, {"ChosenProductCode"}},
                    {kGroup, {kSub, kProduct}, {"ChosenProductCode"}},
                    {kSub, {kProduct}, {"ChosenProductCode"}},
                    {kProduct, {}, {"ChosenProductCode"}},
                });
  // The last value is where the focus goes after a choice: producer to category, type through the
  // three accounts to group, subgroup and product, and from there to the Raport button. Only the
  // producer and the product also keep a code, because their field shows a name while the
  // statement needs the code.
  checkChoices(D(), {},
               {
                   {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", {kType, kGroup, kSub, kProduct},
                    "cmbCategorie"},
                   {kType, "Tip Produs", "Tipuri Produse", 1, {}, {kGroup, kSub, kProduct, kStock, kExpense, kRevenue}, kStock},
                   {kStock, "Conturi Stoc", "Conturi Stoc", 1, {}, {kExpense, kRevenue, kGroup}, kExpense},
                   {kExpense, "Conturi Cheltuiala", "Conturi Cheltuiala", 1, {}, {kRevenue, kGroup}, kRevenue},
                   {kRevenue, "Conturi Venit", "Conturi Venit", 1, {}, {kGroup, kSub}, kGroup},
                   {kGroup, "Grupa Produs", "Grupa Produs", 1, {}, {kSub, kProduct}, kSub},
                   {kSub, "Subgrupa Produs", "Subgrupa Produs", 1, {}, {kProduct}, kProduct},
                   {kProduct, "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "Raport"},
               });
  // Pairs each lookup field with the name the refusal message gives it. The combos are absent, as
  // they are filled from fixed lists and not by a lookup.
  checkEditedAfterChoice(D(), {},
                         {{"txtProducator", "Producator"}, {kType, "Tip Produs"}, {kGroup, "Grupa Produs"},
                          {kSub, "Subgrupa Produs"}, {kProduct, "Cod Produs"}, {kStock, "Conturi Stoc"},
                          {kExpense, "Conturi Cheltuiala"}, {kRevenue, "Conturi Venit"}});
}

TEST(ItemCatalogWindow, KeysWalkThePanelInItsOrder) {
  // Field, then the control after it, then the one before. The accounts come between type and
  // group although the layout draws them in the other column, so the order follows the chain of
  // filters and not the screen.
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "cmbStare"},
                    {kType, kStock, "cmbCategorie"},
                    {kStock, kExpense, kType},
                    {kExpense, kRevenue, kStock},
                    {kRevenue, kGroup, kExpense},
                    {kGroup, kSub, kRevenue},
                    {kSub, kProduct, kGroup},
                    {kProduct, "Raport", kSub}});
  // Makes a setup step that puts a combo on its last entry, index 7 for cmbTipRaport. The name is
  // captured by value because the step runs after this call has returned.
  auto lastEntry = [](const QString& combo) {
    return [combo](Harness& h) { h.controls.setListIndex(combo, h.controls.listCount(combo) - 1); };
  };
  // The third value is the control the key leads to. Down leaves cmbTipRaport from its last entry,
  // where the list has nothing further to show. Delete on cmbCategorie starts from the last entry
  // too, so finding index 0 afterwards proves that the key reset it.
  checkKeys(D(), {},
            {
                {"cmbTipRaport", key::Enter, "cmbStare"},
                {"cmbTipRaport", key::Down, "cmbStare", true, lastEntry("cmbTipRaport")},
                {"cmbTipRaport", key::Left, {}},
                {"cmbTipRaport", key::Up, {}},
                {"cmbStare", key::Tab, "txtProducator"},
                {"cmbStare", key::Left, "cmbTipRaport"},
                {"cmbCategorie", key::Right, kType},
                {"cmbCategorie", key::Up, "txtProducator"},
                {"cmbCategorie", key::Delete, {}, true, lastEntry("cmbCategorie"),
                 false, [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0); }},
                {"Raport", key::Left, kProduct},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", 65, {}},
                {"cmbVizual", key::Tab, "cmdExit"},
                {"cmdExit", key::Up, "cmbVizual"},
                {"cmdExit", key::Tab, {}},
                {"cmdViz", key::Left, "Command1"},
                {"cmbStare", key::Esc, {}, true, {}, true},
                {kRevenue, key::Esc, {}, false, {}, true},
            });
}

// Each criterion groups on its own expression, orders by it and then by the code, and prints its own caption.
TEST(ItemCatalogRun, EachCriterionGivesItsGroupingOrderAndCaption) {
  struct Case {
    QString criterion;
    QString grouping;
    QString caption;
  };
  // The category row holds only the start of its CASE expression, which is why the checks below
  // compare beginnings and not whole texts.
  const QList<Case> cases = {
      {"Categorii de produse", "CASE TipuriProduse.Fel WHEN 0 THEN 'Materiale Stocate cu NIR'", "Categoria de produs:"},
      {"Tipuri de produse", "[TipuriProduse].[Tip Produs]", "Tipul de produs:"},
      {"Grupe de produse", "SubgrupeProdus.[grupa produs]", "Grupa de produs:"},
      {"Subgrupe de produse", "SubgrupeProdus.[subgrupa produs]", "Subgrupa de produs:"},
      {"Conturi Stoc", "TipuriProduse.Cont", "Cont Stoc:"},
      {"Conturi Cheltuiala", "TipuriProduse.[Cont Cheltuiala]", "Cont Cheltuiala:"},
      {"Conturi Venit", "TipuriProduse.[Cont Venit]", "Cont Venit:"},
      {"Producatori", "CoduriProdus.p + ISNULL(', ' + cpp.denumire, '')", "Producator:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.criterion.toStdString());
    itemcatalog::Filters f;
    f.criterion = k.criterion;
    const RunPlan plan = itemcatalog::runPlan(f);
    EXPECT_TRUE(plan.statement.text.startsWith("SELECT " + k.grouping)) << plan.statement.text.toStdString();
    // Cuts from the last ORDER BY to the end, so the start and the end of the ordering can be
    // checked apart from whatever length the grouping expression has between them.
    const QString order = plan.statement.text.mid(plan.statement.text.lastIndexOf(" ORDER BY "));
    EXPECT_TRUE(order.startsWith(" ORDER BY " + k.grouping)) << order.toStdString();
    EXPECT_TRUE(order.endsWith(", [coduriprodus].[cod produs]"));
    EXPECT_EQ(plan.reportObject, "CRListaArticole");
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(plan.texts.size(), 1);
    EXPECT_EQ(plan.texts[0], qMakePair(QString("CriteriuCaption"), k.caption));
    EXPECT_FALSE(plan.statement.text.contains(" WHERE ")) << "no filter: no condition";
  }
}

// A run through the window: an edited producer refuses it; the chosen filters become parameters in order.
TEST(ItemCatalogRun, ChosenFiltersReachTheStatementAsParameters) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  // The quote in the code is deliberate: placed in the SQL text it would end a string literal
  // early, so it shows whether the value travels as a parameter.
  h.choose("txtProducator", {{"Cod", "Denumire"}, {"P'1", "Moara Dâmboviţa şi Fiii"}});
  // The order of these steps matters, as each change empties the fields after it. Producer comes
  // first, then state and category, then type, stock account, group and product; choosing the type
  // last, for instance, would wipe the account, the group and the product.
  h.controls.setListIndex("cmbStare", 2);
  h.controls.setListIndex("cmbCategorie", 6);  // "Servicii": Fel 5
  h.choose(kType, {{"Tip Produs", "Categorie Produs"}, {"SERVICII", "Servicii"}});
  h.choose(kStock, {{"Cont", "Titlu Cont"}, {"371.01", "Mărfuri în depozit"}});
  h.choose(kGroup, {{"Grupa Produs", "Descriere"}, {"SERV", "Servicii"}});
  h.choose(kProduct, {{"Cod Produs", "Denumire Produs"}, {"SRV-TRANSP", "Transport marfă"}});
  h.controls.setListIndex("cmbTipRaport", 7);
  h.fc.click("Raport");
  // Asserted, since shown[0] is read next; if the run was refused, the last message tells why.
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages.last().prompt.toStdString());
  const Statement& st = h.services.shown[0].statement;
  // The order is that of the conditions in composeStatement, not that of the choices: the stock
  // account was chosen before the group but is bound after the product. Category entry 6 arrives
  // as Fel 5 and state entry 2 as Inactiv 1, each one less than its position.
  EXPECT_EQ(st.params, (QVariantList{"P'1", 5, "SERVICII", "SERV", "SRV-TRANSP", "371.01", 1}));
  EXPECT_TRUE(st.text.contains(" WHERE 1=1 AND CoduriProdus.P = ")) << st.text.toStdString();
  // The value must appear among the parameters only, with no trace in the text.
  EXPECT_FALSE(st.text.contains("P'1"));
  EXPECT_EQ(h.services.shown[0].texts[0].second, "Producator:");

  // The producer typed again but not picked: the run is refused and nothing more is shown.
  h.type("txtProducator", "Moara");
  h.fc.click("Raport");
  // Still 1, the run from before; a second entry would mean that the typed but unpicked producer
  // was let through.
  EXPECT_EQ(h.services.shown.size(), 1);
  ASSERT_FALSE(h.services.messages.isEmpty());
  EXPECT_TRUE(h.services.messages.last().prompt.contains(" - Producator")) << h.services.messages.last().prompt.toStdString();
  EXPECT_EQ(h.services.messages.last().title, "ATENTIE!");
}
