// The import and export invoices window through the report frame's checks: its wording, lists and dates
// per report kind, the product and partner chain, the keys of its own controls (the temporary invoices'
// box, the end date, the selection), the totals box that empties and locks the product filters, the type
// list's kinds, and what a run hands the report engine for each kind, box, category, type and layout.
#include "platform/report/report.h"
#include "reports/foreignpurchases/descriptor.h"
#include "reports/foreignpurchases/query.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// Asked for through a call rather than kept in a global, so these tests reach for the descriptor
// when they run and not while the binary's globals are being initialised.
const WindowDescriptor& D() { return foreignpurchases::windowDescriptor(); }
// The product chain from the widest filter to the narrowest. The order matters: mid(1) and mid(2)
// stand below for the fields under the type and under the group, so moving or inserting a name
// changes what the cascade rows expect.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
// Entry 1 is depot 3 and entry 2 is depot 12, so a test that ticks entries 1 and 2 can tell a
// bound depot number from a bound list position.
const QStringList kDepots = {"1 - Depozitul central Ştefăneşti", "3 - Antrepozit vamal Constanța Sud",
                             "12 - Magazinul Țăndărei - str. Gării"};

// Reads a combo from its first entry to its last, so comparing the result with a list checks the
// order and the number of entries as well as their words.
QStringList entries(Harness& h, const QString& combo) {
  QStringList out;
  for (int i = 0; i < h.controls.listCount(combo); ++i) out << h.controls.listItem(combo, i);
  return out;
}

}  // namespace

// Each kind is loaded into a new window and into one that has already shown the kinds before it.
// Both must give the same wording and lists, which catches a caption or an entry left behind by
// the previous kind.
TEST(ForeignPurchasesWindow, EachKindLoadsItsWordingListsAndDates) {
  struct Case {
    QString kind;
    QString caption, productFrame, partnerFrame, typeLabel, categoryLabel, nameLabel, lohnCaption;
    // The categories begin with an empty entry that stands for no category. Later cases count from
    // it, so entry 3 is Servicii for imports but Produse Finite in Consignatie for exports.
    QStringList grouping, sorting, categories;
  };
  const QList<Case> cases = {
      {"Import", "Facturi Import Furnizori", "Filtrare Produse", "Filtrare Furnizori:", "Tip Furnizor:", "Categorie Furnizor:",
       "Denumire Furnizor:", "Inclusiv importurile temporare", {"Furnizor", "Zi"}, {"Data", "Numar Document", "Furnizor"},
       {"", "Materiale Stocate cu NIR", "Produse Finite", "Servicii", "Alte Cheltuieli", "Mijloace Fixe", "Produse in Lohn"}},
      {"Export", "Facturi Export Clienti", "Facturi care contin:", "Filtrare Clienti", "Tip Client:", "Categorie Client :",
       "Denumire Client:", "Inclusiv exporturile temporare", {"Client", "Zi"}, {"Data", "Numar Document", "Client"},
       {"", "Materiale Stocate cu NIR", "Produse Finite", "Produse Finite in Consignatie", "Servicii", "Mijloace Fixe",
        "Produse in Lohn"}},
      // A kind the host never passes: the client wording under the import caption, no categories.
      {"Vanzari", "Facturi Import Furnizori", "Filtrare Produse", "Filtrare Clienti", "Tip Client:", "Categorie Client :",
       "Denumire Client:", "", {"Furnizor", "Zi"}, {"Data", "Numar Document", "Client"}, {""}},
  };
  // The same window loaded again for another kind takes that kind's wording: Import after Export too.
  Harness again(D());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind.toStdString());
    Harness fresh(D());
    for (Harness* h : {&fresh, &again}) {
      // The depots are put in place before load, because the depot list is expected to be full as
      // soon as load returns.
      h->services.depots = kDepots;
      ASSERT_TRUE(h->load(k.kind, QDate(2026, 3, 15)));
      EXPECT_EQ(h->controls.caption("RptStoc"), k.caption);
      EXPECT_EQ(h->controls.caption("frmProduse"), k.productFrame);
      EXPECT_EQ(h->controls.caption("frmClient"), k.partnerFrame);
      EXPECT_EQ(h->controls.caption("lblTipClient"), k.typeLabel);
      EXPECT_EQ(h->controls.caption("lblCatClient"), k.categoryLabel);
      EXPECT_EQ(h->controls.caption("lblCodClient"), k.nameLabel);
      EXPECT_EQ(h->controls.caption("chkLohn"), k.lohnCaption);
      EXPECT_EQ(entries(*h, "cmbTipRaport"), k.grouping);
      EXPECT_EQ(entries(*h, "cmbSortare"), k.sorting);
      EXPECT_EQ(entries(*h, "cmbCategorie"), k.categories);
      EXPECT_EQ(entries(*h, "cmbSelectie"), QStringList{"Facturi"});
      // Entry 0 is selected after a load, so an untouched window reports per partner, sorts by
      // date and filters on no category.
      for (const QString combo : {"cmbTipRaport", "cmbSortare", "cmbCategorie", "cmbSelectie"})
        EXPECT_EQ(h->controls.listIndex(combo), 0) << combo.toStdString();
      EXPECT_EQ(entries(*h, "cmbDepozit"), kDepots);
      // Depots are ticked one by one rather than selected, and a load leaves them all unticked.
      for (int i = 0; i < kDepots.size(); ++i) EXPECT_FALSE(h->controls.ticked("cmbDepozit", i));
    }
    again.controls.setValue("chkLohn", 0);
  }

  // The dates: from the first of the working date's month; the end at the working date while it lies
  // between 1 January and 31 January of the next year, else on 1 January.
  struct Dates {
    // The working date goes into load; the other two are what the start and end pickers must show
    // afterwards.
    QDate working, from, to;
  };
  // 31 January 2027 is the last day the end may take, so the end stays there while the start goes
  // to 1 January 2026, not to 1 January 2027. 10 February 2027 lies outside, and both dates fall
  // on 1 January 2026.
  for (const Dates& k : QList<Dates>{{QDate(2026, 3, 15), QDate(2026, 3, 1), QDate(2026, 3, 15)},
                                     {QDate(2027, 1, 31), QDate(2026, 1, 1), QDate(2027, 1, 31)},
                                     {QDate(2027, 2, 10), QDate(2026, 1, 1), QDate(2026, 1, 1)}}) {
    Harness h(D());
    ASSERT_TRUE(h.load("Import", k.working));
    EXPECT_EQ(h.controls.date("Deladata"), k.from) << k.working.toString().toStdString();
    EXPECT_EQ(h.controls.date("Ladata"), k.to) << k.working.toString().toStdString();
  }
}

TEST(ForeignPurchasesWindow, ChangesEmptyTheChainAndChoicesFillIt) {
  // A row reads: the field that changes, the fields it must empty, the chosen codes it must clear
  // and the combo it resets. The producer stands highest and takes the four product fields, both
  // codes and the category with it; the type spares itself and empties mid(1), that is the group,
  // subgroup and product.
  checkCascades(D(), "Import",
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
  // Imports list suppliers under the suppliers' captions; the grid's tags stay the client words.
  checkChoices(D(), "Import",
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
  // Exports are checked for the partner list, where the wording differs: tag and caption are both
  // Clienti, while imports show Furnizori over the same tag. The code lands in ChosenPartnerCode
  // on either side.
  checkChoices(D(), "Export", {{"txtCodClient", "Clienti", "Clienti", 2, "ChosenPartnerCode", {}, "cmbDepozit"}});
  // Each field is paired with the label expected for it, which is not the grid caption: the
  // product field is Cod Produs here and Coduri Produse on its grid.
  checkEditedAfterChoice(D(), "Export",
                         {{"txtProducator", "Producator"}, {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"}, {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"}, {"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"}, {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"}});
}

// Rows with a preparation step show the detours: a control that is disabled is passed over and the
// focus lands on another one that can take it.
TEST(ForeignPurchasesWindow, KeysWalkTheFilterPanel) {
  // Builds a preparation step that the checks run later on their own window. The names are
  // captured by value because the argument no longer exists when the step runs.
  auto disabled = [](QStringList cs) {
    return [cs](Harness& h) {
      for (const QString& c : cs) h.controls.setEnabled(c, false);
    };
  };
  // The totals box disables the category, the sort and the product filters, so the same key lands
  // elsewhere: going back from the partner type reaches Ladata in place of txtCodProdus.
  auto totals = [](Harness& h) { h.controls.setValue("chkTotale", 1); };
  // A row gives the field, the control after it and the control before it. Back from the product
  // type is the category; with the category and both dates disabled it becomes the sort.
  checkLookupMoves(D(), "Import",
                   {{"txtProducator", "cmbCategorie", "Ladata"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbSortare", disabled({"cmbCategorie", "Ladata", "Deladata"})},
                    {"txtCodProdus", "txtTipClient", "txtSubGrupaProdus"},
                    {"txtTipClient", "txtCatClient", "txtCodProdus"},
                    {"txtTipClient", "txtCatClient", "Ladata", totals},
                    {"txtCodClient", "cmbDepozit", "txtCatClient"},
                    {"txtCodAgent", "cmbSelectie", "cmbDepozit"}});
  // A row gives the control, the key and the control that must get the focus; an empty name means
  // no move is expected. Ladata shows the search for a target: ticked totals still leave the
  // producer, a disabled producer leads to the type, and with both disabled the focus goes to the
  // partner type.
  checkKeys(D(), "Export",
            {
                {"cmbTipRaport", key::Tab, "chkTotale"},
                {"cmbTipRaport", key::Left, {}},
                {"chkTotale", key::Right, "cmbSortare"},
                {"chkTotale", key::Enter, "Deladata", true, totals},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"cmbSortare", key::Enter, "Deladata"},
                {"Deladata", key::Tab, "Ladata"},
                // The end date: the producer, else the type, else the partner type.
                {"Ladata", key::Enter, "txtProducator", true, totals},
                {"Ladata", key::Tab, "txtTipProdus", true, disabled({"txtProducator"})},
                {"Ladata", key::Enter, "txtTipClient", true, disabled({"txtProducator", "txtTipProdus"})},
                {"Ladata", key::Esc, {}, true, {}, true},
                {"cmbCategorie", key::Enter, "txtTipProdus"},
                {"cmbDepozit", key::Left, "txtCodClient"},
                // The selection holds one entry: Down goes on to the temporary invoices' box.
                {"cmbSelectie", key::Down, "chkLohn"},
                {"cmbSelectie", key::Enter, "chkLohn"},
                {"cmbSelectie", key::Up, "txtCodAgent"},
                {"cmbSelectie", key::Esc, {}, true, {}, true},
                {"chkLohn", key::Tab, "Raport"},
                {"chkLohn", key::Down, "Raport"},
                {"chkLohn", key::Left, "cmbSelectie"},
                {"chkLohn", key::Up, "cmbSelectie"},
                {"chkLohn", key::Enter, {}, false},
                {"chkLohn", key::Space, {}, true},
                {"chkLohn", 'A', {}, true},
                {"chkLohn", key::Esc, {}, true, {}, true},
                {"Raport", key::Left, "chkLohn"},
                {"Raport", key::Right, "cmbVizual"},
                {"cmdExit", key::Tab, {}},
                {"cmdViz", key::Up, "Command1"},
            });
}

// Ticking the totals box empties and locks the product filters and the category (the producer stays) and
// disables the sort; unticking unlocks them empty. The selection combo unticks the temporary invoices.
TEST(ForeignPurchasesWindow, TheTotalsBoxEmptiesAndLocksTheProductFilters) {
  Harness h(D());
  ASSERT_TRUE(h.load("Import"));
  // The filters are filled from the top of the chain down. In another order the test would undo
  // itself, since a change of the producer or the category empties the product fields below it.
  h.choose("txtProducator", {{"Cod", "Denumire"}, {"P1", "Podgoria Ștefănești-Argeș S.A."}});
  h.controls.setListIndex("cmbCategorie", 2);
  h.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {"SERVICII", "Servicii"}});
  h.choose("txtGrupaProdus", {{"Grupa", "Descriere"}, {"SERV", "Servicii"}});
  h.choose("txtSubGrupaProdus", {{"Subgrupa", "Descriere"}, {"SERV-TR", "Transport"}});
  h.choose("txtCodProdus", {{"Cod", "Denumire"}, {"K5-TRANSP", "Transport internaţional"}});
  // Proves that the chain really was filled; without it the checks for empty fields further down
  // would pass on fields that never held anything. The field shows the product's name, the second
  // column, not its code.
  ASSERT_EQ(h.controls.text("txtCodProdus"), "Transport internaţional");

  // Setting the value is enough to run the box's effects, so the test raises no change of its own
  // here, unlike for the selection combo below.
  h.controls.setValue("chkTotale", 1);
  for (const QString& f : kProducts) {
    EXPECT_EQ(h.controls.text(f), QString()) << f.toStdString();
    EXPECT_FALSE(h.controls.enabled(f)) << f.toStdString();
  }
  // The chosen code is kept apart from the text on screen, so both have to be checked: an empty
  // field with a code still behind it would be a half-cleared filter.
  EXPECT_EQ(h.fc.chosen("ChosenProductCode"), QString());
  // Entry 0 is the empty category, so the one picked above (entry 2) is dropped and not merely
  // locked.
  EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0);
  EXPECT_FALSE(h.controls.enabled("cmbCategorie"));
  EXPECT_FALSE(h.controls.enabled("cmbSortare"));
  EXPECT_EQ(h.controls.text("txtProducator"), "Podgoria Ștefănești-Argeș S.A.");
  EXPECT_TRUE(h.controls.enabled("txtProducator"));

  h.controls.setValue("chkTotale", 0);
  for (const QString& f : QStringList{"cmbCategorie", "cmbSortare"} + kProducts) EXPECT_TRUE(h.controls.enabled(f)) << f.toStdString();
  // Unticking does not bring back the earlier choices: the user gets usable but empty fields and
  // has to choose again.
  for (const QString& f : kProducts) EXPECT_EQ(h.controls.text(f), QString()) << f.toStdString();

  h.controls.setValue("chkLohn", 1);
  h.controls.setListIndex("cmbSelectie", 0);
  // The combo holds a single entry, already selected, so the test reports the change itself
  // instead of relying on setListIndex to do it.
  h.fc.changed("cmbSelectie");
  EXPECT_EQ(h.controls.value("chkLohn"), 0);
  // The temporary invoices' box is unticked but stays open, so the user can tick it again after
  // the selection.
  EXPECT_FALSE(h.controls.locked("chkLohn"));
}

// The type list reads the types in use: a typed prefix among the report kind's kinds, an empty field among
// the stocked and finished kinds whatever the kind, a chosen category by its label alone. The group,
// subgroup and product lists read the report kind's own kinds.
TEST(ForeignPurchasesWindow, TheProductListsReadTheirKindSets) {
  struct Case {
    QString field, kind, typed;
    // The position in cmbCategorie, where 0 is the empty entry. With 3 on imports the statement
    // must bind Servicii, with 6 on exports Produse in Lohn.
    int category;
    QString kinds;  // the Fel list; empty: none (the category's label instead)
    // The values in the order of their question marks. The type list binds the typed text before
    // the category label, the product list the label before the text, so swapping two conditions
    // breaks a case even if both values are still there.
    QVariantList params;
  };
  // The rows also fix how typed text becomes a pattern: a slash turns into a percent sign, and in
  // the type and group fields a text without one gets a percent sign at its end. So M gives M%,
  // P/E gives P%E with nothing added, and /vin/ gives %vin%.
  const QList<Case> cases = {
      {"txtTipProdus", "Import", "M", 0, "TipuriProduse.Fel IN (2, 3, 5, 6, 7, 8)", {"M%"}},
      {"txtTipProdus", "Export", "P/E", 0, "TipuriProduse.Fel IN (3, 4, 5, 7, 8)", {"P%E"}},
      {"txtTipProdus", "Import", {}, 0, "TipuriProduse.Fel IN (0, 1, 3, 4, 7, 8)", {}},
      {"txtTipProdus", "Export", {}, 0, "TipuriProduse.Fel IN (0, 1, 3, 4, 7, 8)", {}},
      {"txtTipProdus", "Import", "S", 3, {}, {"S%", "Servicii"}},
      {"txtTipProdus", "Export", {}, 6, {}, {"Produse in Lohn"}},
      {"txtGrupaProdus", "Import", "AL", 0, "TipuriProduse.Fel IN (3, 5, 6, 7)", {"AL%"}},
      {"txtSubGrupaProdus", "Export", {}, 0, "TipuriProduse.Fel IN (3, 4, 5, 7, 8)", {}},
      {"txtCodProdus", "Import", "/vin/", 0, "TipuriProduse.Fel IN (3, 5, 6, 7)", {"%vin%"}},
      {"txtCodProdus", "Export", "/vin/", 3, {}, {"Produse Finite in Consignatie", "%vin%"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.field + " " + k.kind + " '" + k.typed + "'").toStdString());
    Harness h(D());
    // The third argument is the company's database prefix. It is set here so that the check on the
    // type list can see both joined tables carry it.
    ASSERT_TRUE(h.load(k.kind, QDate(2026, 3, 15), "Demo_2026.dbo."));
    // The category comes first because its change empties the product fields; set after the text,
    // it would wipe what the case typed.
    h.controls.setListIndex("cmbCategorie", k.category);
    h.controls.setText(k.field, k.typed);
    h.controls.setFocus(k.field);
    h.keyDown(k.field, key::Enter);
    // Stops the test when Enter opened no list: last() on an empty list is undefined behaviour in
    // Qt.
    ASSERT_FALSE(h.services.lookups.isEmpty());
    const Statement& st = h.services.lookups.last();
    // The join with the products table is what limits the list to types in use: a type no product
    // carries has no matching row.
    if (k.field == QLatin1String("txtTipProdus")) {
      EXPECT_TRUE(st.text.contains("Demo_2026.dbo.TipuriProduse INNER JOIN Demo_2026.dbo.CoduriProdus")) << st.text.toStdString();
      EXPECT_EQ(h.controls.caption(ctl::GridFrame), "Tipuri Produse");
    }
    // A chosen category replaces the kind list instead of being added to it, so the text must hold
    // no Fel list at all and the label must appear among the parameters.
    if (k.kinds.isEmpty()) {
      EXPECT_FALSE(st.text.contains("Fel IN")) << st.text.toStdString();
    } else {
      EXPECT_TRUE(st.text.contains(k.kinds)) << st.text.toStdString();
    }
    EXPECT_EQ(st.params, k.params);
  }
}

// What a run hands the report engine: the document kinds, the product kinds, the partner table and the
// entered-invoice test, the layout's report object, texts, period, orientation and groups.
TEST(ForeignPurchasesWindow, ARunComposesTheStatementAndLayoutOfItsFilters) {
  struct Case {
    QString kind;
    bool lohn;
    int category;  // cmbCategorie entry
    QString type;  // txtTipProdus (chosen)
    bool totals;
    int grouping;  // cmbTipRaport entry
    // Pieces the statement text must hold and pieces it must not. The second list matters as much:
    // 89 may not appear when the temporary imports are left out, nor Magazine when suppliers are
    // read.
    QStringList contains, lacks;
    QString reportObject;
    QList<QPair<QString, QString>> texts;
    int orientation;  // after the run's preparation
    int groups;
  };
  // Expected on the export rows only; the import rows list no title, so there the layout's own
  // text stands.
  const QString title = "RAPORT FACTURI EXTERNE - CLIENTI";
  // What the print says it covers: the default kinds of each side, or the chosen one.
  const QPair<QString, QString> imported{"TextCategorii",
                                         "Categorii de produse: Materiale Stocate cu NIR, Materiale Nestocate, Produse Finite, "
                                         "Servicii, Alte Cheltuieli, Mijloace Fixe"};
  // Ticking the temporary invoices' box shows in three places at once for imports: this extra
  // label, kind 8 in the Fel list and code 89 among the document codes.
  const QPair<QString, QString> importedLohn{"TextCategorii", imported.second + ", Produse in Lohn"};
  const QPair<QString, QString> exported{"TextCategorii",
                                         "Categorii de produse: Materiale Stocate cu NIR, Materiale Nestocate, Produse Finite, "
                                         "Produse Finite in Consignatie, Servicii, Mijloace Fixe"};
  // Two choices steer a row. The grouping picks 'Furnizor' with CRFacturiImport, or 'Zi' with
  // CRFacturiImportDT; ticked totals override it, giving 'Total', CRFacturiImportDT and no group
  // whichever entry is selected. The import row with totals has grouping 0 and the export one
  // grouping 1 to show this.
  const QList<Case> cases = {
      {"Import", false, 0, {}, false, 0,
       {"'Furnizor' AS TipRaport", "CapDocIntE.EC IN (63)", "TipuriProduse.Fel IN (0, 2, 3, 5, 6, 7)", "INNER JOIN Furnizori",
        "CapDocIntE.Transferat IN ('F', 'T', 'S', 'R')", "ROUND(AVG(CapDocIntE.[Valoare Neta]), 2)", "HAVING SUM(CASE WHEN",
        "ORDER BY CapDocIntE.Furnizor, CapDocIntE.[Data Documentului]"},
       {"89", "Magazine"}, "CRFacturiImport", {imported}, 2, 1},
      {"Import", true, 0, {}, false, 1,
       {"'Zi' AS TipRaport", "CapDocIntE.EC IN (63, 89)", "TipuriProduse.Fel IN (0, 2, 3, 5, 6, 7, 8)", "INNER JOIN Furnizori",
        "Transferat IN", "ORDER BY YEAR(CapDocIntE.[Data Documentului])"},
       {"Magazine"}, "CRFacturiImportDT", {importedLohn}, 1, 1},
      {"Import", false, 3, "SERVICII", false, 0,
       {"TipuriProduse.Fel = ?", "TipuriProduse.[Tip Produs] = ?"}, {"Fel IN"}, "CRFacturiImport",
       {{"TextCategorii", "Categorii de produse: Servicii"}}, 2, 1},
      // The plain list reads the invoices the grouped forms read: the same product-kind condition.
      {"Import", true, 0, {}, true, 0,
       {"'Total' AS TipRaport", "CapDocIntE.EC IN (63, 89)", "INNER JOIN Furnizori", "Transferat IN",
        "ROUND(AVG(CapDocIntE.[Valoare Neta]), 2) AS ValoareNeta", "TipuriProduse.Fel IN (0, 2, 3, 5, 6, 7, 8)", "HAVING SUM(CASE WHEN",
        "ORDER BY CapDocIntE.[Data Documentului]"},
       {"Magazine"}, "CRFacturiImportDT", {importedLohn}, 1, 0},
      {"Export", false, 0, {}, false, 0,
       {"'Furnizor' AS TipRaport", "CapDocIntE.EC IN (13, 77, 78)", "TipuriProduse.Fel IN (0, 2, 3, 4, 5, 7)", "INNER JOIN Magazine"},
       {"Transferat", "Furnizori", "79"}, "CRFacturiImport",
       {{"Text2", "COD\r\nCLIENT"}, {"Text3", "DENUMIRE\r\nCLIENT"}, {"Text6", "CLIENT:"}, {"Text1", title}, exported}, 2, 1},
      {"Export", true, 6, {}, false, 1,
       {"'Zi' AS TipRaport", "CapDocIntE.EC IN (13, 77, 78, 79)", "TipuriProduse.Fel = ?", "INNER JOIN Magazine"},
       {"Transferat", "Fel IN"}, "CRFacturiImportDT",
       {{"Text9", "CLIENT"}, {"Text1", title}, {"TextCategorii", "Categorii de produse: Produse in Lohn"}}, 1, 1},
      {"Export", false, 0, {}, true, 1,
       {"'Total' AS TipRaport", "CapDocIntE.EC IN (13, 77, 78)", "INNER JOIN Magazine", "TipuriProduse.Fel IN (0, 2, 3, 4, 5, 7)"},
       {"Transferat", "Furnizori"}, "CRFacturiImportDT", {{"Text9", "CLIENT"}, {"Text1", title}, exported}, 1, 0},
      // A kind the host never passes reads the exports' codes; its per-partner entry reads "Furnizor": the
      // suppliers and their entered invoices. Per day it reads the clients.
      {"Vanzari", false, 0, {}, false, 0,
       {"CapDocIntE.EC IN (13, 77, 78)", "TipuriProduse.Fel IN (0, 2, 3, 4, 5, 7)", "INNER JOIN Furnizori", "Transferat IN"}, {"Magazine"},
       "CRFacturiImport", {exported}, 2, 1},
      {"Vanzari", false, 0, {}, false, 1, {"CapDocIntE.EC IN (13, 77, 78)", "INNER JOIN Magazine"}, {"Furnizori", "Transferat"},
       "CRFacturiImportDT", {exported}, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(QString("%1 lohn %2 category %3 type %4 totals %5 grouping %6")
                     .arg(k.kind).arg(k.lohn).arg(k.category).arg(k.type).arg(k.totals).arg(k.grouping).toStdString());
    Harness h(D());
    h.services.depots = kDepots;
    // Loading at 31 March makes the default period the whole month. The upper bound is then 1
    // April, so invoices entered late on the last evening are inside the period.
    ASSERT_TRUE(h.load(k.kind, QDate(2026, 3, 31)));
    h.controls.setListIndex("cmbTipRaport", k.grouping);
    // The order of these steps counts: the category's change empties the type, so the type is
    // chosen after it, and ticking the totals box empties both, so it comes last.
    h.controls.setListIndex("cmbCategorie", k.category);
    if (!k.type.isEmpty()) h.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {k.type, "x"}});
    h.controls.setValue("chkLohn", k.lohn ? 1 : 0);
    h.controls.setValue("chkTotale", k.totals ? 1 : 0);
    h.fc.click("Raport");
    // One run must give exactly one plan. value(0) yields a default message when there is none, so
    // the failure text prints the window's reason if it gave one and cannot itself go out of
    // range.
    ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
    const RunPlan& p = h.services.shown[0];
    for (const QString& piece : k.contains) EXPECT_TRUE(p.statement.text.contains(piece)) << piece.toStdString() << "\n" << p.statement.text.toStdString();
    for (const QString& piece : k.lacks) EXPECT_FALSE(p.statement.text.contains(piece)) << piece.toStdString() << "\n" << p.statement.text.toStdString();
    // The period: March, its last day whole.
    EXPECT_EQ(p.statement.params.mid(0, 2), (QVariantList{QDate(2026, 3, 1), QDate(2026, 4, 1)}));
    // The category's label is turned into its number by its place in productKindLabels(). It sits
    // at index 2 because the two period dates are bound before it.
    if (k.category > 0) {
      EXPECT_EQ(p.statement.params.at(2), productKindLabels().indexOf(h.controls.listItem("cmbCategorie", k.category)));
    }
    EXPECT_EQ(p.reportObject, k.reportObject);
    // Compares the whole list, its order included, so a text that is missing, extra or moved fails
    // the case.
    EXPECT_EQ(p.texts, k.texts);
    EXPECT_TRUE(p.unbound.contains(qMakePair(QString("UnboundString6"), QVariant("= 01/03/2026 - 31/03/2026 ="))));
    // The plan carries only the layout's name, its texts and an optional preparation step. The
    // layout is therefore opened from the resources and treated with them in turn, since
    // orientation and groups have their final values only after prepare has run.
    auto r = report::Report::fromResource(":/foreignpurchases/reports/" + p.reportObject + ".json");
    for (const auto& [object, text] : p.texts) r->setText(object, text);
    if (p.prepare) p.prepare(*r);
    EXPECT_EQ(r->orientation(), k.orientation);
    EXPECT_EQ(r->groupCount(), k.groups);
  }
}

// The depots ticked, the agent and the partner chosen, the sort by number.
TEST(ForeignPurchasesWindow, DepotsAgentPartnerAndSortNarrowAndOrderTheInvoices) {
  Harness h(D());
  h.services.depots = kDepots;
  ASSERT_TRUE(h.load("Import", QDate(2026, 3, 31)));
  // Ticks entries 1 and 2, which are depots 3 and 12; those numbers are expected among the
  // parameters.
  h.controls.setTicked("cmbDepozit", 1, true);
  h.controls.setTicked("cmbDepozit", 2, true);
  // The first row holds the column headings, the second the chosen record. The agent's code is the
  // text "5" here and must reach the statement as the number 5.
  h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"5", "Ștefănescu Ioana-Mădălina"}});
  h.choose("txtCodClient", {{"Cod Furnizor", "Denumire Furnizor"}, {"F2", "Țesătoria Bâlșeană Import-Export, S.R.L., Ștei ăîâ"}});
  h.controls.setListIndex("cmbSortare", 1);
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
  const Statement& st = h.services.shown[0].statement;
  EXPECT_TRUE(st.text.contains("CapDocIntE.Furnizor = ? AND CapDocIntE.Depozit IN (?, ?) AND CapDocIntE.Agent = ?")) << st.text.toStdString();
  // The report is still grouped per supplier, so the supplier stays first in the order and the
  // chosen sort works inside each group.
  EXPECT_TRUE(st.text.contains("ORDER BY CapDocIntE.Furnizor, compat.document_key(CapDocIntE.Document)")) << st.text.toStdString();
  // The filters are bound ahead of the period here: supplier, two depots, agent, then the dates.
  // Without such filters the dates come first, as the checks of the composed run rely on.
  EXPECT_EQ(st.params.mid(0, 6), (QVariantList{"F2", 3, 12, 5, QDate(2026, 3, 1), QDate(2026, 4, 1)}));
}

// A run the engine refuses gives the window back with its filters and says why; a load that fails is
// told in the window and never reaches the host.
TEST(ForeignPurchasesWindow, FailuresAreToldAndGiveTheWindowBack) {
  Harness h(D());
  ASSERT_TRUE(h.load("Export"));
  // Makes the engine refuse after the window has already prepared its run, which is the moment
  // when its controls have to be given back.
  h.services.showFails = true;
  h.fc.click("Raport");
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].icon, 16);
  EXPECT_EQ(h.services.messages[0].title, "Facturi Export Clienti");
  // Both the filter panel's buttons and the viewer's are checked, since one left disabled would
  // keep the user from changing the filters and running again.
  for (const char* c : {"Raport", "cmdExit", "cmbVizual", "Command1", "cmdViz", "frmEnable"}) EXPECT_TRUE(h.controls.enabled(c)) << c;
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  // The waiting message must be gone along with the failed run, or it would cover the filters.
  EXPECT_FALSE(h.controls.visible("fraMesaj"));

  // A period that ends before it starts is refused by name, with the focus on its start.
  Harness inverted(D());
  ASSERT_TRUE(inverted.load("Import", QDate(2026, 3, 15)));
  // The dates are set after load, which writes its own defaults into both pickers.
  inverted.controls.setDate("Deladata", QDate(2026, 3, 20));
  inverted.controls.setDate("Ladata", QDate(2026, 3, 10));
  inverted.fc.click("Raport");
  EXPECT_TRUE(inverted.services.shown.isEmpty());
  ASSERT_EQ(inverted.services.messages.size(), 1);
  EXPECT_TRUE(inverted.services.messages[0].prompt.contains("(20/03/2026) este dupa data de sfarsit (10/03/2026)")) << inverted.services.messages[0].prompt.toStdString();
  EXPECT_EQ(inverted.controls.focused(), "Deladata");

  // Here the failure comes before a run is possible: load answers false instead of throwing, and
  // the user gets exactly one critical message.
  Harness noYear(D());
  noYear.services.yearFails = true;
  EXPECT_FALSE(noYear.load("Import"));
  ASSERT_EQ(noYear.services.messages.size(), 1);
  EXPECT_EQ(noYear.services.messages[0].icon, 16);
}
