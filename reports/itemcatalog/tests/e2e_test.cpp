// The article list on the stock fixture with articles a bookkeeper really keeps: a producer with a long
// name and diacritics, articles whose producer code has no producer row (or none at all), an inactive
// article, a service, a product type in "Lohn", types with analytic accounts. A table of criteria and
// filters gives the groups and articles listed; the lookups list what the products use; then the window
// runs from its entry to the viewer and a PDF.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/itemcatalog/descriptor.h"
#include "reports/itemcatalog/query.h"
#include "reports/itemcatalog/rptstoc.h"

#include <gtest/gtest.h>

namespace {

using testing_db::insertRows;

// Adds the articles of these tests to the shared stock fixture and returns its connection. The
// rows go in on the first call only, since the tests use one database and a second insert would
// repeat the same keys.
ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  ado::Connection* made = stockfixture::connection();
  // Set before the inserts, so if one of them throws, the next test gets the connection back
  // instead of inserting the first rows again.
  c = made;
  // P2 gets a producer row here, while the code P9 used by CONS-VECHI gets none; that article is
  // how the tests see the LEFT JOIN keep an article and group it under "P9" alone.
  insertRows(c, "CPP", {"P", "Denumire"}, {{"P2", "Fabrica de Conserve Ţara Bârsei - Producător SRL"}});
  // Accounts ending in .09 belong to the types added below, which lets a case filter on one
  // account and know exactly which of these articles it should find.
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"371.09", "Mărfuri în depozitul Ştefăneşti"}, {"607.09", "Cheltuieli privind mărfurile"},
              {"707.09", "Venituri din vânzarea mărfurilor"}, {"706.09", "Venituri din redevenţe şi chirii"},
              {"708.09", "Venituri din activităţi diverse (lohn)"}});
  // Fel 0, 5 and 8 are the category entries 1, 6 and 9, one higher because the list starts with
  // its empty entry. The service and the lohn type have no stock or expense account, only a
  // revenue one.
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire", "Cont", "Cont Cheltuiala", "Cont Venit"},
             {{"MARFA REVANZ", 0, "Mărfuri pentru revânzare", "371.09", "607.09", "707.09"},
              {"SERV-CHIRII", 5, "Chirii încasate", QVariant(), QVariant(), "706.09"},
              {"LOHN CUSUT", 8, "Confecţii în lohn", QVariant(), QVariant(), "708.09"}});
  insertRows(c, "GrupeProdus", {"Grupa Produs", "Descriere"}, {{"CONS", "Conserve"}});
  insertRows(c, "Subgrupeprodus", {"Subgrupa Produs", "Grupa Produs", "Descriere"}, {{"CONS-LEG", "CONS", "Conserve de legume"}});
  // CONS-ZACUSCA and CONS-VECHI share type, subgroup and accounts and differ in state and
  // producer, so a state filter has to separate them. The other two sit in SERV-TR, a subgroup
  // that comes from the fixture, and so fall in the group SERV.
  insertRows(c, "CoduriProdus",
             {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare", "Pret Vanzare",
              "cod bare articol", "Inactiv"},
             {{"CONS-ZACUSCA", "Zacuscă de vinete „Bunica Ştefana” borcan 314 g", "MARFA REVANZ", "CONS-LEG", "P2",
               "borcan", 12.5, "5941234567890", 0},
              {"CONS-VECHI", "Conservă retrasă din vânzare (stoc vechi)", "MARFA REVANZ", "CONS-LEG", "P9", "buc", 3, QVariant(), 1},
              {"SRV-CHIRIE", "Chirie spaţiu comercial Ţăndărei, str. Gării", "SERV-CHIRII", "SERV-TR", QVariant(), "luna", 1500,
               QVariant(), 0},
              {"LOHN-SACOU", "Sacou bărbătesc croit în lohn", "LOHN CUSUT", "SERV-TR", "P1", "buc", 0, QVariant(), 0}});
  return c;
}

// Criteriu and Cod of every row of a statement, " | " between rows.
std::string listed(ado::Connection* c, const frame::Statement& st) {
  const ado::RecordsetPtr rs = c->Execute(st.text, st.params);
  QStringList out;
  // An empty result never enters the loop and gives "", the expected value of the case where the
  // filters exclude each other.
  for (; !rs->EOF_(); rs->MoveNext())
    out << rs->fields()["Criteriu"].Value().toString() + " " + rs->fields()["Cod"].Value().toString();
  return out.join(" | ").toStdString();
}

}  // namespace

// Runs composeStatement's text with its parameters on the real database, so joins, bindings and
// ordering are checked together. The expected string holds the rows in order: a wrong ORDER BY
// fails the case as surely as a wrong filter.
TEST(ItemCatalogQuery, CriteriaAndFiltersGiveTheGroupsAndArticlesListed) {
  ado::Connection* c = company();
  // A case names its criterion and, in set, changes just the filters it is about; the rest keep
  // their defaults and add no condition.
  struct Case {
    QString criterion;
    std::function<void(itemcatalog::Filters&)> set;
    std::string expected;
  };
  const QString moara = "Moara Dâmboviţa şi Fiii Societate în Nume Colectiv";
  // Some traces: category 1 means Fel = 0 and leaves MARFA-01, CONS-ZACUSCA and CONS-VECHI,
  // ordered by P1, P2, P9. Stock account 371.09 matches both CONS articles, and state 2 keeps the
  // inactive CONS-VECHI. Group SERV with category 9, so Fel = 8, leaves only LOHN-SACOU. Under
  // producer P1 the three rows share one criterion value, so their order comes from the article
  // code.
  const QList<Case> cases = {
      // Every article, those without a producer row included, the categories ordered by name.
      {"Categorii de produse", {},
       "Materiale Stocate cu NIR CONS-VECHI | Materiale Stocate cu NIR CONS-ZACUSCA | Materiale Stocate cu NIR MARFA-01 | "
       "Materiale Stocate fara NIR MAT-FN-02 | Produse Finite PF-PAINE-03 | Produse in Lohn LOHN-SACOU | "
       "Servicii SRV-CHIRIE | Servicii SRV-TRANSP"},
      {"Producatori", [](auto& f) { f.category = 1; },
       "P1, " + moara.toStdString() + " MARFA-01 | P2, Fabrica de Conserve Ţara Bârsei - Producător SRL "
       "CONS-ZACUSCA | P9 CONS-VECHI"},
      {"Producatori", [](auto& f) { f.producerCode = "P1"; },
       "P1, " + moara.toStdString() + " LOHN-SACOU | P1, " + moara.toStdString() + " MARFA-01 | P1, " +
           moara.toStdString() + " MAT-FN-02"},
      {"Conturi Venit", [](auto& f) { f.revenueAccount = "706.09"; }, "706.09 SRV-CHIRIE"},
      {"Conturi Stoc", [](auto& f) { f.stockAccount = "371.09"; f.state = 2; }, "371.09 CONS-VECHI"},
      {"Conturi Cheltuiala", [](auto& f) { f.expenseAccount = "607.09"; f.state = 1; }, "607.09 CONS-ZACUSCA"},
      {"Grupe de produse", [](auto& f) { f.group = "SERV"; f.category = 9; }, "SERV LOHN-SACOU"},
      {"Subgrupe de produse", [](auto& f) { f.subgroup = "CONS-LEG"; f.productText = "Zacuscă"; f.productCode = "CONS-ZACUSCA"; },
       "CONS-LEG CONS-ZACUSCA"},
      {"Tipuri de produse", [](auto& f) { f.type = "SERVICII"; }, "SERVICII SRV-TRANSP"},
      // A chosen product that does not meet the other filters lists nothing.
      {"Tipuri de produse", [](auto& f) { f.type = "SERVICII"; f.productText = "Chirie"; f.productCode = "SRV-CHIRIE"; }, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.criterion.toStdString());
    // A fresh Filters per case, so no filter carries over from the case before.
    itemcatalog::Filters f;
    f.criterion = k.criterion;
    // The first case has no setter, and calling an empty std::function would throw.
    if (k.set) k.set(f);
    EXPECT_EQ(listed(c, itemcatalog::composeStatement(f)), k.expected);
  }
  // An active article prints "Activ", an inactive one "Inactiv".
  EXPECT_EQ(stockfixture::rows(c, "SELECT Stare FROM (" + itemcatalog::composeStatement({}).text +
                                      ") x WHERE Cod IN ('CONS-VECHI', 'SRV-CHIRIE') ORDER BY Cod"),
            "Inactiv | Activ");
}

// Runs each field's lookup statement against the same articles, with the rest of the panel given
// as a LookupContext instead of a window.
TEST(ItemCatalogLookups, ListTheValuesTheArticlesUse) {
  ado::Connection* c = company();
  // texts holds what is typed in the panel by control name, the looked-up field included; category
  // and state are list positions, 0 for the empty entry.
  struct Case {
    QString field;
    QHash<QString, QString> texts;
    int category = 0;
    int state = 0;
    std::string expected;
  };
  // A field's own text narrows its list, as "70" keeps the accounts 706.09, 707.09 and 708.09, and
  // so do the other filters: stock account 371.09 leaves the one revenue account of its type,
  // 707.09. Category 9 stands for Fel = 8 and gives 708.09; state 2 leaves only the inactive
  // CONS-VECHI of group CONS.
  const QList<Case> cases = {
      {"txtContPStoc", {}, 0, 0, "371.09 Mărfuri în depozitul Ştefăneşti"},
      {"txtContPVenit", {{"txtContPVenit", "70"}}, 0, 0,
       "706.09 Venituri din redevenţe şi chirii | 707.09 Venituri din vânzarea mărfurilor | "
       "708.09 Venituri din activităţi diverse (lohn)"},
      {"txtContPVenit", {{"txtContPStoc", "371.09"}}, 0, 0, "707.09 Venituri din vânzarea mărfurilor"},
      {"txtContPVenit", {}, 9, 0, "708.09 Venituri din activităţi diverse (lohn)"},
      {"txtGrupaProdus", {{"txtContPCh", "607.09"}}, 0, 0, "CONS Conserve"},
      {"txtCodProdus", {{"txtGrupaProdus", "CONS"}}, 0, 2, "CONS-VECHI Conservă retrasă din vânzare (stoc vechi)"},
      {"txtCodProdus", {{"txtCodProdus", "Chirie/"}}, 0, 1, "SRV-CHIRIE Chirie spaţiu comercial Ţăndărei, str. Gării"},
      {"txtTipProdus", {{"txtTipProdus", "L"}}, 0, 0, "LOHN CUSUT Produse in Lohn"},
  };
  const frame::WindowDescriptor& d = itemcatalog::windowDescriptor();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field.toStdString());
    frame::LookupContext ctx;
    ctx.texts = k.texts;
    // The combo's text and its index come from the same entry, so a lookup reading either one sees
    // the same category.
    ctx.texts.insert("cmbCategorie", itemcatalog::categoryEntries()[k.category]);
    ctx.listIndexes.insert("cmbCategorie", k.category);
    ctx.listIndexes.insert("cmbStare", k.state);
    const frame::Statement st = d.lookup(k.field)->statement(ctx);
    EXPECT_EQ(stockfixture::rows(c, st.text, st.params), k.expected) << st.text.toStdString();
  }
}

// Goes the whole way by the public entry: the object is created by its registered name, Incarca
// opens the window, and the report is read back from the viewer and from a PDF.
TEST(ItemCatalogEndToEnd, GroupedByProducerFromTheEntryToAPdf) {
  // Records message boxes, so an empty calls() shows that none was raised; when that check fails,
  // the recorded prompts are printed.
  outside::FakeMessages messages;
  ado::Connection* c = company();
  QObject* entry = com::createObject("ItemCatalog.clsItemCatalog");
  // The arguments in order: the connection, 31 March as the working date, the "company_year.dbo."
  // prefix of the tables and the company id.
  com::invoke(entry, "Incarca",
              QVariantList{QVariant::fromValue(c), QDateTime(stockfixture::day(3, 31), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId()});
  // The entry goes before the window is looked up, so the window has to live on without it.
  delete entry;
  auto* w = frame::testkit::openedWindow<itemcatalog::RptStoc>();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "Modul Rapoarte Vanzari");

  // Counted from 0, so 7 is the last of the eight criteria.
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(7);  // "Producatori"
  w->as<forms::CommandButton>("Raport")->click();
  // The pages are read only once the window is idle again; asserted, because the text checks below
  // mean nothing if the run did not finish.
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  // Covers each part of the path: the title, the criterion caption, a group with its producer's
  // name, a bar code, the price 12.5 printed as "12,50", an inactive article with its state, and
  // an article from the fixture itself. Diacritics have to survive from the database to the page.
  for (const QString& shown : {QString("LISTA ARTICOLELOR"), QString("Producator:"),
                               QString("P2, Fabrica de Conserve Ţara Bârsei"), QString("Zacuscă de vinete"),
                               QString("5941234567890"), QString("12,50"), QString("Conservă retrasă din vânzare"),
                               QString("Inactiv"), QString("Pâine albă feliată 500 g")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("LISTA ARTICOLELOR"));
}
