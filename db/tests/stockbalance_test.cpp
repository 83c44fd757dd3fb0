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
// the shop does not hold (its stock goes below zero). Every depot is valued at its month's PUMP: the
// shop's goods at (10 x 11 + 3 x 10.5) / 13 = 10.8846, the custody depot's at the price over every depot.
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
       " MARFA-01 0 124.5 24 100.5 0 1312.42 252.43 1059.99 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105 |"
       "  PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"transfers left out: the goods' receipts and issues without the 3 moved, the value moved at two prices",
       {3, all, -1, all, all, all, all, -1, 0, 0},
       " MARFA-01 0 121.5 21 100.5 0 1279.77 220.93 1059.99 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105 |"
       "  PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"the shop alone", {3, all, -1, all, all, all, all, 2, 1, 0}, " MARFA-01 0 13 1 12 0 141.5 10.88 130.62"},
      {"April: the material below zero in the shop, the bread made there",
       {4, all, -1, all, all, all, all, -1, 1, 0},
       " MARFA-01 100.5 0 0 100.5 1059.99 0 0 1059.99 |  MAT-FN-02 42 0 1 41 105 0 2.5 102.5 |"
       "  PF-PAINE-03 10 4 0 14 30 12 0 42"},
      {"kind 1 (materials without receipt notes)", {3, all, 1, all, all, all, all, -1, 1, 0},
       " MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"a producer: the bread has none", {3, "P1", -1, all, all, all, all, -1, 1, 0},
       " MARFA-01 0 124.5 24 100.5 0 1312.42 252.43 1059.99 |  MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"a type, a group and a subgroup", {3, all, -1, "PRODUSE FINITE", "ALIM", "ALIM-PAINE", all, -1, 1, 0},
       " PF-PAINE-03 0 10 0 10 0 30 0 30"},
      {"one product in the central depot", {3, all, -1, all, all, all, Material, 1, 1, 0},
       " MAT-FN-02 0 45 3 42 0 112.5 7.5 105"},
      {"grouped by stock account", {3, all, -1, all, all, all, all, -1, 1, 1},
       "302 MAT-FN-02 0 45 3 42 0 112.5 7.5 105 | 345 PF-PAINE-03 0 10 0 10 0 30 0 30 |"
       " 371 MARFA-01 0 124.5 24 100.5 0 1312.42 252.43 1059.99"},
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

// The demo's statistics follow its documents: every month's balance over all depots with transfers
// agrees in quantity and value, and the currency of each product is set.
TEST(StockBalance, DemoMonthsBalance) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), stockfixture::year()));
  int listed = 0;
  for (int month = 1; month <= 12; ++month) {
    listed += std::stoi(rows(c, "SELECT COUNT(*) FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, 1, 0)", {month}));
    EXPECT_EQ(rows(c,
                   "SELECT COUNT(*) FROM dbo.balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, 1, 0) "
                   "WHERE ABS(SICant + IntrariCant - IesiriCant - SFCant) > 0.001 "
                   "OR ABS(SIVal + IntrariVal - IesiriVal - SFVal) > 0.02",
                   {month}),
              "0")
        << "month " << month;
  }
  EXPECT_GT(listed, 100);
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CoduriProdus WHERE [Tip Valuta] IS NULL"), "0");
  EXPECT_NE(rows(c, "SELECT COUNT(*) FROM CoduriProdus WHERE [Tip Valuta] <> 'RON'"), "0");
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
// the shop at the shop's price, an export and its return, the consumption voucher on its own account, the
// materials of the production note less those returned. Other receipts and the transfer are not issues.
TEST(StockDischarge, LinesAccountsAndValuesOfTheMonth) {
  ado::Connection* c = company();
  EXPECT_EQ(rows(c,
                 "SELECT Tip, TipDoc, Conturi, CONVERT(varchar(10), Data, 103), Document, Depozit, Produs, Cant, PretU, "
                 "Valoare, FaraPret FROM dbo.justdesc(?) ORDER BY Tip, TipDoc, Conturi, Data, Produs, Document",
                 {3}),
            QStringLiteral("Alte iesiri Consum materiale 6028 = 302 06/03/YYYY BC 2 1 MAT-FN-02 1 2.5 2.5 0 | "
                           "Consum productie Consum materiale 607 = 371 25/03/YYYY 1 1 MARFA-01 2 10.5 21 0 | "
                           "Consum productie Retur materiale 607 = 371 25/03/YYYY 1 1 MARFA-01 -0.5 10.5 -5.25 0 | "
                           "Vanzari Aviz 607 = 371 10/03/YYYY AV 7 2 MARFA-01 1 10.8846 10.88 0 | "
                           "Vanzari Factura 607 = 371 10/03/YYYY F 100 1 MARFA-01 5 10.5 52.5 0 | "
                           "Vanzari Retur Factura 607 = 371 10/03/YYYY F 100R 1 MARFA-01 -2 10.5 -21 0 | "
                           "Vanzari la export Export 607 = 371 22/03/YYYY EXP 1 1 MARFA-01 3 10.5 31.5 0 | "
                           "Vanzari la export Retur export 607 = 371 23/03/YYYY EXP 1R 1 MARFA-01 -1 10.5 -10.5 0")
                .replace(QStringLiteral("YYYY"), QString::number(stockfixture::year()))
                .toStdString());

  // The note's debit and credit totals: per account pair and in all, the month's discharge value.
  const QString totals = QStringLiteral(
      "SELECT %1, SUM(Valoare) FROM dbo.justdesc(3) GROUP BY %1 ORDER BY %1");
  EXPECT_EQ(rows(c, totals.arg(QStringLiteral("SPLIT_PART(Conturi, ' = ', 1)"))), "6028 2.5 | 607 79.13");
  EXPECT_EQ(rows(c, totals.arg(QStringLiteral("SPLIT_PART(Conturi, ' = ', 2)"))), "302 2.5 | 371 79.13");
  EXPECT_EQ(rows(c, "SELECT SUM(Valoare) FROM dbo.justdesc(3)"), "81.63");

  // A depot without the month's statistics has no discharge price: its lines are flagged and valued at 0.
  c->Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = 1 AND Luna = 3"), {Material});
  EXPECT_EQ(rows(c, "SELECT Document, PretU, Valoare, FaraPret FROM dbo.justdesc(3) WHERE FaraPret = 1"), "BC 2 0 0 1");
  c->Execute(QStringLiteral("SELECT RefaStatisticaProduse()"));
  // April: the shop consumes a material it never received, at the price over every depot.
  EXPECT_EQ(rows(c, "SELECT Document, Depozit, Produs, Cant, PretU, Valoare, FaraPret FROM dbo.justdesc(4)"),
            "2 2 MAT-FN-02 1 2.5 2.5 0");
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
