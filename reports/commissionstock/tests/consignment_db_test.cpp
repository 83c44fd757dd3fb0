// The consignment report on the stock fixture with wine and honey received on consignment in June: the
// summary at several dates and with the product filters, the lines still to invoice, and the detailed
// report from the entry class to a PDF.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/convert.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/commissionstock/consignment.h"
#include "reports/commissionstock/rptstoc.h"
#include "reports/frame/testkit/e2e.h"

#include <gtest/gtest.h>

namespace {

using testing_db::insertRows;

const QString kVin = QStringLiteral("CONS-VIN-04");
const QString kMiere = QStringLiteral("CONS-MIERE-05");

// The wine comes from two consignors (three notes, two on one day), is sold three times on one day (an
// invoice, a delivery note, a partial return); the first consignor invoices 8 and takes 2 back (a return
// to it). The
// honey is received and invoiced, never sold. A third product names a subgroup the catalogue lacks.
ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  const auto at = [](int month, int d, int hour) { return QDateTime(stockfixture::day(month, d), QTime(hour, 0)); };
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire", "Cont"},
             {{"CONSIGNATIE", 4, "Produse primite în consignaţie", "357"}});
  insertRows(c, "Subgrupeprodus", {"Subgrupa Produs", "Grupa Produs", "Descriere"}, {{"ALIM-VIN", "ALIM", "Vinuri şi miere"}});
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare"},
             {{kVin, "Vin roşu sec Fetească Neagră Dealu Mare 0,75 l", "CONSIGNATIE", "ALIM-VIN", "P1", "sticla"},
              {kMiere, "Miere de salcâm din Delta Dunării borcan 500 g", "CONSIGNATIE", "ALIM-VIN", "", "borcan"},
              {"CONS-FARA-GRUPA", "Dulceaţă de afine", "CONSIGNATIE", "INEXISTENTA", "", "borcan"}});
  stockfixture::putPartners(c, "Furnizori", {"Furnizor", "Denumire Furnizor"},
             {{"F2", "Crama Ştefăneşti Vinuri şi Distilate Tradiţionale"}, {"F3", "Podgoria Ţării Bîrsei"}});
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Intrare Gestiune", "Depozit", "Furnizor",
                                   "Denumire Furnizor"},
             {{46, "A", "NIR 000046", at(6, 1, 9), 1, "F2", "Crama Ştefăneşti Vinuri şi Distilate Tradiţionale"},
              {47, "A", "NIR 000047", at(6, 3, 9), 1, "F2", "Crama Ştefăneşti Vinuri şi Distilate Tradiţionale"},
              {48, "A", "NIR 000048", at(6, 3, 15), 1, "F3", "Podgoria Ţării Bîrsei"},
              {49, "A", "NIR 000049", at(6, 4, 10), 1, "F3", "Podgoria Ţării Bîrsei"}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Cantitatea", "Pret Achizitie", "TVA"},
             {{46, 1, kVin, 10, 20, 19}, {47, 1, kVin, 5, 21, 19}, {48, 1, kVin, 4, 18.5, 19}, {49, 1, kMiere, 6, 15.25, 9},
              {49, 2, "CONS-FARA-GRUPA", 3, 9, 9}});
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit"},
             {{"F 200", 9, at(6, 10, 9), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"AV 8", 5, at(6, 10, 12), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"F 200R", 10, at(6, 10, 17), "C1", "SC Ţărănuşa Comerţ SRL", 1}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"F 200", 1, kVin, 6, 35, 0}, {"AV 8", 1, kVin, 3, 35, 0}, {"F 200R", 1, kVin, 1, 35, 0}});
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Depozit", "Transferat"},
             {{"FC 1", 59, at(6, 20, 10), "F2", "Crama Ştefăneşti", 1, "N"},
              {"FC 2", 60, at(6, 21, 10), "F2", "Crama Ştefăneşti", 1, "D"},
              {"FC 3", 59, at(6, 22, 10), "F3", "Podgoria Ţării Bîrsei", 1, "N"}});
  insertRows(c, "[Linii DocInt]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"FC 1", 1, kVin, 8, 20, 0}, {"FC 2", 1, kVin, 2, 20, 0}, {"FC 3", 1, kMiere, 2, 15.25, 0}});
  return c;
}

std::string run(const frame::Statement& st) { return stockfixture::rows(company(), st.text, st.params); }

}  // namespace

TEST(CommissionStockStatement, TheSummaryAtADateWithItsFilters) {
  struct Case {
    const char* what;
    QDate date;
    std::function<void(commissionstock::ConsignmentFilters&)> set;
    const char* expected;  // Grupa Subgrupa Cod Denumire Achizitii Retururi Facturat Vanzari DeFacturat
  };
  const QList<Case> cases = {
      {"the end of June: the honey never sold owes minus what was invoiced", stockfixture::day(6, 30), [](auto&) {},
       "ALIM ALIM-VIN CONS-MIERE-05 Miere de salcâm din Delta Dunării borcan 500 g 6 0 2 0 -2 | "
       "ALIM ALIM-VIN CONS-VIN-04 Vin roşu sec Fetească Neagră Dealu Mare 0,75 l 19 2 8 8 0"},
      {"the day of the sales, before any invoice", stockfixture::day(6, 10), [](auto&) {},
       "ALIM ALIM-VIN CONS-MIERE-05 Miere de salcâm din Delta Dunării borcan 500 g 6 0 0 0 0 | "
       "ALIM ALIM-VIN CONS-VIN-04 Vin roşu sec Fetească Neagră Dealu Mare 0,75 l 19 0 0 8 8"},
      {"the day of the two notes: the wine received so far", stockfixture::day(6, 3), [](auto&) {},
       "ALIM ALIM-VIN CONS-VIN-04 Vin roşu sec Fetească Neagră Dealu Mare 0,75 l 19 0 0 0 0"},
      {"the chosen product", stockfixture::day(6, 30),
       [](auto& f) { f.productText = "Miere"; f.productCode = kMiere; },
       "ALIM ALIM-VIN CONS-MIERE-05 Miere de salcâm din Delta Dunării borcan 500 g 6 0 2 0 -2"},
      {"a type, a group and a subgroup", stockfixture::day(6, 30),
       [](auto& f) { f.type = "CONSIGNATIE"; f.group = "ALIM"; f.subgroup = "ALIM-VIN"; },
       "ALIM ALIM-VIN CONS-MIERE-05 Miere de salcâm din Delta Dunării borcan 500 g 6 0 2 0 -2 | "
       "ALIM ALIM-VIN CONS-VIN-04 Vin roşu sec Fetească Neagră Dealu Mare 0,75 l 19 2 8 8 0"},
      {"a group without consignment products", stockfixture::day(6, 30), [](auto& f) { f.group = "SERV"; }, ""},
  };
  for (const Case& k : cases) {
    commissionstock::ConsignmentFilters f;
    f.date = k.date;
    k.set(f);
    EXPECT_EQ(run(commissionstock::summaryStatement(f)), k.expected) << k.what;
  }
  // The lines still to invoice, whatever the date: the first consignor's invoice and return settle its first
  // note and leave 5 of the second; the second consignor's wine and honey are left whole but for 2 of honey.
  EXPECT_EQ(run(commissionstock::detailStatement()),
            "CONS-VIN-04 5 19 21 0 105 F2 Crama Ştefăneşti Vinuri şi Distilate Tradiţionale | "
            "CONS-VIN-04 4 19 18.5 0 74 F3 Podgoria Ţării Bîrsei | "
            "CONS-FARA-GRUPA 3 9 9 0 27 F3 Podgoria Ţării Bîrsei | "
            "CONS-MIERE-05 4 9 15.25 0 61 F3 Podgoria Ţării Bîrsei");
}

TEST(CommissionStockEndToEnd, TheDetailedReportFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  QObject* entry = com::createObject("CommissionStock.clsCommissionStock");
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(company()), QDateTime(stockfixture::day(6, 30), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId()});
  delete entry;
  auto* w = frame::testkit::openedWindow<commissionstock::RptStoc>();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Rapoarte Stocuri - Produse in Consignatie");
  // The window's own fit on a resize: the viewer stops 350 twips above the window's outer bottom, the
  // filter button 200 twips inside the viewer's right edge and the printer button 200 twips left of it.
  w->resize(900, 640);
  QCoreApplication::processEvents();
  auto* viz = w->as<forms::CommandButton>("cmdViz");
  auto* setup = w->as<forms::CommandButton>("Command1");
  EXPECT_EQ(w->viewer()->geometry(), forms::twipsRect(0, 0, w->Width(), w->Height() - 350));
  // (to the pixel: 15 twips)
  EXPECT_NEAR(viz->Left() + viz->Width() + 200, forms::pixelsToTwipsX(w->viewer()->width()), 15);
  EXPECT_NEAR(setup->Left() + setup->Width() + 200, viz->Left(), 15);

  // "Sumar": the products with their subgroup totals, no lines to invoice.
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString summary = frame::testkit::allPages(w);
  EXPECT_TRUE(summary.contains("Total subgrupa ALIM-VIN")) << summary.toStdString();
  EXPECT_FALSE(summary.contains("RECEPTII IN CONSIGNATIE RAMASE DE FACTURAT"));

  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::ComboBox>("cmbTip")->setListIndex(1);  // "Detaliat"
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("PRODUSE FINITE IN CONSIGNATIE"), QString("Vin roşu sec Fetească Neagră"),
                               QString("RECEPTII IN CONSIGNATIE RAMASE DE FACTURAT"), QString("Podgoria Ţării Bîrsei"),
                               QString("267,00"), QString("-2,000")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("Dulceaţă de afine"));  // its subgroup is missing from the catalogue
  EXPECT_FALSE(w->viewer()->option(report::Viewer::ExportButton));
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("RECEPTII IN CONSIGNATIE RAMASE DE FACTURAT"));
}
