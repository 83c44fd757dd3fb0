// The month-end stock reports' server objects on the stock fixture: the stock balance of a month
// (balantastocuri) with its filters, groupings and transfers flag, and the check its window makes on
// it; the justification of the month's stock discharge (justdesc); and the consignment figures.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/ado/error.h"
#include "platform/testing/testdb.h"

#include <gtest/gtest.h>

namespace {

using stockfixture::Marfa;
using stockfixture::Material;
using stockfixture::Produs;
using stockfixture::rows;
using testing_db::insertRows;

const QString kConsignatie = QStringLiteral("CONS-VIN-04");
const QString kUlei = QStringLiteral("ULEI-FL-05");

// Oil bought at five prices from July on, in the central depot (1) and the shop (2): two receipt notes on
// one day at different hours, goods moved both ways between the depots in one month, a sale with a
// transport line, its return, a credit note, a return to the supplier, the central depot sold out and
// bought again, the shop sold below zero and bought again, and a receipt dated in the next year that
// leaves the shop still below zero.
void addOil(ado::Connection* c) {
  const auto at = [](int month, int d, int hour, int minute = 0) {
    return QDateTime(stockfixture::day(month, d), QTime(hour, minute));
  };
  const QDateTime nextYear(QDate(stockfixture::year() + 1, 1, 10), QTime(9, 0));
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare"},
             {{kUlei, "Ulei de floarea-soarelui presat la rece Ţara Bârsa", "MARFURI", "ALIM-FAINA", "P1", "sticla"}});
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Intrare Gestiune", "Depozit", "Furnizor",
                                   "Denumire Furnizor"},
             {{60, "F", "NIR 000060", at(7, 3, 8), 1, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {61, "F", "NIR 000061", at(7, 3, 15, 30), 1, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {62, "F", "NIR 000062", at(7, 20, 9), 2, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {63, "F", "NIR 000063", at(8, 12, 9), 1, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {64, "F", "NIR 000064", at(10, 2, 9), 2, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {65, "F", "NIR 000065", at(10, 5, 9), 1, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"},
              {66, "F", "NIR 000066", nextYear, 2, "F4", "Presa de Ulei Ştefăneşti şi Fraţii Ţepeş SRL"}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Cantitatea", "Pret Achizitie"},
             {{60, 1, kUlei, 100, 8}, {61, 1, kUlei, 50, 9.5}, {62, 1, kUlei, 20, 10}, {63, 1, kUlei, 40, 10.25},
              {64, 1, kUlei, 25, 12}, {65, 1, kUlei, 10, 11}, {66, 1, kUlei, 15, 14}});
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit"},
             {{"F 300", 9, at(7, 10, 11), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"F 300R", 10, at(8, 5, 10), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"AV 9", 5, at(8, 20, 10), "C1", "SC Ţărănuşa Comerţ SRL", 2},
              {"F 301", 9, at(9, 3, 10), "C1", "SC Ţărănuşa Comerţ SRL", 2},
              {"F 301S", 9, at(9, 4, 10), "C1", "SC Ţărănuşa Comerţ SRL", 2},
              {"F 302", 9, at(9, 20, 10), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"F 303", 9, at(11, 12, 10), "C1", "SC Ţărănuşa Comerţ SRL", 2}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"F 300", 1, kUlei, 60, 15, 0}, {"F 300", 2, stockfixture::Serviciu, 1, 150, 0}, {"F 300R", 1, kUlei, 10, 15, 0},
              {"AV 9", 1, kUlei, 12, 15.5, 0}, {"F 301", 1, kUlei, 30, 15.5, 0}, {"F 301S", 1, kUlei, -2, 15.5, 0},
              {"F 302", 1, kUlei, 121, 14, 5}, {"F 303", 1, kUlei, 40, 16, 0}});
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Depozit", "Transferat"},
             {{"FA 9", 60, at(8, 28, 10), "F4", "Presa de Ulei Ştefăneşti", 1, "D"}});
  insertRows(c, "[Linii DocInt]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"FA 9", 1, kUlei, 4, 10.25, 0}});
  insertRows(c, "CapTransF", {"IdTransfer", "Data", "Depozit", "Descriere Depozit", "CatreDepozit", "DesDepozitPrimit"},
             {{"TR 5", at(7, 25, 12), 1, "Depozitul central Ştefăneşti", 2, "Magazinul Ţăndărei - str. Gării"},
              {"TR 6", at(8, 14, 10), 2, "Magazinul Ţăndărei - str. Gării", 1, "Depozitul central Ştefăneşti"},
              {"TR 7", at(8, 14, 16), 1, "Depozitul central Ştefăneşti", 2, "Magazinul Ţăndărei - str. Gării"}});
  insertRows(c, "LiniiTransfer", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret"},
             {{"TR 5", 1, kUlei, 30, 8.5}, {"TR 6", 1, kUlei, 20, 9.1}, {"TR 7", 1, kUlei, 5, 9.18}});
}

// The fixture with the accounts its types and the consumption voucher carry in a real chart, and a
// consignment product received, sold, invoiced and returned in June (after the months the balance
// tests read, so that they do not see it).
ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  c->Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '371', [Cont Cheltuiala] = '607' WHERE [Tip Produs] = 'MARFURI'"));
  c->Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '302', [Cont Cheltuiala] = '602' WHERE [Tip Produs] = 'MATERIALE FN'"));
  c->Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '345', [Cont Cheltuiala] = '711' WHERE [Tip Produs] = 'PRODUSE FINITE'"));
  c->Execute(QStringLiteral("UPDATE TipuriBonConsum SET Cont = '6028' WHERE NumarBonConsum = 2"));

  const auto at = [](int month, int d, int hour) { return QDateTime(stockfixture::day(month, d), QTime(hour, 0)); };
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire", "Cont", "Cont Cheltuiala"},
             {{"CONSIGNATIE", 4, "Vinuri primite în consignaţie", "357", "607"}});
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare"},
             {{kConsignatie, "Vin roşu sec Fetească Neagră Dealu Mare 0,75 l", "CONSIGNATIE", "ALIM-PAINE", "P1", "sticla"}});
  // Two notes from the first consignor, one from the second.
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Intrare Gestiune", "Depozit", "Furnizor",
                                   "Denumire Furnizor"},
             {{46, "A", "NIR 000046", at(6, 1, 9), 1, "F2", "Crama Ştefăneşti Vinuri şi Distilate Tradiţionale"},
              {47, "A", "NIR 000047", at(6, 3, 9), 1, "F2", "Crama Ştefăneşti Vinuri şi Distilate Tradiţionale"},
              {48, "A", "NIR 000048", at(6, 3, 15), 1, "F3", "Podgoria Ţării Bîrsei"}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Cantitatea", "Pret Achizitie", "TVA"},
             {{46, 1, kConsignatie, 10, 20, 19}, {47, 1, kConsignatie, 5, 21, 19}, {48, 1, kConsignatie, 4, 18.5, 19}});
  // Sold three times on one day (an invoice, its partial return, a delivery note); the first consignor
  // invoices 8 and takes 2 back after the sales.
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit"},
             {{"F 200", 9, at(6, 10, 9), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"AV 8", 5, at(6, 10, 12), "C1", "SC Ţărănuşa Comerţ SRL", 1},
              {"F 200R", 10, at(6, 10, 17), "C1", "SC Ţărănuşa Comerţ SRL", 1}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"F 200", 1, kConsignatie, 6, 35, 0}, {"AV 8", 1, kConsignatie, 3, 35, 0}, {"F 200R", 1, kConsignatie, 1, 35, 0}});
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Depozit", "Transferat"},
             {{"FC 1", 59, at(6, 20, 10), "F2", "Crama Ştefăneşti", 1, "N"},
              {"FC 2", 60, at(6, 21, 10), "F2", "Crama Ştefăneşti", 1, "D"}});
  insertRows(c, "[Linii DocInt]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"},
             {{"FC 1", 1, kConsignatie, 8, 20, 0}, {"FC 2", 1, kConsignatie, 2, 20, 0}});
  addOil(c);
  return c;
}

std::string balance(const QVariantList& args) {
  return rows(company(),
              "SELECT Tipraport, Produs, SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
              "FROM dbo.balantastocuri(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ORDER BY Tipraport, Produs",
              args);
}

// The products whose row breaks opening + receipts - issues = closing in quantity (over 0.001).
std::string brokenRows(int month) {
  return rows(company(),
              "SELECT Produs FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, 1, 0) "
              "WHERE ABS(SICant + IntrariCant - IesiriCant - SFCant) > 0.001 ORDER BY Produs",
              {month});
}

// The Romanian message a refused call gives.
template <typename F>
void expectRefused(F call, const QString& message) {
  try {
    call();
    ADD_FAILURE() << "accepted, expected: " << message.toStdString();
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.Description.contains(message)) << e.Description.toStdString();
  }
}

}  // namespace

// March: receipts, sales and their returns, a custody move, an export, a transfer, an inventory with a
// surplus and a shortage, vouchers and production; April: a product made in the shop from a material
// the shop does not hold (its stock goes below zero). The central depot's goods cost (100 x 10.50 + 3 x
// 10.50) / 103 = 10.50 (the custody move's return comes back at that price); the shop's (10 x 11 + 3
// moved in at 10.50) / 13 = 10.884615; the custody depot holds them at the central depot's 10.50. Receipts:
// 1081.50 at cost, 3.5 returned and 1 back from custody at 10.50, 4 into custody at 10.50, the shop's
// 110 + 31.50; issues 22 at 10.50, 1 at 10.884615 and 1 at 10.50; closing 85.5 x 10.50 + 12 x 10.884615 +
// 3 x 10.50. Without the transfers the 3 moved leave and enter at the same 10.50.
TEST(StockBalance, ArgumentsGiveTheRowsAUserSees) {
  struct Case {
    const char* what;
    QVariantList args;  // month, producer, kind, type, group, subgroup, product, depot, transfers, grouping
    const char* expected;
  };
  const QString all = QStringLiteral("%");
  const QVector<Case> cases = {
      {"every filter left as loaded, March",
       {3, all, -1, all, all, all, all, -1, 1, 0},
       " MARFA-01 0 124.5 24 100.5 0 1312.25 252.38 1059.87 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105 |"
       "  PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"transfers left out: the goods' receipts and issues without the 3 moved, at the same price on both sides",
       {3, all, -1, all, all, all, all, -1, 0, 0},
       " MARFA-01 0 121.5 21 100.5 0 1280.75 220.88 1059.87 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105 |"
       "  PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"the shop alone", {3, all, -1, all, all, all, all, 2, 1, 0}, " MARFA-01 0 13 1 12 0 141.5 10.88 130.62"},
      {"April: the material below zero in the shop, the bread made there",
       {4, all, -1, all, all, all, all, -1, 1, 0},
       " MARFA-01 100.5 0 0 100.5 1059.87 0 0 1059.87 |  MAT-FN-02 42 0 1 41 105 0 2.5 102.5 |"
       "  PF-PAINE-03 10 4 0 14 30 12 0 42"},
      {"kind 1 (materials without receipt notes)", {3, all, 1, all, all, all, all, -1, 1, 0},
       " MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"a producer: the bread has none", {3, "P1", -1, all, all, all, all, -1, 1, 0},
       " MARFA-01 0 124.5 24 100.5 0 1312.25 252.38 1059.87 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"a type, a group and a subgroup", {3, all, -1, "PRODUSE FINITE", "ALIM", "ALIM-PAINE", all, -1, 1, 0},
       " PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"one product in the central depot", {3, all, -1, all, all, all, Material, 1, 1, 0},
       " MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"grouped by stock account", {3, all, -1, all, all, all, all, -1, 1, 1},
       "302 MAT-FN-02 0 45 3 42 0 112.5 7.5 105 | 345 PF-PAINE-03 0 10 0 10 0 30 0 30 |"
       " 371 MARFA-01 0 124.5 24 100.5 0 1312.25 252.38 1059.87"},
      {"grouped by kind", {3, all, 1, all, all, all, all, -1, 1, 2},
       "Materiale Stocate fara NIR MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"grouped by subgroup", {3, all, -1, "PRODUSE FINITE", all, all, all, -1, 1, 5},
       "ALIM-PAINE PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"a month without any movement or stock", {2, all, -1, all, all, all, all, -1, 1, 0}, ""},
      {"a depot that holds nothing", {3, all, -1, all, all, all, all, 9, 1, 0}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(balance(k.args), k.expected) << k.what;

  // The service on the March invoice never has a row, whatever the filters.
  EXPECT_EQ(balance({3, all, -1, "SERVICII", all, all, all, -1, 1, 0}), "");

  expectRefused([&] { balance({13, all, -1, all, all, all, all, -1, 1, 0}); },
                QStringLiteral("Luna 13 nu este o luna a anului financiar"));
  expectRefused([&] { balance({3, all, -1, all, all, all, all, -1, 1, 6}); }, QStringLiteral("Gruparea 6 nu exista"));
}

// On statistics that the database keeps, every row of every month and depot choice balances in
// quantity, and in value when one depot or every depot with its transfers is shown; statistics changed
// by hand show up on exactly the product they concern.
TEST(StockBalance, OpeningPlusReceiptsLessIssuesIsClosingUnlessTheStatisticsDisagree) {
  ado::Connection* c = company();
  for (int month = 1; month <= 12; ++month) {
    for (int depot : {-1, 1, 2, 7}) {
      EXPECT_EQ(rows(c,
                     "SELECT Produs FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', ?, 1, 0) "
                     "WHERE ABS(SICant + IntrariCant - IesiriCant - SFCant) > 0.001 "
                     "OR ABS(SIVal + IntrariVal - IesiriVal - SFVal) > 0.02",
                     {month, depot}),
                "")
          << "month " << month << " depot " << depot;
    }
  }

  c->Execute(QStringLiteral("UPDATE StatisticaProduse SET [Stoc Cantitativ] = [Stoc Cantitativ] + 2 "
                            "WHERE [Cod Produs] = ? AND IdDepozit = 1 AND Luna = 3"),
             {Material});
  EXPECT_EQ(brokenRows(3), Material.toStdString());
  EXPECT_EQ(brokenRows(4), "");  // April's own row still agrees with April's movements
  c->Execute(QStringLiteral("SELECT RefaStatisticaProduse()"));
  EXPECT_EQ(brokenRows(3), "");
}

// The demo's statistics follow its documents: every month's balance over all depots agrees in quantity,
// and in value to the rounding of PUMP to six decimals (each unit of the opening and the entries half of
// its last decimal at most, and a ban for each rounded figure), with the transfers between depots or without them as the window shows it
// by default; so no row is red. The currency of each product is set.
TEST(StockBalance, DemoMonthsBalance) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), stockfixture::year()));
  int listed = 0;
  for (int month = 1; month <= 12; ++month) {
    listed += std::stoi(rows(c, "SELECT COUNT(*) FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, 1, 0)", {month}));
    for (int transfers : {0, 1}) {
      EXPECT_EQ(rows(c,
                     "SELECT COUNT(*) FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, ?, 0) "
                     "WHERE ABS(SICant + IntrariCant - IesiriCant - SFCant) > 0.001 "
                     "OR ABS(SIVal + IntrariVal - IesiriVal - SFVal) > 0.02 + 0.000001 * (ABS(SICant) + IntrariCant)",
                     {month, transfers}),
                "0")
          << "month " << month << " transfers " << transfers;
    }
  }
  EXPECT_GT(listed, 100);
  EXPECT_NE(rows(c, "SELECT COUNT(*) FROM MiscariStoc WHERE Ramura = 'transfer' AND Data >= ? AND Data < ?",
                 {QDate(stockfixture::year(), 12, 1), QDate(stockfixture::year() + 1, 1, 1)}),
            "0");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CoduriProdus WHERE [Tip Valuta] IS NULL"), "0");
  EXPECT_NE(rows(c, "SELECT COUNT(*) FROM CoduriProdus WHERE [Tip Valuta] <> 'RON'"), "0");
}

// The oil's weighted average cost, per depot and month, carried from month to month (worked by hand):
// - July: central (100 x 8 + 50 x 9.50) / 150 = 8.50; shop (20 x 10 + 30 moved in at 8.50) / 50 = 9.10.
// - August: 20 go to the central depot and 5 to the shop, each at the other's price of the month:
//   central c = (60 x 8.50 + 40 x 10.25 + 20 s) / 120, shop s = (50 x 9.10 + 5 c) / 55, so s = 592/65 =
//   9.107692 and c = 597/65 = 9.184615; the sales return comes back at 9.184615 and changes nothing.
// - September: no entries, the prices stay; the central depot sells out, the shop goes to -5.
// - October: central, sold out, 10 at 11 = 11; shop (-5 x 9.107692 + 25 x 12) / 20 = 12.723077.
// - November and December: the shop sells 40 and stays at -20; next year's 15 at 14 leave it at -5: with
//   nothing above zero to average, 12.723077 stays.
TEST(StockBalance, WeightedAverageCostCarriedMonthToMonthPerDepot) {
  ado::Connection* c = company();
  EXPECT_EQ(rows(c,
                 "SELECT IdDepozit, Luna, [Stoc Cantitativ], PUMP, PretDescarcare FROM StatisticaProduse "
                 "WHERE [Cod Produs] = ? AND Luna >= 7 ORDER BY IdDepozit, Luna",
                 {kUlei}),
            "1 7 60 8.5 8.5 | 1 8 121 9.184615 9.184615 | 1 9 0 9.184615 9.184615 | 1 10 10 11 11 | 1 11 10 11 11 | "
            "1 12 10 11 11 | 1 13 10 11 11 | 2 7 50 9.1 9.1 | 2 8 23 9.107692 9.107692 | 2 9 -5 9.107692 9.107692 | "
            "2 10 20 12.723077 12.723077 | 2 11 -20 12.723077 12.723077 | 2 12 -20 12.723077 12.723077 | "
            "2 13 -5 12.723077 12.723077");
  // August's entries and exits in value: the central depot's 40 at cost, 20 from the shop at its price and
  // the return at its own; the shop's 5 at the central depot's price; the exits at each depot's price.
  EXPECT_EQ(rows(c,
                 "SELECT IdDepozit, [SI Luna Cantitativ], [Intrari Cantitative], [Intrari Valorice], [Iesiri Cantitative], "
                 "[Iesiri Valorice] FROM StatisticaProduse WHERE [Cod Produs] = ? AND Luna = 8 ORDER BY IdDepozit",
                 {kUlei}),
            "1 60 70 684 9 82.66 | 2 50 5 45.92 32 291.45");

  // The balance as the window shows it: opening at last month's price, the closing at this month's.
  struct Case {
    int month, depot, transfers;
    const char* expected;  // opening, receipts, issues and closing in quantity, then in value
  };
  const QVector<Case> cases = {
      {7, -1, 0, "0 170 60 110 0 1475 510 965"},
      {7, -1, 1, "0 200 90 110 0 1730 765 965"},
      {8, -1, 0, "110 50 16 144 965 501.85 146.03 1320.82"},
      {8, -1, 1, "110 75 41 144 965 729.92 374.11 1320.82"},
      {8, 2, 1, "50 5 32 23 455 45.92 291.45 209.48"},
      {9, -1, 0, "144 2 151 -5 1320.82 18.22 1384.57 -45.54"},
      {10, -1, 0, "-5 35 0 30 -45.54 410 0 364.46"},
      {10, 2, 1, "-5 25 0 20 -45.54 300 0 254.46"},
      {11, -1, 0, "30 0 40 -10 364.46 0 508.92 -144.46"},
      {12, -1, 0, "-10 0 0 -10 -144.46 0 0 -144.46"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(rows(c,
                   "SELECT SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
                   "FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', ?, ?, ?, 0)",
                   {k.month, kUlei, k.depot, k.transfers}),
              k.expected)
        << "month " << k.month << " depot " << k.depot << " transfers " << k.transfers;
  }

  // A save in the middle of the year moves the prices of the months after it, and only this product's.
  const std::string others = rows(c, "SELECT SUM(PUMP) FROM StatisticaProduse WHERE [Cod Produs] <> ?", {kUlei});
  c->BeginTrans();
  c->Execute(QStringLiteral("UPDATE [Linii Intrari] SET [Pret Achizitie] = 8.60 WHERE IdDocument = 63"));
  c->Execute(QStringLiteral("SELECT RefaStatisticiDinCoada()"));  // the statistics before the commit
  EXPECT_EQ(rows(c,
                 "SELECT IdDepozit, Luna, PUMP FROM StatisticaProduse WHERE [Cod Produs] = ? AND Luna IN (7, 8, 10) "
                 "ORDER BY IdDepozit, Luna",
                 {kUlei}),
            // central c = (510 + 344 + 20 s) / 120, shop s = (455 + 5 c) / 55: s = 5887/650 = 9.056923 and
            // c = 5607/650 = 8.626154; the shop's October (-5 x 9.056923 + 300) / 20 = 12.735769
            "1 7 8.5 | 1 8 8.626154 | 1 10 11 | 2 7 9.1 | 2 8 9.056923 | 2 10 12.735769");
  EXPECT_EQ(rows(c, "SELECT SUM(PUMP) FROM StatisticaProduse WHERE [Cod Produs] <> ?", {kUlei}), others);
  c->RollbackTrans();
  EXPECT_EQ(rows(c, "SELECT PUMP FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = 2 AND Luna = 10", {kUlei}),
            "12.723077");

  // 21 more at 0.10 into the shop in December, from -20: the opening's -254.46 outweighs the 2.10 received,
  // so the 1 left is worth what the entries cost, 0.10, not a negative price.
  c->BeginTrans();
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Document", "Data Intrare Gestiune", "Depozit", "Furnizor"},
             {{67, "NIR 000067", QDateTime(stockfixture::day(12, 20), QTime(9, 0)), 2, "F4"}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Cantitatea", "Pret Achizitie"}, {{67, 1, kUlei, 21, 0.1}});
  c->Execute(QStringLiteral("SELECT RefaStatisticiDinCoada()"));
  EXPECT_EQ(rows(c, "SELECT [Stoc Cantitativ], PUMP FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = 2 AND Luna = 12",
                 {kUlei}),
            "1 0.1");
  c->RollbackTrans();
}

// A storno receipt (the shop's flour, -2 at 11,00 on 3 April) is a receipt at its own price: April's receipts
// of the shop are -2 worth -22,00, no issue, and the price becomes (12 x 10,884615 - 22) / 10 = 10,861538, so
// the closing 108,62 is the opening 130,62 less the storno's own value. Over all depots the other depots
// (85,5 and 3 at 10,50) add their unchanged stock.
TEST(StockBalance, AStornoReceiptLowersTheReceiptsAtItsOwnPrice) {
  ado::Connection* c = company();
  c->BeginTrans();
  stockfixture::addStornoReceipt(c);
  c->Execute(QStringLiteral("SELECT RefaStatisticiDinCoada()"));  // the statistics before the commit
  EXPECT_EQ(rows(c,
                 "SELECT [SI Luna Cantitativ], [Intrari Cantitative], [Intrari Valorice], [Iesiri Cantitative], "
                 "[Iesiri Valorice], [Stoc Cantitativ], PUMP FROM StatisticaProduse "
                 "WHERE [Cod Produs] = ? AND IdDepozit = 2 AND Luna = 4",
                 {Marfa}),
            "12 -2 -22 0 0 10 10.861538");
  for (const auto& [depot, expected] : {std::pair{2, "12 -2 0 10 130.62 -22 0 108.62"},
                                        std::pair{-1, "100.5 -2 0 98.5 1059.87 -22 0 1037.87"}}) {
    EXPECT_EQ(rows(c,
                   "SELECT SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
                   "FROM dbo.balantastocuri(4, '%', -1, '%', '%', '%', ?, ?, 1, 0)",
                   {Marfa, depot}),
              expected)
        << "depot " << depot;
  }
  c->RollbackTrans();
}

// The opening stock is the stock at the end of the year before: a note without a supplier dated 31 December of
// that year brings 10 of a new salt at 5,00 into the central depot (50,00, what the opening balances book on 371
// through 891). January's stock balance opens with it and its receipts are the year's own: 10 at 6,00 (60,00);
// the weighted average cost takes both, (50,00 + 60,00) / 20 = 5,50, so the 4 sold leave at 22,00 and the 16 left
// are worth 88,00. The statistics hold the same opening and movements; January's discharge has only the sale.
TEST(StockBalance, DocumentsBeforeTheYearAreJanuarysOpening) {
  ado::Connection* c = company();
  const QString salt = QStringLiteral("SARE-IOD-06");
  const int y = stockfixture::year();
  c->BeginTrans();
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare"},
             {{salt, "Sare iodată „Salina Praid”", "MARFURI", "ALIM-FAINA", "P1", "kg"}});
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Intrare Gestiune", "Depozit"},
             {{90, "Sold initial", "NIR 000090", QDateTime(QDate(y - 1, 12, 31), QTime(0, 0)), 1}});
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Intrare Gestiune", "Depozit", "Furnizor"},
             {{91, "F", "NIR 000091", stockfixture::at(1, 12, 9), 1, "F4"}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Cantitatea", "Pret Achizitie"},
             {{90, 1, salt, 10, 5}, {91, 1, salt, 10, 6}});
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit"},
             {{"F 900", 9, stockfixture::at(1, 20, 10), "C1", "SC Ţărănuşa Comerţ SRL", 1}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "Discount"}, {{"F 900", 1, salt, 4, 9, 0}});
  c->Execute(QStringLiteral("SELECT RefaStatisticiDinCoada()"));
  EXPECT_EQ(rows(c,
                 "SELECT SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
                 "FROM dbo.balantastocuri(1, '%', -1, '%', '%', '%', ?, -1, 0, 0)",
                 {salt}),
            "10 10 4 16 50 60 22 88");
  EXPECT_EQ(rows(c,
                 "SELECT [SI Luna Cantitativ], [Intrari Cantitative], [Intrari Valorice], [Iesiri Cantitative], "
                 "[Iesiri Valorice], [Stoc Cantitativ], PUMP FROM StatisticaProduse WHERE [Cod Produs] = ? AND Luna = 1",
                 {salt}),
            "10 10 60 4 22 16 5.5");
  EXPECT_EQ(rows(c, "SELECT TipDoc, Document, Cant, PretU, Valoare FROM dbo.justdesc(1) WHERE Produs = ?", {salt}),
            "Factura F 900 4 5.5 22");
  // Priced first in, first out: the opening is January's first lot, so the 4 sold leave at 5,00 (20,00) and the 16
  // left, 6 at 5,00 and 10 at 6,00, are worth 90,00; the receipts are still the year's 60,00.
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET ModalitateCalcul = 'FIFO' WHERE Id = ?", {stockfixture::companyId()});
  c->Execute("SELECT PFL(1, 'FIFO', 'Ianuarie', ?)", {stockfixture::companyId()});
  EXPECT_EQ(rows(c,
                 "SELECT SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
                 "FROM dbo.balantastocuri(1, '%', -1, '%', '%', '%', ?, -1, 0, 0)",
                 {salt}),
            "10 10 4 16 50 60 20 90");
  c->RollbackTrans();
}

// The refresh fills each month's opening, receipts and issues of a depot: the product sheet reads them.
TEST(StockBalance, StatisticsHoldTheMonthsOpeningReceiptsAndIssues) {
  EXPECT_EQ(rows(company(),
                 "SELECT IdDepozit, Luna, [SI Luna Cantitativ], [Intrari Cantitative], [Intrari Valorice], "
                 "[Iesiri Cantitative], [Iesiri Valorice], [Stoc Cantitativ], PUMP FROM StatisticaProduse "
                 "WHERE [Cod Produs] = ? AND Luna IN (3, 4) ORDER BY IdDepozit, Luna",
                 {Material}),
            "1 3 0 45 112.5 3 7.5 42 2.5 | 1 4 42 0 0 0 0 42 2.5 | 2 3 0 0 0 0 0 0 2.5 | 2 4 0 0 0 1 2.5 -1 2.5");
}

// March's discharge: sales (the invoice's service left out, its return negative), a delivery note from
// the shop at the shop's price, an export and its return, the return to the supplier (5 at the central depot's
// 10,50: 52,50; its note takes the returned price off the expense), the consumption voucher on its own account,
// the materials of the production note less those returned. Other receipts and the transfer are not issues.
TEST(StockDischarge, LinesAccountsAndValuesOfTheMonth) {
  ado::Connection* c = company();
  EXPECT_EQ(rows(c,
                 "SELECT Tip, TipDoc, Conturi, CONVERT(varchar(10), Data, 103), Document, Depozit, Produs, Cant, PretU, "
                 "Valoare, FaraPret FROM dbo.justdesc(?) ORDER BY Tip, TipDoc, Conturi, Data, Produs, Document",
                 {3}),
            QStringLiteral("Alte iesiri Consum materiale 6028 = 302 06/03/YYYY BC 2 1 MAT-FN-02 1 2.5 2.5 0 | "
                           "Consum productie Consum materiale 607 = 371 25/03/YYYY 1 1 MARFA-01 2 10.5 21 0 | "
                           "Consum productie Retur materiale 607 = 371 25/03/YYYY 1 1 MARFA-01 -0.5 10.5 -5.25 0 | "
                           "Retururi la furnizori Retur factura 607 = 371 18/03/YYYY FA 3 1 MARFA-01 5 10.5 52.5 0 | "
                           "Vanzari Aviz 607 = 371 10/03/YYYY AV 7 2 MARFA-01 1 10.884615 10.88 0 | "
                           "Vanzari Factura 607 = 371 10/03/YYYY F 100 1 MARFA-01 5 10.5 52.5 0 | "
                           "Vanzari Retur Factura 607 = 371 10/03/YYYY F 100R 1 MARFA-01 -2 10.5 -21 0 | "
                           "Vanzari la export Export 607 = 371 22/03/YYYY EXP 1 1 MARFA-01 3 10.5 31.5 0 | "
                           "Vanzari la export Retur export 607 = 371 23/03/YYYY EXP 1R 1 MARFA-01 -1 10.5 -10.5 0")
                .replace(QStringLiteral("YYYY"), QString::number(stockfixture::year()))
                .toStdString());

  // The note's debit and credit totals: per account pair and in all, the month's discharge value.
  const QString totals = QStringLiteral(
      "SELECT %1, SUM(Valoare) FROM dbo.justdesc(3) GROUP BY %1 ORDER BY %1");
  EXPECT_EQ(rows(c, totals.arg(QStringLiteral("SPLIT_PART(Conturi, ' = ', 1)"))), "6028 2.5 | 607 131.63");
  EXPECT_EQ(rows(c, totals.arg(QStringLiteral("SPLIT_PART(Conturi, ' = ', 2)"))), "302 2.5 | 371 131.63");
  EXPECT_EQ(rows(c, "SELECT SUM(Valoare) FROM dbo.justdesc(3)"), "134.13");

  // A depot without the month's statistics has no discharge price: its lines are flagged and valued at 0.
  c->Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = 1 AND Luna = 3"), {Material});
  EXPECT_EQ(rows(c, "SELECT Document, PretU, Valoare, FaraPret FROM dbo.justdesc(3) WHERE FaraPret = 1"), "BC 2 0 0 1");
  c->Execute(QStringLiteral("SELECT RefaStatisticaProduse()"));
  // April: the shop consumes a material it never received, at the price over every depot.
  EXPECT_EQ(rows(c, "SELECT Document, Depozit, Produs, Cant, PretU, Valoare, FaraPret FROM dbo.justdesc(4)"),
            "2 2 MAT-FN-02 1 2.5 2.5 0");
}

// A consumption voucher's expense (OMFP 1802/2014, 601-608 by stock family): the voucher kind's account, unless it
// is the expense of another stock family than the product's, where the product type's own expense wins (raw
// materials, 301, consumed on a "Consum materiale" voucher of 602 are expensed on 601).
TEST(StockDischarge, VoucherKindAccountOnlyForItsOwnStockFamily) {
  ado::Connection* c = company();
  struct Case {
    const char* kind;   // the voucher kind's account
    const char* stock;  // the material's type: stock and expense accounts
    const char* expense;
    const char* conturi;
  } cases[] = {
      {"602", "301", "601", "601 = 301"},    // raw materials on a consumables' voucher: 601
      {"607", "301", "601", "601 = 301"},    // goods' expense for raw materials: 601
      {"6028", "302", "602", "6028 = 302"},  // an analytic of the consumables' own 602 is kept
      {"602", "302", "602", "602 = 302"},
      {"6588", "301", "601", "6588 = 301"},  // an expense of no stock family (658x) is the kind's choice
  };
  for (const Case& k : cases) {
    c->BeginTrans();
    c->Execute("UPDATE TipuriBonConsum SET Cont = ? WHERE NumarBonConsum = 2", {k.kind});
    c->Execute("UPDATE TipuriProduse SET Cont = ?, [Cont Cheltuiala] = ? WHERE [Tip Produs] = 'MATERIALE FN'", {k.stock, k.expense});
    EXPECT_EQ(rows(c, "SELECT Conturi FROM dbo.justdesc(3) WHERE Document = 'BC 2'"), k.conturi) << k.kind << " " << k.stock;
    c->RollbackTrans();
  }
}

// The consignment product at a date: received 19 from two consignors, sold 6 + 3 - 1 on one day; the
// first consignor then invoices 8 and takes 2 back, which settle its receipt notes first in, first out.
TEST(Consignment, ReceivedReturnedInvoicedSoldAndLeftToInvoice) {
  ado::Connection* c = company();
  const auto summary = [&](const QDate& d) {
    return rows(c,
                "SELECT r.[Cod Produs], r.Achizitii, r.Retururi, r.Facturat, COALESCE(i.Vanzari, 0) "
                "FROM dbo.RaportConsignatie(?) r LEFT JOIN dbo.RaportConsignatieIesiri(?) i ON i.[Cod Produs] = r.[Cod Produs]",
                {d.toString(Qt::ISODate), d.toString(Qt::ISODate)});
  };
  struct Case {
    QDate day;
    const char* expected;
  };
  const QVector<Case> cases = {
      {stockfixture::day(5, 31), ""},
      {stockfixture::day(6, 1), "CONS-VIN-04 10 0 0 0"},
      {stockfixture::day(6, 10), "CONS-VIN-04 19 0 0 8"},  // the three sales of the day, whatever their hours
      {stockfixture::day(6, 20), "CONS-VIN-04 19 0 8 8"},
      {stockfixture::day(12, 31), "CONS-VIN-04 19 2 8 8"},
  };
  for (const Case& k : cases) EXPECT_EQ(summary(k.day), k.expected) << k.day.toString(Qt::ISODate).toStdString();

  for (const char* bad : {"2026-02-30", "30.06.2026"}) {
    expectRefused([&] { rows(c, "SELECT * FROM dbo.RaportConsignatie(?)", {QString::fromLatin1(bad)}); },
                  QStringLiteral("nu este o data de forma an-luna-zi"));
  }

  // The goods, materials and bread of the fixture are not on consignment.
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.RaportConsignatieIesiri('2099-01-01') WHERE [Cod Produs] <> ?", {kConsignatie}), "0");

  EXPECT_EQ(rows(c,
                 "SELECT Document, Furnizor, [Cod Produs], Cantitate, Pret, Tva, Discount, [Ramas de Facturat1], "
                 "[Ramas de Facturat1] * Pret * (1 - Discount / 100) FROM dbo.Consign ORDER BY Data, IdDocument"),
            "NIR 000046 F2 CONS-VIN-04 10 20 19 0 0 0 | NIR 000047 F2 CONS-VIN-04 5 21 19 0 5 105 | "
            "NIR 000048 F3 CONS-VIN-04 4 18.5 19 0 4 74");
}
