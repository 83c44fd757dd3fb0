// The gross profit window through the report frame's checks, and what a run hands the report engine
// for each selection, criterion, totals box and period form: the document kinds read, the grouping and
// product columns, the report object and the sections and objects it suppresses or shows.
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/marginreport/descriptor.h"
#include "reports/marginreport/query.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return marginreport::windowDescriptor(); }
// Ordered from the widest filter to the narrowest. The tests rely on it: mid(1) is what hangs
// under the type, mid(2) what hangs under the group.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
// The number before the dash is the depot's code and need not match its place in the list: the
// third entry is depot 7, so a test that ticks it can tell the code from the index.
const QStringList kDepots = {"1 - Depozitul central Ştefăneşti", "2 - Magazinul Ţăndărei - str. Gării",
                             "7 - Custodie la Întreprinderea Bîrlad"};

// Whether a member (section or object) of the report object is suppressed.
bool suppressed(report::Report& r, const QString& member) {
  // A name is looked up as a section first and as an object only when no section has it, so the
  // tables below can mix both kinds in one list.
  return r.hasSection(member) ? r.section(member).suppress : r.object(member).suppress;
}

}  // namespace

// Loads the window at three working dates. The start stays 1 January 2026 in each; the end follows
// the working date up to 31 January 2027, but at 1 February 2027 it falls back to 1 January 2026,
// the same day as the start.
TEST(MarginReportWindow, LoadsItsListsAndTheFinancialYear) {
  struct Case {
    QDate working;
    QDate to;
  };
  for (const Case& k : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                                   {QDate(2027, 1, 31), QDate(2027, 1, 31)},
                                   {QDate(2027, 2, 1), QDate(2026, 1, 1)}}) {
    // A new harness for each date, so no list or date of the previous load can satisfy the checks.
    Harness h(D());
    h.services.depots = kDepots;
    ASSERT_TRUE(h.load({}, k.working));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Structura profitului vanzarilor");
    EXPECT_EQ(h.controls.caption("lblSortare"), "Lunare:");
    // The run test picks criteria by index, so the count and the last entry, 10, pin the order
    // that its table depends on.
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 11);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), "Categorii de produse");
    EXPECT_EQ(h.controls.listItem("cmbTipRaport", 10), "Zi");
    EXPECT_EQ(h.controls.text("cmbSortare"), "Da");
    EXPECT_EQ(h.controls.text("cmbSelectie"), "Avize si Facturi");
    EXPECT_EQ(h.controls.listCount("cmbCategorie"), 3);
    // Entry 0 means no category chosen; the two categories are entries 1 and 2.
    EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0);
    EXPECT_EQ(h.controls.listCount("cmbDepozit"), 3);
    EXPECT_EQ(h.controls.listIndex("cmbDepozit"), 0);
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("Ladata"), k.to);
  }
}

// Covers how the filters depend on each other, both when a field is changed and when a value is
// picked from its lookup.
TEST(MarginReportWindow, ChangesEmptyTheChainAndChoicesFillIt) {
  // Each row gives a field, the fields its change empties and the chosen codes it drops. A change
  // of txtGrupaProdus empties the subgroup and the product but leaves the type. The client's type
  // and category each empty the client, not one another. Each product row drops ChosenProductCode,
  // since a code kept from an earlier choice would no longer fit the filters above it.
  checkCascades(D(), {},
                {
                    {"txtProducator", kProducts, {"ChosenProducerCode", "ChosenProductCode"}, "cmbCategorie"},
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                    {"txtTipClient", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCatClient", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCodClient", {}, {"ChosenPartnerCode"}},
                    {"txtCodAgent", {}, {"ChosenAgentCode"}},
                });
  // The last name in a row is the control that follows the choice, the same one the key test
  // expects as the next stop. Only the producer, product, client and agent rows name a chosen
  // code; the type, group, subgroup and category rows have none.
  checkChoices(D(), {},
               {
                   {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", kProducts, "cmbCategorie"},
                   {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, kProducts.mid(1), "txtGrupaProdus"},
                   {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, kProducts.mid(2), "txtSubGrupaProdus"},
                   {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                   {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "txtTipClient"},
                   {"txtTipClient", "Tip Client", "Tip Client", 1, {}, {"txtCodClient"}, "txtCatClient"},
                   {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {"txtCodClient"}, "txtCodClient"},
                   {"txtCodClient", "Clienti", "Clienti", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                   {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "cmbSelectie"},
               });
  // The client and agent are paired with their name columns, while the product is paired with its
  // code column.
  checkEditedAfterChoice(D(), {},
                         {{"txtProducator", "Producator"}, {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"}, {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"}, {"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"}});
}

TEST(MarginReportWindow, KeysWalkTheFilterPanel) {
  // Returns a step that disables the given controls before a row is tried. The list is captured by
  // value because the step is run after this call has returned; a reference to the parameter would
  // dangle.
  auto disabled = [](QStringList cs) {
    return [cs](Harness& h) {
      for (const QString& c : cs) h.controls.setEnabled(c, false);
    };
  };
  // Each row gives a field, the next stop and the previous one. The way back is not simply the
  // nearest enabled control: with cmbCategorie and the dates and cmbSortare disabled, txtTipProdus
  // goes back to chkTotale although txtProducator is not among the disabled. In the same way
  // txtTipClient goes to Ladata, not to the subgroup, when txtCodProdus is disabled.
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "Ladata"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtTipProdus", "txtGrupaProdus", "chkTotale",
                     disabled({"cmbCategorie", "Ladata", "Deladata", "cmbSortare"})},
                    {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                    {"txtTipClient", "txtCatClient", "txtCodProdus"},
                    {"txtTipClient", "txtCatClient", "Ladata", disabled({"txtCodProdus"})},
                    {"txtCodClient", "cmbDepozit", "txtCatClient"},
                    {"txtCodAgent", "cmbSelectie", "cmbDepozit"}});
  // Covers the controls that are not lookups. A disabled cmbSortare is passed over, so chkTotale
  // leads to Deladata. The Esc row names no control to move to.
  checkKeys(D(), {},
            {
                {"cmbTipRaport", key::Tab, "chkTotale"},
                {"chkTotale", key::Enter, "cmbSortare"},
                {"chkTotale", key::Tab, "Deladata", true, disabled({"cmbSortare"})},
                {"Ladata", key::Enter, "txtProducator"},
                {"cmbDepozit", key::Left, "txtCodClient"},
                {"cmbSelectie", key::Tab, "Raport"},
                {"Raport", key::Left, "cmbSelectie"},
                {"cmbVizual", key::Right, "cmdExit"},
                {"cmdViz", key::Down, "Command1"},
                {"cmbSortare", key::Esc, {}, true, {}, true},
            });
}

// The product lists read the finished products while no category is chosen; the type list reads every
// type in use; clients and agents only the active ones.
TEST(MarginReportWindow, LookupsReadTheFinishedProductsAndActivePartners) {
  // One harness serves all the lookups, so what an earlier step typed or chose is still in the
  // window unless a later change empties it.
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  // Opens a lookup as a user does, by typing, focusing the field and pressing Enter, and returns a
  // copy of the last statement recorded. The copy lets st be read after further lookups are added
  // to the list.
  auto lookup = [&](const QString& field, const QString& text) {
    h.controls.setText(field, text);
    h.controls.setFocus(field);
    h.keyDown(field, key::Enter);
    return h.services.lookups.last();
  };
  // With no category chosen the condition names both finished kinds, 3 and 4, the latter being the
  // consignment one. The group text gets a closing % though no slash was typed: "AL" becomes
  // "AL%".
  Statement st = lookup("txtGrupaProdus", "AL");
  EXPECT_TRUE(st.text.contains("TipuriProduse.Fel IN (3, 4)")) << st.text.toStdString();
  EXPECT_EQ(st.params, QVariantList{"AL%"});
  // The type list must stay open to each type in use, so the condition on the kind has to be
  // absent even though no category is chosen.
  st = lookup("txtTipProdus", {});
  EXPECT_FALSE(st.text.contains("Fel IN")) << st.text.toStdString();
  // Changing the category empties the product fields, so the "AL" typed above does not reach the
  // next statement, whose parameters are just the category and the product text.
  h.controls.setListIndex("cmbCategorie", 2);
  // A chosen category is passed by name as a parameter and takes the place of the fixed pair of
  // kinds. Each slash in the text turns into %, so "/vin/" matches anywhere in the value.
  st = lookup("txtCodProdus", "/vin/");
  EXPECT_FALSE(st.text.contains("Fel IN"));
  EXPECT_EQ(st.params, (QVariantList{"Produse Finite in Consignatie", "%vin%"}));
  // A slash only at the end matches the beginning of the value. The empty client type and category
  // add no parameter.
  st = lookup("txtCodClient", "Ţărănuşa/");
  EXPECT_TRUE(st.text.contains("Magazine.Inactiv = 0"));
  EXPECT_EQ(st.params, QVariantList{"Ţărănuşa%"});
  st = lookup("txtCodAgent", {});
  EXPECT_TRUE(st.text.contains("Agenti.Inactiv = 0"));
}

// Sets the four choices in the window, clicks Raport and checks the plan handed to the services:
// first the statement's two halves, then the report object as the plan leaves it, then the texts
// it prints.
TEST(MarginReportWindow, ARunReadsItsKindsGroupingAndReportObject) {
  // "Avize si Facturi": the invoices of delivery notes (11, 12) are in "Facturi" only, the notes counted once.
  const QString sales0 = "CAP_IESIRI.EC IN (5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76)";
  // This list has 11 and 12 where the mixed selection has the notes 5 to 8; the rest is common to
  // both. The lists are compared as text, so their order and spacing matter too.
  const QString salesInvoices = "CAP_IESIRI.EC IN (9, 10, 11, 12, 72, 73, 74, 75, 76)";
  const QString exports = "CapDocIntE.EC IN (13, 77, 78)";
  // The suppressed and shown lists name the members that matter for a case, not the whole report;
  // a member in neither list is not checked. An empty caption means the run may set no text
  // besides the selection.
  struct Case {
    int selection;
    int criterion;  // cmbTipRaport entry
    bool totals;
    bool monthly;
    // A selection without exports still has the second half of the union, made empty by "1 = 0",
    // so both halves can be checked in each case.
    QString sales, exports;   // the kinds read from each source ("1 = 0": none)
    QString level2;           // the grouping expression of the sales part; empty: no Level2 column
    // Totals blank the product column, as in the client and depot rows, except under "Produse",
    // where the product is itself the grouping and stays.
    bool productColumn;       // CodP holds the product
    QString reportObject;
    QStringList suppressed, shown;
    QPair<QString, QString> caption;
    int groups;
  };
  // Entry 4, "Produse", is the one criterion here without a Level2 column, and its report ends
  // with one group instead of two. Yearly runs use CRProfitTotal, where the depot caption goes
  // into Text7; the monthly client run sets Text15 of CRProfit.
  const QList<Case> cases = {
      {0, 0, false, true, sales0, exports, "CASE TipuriProduse.Fel WHEN 0 THEN 'Materiale Stocate cu NIR'", true, "CRProfit",
       {}, {"Section5", "Section11", "Section7", "Text2"}, {}, 2},
      {1, 7, true, true, "CAP_IESIRI.EC IN (5, 6, 7, 8)", "1 = 0", "Magazine.Magazin + '   ' + Magazine.[Denumire Magazin]",
       false, "CRProfit", {"Text2", "Section5", "Section11"}, {"Field49", "Section12", "Section7", "Text15"},
       {"Text15", "Denumire client:"}, 2},
      {2, 4, true, true, salesInvoices, exports, {}, true, "CRProfit",
       {"Section7", "Text2", "Section5", "Section11", "Text6", "Text12", "Field27", "Text15", "Line7"},
       {"Field49", "Section12"}, {}, 1},
      {2, 4, false, false, salesInvoices, exports, {}, true, "CRProfitTotal", {"Section7"},
       {"Section5", "Section11", "Text2"}, {}, 1},
      {0, 8, true, false, sales0, exports, "CAP_IESIRI.Depozit", false, "CRProfitTotal",
       {"Text2", "Section5", "Section11"}, {"Section1", "Field49", "Section7"}, {"Text7", "Denumire depozit:"}, 2},
      {2, 10, false, true, salesInvoices, exports, "CONVERT(varchar(10), CAP_IESIRI.[Data Documentului], 103)", true,
       "CRProfit", {}, {"Section5", "Section11"}, {}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(QString("%1 / %2 / %3 / %4").arg(k.selection).arg(k.criterion).arg(k.totals).arg(k.monthly).toStdString());
    Harness h(D());
    h.services.depots = kDepots;
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 31)));
    h.controls.setListIndex("cmbSelectie", k.selection);
    h.controls.setListIndex("cmbTipRaport", k.criterion);
    h.controls.setValue("chkTotale", k.totals ? 1 : 0);
    h.controls.setListIndex("cmbSortare", k.monthly ? 0 : 1);
    h.fc.click("Raport");
    // Stops here when the run was refused, since the plan is read next; the first message then
    // tells why.
    ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
    const RunPlan& p = h.services.shown[0];
    const QString text = p.statement.text;
    const int split = text.indexOf(" UNION ALL ");
    // Without a union the index would be -1 and left() would return the whole text, so a kind list
    // could be found in the wrong half.
    ASSERT_GT(split, 0);
    const QString salesPart = text.left(split), exportPart = text.mid(split);
    EXPECT_TRUE(salesPart.contains(k.sales)) << salesPart.toStdString();
    EXPECT_TRUE(exportPart.contains(k.exports)) << exportPart.toStdString();
    // Luna has to be the first column. It holds the month number in a monthly run and the year
    // otherwise, so March 2026 gives 3 or 2026.
    EXPECT_TRUE(salesPart.startsWith(k.monthly ? "SELECT MONTH(CAP_IESIRI.[Data Documentului]) AS Luna"
                                               : "SELECT YEAR(CAP_IESIRI.[Data Documentului]) AS Luna"));
    EXPECT_EQ(salesPart.contains(" AS Level2"), !k.level2.isEmpty());
    if (!k.level2.isEmpty()) {
      EXPECT_TRUE(salesPart.contains(k.level2)) << salesPart.toStdString();
    }
    // Both halves must blank the product or both must keep it; otherwise sales and exports of one
    // group would come out at different levels of detail.
    EXPECT_EQ(salesPart.contains("'' AS CodP"), !k.productColumn);
    EXPECT_EQ(exportPart.contains("'' AS CodP"), !k.productColumn);
    EXPECT_EQ(p.reportObject, k.reportObject);
    // The period: 1 January to the working date, the year of the documents the financial year.
    EXPECT_EQ(p.statement.params.mid(0, 3), (QVariantList{QDate(2026, 1, 1), QDate(2026, 4, 1), 2026}));

    // What the run leaves in a report object of its kind.
    auto r = report::Report::fromResource(":/marginreport/reports/" + p.reportObject + ".json");
    // Applies the plan in two steps, the suppressions and then the optional prepare step. The
    // checks that follow read the resulting report, so they cover what the loaded definition, the
    // list and prepare give together.
    for (const QString& m : p.suppressed) r->setSuppress(m, true);
    if (p.prepare) p.prepare(*r);
    for (const QString& m : k.suppressed) EXPECT_TRUE(suppressed(*r, m)) << m.toStdString() << " shown";
    for (const QString& m : k.shown) EXPECT_FALSE(suppressed(*r, m)) << m.toStdString() << " suppressed";
    EXPECT_EQ(r->groupCount(), k.groups);
    // The print says what it covers, last among the texts: the period, the selection and the depots.
    QList<QPair<QString, QString>> texts = p.texts;
    ASSERT_FALSE(texts.isEmpty());
    // Taking the selection text off the list leaves only the captions, which lets the last check
    // demand that none remain. takeLast needs a list that is not empty, hence the assertion before
    // it.
    const QPair<QString, QString> selection = texts.takeLast();
    EXPECT_EQ(selection.first, "Selectie");
    EXPECT_TRUE(selection.second.startsWith("Perioada: 01/01/2026 - 31/03/2026; ")) << selection.second.toStdString();
    EXPECT_TRUE(selection.second.contains("Toate depozitele")) << selection.second.toStdString();
    // No category chosen: the print names the two the report reads, never "all products".
    EXPECT_TRUE(selection.second.contains("Categorie: Produse Finite si Produse Finite in Consignatie"))
        << selection.second.toStdString();
    if (!k.caption.first.isEmpty()) {
      EXPECT_TRUE(texts.contains(k.caption));
    } else {
      // Catches a caption set for a criterion that should keep the report's own wording.
      EXPECT_TRUE(texts.isEmpty());
    }
  }
}

// The chosen depots, agent and client narrow both sources; an empty depot list runs over every depot.
TEST(MarginReportWindow, ChosenDepotsAgentAndClientNarrowBothSources) {
  // Narrows one run by depot, agent and client together, then repeats the run in a window whose
  // depot list was never filled.
  Harness h(D());
  h.services.depots = kDepots;
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 31)));
  // Ticks entries 1 and 2, counted from 0, which are the depots with codes 2 and 7.
  h.controls.setTicked("cmbDepozit", 1, true);
  h.controls.setTicked("cmbDepozit", 2, true);
  // The first list holds the lookup's column names and the second the chosen row; the code 12, not
  // the name, reaches the statement.
  h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"12", "Ştefănescu Ioana-Mădălina"}});
  h.choose("txtCodClient", {{"Cod Client", "Denumire Client"}, {"C1", "SC Ţărănuşa Comerţ SRL"}});
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
  const Statement& st = h.services.shown[0].statement;
  EXPECT_TRUE(st.text.contains("CAP_IESIRI.Depozit IN (?, ?)"));
  EXPECT_TRUE(st.text.contains("CapDocIntE.Depozit IN (?, ?)"));
  // The parameters are bound by position, so their order must follow the conditions: depots,
  // agent, period, client. The end of the period is passed as the day after, 31 March as 1 April.
  EXPECT_EQ(st.params.mid(0, 6), (QVariantList{2, 7, 12, QDate(2026, 1, 1), QDate(2026, 4, 1), "C1"}));
  // Once for the sales and once for the exports; a single one would mean that a source ignores the
  // client.
  EXPECT_EQ(st.params.count(QVariant("C1")), 2);

  Harness none(D());
  ASSERT_TRUE(none.load({}, QDate(2026, 3, 31)));
  none.fc.click("Raport");
  ASSERT_EQ(none.services.shown.size(), 1);
  // With nothing ticked the depot condition is left out altogether, as an empty IN list would not
  // be valid SQL.
  EXPECT_FALSE(none.services.shown[0].statement.text.contains("Depozit IN"));
}
