// The receipt notes window through the report frame's checks: its lists and period, the supplier
// captions, the chain of filters, the keys, the lookups' kinds; then a table of filter states and what a
// run hands the report engine (conditions, their values, grouping, captions and the totals form).
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/goodsreceived/descriptor.h"
#include "reports/goodsreceived/query.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// Every test builds its Harness on this one descriptor, held by const reference. What a case sets
// lives in its own Harness, so cases can't disturb each other.
const WindowDescriptor& D() { return goodsreceived::windowDescriptor(); }
// The order is the product chain from widest to narrowest and the expectations slice it: mid(1) is
// what hangs below the product type, mid(2) what hangs below the group. Reordering the list
// changes what the cascade tests demand.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
// The third entry has number 12 at position 2, so a run that took the position for the depot's
// number would be caught. The second has a further " - " inside its text.
const QStringList kDepots = {"1 - Depozitul central Ştefăneşti", "2 - Magazinul Ţăndărei - str. Gării",
                             "12 - Custodie la Întreprinderea Bîrlad"};

// Whether a member (section or object) of the report object is suppressed.
bool suppressed(report::Report& r, const QString& member) {
  // A section is looked for first and whatever is not one is taken as an object, so a single list
  // may name both kinds, as the totals list below does.
  return r.hasSection(member) ? r.section(member).suppress : r.object(member).suppress;
}

}  // namespace

// One load per working date; the lists and captions must come out the same for each, and only the
// period differs.
TEST(GoodsReceivedWindow, LoadsItsListsSupplierCaptionsAndPeriod) {
  struct Case {
    // The working date goes into load; the other two are the period the window must then show.
    QDate working, from, to;
  };
  // Inside the year: from the first of its month; January of the next year: from 1 January; past the
  // range: 1 January alone, never a period that ends before it starts.
  for (const Case& k : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 1), QDate(2026, 3, 15)},
                                   {QDate(2027, 1, 20), QDate(2026, 1, 1), QDate(2027, 1, 20)},
                                   {QDate(2027, 5, 4), QDate(2026, 1, 1), QDate(2026, 1, 1)}}) {
    SCOPED_TRACE(k.working.toString(Qt::ISODate).toStdString());
    Harness h(D());
    // Set before load, because load is what fills cmbDepozit; the count of 3 below depends on it.
    h.services.depots = kDepots;
    ASSERT_TRUE(h.load({}, k.working));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Raport N.I.R.-uri");
    EXPECT_EQ(h.controls.caption("frmClient"), "Filtrare Furnizori:");
    EXPECT_EQ(h.controls.caption("lblTipClient"), "Tip Furnizor:");
    EXPECT_EQ(h.controls.caption("lblCatClient"), "Categorie Furnizor:");
    EXPECT_EQ(h.controls.caption("lblCodClient"), "Denumire Furnizor:");
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 2);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), "Furnizor");
    EXPECT_EQ(h.controls.listItem("cmbTipRaport", 1), "Zi");
    EXPECT_EQ(h.controls.text("cmbSelectie"), "Avize si Facturi");
    EXPECT_EQ(h.controls.listItem("cmbSelectie", 2), "Facturi");
    // The category list: no kind 1, 2, 5 or 6.
    QStringList categories;
    // Collected whole and compared as a list, so order counts as well as content. The other tests
    // choose categories by position: entry 1 is "Materiale Stocate cu NIR", 4 is "Mijloace Fixe"
    // and 5 is "Produse in Lohn".
    for (int i = 0; i < h.controls.listCount("cmbCategorie"); ++i) categories << h.controls.listItem("cmbCategorie", i);
    EXPECT_EQ(categories, (QStringList{"", "Materiale Stocate cu NIR", "Produse Finite", "Produse Finite in Consignatie",
                                       "Mijloace Fixe", "Produse in Lohn"}));
    // Entry 0 is the blank one, so a freshly loaded window has no category chosen.
    EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0);
    EXPECT_EQ(h.controls.listCount("cmbDepozit"), 3);
    EXPECT_EQ(h.controls.listItem("cmbDepozit", 2), "12 - Custodie la Întreprinderea Bîrlad");
    EXPECT_EQ(h.controls.date("Deladata"), k.from);
    EXPECT_EQ(h.controls.date("Ladata"), k.to);
  }
}

TEST(GoodsReceivedWindow, ChangesEmptyTheChainAndChoicesFillItFromTheSuppliersLists) {
  // A row pairs a field with the fields further down its chain and the chosen codes that go with
  // them. The lists shrink step by step: four fields under the producer, three under the type, two
  // under the group, one under the subgroup. Supplier type and supplier category each name only
  // txtCodClient and not one another, so the two narrow the supplier independently.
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
  // The grid's tag stays the client word; its caption names the suppliers.
  checkChoices(D(), {},
               {
                   {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", kProducts, "cmbCategorie"},
                   {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, kProducts.mid(1), "txtGrupaProdus"},
                   {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, kProducts.mid(2), "txtSubGrupaProdus"},
                   {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                   {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "txtTipClient"},
                   {"txtTipClient", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient"}, "txtCatClient"},
                   {"txtCatClient", "Categorie Client", "Categorie Furnizor", 1, {}, {"txtCodClient"}, "txtCodClient"},
                   {"txtCodClient", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                   {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "cmbSelectie"},
               });
  // The second string is the name the refusal message gives the field, as " - Cod Produs" in the
  // last test shows. The supplier fields keep the client wording here although their labels on the
  // window say "Furnizor".
  checkEditedAfterChoice(D(), {},
                         {{"txtProducator", "Producator"}, {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"}, {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"}, {"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"}});
}

TEST(GoodsReceivedWindow, KeysWalkTheFilterPanel) {
  // Takes a list of controls and returns a step that disables them on the Harness it is later
  // given. The list is captured by value, so the step doesn't depend on the argument still being
  // there when it runs.
  auto disabled = [](QStringList cs) {
    return [cs](Harness& h) {
      for (const QString& c : cs) h.controls.setEnabled(c, false);
    };
  };
  // Same pattern for a combo's current entry, needed because Up and Down act differently depending
  // on where the list stands.
  auto entry = [](const QString& combo, int i) { return [combo, i](Harness& h) { h.controls.setListIndex(combo, i); }; };
  // A row gives the field, where focus goes forward and where it goes back. The row with three
  // controls disabled shows the skipping: back from txtTipProdus would be cmbCategorie, but with
  // that, Ladata and Deladata off, focus lands on chkTotale.
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "Ladata"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtTipProdus", "txtGrupaProdus", "chkTotale", disabled({"cmbCategorie", "Ladata", "Deladata"})},
                    {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                    {"txtTipClient", "txtCatClient", "txtCodProdus"},
                    {"txtCodClient", "cmbDepozit", "txtCatClient"},
                    {"txtCodAgent", "cmbSelectie", "cmbDepozit"}});
  // In cmbSelectie the arrows share their keys with the list: Down goes on to Raport from entry 2
  // but has no target from entry 0, and Up goes back to txtCodAgent from entry 0 but has none from
  // entry 1. Left is expected to go back even from entry 2, and Tab, Enter and Right go forward.
  checkKeys(D(), {},
            {
                {"cmbTipRaport", key::Tab, "chkTotale"},
                {"cmbTipRaport", key::Left, {}},
                {"chkTotale", key::Enter, "Deladata"},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"Deladata", key::Tab, "Ladata"},
                {"Ladata", key::Enter, "txtProducator"},
                {"Ladata", key::Tab, "txtTipClient", true, disabled({"txtProducator", "txtTipProdus"})},
                {"cmbDepozit", key::Left, "txtCodClient"},
                {"cmbDepozit", key::Tab, "txtCodAgent"},
                // The selection combo: forward to the report button, back to the agent.
                {"cmbSelectie", key::Tab, "Raport"},
                {"cmbSelectie", key::Enter, "Raport"},
                {"cmbSelectie", key::Right, "Raport"},
                {"cmbSelectie", key::Down, "Raport", true, entry("cmbSelectie", 2)},
                {"cmbSelectie", key::Down, {}, false, entry("cmbSelectie", 0)},
                {"cmbSelectie", key::Up, "txtCodAgent", true, entry("cmbSelectie", 0)},
                {"cmbSelectie", key::Up, {}, false, entry("cmbSelectie", 1)},
                {"cmbSelectie", key::Left, "txtCodAgent", true, entry("cmbSelectie", 2)},
                {"cmbSelectie", key::Esc, {}, true, {}, true},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Up, "cmbSelectie"},
                {"Raport", 'A', {}},
                {"cmbVizual", key::Right, "cmdExit"},
                {"cmdViz", key::Down, "Command1"},
                {"chkTotale", key::Esc, {}, true, {}, true},
            });
}

// The product lists read the kinds 0, 1, 3, 4, 7 and 8 while no category is chosen, the type list too;
// a chosen category is its label, "Produse in Lohn" for kind 8 as for every other; suppliers only active.
TEST(GoodsReceivedWindow, LookupsReadTheReceivedKindsAndTheActiveSuppliers) {
  Harness h(D());
  // The third argument is the prefix that must stand before the table names; the type list below
  // is checked for "Demo_2026.dbo.TipuriProduse".
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 15), "Demo_2026.dbo."));
  // Types a text, focuses the field and presses Enter, then returns a copy of the newest recorded
  // statement. Because it takes the last one, a lookup that recorded nothing would hand back the
  // statement of the call before it. Texts stay in their fields between calls, and the later
  // expectations count on that.
  auto lookup = [&](const QString& field, const QString& text) {
    h.controls.setText(field, text);
    h.controls.setFocus(field);
    h.keyDown(field, key::Enter);
    return h.services.lookups.last();
  };
  Statement st = lookup("txtGrupaProdus", "AL");
  EXPECT_TRUE(st.text.contains("TipuriProduse.Fel IN (0, 1, 3, 4, 7, 8)")) << st.text.toStdString();
  // Plain text is matched as a beginning: "AL" is bound as "AL%".
  EXPECT_EQ(st.params, QVariantList{"AL%"});
  st = lookup("txtTipProdus", {});
  EXPECT_TRUE(st.text.contains("TipuriProduse.Fel IN (0, 1, 3, 4, 7, 8)")) << st.text.toStdString();
  EXPECT_TRUE(st.text.contains("Demo_2026.dbo.TipuriProduse")) << st.text.toStdString();
  EXPECT_TRUE(st.text.contains("WHEN 8 THEN 'Produse in Lohn'")) << st.text.toStdString();
  // Entry 5 is "Produse in Lohn". From here on the list of kinds must be gone from the product
  // lookups, replaced by the label as a bound value.
  h.controls.setListIndex("cmbCategorie", 5);
  // A slash stands for any run of characters, so "/lohn/" is bound as "%lohn%". The category's
  // label is bound ahead of it.
  st = lookup("txtCodProdus", "/lohn/");
  EXPECT_FALSE(st.text.contains("Fel IN"));
  EXPECT_TRUE(st.text.contains("WHEN 8 THEN 'Produse in Lohn'")) << st.text.toStdString();
  EXPECT_EQ(st.params, (QVariantList{"Produse in Lohn", "%lohn%"}));
  // Leaves "PR" in the type field, which the supplier lookup that follows picks up as its second
  // value.
  st = lookup("txtTipClient", "PR");
  EXPECT_TRUE(st.text.contains("FROM [Tip Furnizor]")) << st.text.toStdString();
  st = lookup("txtCodClient", "Ţes/");
  EXPECT_TRUE(st.text.contains("Furnizori.Inactiv = 0")) << st.text.toStdString();
  // Just two values: the category and the product text left from the earlier lookups must not
  // reach the supplier list.
  EXPECT_EQ(st.params, (QVariantList{"Ţes%", "PR"}));  // the type typed, not chosen, still narrows
}

// A table of filter states: the conditions a run adds and the values it hands the server, in order.
TEST(GoodsReceivedWindow, FilterStatesGiveTheirConditionsAndValues) {
  // The period is half open: from the start date up to, but not including, the day after the end
  // date. With 16 March as the bound, a receipt at any hour of the 15th is inside; a bound of the
  // 15th itself would lose that day.
  const QDate from(2026, 3, 1), end(2026, 3, 16);  // the working date 15 March, whole
  struct Case {
    const char* what;
    // Runs after load and before the click, so it overrides what load put into the controls.
    std::function<void(Harness&)> set;
    // Fragments that must and must not occur in the statement's text. The values are compared as a
    // whole list, so one too many, one missing or two swapped fail the case.
    QStringList present, absent;
    QVariantList params;
  };
  // One kind fewer than the product lookups read: they also list 1. Choosing a category replaces
  // this condition with a single "Fel =".
  const QString allKinds = "TipuriProduse.Fel IN (0, 3, 4, 7, 8)";
  const QList<Case> cases = {
      {"nothing chosen: the period and the reported kinds",
       [](Harness&) {},
       {allKinds, "[Cap INTRARI].[Data Intrare Gestiune] >= ? AND [Cap INTRARI].[Data Intrare Gestiune] < ?"},
       {"[Tip Document] = 'A'", "[Tip Document] <> 'A'", "Depozit IN", "Agent", "CoduriProdus.P =", "Furnizori.Furnizor =", "Fel ="},
       {from, end}},
      {"delivery notes, two depots, the fixed assets",
       [](Harness& h) {
         h.controls.setListIndex("cmbSelectie", 1);
         // Entries 0 and 2 must be bound as 1 and 12, the numbers their texts begin with. The kind
         // is written into the statement as 7 and adds no value, hence four values in all.
         h.controls.setTicked("cmbDepozit", 0, true);
         h.controls.setTicked("cmbDepozit", 2, true);
         h.controls.setListIndex("cmbCategorie", 4);
       },
       {"[Cap INTRARI].[Tip Document] = 'A'", "[Cap INTRARI].Depozit IN (?, ?)", "TipuriProduse.Fel = 7"},
       {"<> 'A'", allKinds},
       {from, end, 1, 12}},
      {"invoices of the goods with receipt notes",
       [](Harness& h) {
         h.controls.setListIndex("cmbSelectie", 2);
         // Position and kind differ: entry 1 of the category list stands for kind 0.
         h.controls.setListIndex("cmbCategorie", 1);
       },
       {"[Cap INTRARI].[Tip Document] <> 'A'", "TipuriProduse.Fel = 0"},
       {"= 'A'"},
       {from, end}},
      {"kind 8 by its label",
       [](Harness& h) { h.controls.setListIndex("cmbCategorie", 5); },
       {"TipuriProduse.Fel = 8"},
       {},
       {from, end}},
      {"producer, product chain, supplier and agent chosen",
       [](Harness& h) {
         // In each pick the first list holds the column headings and the second the row taken; its
         // first column is the value bound. The order of the picks matters: choosing a type, a
         // group or a subgroup empties the fields below it, so a product chosen before its type
         // would be lost. The same holds for the supplier after its type and category. The
         // expected values follow the statement instead, with the agent first although picked
         // last.
         h.choose("txtProducator", {{"Cod", "Denumire"}, {"P1", "Moara Dâmboviţa"}});
         h.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {"MARFURI", "Materiale Stocate cu NIR"}});
         h.choose("txtGrupaProdus", {{"Grupa Produs", "Descriere"}, {"ALIM", "Alimentare"}});
         h.choose("txtSubGrupaProdus", {{"Subgrupa Produs", "Descriere"}, {"ALIM-FAINA", "Făinuri"}});
         h.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs"}, {"MARFA-01", "Făină albă"}});
         h.choose("txtTipClient", {{"Tip Furnizor", "Descriere"}, {"PRODUCATOR", "Producători"}});
         h.choose("txtCatClient", {{"Categorie Furnizor", "Descriere"}, {"INTERN", "Interni"}});
         h.choose("txtCodClient", {{"Cod Furnizor", "Denumire Furnizor"}, {"F2", "SC Ţesătoria Bârlădeană SRL"}});
         h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"12", "Ştefănescu Ioana-Mădălina"}});
       },
       {"Furnizori.Agent = ?", "CoduriProdus.P = ?", "TipuriProduse.[Tip Produs] = ?", "GrupeProdus.[Grupa Produs] = ?",
        "Subgrupeprodus.[Subgrupa Produs] = ?", "CoduriProdus.[Cod Produs] = ?", "Furnizori.[Tip Furnizor] = ?",
        "Furnizori.[Categorie Furnizor] = ?", "Furnizori.Furnizor = ?"},
       {},
       {from, end, 12, "P1", "MARFURI", "ALIM", "ALIM-FAINA", "MARFA-01", "PRODUCATOR", "INTERN", "F2"}},
      {"a typed supplier type without a pick, and a supplier name left without its choice",
       [](Harness& h) {
         // Both texts stand without a pick and with their changed mark off. The type filters by
         // its text, so "DISTRIBUITOR" is bound; the supplier filters by its chosen code, which is
         // empty, so no condition on Furnizori.Furnizor may appear.
         h.controls.setText("txtTipClient", "DISTRIBUITOR");
         h.controls.setText("txtCodClient", "Ţesătoria/");
         h.controls.setDataChanged("txtTipClient", false);
         h.controls.setDataChanged("txtCodClient", false);
       },
       {"Furnizori.[Tip Furnizor] = ?"},
       {"Furnizori.Furnizor ="},
       {from, end, "DISTRIBUITOR"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Harness h(D());
    h.services.depots = kDepots;
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    k.set(h);
    h.fc.click("Raport");
    // Must stop the case on failure, since the next line reads entry 0. The failure text shows the
    // first message of the window, usually the reason nothing ran; value(0) gives an empty message
    // when there is none.
    ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
    const Statement& st = h.services.shown[0].statement;
    for (const QString& c : k.present) EXPECT_TRUE(st.text.contains(c)) << c.toStdString() << "\n" << st.text.toStdString();
    for (const QString& c : k.absent) EXPECT_FALSE(st.text.contains(c)) << c.toStdString() << "\n" << st.text.toStdString();
    EXPECT_EQ(st.params, k.params);
    // A supplier name with no chosen supplier filters on nobody and is emptied.
    if (h.fc.chosen("ChosenPartnerCode").isEmpty()) {
      EXPECT_EQ(h.controls.text("txtCodClient"), "");
    }
  }
}

// The report kind decides the levels and their captions; the totals form suppresses the note lines and
// heads the columns with averages. Every member a run names is in the report object.
TEST(GoodsReceivedWindow, ReportKindAndTotalsShapeTheReportObject) {
  // Two report kinds, each with and without totals. Kind 1 swaps the levels and their captions;
  // totals leave the levels alone and change only the suppressed members and the headings.
  struct Case {
    int kind;  // cmbTipRaport entry
    bool totals;
    QString level1, level2;  // the first expression of each level in the statement
    QString caption1, caption2;
    QStringList suppressed;
    QString headingPA;
  };
  // COALESCE keeps a supplier without a name in the list: in SQL Server joining a NULL with +
  // makes the whole expression NULL, and the code would vanish with it.
  const QString supplier = "Furnizori.Furnizor + ' ' + COALESCE(Furnizori.[Denumire Furnizor], '')";
  // Style 103 writes the day as dd/mm/yyyy, which reads well but sorts wrongly as text: 02/03/2026
  // would come before 15/01/2026. That is why the ORDER BY checked below casts to date.
  const QString day = "CONVERT(varchar(10), [Cap INTRARI].[Data Intrare Gestiune], 103)";
  const QStringList totals = {"Section4", "Section5", "TitluNIR", "TitluCrt", "LinieNivel2", "LinieNivel1"};
  const QList<Case> cases = {
      {0, false, supplier, day, "Furnizor:", "Data:", {}, "Pret de\nachizitie"},
      {1, false, day, supplier, "Data:", "Furnizor:", {}, "Pret de\nachizitie"},
      {0, true, supplier, day, "Furnizor:", "Data:", totals, "Pret de achizitie\r\nmediu"},
      {1, true, day, supplier, "Data:", "Furnizor:", totals, "Pret de achizitie\r\nmediu"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(QString("%1 / %2").arg(k.kind).arg(k.totals).toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    h.controls.setListIndex("cmbTipRaport", k.kind);
    // The tick box is set by number, 1 for ticked and 0 for not.
    h.controls.setValue("chkTotale", k.totals ? 1 : 0);
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.reportObject, "CRNIR");
    EXPECT_TRUE(p.statement.text.startsWith("SELECT " + k.level1 + " AS Level1")) << p.statement.text.toStdString();
    EXPECT_TRUE(p.statement.text.contains(k.level2 + " AS Level2"));
    // Each level's rows together: by the day of the receipt, and the supplier.
    const QString order = p.statement.text.mid(p.statement.text.lastIndexOf(" ORDER BY "));
    EXPECT_TRUE(order.startsWith(k.kind == 0 ? " ORDER BY Furnizori.Furnizor, Furnizori.[Denumire Furnizor], CAST("
                                             : " ORDER BY CAST([Cap INTRARI].[Data Intrare Gestiune] AS date), Furnizori.Furnizor"))
        << order.toStdString();

    // The plan is applied to the real report object, loaded anew for each case so that nothing
    // stays suppressed from the one before. Suppressions come first, then the plan's own
    // preparation if it has any, then the texts, and only the outcome is checked.
    auto r = report::Report::fromResource(":/goodsreceived/reports/CRNIR.json");
    for (const QString& m : p.suppressed) r->setSuppress(m, true);
    if (p.prepare) p.prepare(*r);
    for (const auto& [name, text] : p.texts) r->setText(name, text);
    EXPECT_EQ(r->object("TitluNivel1").text, k.caption1);
    EXPECT_EQ(r->object("TitluNivel2").text, k.caption2);
    EXPECT_EQ(r->object("TitluPA").text, k.headingPA);
    // Checked in both directions: the members must be suppressed with totals and must be visible
    // without them.
    for (const QString& m : totals) EXPECT_EQ(suppressed(*r, m), k.totals) << m.toStdString();
    if (k.totals) {
      EXPECT_EQ(r->object("TitluAdaos").text, "% Adaos\r\nmediu");
      EXPECT_EQ(r->object("TitluPV").text, "Pret de vanzare\r\n mediu (de ref.)");
    }
    // Both levels remain in the totals form too; it drops the lines, not the grouping.
    EXPECT_EQ(r->groupCount(), 2);
  }
}

// A run the server refuses gives the window back with its filters and says the error under the window's
// caption; a period that ends before it starts is refused before anything runs; an edited choice too.
TEST(GoodsReceivedWindow, RefusedAndFailedRunsGiveTheFiltersBack) {
  {
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    // Switched on after load, so that only the showing of the report fails.
    h.services.showFails = true;
    h.fc.click(ctl::Run);
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_EQ(h.services.messages[0].prompt, "-2147217900" + frame::testkit::kRefusedRun);
    EXPECT_EQ(h.services.messages[0].icon, 16);
    EXPECT_EQ(h.services.messages[0].title, "Raport N.I.R.-uri");
    // The buttons and the filter panel must be usable again and the wait frame gone, or the user
    // would be stuck in a window that is still waiting.
    for (const QString& c : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::Filters}) EXPECT_TRUE(h.controls.enabled(c)) << c.toStdString();
    EXPECT_TRUE(h.controls.visible(ctl::Filters));
    EXPECT_FALSE(h.controls.visible(ctl::WaitFrame));
  }
  {
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    // Load gave 1 to 15 March; moving only the start to the 20th puts it after the end. The
    // message must quote both dates as dd/mm/yyyy.
    h.controls.setDate("Deladata", QDate(2026, 3, 20));
    h.fc.click(ctl::Run);
    // No plan was shown, so the refusal came before the report was run.
    EXPECT_TRUE(h.services.shown.isEmpty());
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_TRUE(h.services.messages[0].prompt.startsWith("Data de inceput (20/03/2026) este dupa data de sfarsit (15/03/2026)."))
        << h.services.messages[0].prompt.toStdString();
  }
  {
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    h.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs"}, {"MARFA-01", "Făină albă"}});
    // Typing over a picked product leaves a text that no longer belongs to the chosen code. The
    // run must stop and name the field instead of filtering on MARFA-01 under another product's
    // name.
    h.type("txtCodProdus", "Făină neagră");
    h.fc.click(ctl::Run);
    EXPECT_TRUE(h.services.shown.isEmpty());
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_EQ(h.services.messages[0].prompt, " Urmatoarele filtrari au fost modificate ulterior selectiei:\r\n - Cod Produs\r\n"
                                             " Pentru a putea continua repetati selectiile! ");
    EXPECT_EQ(h.services.messages[0].title, "ATENTIE!");
  }
}
