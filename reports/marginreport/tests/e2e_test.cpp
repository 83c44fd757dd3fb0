// The gross profit on the stock fixture with finished products sold in March: invoices and their credit
// return on one day at different hours, a delivery note and the kind-11 invoice that bills it, an export, a consignment
// wine with no pieces per box and no discharge price, and an invoice of the next January. A table of
// selections and depots gives each product's boxes, net value, cost and profit; then the window runs
// from its entry to the viewer and a PDF.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/marginreport/descriptor.h"
#include "reports/marginreport/query.h"
#include "reports/marginreport/rptstoc.h"
#include "reports/tradebook/query.h"

#include <gtest/gtest.h>

namespace {

using stockfixture::Produs;
using testing_db::insertRows;

const QString kWine = QStringLiteral("PF-VIN-05");

QDateTime at(int month, int day, int hour, int minute = 0) {
  return QDateTime(stockfixture::day(month, day), QTime(hour, minute));
}

ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire"}, {{"VIN CONSIGNATIE", 4, "Vinuri primite în consignaţie"}});
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare",
                                  "Bucati La Bax"},
             {{kWine, "Vin roşu de Drăgăşani în consignaţie, sticlă 0,75l", "VIN CONSIGNATIE", "ALIM-PAINE", "", "sticla", 0}});
  insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"},
             {{"DETAIL", "Clienţi cu amănuntul"}, {"EN-GROS", "Clienţi en-gros"}, {"EXTERN", "Clienţi externi"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
             {{"INTERN", "Clienţi interni", "4111"}, {"UE", "Clienţi din Uniunea Europeană", "4111.UE"}});
  stockfixture::putPartners(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Inactiv"},
             {{"C1", "SC Ţărănuşa Comerţ SRL", "EN-GROS", "INTERN", 0}, {"C3", "Müller Handels GmbH", "EXTERN", "UE", 0},
              {"C4", "Cofetăria Dulce Ştefăneşti", "DETAIL", "INTERN", 0},
              {"C5", "SC Închisă Definitiv SRL", "EN-GROS", "INTERN", 1}});
  insertRows(c, "Agenti", {"Agent", "Denumire Agent", "Inactiv"},
             {{12, "Ştefănescu Ioana-Mădălina", 0}, {13, "Agent plecat din firmă", 1}});
  const QDateTime nextJanuary(QDate(stockfixture::year() + 1, 1, 15), QTime(10, 0));
  insertRows(c, "SeriiDocumente", {"IdSerie", "Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "Casierie"},
             {{1, "Facturi şi avize", "Factura", "F", 1, 999, "0"}});
  // The delivery note AV 20 of the shop is billed by the invoice F 201 (kind 11): the same line, one sale.
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit", "IdSerie"},
             {{"F 200", 9, at(3, 12, 9, 5), "C1", "SC Ţărănuşa Comerţ SRL", 1, 1},
              {"F 200R", 10, at(3, 12, 17, 30), "C1", "SC Ţărănuşa Comerţ SRL", 1, 1},
              {"AV 20", 5, at(3, 10, 8), "C1", "SC Ţărănuşa Comerţ SRL", 2, 1},
              {"F 201", 11, at(3, 12, 11), "C1", "SC Ţărănuşa Comerţ SRL", 2, 1},
              {"F 202", 9, at(3, 20, 10), "C1", "SC Ţărănuşa Comerţ SRL", 1, 1},
              {"F 203", 9, nextJanuary, "C1", "SC Ţărănuşa Comerţ SRL", 1, 1},
              {"F 204", 9, at(3, 25, 8), "C4", "Cofetăria Dulce Ştefăneşti", 1, 1},
              {"F 204R", 10, at(3, 25, 18), "C4", "Cofetăria Dulce Ştefăneşti", 1, 1}});
  insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"F 201", "AV 20"}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount"},
             {{"F 200", 1, Produs, "Pâine", 10, 5, 10}, {"F 200R", 1, Produs, "Pâine", 2, 5, 10},
              {"F 201", 1, Produs, "Pâine", 4, 6, 0},   {"AV 20", 1, Produs, "Pâine", 4, 6, 0},
              {"F 202", 1, kWine, "Vin", 6, 20, 0},     {"F 203", 1, Produs, "Pâine", 100, 5, 0},
              {"F 204", 1, Produs, "Pâine", 2, 5, 0},   {"F 204R", 1, Produs, "Pâine", 2, 5, 0}});
  insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Depozit", "Tip Valuta",
                               "Curs Valutar"},
             {{"EXP 20", 13, at(3, 22, 15), "C3", "Müller Handels GmbH", 1, "EUR", 4.97},
              {"EXP 20R", 78, at(3, 23, 9), "C3", "Müller Handels GmbH", 1, "EUR", 4.97}});
  insertRows(c, "[Linii DocIntE]", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount"},
             {{"EXP 20", 1, Produs, "Brot", 5, 7, 0}, {"EXP 20R", 1, Produs, "Brot", 1, 7, 0}});
  // March's discharge prices of the bread: 3,00 in the central depot, 3,50 in the shop; the wine has none.
  c->Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] IN (?, ?) AND Luna = 3"), {Produs, kWine});
  insertRows(c, "StatisticaProduse", {"Cod Produs", "IdDepozit", "Luna", "Stoc Cantitativ", "PUMP", "PretDescarcare"},
             {{Produs, 1, 3, 0, 3, 3}, {Produs, 2, 3, 0, 3.5, 3.5}});
  return c;
}

}  // namespace

TEST(MarginReportQuery, SelectionsAndDepotsGiveEachProductsBoxesValueCostAndProfit) {
  ado::Connection* c = company();
  const QString bread = "PF-PAINE-03  Pâine albă feliată 500 g", wine = "PF-VIN-05  Vin roşu de Drăgăşani în consignaţie, sticlă 0,75l";
  struct Case {
    const char* what;
    int selection;
    QList<int> depots;
    QString expected;  // CodP boxes net cost profit | ...
  };
  const QList<Case> cases = {
      // 10 - 2 returned at 5 less 10%, kind 11 in the shop at its own price 3,50, the export less its return, a
      // sale returned whole; the wine kept at cost 0.
      {"invoices", marginreport::Invoices, {}, bread + " 16 88 50 38 | " + wine + " 0 120 0 120"},
      // The delivery note and the invoice that bills it count once: the note's 4 breads, not 8.
      {"notes and invoices: the billed note once", marginreport::NotesAndInvoices, {},
       bread + " 16 88 50 38 | " + wine + " 0 120 0 120"},
      {"notes: no export", marginreport::Notes, {}, bread + " 4 24 14 10"},
      {"invoices of the shop at the shop's price", marginreport::Invoices, {2}, bread + " 4 24 14 10"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    marginreport::ProfitFilters f;
    f.criterion = "Produse";
    f.monthly = false;
    f.selection = k.selection;
    f.depots = k.depots;
    f.from = QDate(stockfixture::year(), 1, 1);
    f.to = QDate(stockfixture::year() + 1, 1, 31);  // the next January's invoice is left to the year condition
    f.year = stockfixture::year();
    const frame::Statement st = marginreport::profitStatement(f);
    EXPECT_EQ(stockfixture::rows(c,
                                 QStringLiteral("SELECT CodP, SUM(Baxuri), SUM(ValNet), SUM(CostMarfa), SUM(Profit) FROM (%1) x "
                                                "GROUP BY CodP ORDER BY CodP")
                                     .arg(st.text),
                                 st.params),
              k.expected.toStdString());
  }

  // Totals per client and month: a client whose sale came back whole has a rate of 100; the export is a
  // row of its own.
  marginreport::ProfitFilters f;
  f.criterion = "Clienti";
  f.totals = true;
  f.selection = marginreport::Invoices;
  f.from = QDate(stockfixture::year(), 3, 1);
  f.to = QDate(stockfixture::year(), 3, 31);
  f.year = stockfixture::year();
  const frame::Statement st = marginreport::profitStatement(f);
  EXPECT_EQ(stockfixture::rows(c,
                               QStringLiteral("SELECT Luna, Level2, ValNet, CostMarfa, Profit, ROUND(RataProfit, 2) FROM (%1) x "
                                              "ORDER BY Level2")
                                   .arg(st.text),
                               st.params),
            "3 C1   SC Ţărănuşa Comerţ SRL 180 38 142 78.89 | 3 C3   Müller Handels GmbH 28 12 16 57.14 | "
            "3 C4   Cofetăria Dulce Ştefăneşti 0 0 0 100");
}

// A sale counts once in "Avize si Facturi": the net value of the bread equals the sales report's for the same
// selection, all depots and the shop alone (the delivery note and the invoice that bills it), and "Facturi"
// takes the invoice instead of the note.
TEST(MarginReportQuery, NetValueEqualsTheSalesReports) {
  ado::Connection* c = company();
  auto sum = [&](const frame::Statement& st, const char* column) {
    double total = 0;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext())
      total += rs->fields()[column].Value().toDouble();
    return total;
  };
  struct Case {
    int profit, sales;
    QList<int> depots;
    double net;
  };
  const QList<Case> cases = {{marginreport::NotesAndInvoices, tradebook::selection::NotesAndInvoices, {}, 88},
                             {marginreport::NotesAndInvoices, tradebook::selection::NotesAndInvoices, {2}, 24},
                             {marginreport::Invoices, tradebook::selection::Invoices, {2}, 24},
                             {marginreport::Notes, tradebook::selection::Notes, {2}, 24}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.profit * 10 + k.depots.size());
    marginreport::ProfitFilters f;
    f.criterion = "Produse";
    f.monthly = false;
    f.selection = k.profit;
    f.depots = k.depots;
    f.products.productText = "Pâine";
    f.products.productCode = Produs;
    f.from = QDate(stockfixture::year(), 1, 1);
    f.to = QDate(stockfixture::year(), 12, 31);
    f.year = stockfixture::year();
    tradebook::Filters t;
    t.criterion = "Produse";
    t.selection = k.sales;
    t.depots = k.depots;
    t.productText = "Pâine";
    t.productCode = Produs;
    t.from = f.from;
    t.to = f.to;
    EXPECT_DOUBLE_EQ(sum(marginreport::profitStatement(f), "ValNet"), k.net);
    EXPECT_DOUBLE_EQ(sum(tradebook::composeStatement(t), "Valoarea"), k.net);
  }
}

// The window's lists on the fixture: the finished products while no category is chosen, every type in use,
// the active clients and agents.
TEST(MarginReportQuery, TheLookupsListWhatTheWindowOffers) {
  ado::Connection* c = company();
  struct Case {
    QString field;
    QHash<QString, QString> texts;
    int category;  // cmbCategorie entry
    const char* expected;
  };
  const QList<Case> cases = {
      {"txtGrupaProdus", {}, 0, "ALIM Alimentare"},
      {"txtSubGrupaProdus", {{"txtSubGrupaProdus", "ALIM-PAINE"}}, 0, "ALIM-PAINE Pâine"},
      {"txtSubGrupaProdus", {{"txtSubGrupaProdus", "ALIM"}}, 0, ""},  // a subgroup without "/" matches only itself
      {"txtCodProdus", {{"txtCodProdus", "/vin/"}}, 2, "PF-VIN-05 Vin roşu de Drăgăşani în consignaţie, sticlă 0,75l"},
      {"txtCodProdus", {{"txtCodProdus", "/vin/"}}, 1, ""},
      {"txtTipProdus", {}, 0,
       "MARFURI Materiale Stocate cu NIR | MATERIALE FN Materiale Stocate fara NIR | PRODUSE FINITE Produse Finite | "
       "SERVICII Servicii | VIN CONSIGNATIE Produse Finite in Consignatie"},
      {"txtCatClient", {{"txtCatClient", "U"}}, 0, "UE Clienţi din Uniunea Europeană"},
      {"txtCodClient", {{"txtTipClient", "EN-GROS"}}, 0, "C1 SC Ţărănuşa Comerţ SRL"},
      {"txtCodClient", {{"txtCodClient", "Cof/"}}, 0, "C4 Cofetăria Dulce Ştefăneşti"},
      {"txtCodAgent", {}, 0, "12 Ştefănescu Ioana-Mădălina"},
  };
  const frame::WindowDescriptor& d = marginreport::windowDescriptor();
  const QStringList categories = {QString(), "Produse Finite", "Produse Finite in Consignatie"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field.toStdString());
    frame::LookupContext ctx;
    ctx.texts = k.texts;
    ctx.texts.insert("cmbCategorie", categories[k.category]);
    ctx.listIndexes.insert("cmbCategorie", k.category);
    const frame::Statement st = d.lookup(k.field)->statement(ctx);
    EXPECT_EQ(stockfixture::rows(c, st.text, st.params), k.expected) << st.text.toStdString();
  }
}

TEST(MarginReportEndToEnd, MarchByProductAndTheYearByDepotFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  ado::Connection* c = company();
  QObject* entry = com::createObject("MarginReport.clsMarginReport");
  com::invoke(entry, "Incarca",
              QVariantList{QVariant::fromValue(c), QDateTime(stockfixture::day(3, 31), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year())});
  delete entry;
  auto* w = frame::testkit::openedWindow<marginreport::RptStoc>();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Structura profitului vanzarilor");

  for (const char* picker : {"Deladata", "Ladata"})
    EXPECT_TRUE(w->as<forms::DatePicker>(picker)->text().endsWith("/" + QString::number(stockfixture::year())))
        << w->as<forms::DatePicker>(picker)->text().toStdString();
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(4);  // "Produse"
  w->as<forms::ComboBox>("cmbSelectie")->setListIndex(2);   // "Facturi"
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  QString page = frame::testkit::allPages(w);
  // March: the bread's sales (60,00 net, 38,00 cost, 36,67 %) and its export less its return (28,00, 12,00,
  // 57,14 %), the wine at 100 %; in all 208,00 net and 158,00 profit, a rate of 75,96 % on the month's total
  // row. The print states the period, the selection and the depots; the dates show their years whole.
  const QString year = QString::number(stockfixture::year());
  for (const QString& shown : {QString("STRUCTURA PROFITULUI VANZARILOR"), QString("Pâine albă feliată 500 g"),
                               QString("60,00"), QString("38,00"), QString("36,67"), QString("57,14"),
                               QString("Vin roşu de Drăgăşani"), QString("100,00"), QString("208,00"), QString("158,00"),
                               QString("75,96"),
                               QString("Perioada: 01/01/%1 - 31/03/%1; Facturi; Toate depozitele").arg(year)})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  // The year by depot, one row per depot and source.
  w->controller().click("cmdViz");
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(8);  // "Depozite"
  w->as<forms::CheckBox>("chkTotale")->setValue(1);
  w->as<forms::ComboBox>("cmbSortare")->setListIndex(1);    // "Nu": the year
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("Denumire depozit:"), QString("156,00"), QString("24,00"), QString("28,00"),
                               QString::number(stockfixture::year())})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("Pâine albă feliată"));
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("STRUCTURA PROFITULUI VANZARILOR"));
}
