// The price offer on the stock fixture with an offer's worth of articles: a cake with stock in one depot and
// a negative balance in the other, a product sold out, one never counted (no statistics row of the current
// month), services without stock, a fixed asset, an inactive product; a price list in euro and dollars
// with a line in francs that has no rate, and a list that expired the day before. The three price sources
// by currency give the prices; the logo path is kept per company and computer, whole or not at all; then
// the window runs from its entry to the viewer and a PDF with the logo.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/textbox.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/quotations/descriptor.h"
#include "reports/quotations/offer.h"
#include "reports/quotations/rptstoc.h"

#include <QImage>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

using testing_db::insertRows;

// The price lists are judged against this day: a list that ended on 30 March at 23:59 is already
// out.
QDate working() { return stockfixture::day(3, 31); }

// The connection shared by the tests, with the offer's rows added on the first call. Later calls
// return it as it is, so what one test writes, such as a logo path, is still there for the next.
ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  c->Execute(QStringLiteral("UPDATE AdmVarnel.dbo.Societati SET J = 'J40/1234/2001', CodFiscal = 'RO1234567', Judetul = 'Ialomiţa', "
                            "Orasul = 'Ţăndărei', Adresa = 'str. Gării nr. 12', Tel1 = '0243 111 222', Tel4 = '0722 333 444', "
                            "Tigari = 'IL-T 45/2024' WHERE Id = ?"),
             QVariantList{stockfixture::companyId()});
  insertRows(c, "CPP", {"P", "Denumire"}, {{"P3", "Patiseria Bunicii Ştefana SRL"}});
  // Kinds 7 and 4 are among those the offer lists, so the oven and the eclair below can appear in
  // it.
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire"},
             {{"MIJLOACE FIXE", 7, "Mijloace fixe de vânzare"}, {"CONSIGNATIE", 4, "Produse în consignaţie"}});
  // A group of the test's own keeps the fixture's other products out of the expected rows.
  insertRows(c, "GrupeProdus", {"Grupa Produs", "Descriere"}, {{"OFERTA", "Oferta curentă"}});
  insertRows(c, "Subgrupeprodus", {"Subgrupa Produs", "Grupa Produs", "Descriere"},
             {{"OF-MF", "OFERTA", "Echipamente"}, {"OF-PAT", "OFERTA", "Patiserie"}, {"OF-SRV", "OFERTA", "Servicii"}});
  insertRows(c, "TVA", {"TVA", "DenumireTVA"}, {{9, "Cota redusa 9% (pana la 31.07.2025)"}});  // the rate of the pastry
  // The columns that decide the results are the sale price, the pieces per box and Inactiv. The
  // cake's box price is 35.5 x 6 = 213; the inactive pastry has stock below, so only its last
  // column can keep it out.
  insertRows(c, "CoduriProdus",
             {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare", "Bucati La Bax", "TVA",
              "Pret Vanzare", "Inactiv"},
             {{"PF-COZONAC", "Cozonac cu nucă şi cacao „Ştefana” 1 kg", "PRODUSE FINITE", "OF-PAT", "P3", "buc", 6, 9, 35.5, 0},
              {"PF-EPUIZAT", "Plăcintă cu brânză dulce (epuizată)", "PRODUSE FINITE", "OF-PAT", "P3", "buc", 10, 9, 8, 0},
              {"PF-NENUMARAT", "Ecler cu vanilie, nenumărat la inventar", "CONSIGNATIE", "OF-PAT", "", "buc", 12, 9, 6.25, 0},
              {"PF-INACTIV", "Savarină (retrasă)", "PRODUSE FINITE", "OF-PAT", "P3", "buc", 1, 9, 7, 1},
              {"SRV-MONTAJ", "Montaj vitrină frigorifică la client", "SERVICII", "OF-SRV", "", "ora", 1, 19, 250, 0},
              {"SRV-PROIECT", "Proiectare laborator de patiserie", "SERVICII", "OF-SRV", "", "buc", 1, 19, 1200, 0},
              {"MF-CUPTOR", "Cuptor rotativ de patiserie, second-hand", "MIJLOACE FIXE", "OF-MF", "", "buc", 1, 19, 8000, 0}});
  // The offer counts the rows of month 13, summed over the depots: the cake has 4 - 1 = 3 and is
  // offered. PF-EPUIZAT has 0 there and 9 in month 3, so a query that read the wrong month would
  // offer it as in stock. PF-NENUMARAT has no row at all.
  insertRows(c, "StatisticaProduse", {"Cod Produs", "IdDepozit", "Luna", "Stoc Cantitativ"},
             {{"PF-COZONAC", 1, 13, 4}, {"PF-COZONAC", 2, 13, -1}, {"PF-EPUIZAT", 1, 13, 0}, {"PF-INACTIV", 1, 13, 5},
              {"MF-CUPTOR", 1, 13, 1}, {"PF-EPUIZAT", 1, 3, 9}});
  // The franc is deleted and not put back, which leaves the SRV-PROIECT line of the EXPORT list
  // without a rate.
  c->Execute(QStringLiteral("DELETE FROM LpVal WHERE Valuta IN ('EUR', 'USD', 'CHF')"));
  insertRows(c, "LpVal", {"Valuta", "Curs"}, {{"EUR", 4.97}, {"USD", 4.6}});
  // A missing VDL or VPL means no limit on that side. An empty QTime beside a valid date gives
  // midnight, so EXPORT is valid from the start of 1 January.
  insertRows(c, "ListePret", {"Lp", "Denumire", "VDL", "VPL"},
             {{"EXPORT", "Listă export în euro şi dolari", QDateTime(stockfixture::day(1, 1), QTime()), QVariant()},
              {"VECHE", "Listă expirată", QDateTime(stockfixture::day(1, 1), QTime()),
               QDateTime(working().addDays(-1), QTime(23, 59))},
              {"PERMANENTA", "Listă fără termen", QVariant(), QVariant()}});
  insertRows(c, "LiniiListePret", {"Lp", "Crt", "Cod Produs", "Pret", "Valuta"},
             {{"EXPORT", 1, "PF-COZONAC", 7.25, "EUR"}, {"EXPORT", 2, "SRV-MONTAJ", 50, "EUR"},
              {"EXPORT", 3, "MF-CUPTOR", 200, "USD"}, {"EXPORT", 4, "SRV-PROIECT", 240, "CHF"}});
  return c;
}

// Cod, Pret, PretBax and Valuta of every row, " | " between rows.
std::string offered(const quotations::OfferChoices& ch) {
  // The rows are joined in the order the server returns them, so a comparison with the result
  // checks the sorting as well as the prices.
  const frame::Statement st = quotations::offerStatement(ch);
  const ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
  QStringList out;
  // Ten significant digits keep a price such as 186.375 exact, drop the noise of binary fractions
  // and still write 8000 without an exponent. The currency is what follows the fixed words of the
  // Valuta column.
  for (; !rs->EOF_(); rs->MoveNext())
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(rs->fields()["Cod"].Value().toString())
               .arg(QString::number(rs->fields()["Pret"].Value().toDouble(), 'g', 10))
               .arg(QString::number(rs->fields()["PretBax"].Value().toDouble(), 'g', 10))
               .arg(rs->fields()["Valuta"].Value().toString().mid(QStringLiteral("Preturi exprimate in: ").size()));
  return out.join(" | ").toStdString();
}

// The logo paths of the company as "computer path", sorted by computer, with " | " between rows.
QString logoRows() {
  return QString::fromStdString(stockfixture::rows(company(),
                                                   "SELECT CN, Valoare FROM AdmVarnel.dbo.Configs WHERE IdSoc = ? AND "
                                                   "TipC = 'CaleLogo' ORDER BY CN",
                                                   {stockfixture::companyId()}));
}

}  // namespace

// Each case starts from the default choices, changes a few of them and compares the whole offer,
// order included. The expected prices already carry the discount and the rate; the second number
// is the price times the pieces per box.
TEST(QuotationsQuery, PriceSourcesCurrenciesStockAndFiltersGiveThePrices) {
  company();
  struct Case {
    const char* what;
    std::function<void(quotations::OfferChoices&)> set;
    std::string expected;
    bool everyGroup = false;  // else the offer's own group alone
  };
  // Within the test's group the rows follow the subgroup and then the product name, not the code:
  // PF-NENUMARAT (Ecler) comes before PF-EPUIZAT (Plăcintă). With a list in its own currencies,
  // the currency comes first.
  const QList<Case> cases = {
      {"sale prices: stock above zero over the depots, services with no statistics row, no inactive product", {},
       "MF-CUPTOR 8000 8000 RON | PF-COZONAC 35.5 213 RON | SRV-MONTAJ 250 250 RON | SRV-PROIECT 1200 1200 RON"},
      {"a discount of 12,5 %", [](auto& c) { c.discount = 12.5; },
       "MF-CUPTOR 7000 7000 RON | PF-COZONAC 31.0625 186.375 RON | SRV-MONTAJ 218.75 218.75 RON | SRV-PROIECT 1050 1050 RON"},
      {"zero stock ticked: the sold-out and the never counted products too", [](auto& c) { c.zeroStock = true; },
       "MF-CUPTOR 8000 8000 RON | PF-COZONAC 35.5 213 RON | PF-NENUMARAT 6.25 75 RON | PF-EPUIZAT 8 80 RON | "
       "SRV-MONTAJ 250 250 RON | SRV-PROIECT 1200 1200 RON"},
      {"the list in its currencies, ordered by currency; the franc line has no rate",
       [](auto& c) { c.priceList = "EXPORT - Listă export în euro şi dolari"; },
       "PF-COZONAC 7.25 43.5 EUR | SRV-MONTAJ 50 50 EUR | MF-CUPTOR 200 200 USD"},
      {"the list in lei at each currency's rate, less 10 %",
       [](auto& c) {
         // The whole row is passed, as the window shows it; the list code is the text before the
         // first " - ", here EXPORT.
         c.priceList = "EXPORT - Listă export în euro şi dolari";
         // The cake: 7.25 euro x 4.97 = 36.0325 lei, less 10 % is 32.42925, and 6 pieces make
         // 194.5755. The oven: 200 dollars x 4.6 = 920, less 10 % is 828. The franc line drops out
         // here too.
         c.listCurrency = false;
         c.discount = 10;
       },
       "MF-CUPTOR 828 828 RON | PF-COZONAC 32.42925 194.5755 RON | SRV-MONTAJ 223.65 223.65 RON"},
      {"services only, every group: a service without a price offers 0", [](auto& c) { c.kinds = {5}; },
       "SRV-MONTAJ 250 250 RON | SRV-PROIECT 1200 1200 RON | SRV-TRANSP 0 0 RON", true},
      {"a producer and a subgroup", [](auto& c) { c.producers = {"P3"}; c.subgroups = {"OF-PAT"}; c.zeroStock = true; },
       "PF-COZONAC 35.5 213 RON | PF-EPUIZAT 8 80 RON"},
      {"a type of consignment products", [](auto& c) { c.types = {"CONSIGNATIE"}; c.zeroStock = true; }, "PF-NENUMARAT 6.25 75 RON"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    quotations::OfferChoices ch;
    // Without this condition the fixture's own products come in as well, as SRV-TRANSP does in the
    // case that lifts it.
    if (!k.everyGroup) ch.groups = {"OFERTA"};
    // The first case has an empty function, and calling one would throw.
    if (k.set) k.set(ch);
    EXPECT_EQ(offered(ch), k.expected);
  }
  // The discount reaches the server as a value, never inside the statement.
  quotations::OfferChoices ch;
  ch.discount = 12.5;
  // At 12.5 % the factor is 1 - 0.125 = 0.875; neither the factor nor the part taken off may stand
  // in the text.
  EXPECT_FALSE(quotations::offerStatement(ch).text.contains("0.875"));
  EXPECT_FALSE(quotations::offerStatement(ch).text.contains("0.125"));
}

TEST(QuotationsQuery, ListsAndPriceListsAsTheWindowFillsThem) {
  ado::Connection* c = company();
  quotations::ListFilters services;
  services.kinds = {5};
  // With an empty `soc` the tables carry no database name and are found in the connection's
  // current database.
  const frame::Statement types = quotations::typeList({}, services);
  EXPECT_EQ(stockfixture::rows(c, types.text, types.params), "SERVICII");
  quotations::ListFilters equipment;
  equipment.types = {"MIJLOACE FIXE", "CONSIGNATIE"};
  // Ticked types narrow the subgroups through the products: OF-PAT is listed because the eclair, a
  // consignment product, belongs to it, and OF-MF because of the oven. OF-SRV holds services only
  // and stays out.
  const frame::Statement subgroups = quotations::subgroupList({}, equipment);
  EXPECT_EQ(stockfixture::rows(c, subgroups.text, subgroups.params), "OF-MF | OF-PAT");
  const frame::Statement lists = quotations::priceLists(working());
  EXPECT_EQ(stockfixture::rows(c, lists.text, lists.params),
            "EXPORT - Listă export în euro şi dolari | PERMANENTA - Listă fără termen");
}

// The steps build on each other, since every save changes the rows the next comparison reads. The
// lists are compared whole, so a path saved earlier for another computer would fail them; the
// window test, which saves one for this machine, is defined after this one.
TEST(QuotationsLogo, KeptPerComputerWholeOrNotAtAll) {
  ado::Connection* c = company();
  const int id = stockfixture::companyId();
  quotations::saveLogoPath(*c, id, "CASA-02", "/home/ana/sigla.png");
  quotations::saveLogoPath(*c, id, "CONTAB-01", "C:/Documente firma/Sigle/Sigla firmei, varianta finală.png");
  // The second save for CONTAB-01 replaces the first, so three saves leave two rows.
  quotations::saveLogoPath(*c, id, "CONTAB-01", "D:/Sigle noi/Sigla Ţărăneşti 2026.png");
  EXPECT_EQ(logoRows(), "CASA-02 /home/ana/sigla.png | CONTAB-01 D:/Sigle noi/Sigla Ţărăneşti 2026.png");
  // A path the table cannot hold is refused with a message, never cut; the path kept before stays. One of
  // 255 characters is kept whole.
  try {
    // 3 + 300 + 4 = 307 characters, the number the message must name.
    quotations::saveLogoPath(*c, id, "CONTAB-01", "C:/" + QString(300, u'x') + ".png");
    ADD_FAILURE() << "a path of 307 characters was saved";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.Description, "Calea logo-ului are 307 caractere; se pot salva cel mult 255. Calea nu a fost salvata: "
                             "mutati sigla intr-un dosar cu o cale mai scurta.");
  }
  EXPECT_EQ(logoRows(), "CASA-02 /home/ana/sigla.png | CONTAB-01 D:/Sigle noi/Sigla Ţărăneşti 2026.png");
  // 3 + 248 + 4 = 255 characters, exactly the limit. The letter ş takes two bytes in UTF-8, so a
  // limit counted in bytes, or a column without Unicode, would not keep this path whole.
  const QString longest = "C:/" + QString(248, u'ş') + ".png";
  quotations::saveLogoPath(*c, id, "CASA-02", longest);
  EXPECT_EQ(logoRows(), "CASA-02 " + longest + " | CONTAB-01 D:/Sigle noi/Sigla Ţărăneşti 2026.png");
  // The short path goes back, because the last comparison of the rows expects it.
  quotations::saveLogoPath(*c, id, "CASA-02", "/home/ana/sigla.png");
  // The table keeps one row per company, computer and kind: a second row is refused by its key, so two
  // saves at once replace each other.
  EXPECT_THROW(c->Execute("INSERT INTO AdmVarnel.dbo.Configs (IdSoc, CN, TipC, Valoare) VALUES (?, 'CASA-02', 'CaleLogo', 'x')",
                          {id}),
               ado::Error);
  // Without a computer name nothing is written.
  EXPECT_THROW(quotations::saveLogoPath(*c, id, "", "/tmp/sigla.png"), ado::Error);
  EXPECT_EQ(logoRows(), "CASA-02 /home/ana/sigla.png | CONTAB-01 D:/Sigle noi/Sigla Ţărăneşti 2026.png");
  // The connection is usable after the failure.
  EXPECT_EQ(stockfixture::rows(c, "SELECT 1"), "1");
}

TEST(QuotationsEndToEnd, AnOfferWithTheLogoFromTheEntryToAPdf) {
  // Stands before the entry is called, so that a message shown at any step is recorded and can be
  // printed when a check fails.
  outside::FakeMessages messages;
  ado::Connection* c = company();
  QTemporaryDir dir;
  QImage logo(240, 120, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  const QString path = dir.filePath("Sigla societatii.png");
  // The picture must be on disk before the report runs; the temporary folder goes away with the
  // test, while the saved path stays in the table.
  ASSERT_TRUE(logo.save(path));

  // Created by its registered name, as a caller from outside would do it. Apel gets the
  // connection, the working date, the prefix put before the table names and the company's id.
  QObject* entry = com::createObject("Quotations.clsQuotations");
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(c), QDateTime(working(), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()), stockfixture::companyId()});
  // The window must outlive the entry object, which is deleted before the window is looked for.
  delete entry;
  auto* w = frame::testkit::openedWindow<quotations::RptStoc>();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  // Closes the window when the test leaves the scope, also when an ASSERT below ends it early.
  frame::testkit::Closing closing{w};
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "Oferta de produse si servicii");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});  // "(implicit toate)", "Stocuri Zero" whole
  EXPECT_EQ(w->ValText(0.875), "0.875");

  w->as<forms::TextBox>("txtLogo")->setText(path);
  // Ticked in the reverse of the list's order; the controller is told once, after both ticks.
  w->controls().setTicked("cmbCategorie", 2, true);  // "Servicii"
  w->controls().setTicked("cmbCategorie", 0, true);
  w->controller().ticksChanged("cmbCategorie");
  w->as<forms::CommandButton>("Raport")->click();
  // The pages are read only after the window is idle again; a run that does not finish ends the
  // test here.
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  // The page shows prices with a decimal comma and two decimals: 35.5 appears as 35,50 and the box
  // of 6 as 213,00.
  for (const QString& shown : {QString("Oferta de produse si servicii"), QString("SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL"),
                               QString("Cod Fiscal: RO1234567"), QString("Telefon: 0243 111 222, 0722 333 444"),
                               QString(", Aut. tigari: IL-T 45/2024"), QString("Cozonac cu nucă şi cacao"), QString("35,50"), QString("213,00"),
                               QString("Montaj vitrină frigorifică"), QString("Preturi exprimate in: RON")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  // The oven has stock and a price, but its kind, 7, belongs to neither ticked category.
  EXPECT_FALSE(page.contains("Cuptor rotativ"));
  EXPECT_FALSE(page.contains("S.C. ")) << "the company's name as stored";
  int images = 0;
  // Images are counted over all pages, so the logo must be drawn exactly once and no other picture
  // may appear.
  for (const report::Page& p : w->viewer()->document()->pages)
    for (const report::Item& it : p.items) images += it.kind == report::Item::Image ? 1 : 0;
  EXPECT_EQ(images, 1);
  // The path typed was kept for this computer.
  EXPECT_TRUE(logoRows().contains(QSysInfo::machineHostName() + " " + path)) << logoRows().toStdString();
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("Oferta de produse si servicii"));
}
