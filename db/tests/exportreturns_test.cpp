// An export return's rate: one that names its invoice is at that invoice's rate, and one set against an invoice by its
// allocation rows books the rate difference of the settlement (665 / 765) in the settlement's month, so the client's
// account keeps the open items' lei at every month's end. Plain SQL as the program's role on the demo company, over
// clients, invoices and returns of the test's own, across October and November; the suppliers' side (import returns), and
// receipts and payments dated before the document they settle, the same way.
#include "db/tests/rulecases.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace exportreturns {

using testing_db::demoSchema;
using testing_db::demoYear;
using testing_db::PqSession;

QString day(int month, int d) {
  return QStringLiteral("%1-%2-%3").arg(demoYear()).arg(month, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}

// A document of CapDocIntE of partner `partner` in EUR at `rate`: an export (13) or its return (78) of a client, an
// import (63, 87) or its return (88) of a supplier; one line of `q` pieces at `lei` a piece.
QString exportDoc(const QString& doc, int ec, const QString& partner, const QString& when, const QString& rate, int q, int lei) {
  return QStringLiteral("INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, "
                        "\"tip valuta\", \"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\", transferat) "
                        "VALUES ('%1', %2, '%3', '%4', 'Ångström Handels GmbH „Wien”', 1, 'EUR', %5, %6, 0, 0, 'D'); "
                        "INSERT INTO \"linii docinte\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) "
                        "VALUES ('%1', 1, (SELECT min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), %7, %8, 0, 0, 0);")
      .arg(doc)
      .arg(ec)
      .arg(when, partner, rate)
      .arg(q * lei)
      .arg(q)
      .arg(lei);
}
// Settling document `doc` (a return, receipt or payment) set against invoice `invoice` for `eur` EUR, as the allocation
// list writes the row: a client's (IncasariDefalcate) or, `supplier`, a supplier's (PlatiDefalcate).
QString allocated(const QString& doc, const QString& partner, const QString& invoice, int eur, bool supplier = false) {
  return QStringLiteral("INSERT INTO %5 SELECT '%1', '%2', document, %4, \"data documentului\", ec, \"valoare neta\" / \"curs valutar\", "
                        "\"curs valutar\" FROM capdocinte WHERE document = '%3';")
      .arg(doc, partner, invoice)
      .arg(eur)
      .arg(supplier ? "platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma, dataf, ecf, valinif, cursf)"
                    : "incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, cursf)");
}
// A receipt by bank (112) of a client or, `supplier`, a payment by bank (102) to a supplier, of `eur` EUR at `rate`
// (of so many lei, at 1, for `currency` "ROL").
QString money(const QString& doc, const QString& partner, const QString& when, const QString& rate, int eur, bool supplier,
              const QString& currency = QStringLiteral("EUR")) {
  return QStringLiteral("INSERT INTO %1 (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, valutaini) "
                        "VALUES ('%2', '%2', '%3', %4, '%5', (SELECT min(\"cod banca\") FROM banci), %6 * %7, %6, '%8', %7, '%8');")
      .arg(supplier ? QStringLiteral("capplati") : QStringLiteral("capincasari"), doc, when)
      .arg(supplier ? 102 : 112)
      .arg(partner)
      .arg(eur)
      .arg(rate, currency);
}
// The notes of day `day` booked again: the sales (exports and their returns), or the purchases (imports and theirs).
QString booked(const QString& d, const char* procedure = "Vanzari") {
  return QStringLiteral("SELECT %2('%1', '%1', 1, '%1');").arg(d, procedure);
}

class ExportReturns : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(demoSchema()));
    PqSession admin(testing_db::connectionString(), demoSchema());
    // two foreign clients of the category of the demo's export clients, each a case of its own
    admin.must("DELETE FROM magazine WHERE magazin IN ('CT781', 'CT782', 'CT783')");
    admin.must("INSERT INTO magazine (magazin, \"denumire magazin\", \"categorie client\", \"cod fiscal\") "
               "SELECT x.c, 'Ångström Handels GmbH „Wien”', m.\"categorie client\", 'ATU12345678' FROM magazine m "
               "CROSS JOIN (VALUES ('CT781'), ('CT782'), ('CT783')) AS x (c) "
               "WHERE m.magazin = (SELECT min(furnizor) FROM capdocinte WHERE ec IN (13, 77))");
  }
};

// The documents of partner `p` that book notes: of CapDocIntE, receipts and payments.
QString documentsOf(const QString& p) {
  return QStringLiteral("(SELECT document FROM capdocinte WHERE furnizor = '%1' UNION ALL SELECT document FROM capincasari "
                        "WHERE tert = '%1' UNION ALL SELECT document FROM capplati WHERE tert = '%1')").arg(p);
}
// Each partner's account (its category's, on which its documents are booked) from the notes of its documents up to
// the day, storno notes taken with their sign, and the open items' lei at the day (restlei: what the client owes, or
// what is owed to the supplier, a credit of the partner negative): a client's debit less credit, a supplier's credit
// less debit.
std::string account(PqSession& s, const QString& partner, const QString& d, bool supplier = false) {
  const QString category =
      supplier ? QStringLiteral("(SELECT k.cont FROM \"categorie furnizor\" k JOIN furnizori f ON f.\"categorie furnizor\" = "
                                "k.\"categorie furnizor\" WHERE f.furnizor = '%1')").arg(partner)
               : QStringLiteral("(SELECT k.cont FROM \"categorie client\" k JOIN magazine m ON m.\"categorie client\" = "
                                "k.\"categorie client\" WHERE m.magazin = '%1')").arg(partner);
  return s.value(
      QStringLiteral("SELECT to_char(%1 * coalesce(sum(CASE WHEN h.storno = 1 THEN -1 ELSE 1 END * (l.debit - l.credit)), 0), "
                     "'FM9999990.00') FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document "
                     "WHERE h.procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc') AND h.datadocument < '%2'::date + 1 ")
          .arg(supplier ? -1 : 1)
          .arg(d) +
      "AND h.sursa IN " + documentsOf(partner) + " AND l.cont = " + category);
}
std::string openItems(PqSession& s, const QString& partner, const QString& d, bool supplier = false) {
  return s.value(QStringLiteral("SELECT to_char(coalesce(sum(restlei), 0), 'FM9999990.00') FROM SolduriTerti('%3', '%2', NULL, '%1')")
                     .arg(partner, d, supplier ? QStringLiteral("F") : QStringLiteral("C")));
}
// The rate differences of the partner's settlements as booked in notes of their own: account, debit, credit, day.
std::string differences(PqSession& s, const QString& partner) {
  return s.value(QStringLiteral(
      "SELECT string_agg(l.cont || ' ' || l.debit::numeric(18,2) || ' ' || l.credit::numeric(18,2) || ' ' || "
      "to_char(h.datadocument, 'DD/MM'), ' | ' ORDER BY h.datadocument, l.debit = 0, l.cont) FROM zcontalinii_i l "
      "JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.sursa IN %1 "
      "AND h.explicatiedoc LIKE 'Diferente de curs %' AND h.storno = 0").arg(documentsOf(partner)));
}

}  // namespace exportreturns

using namespace exportreturns;

// A return that names no invoice is the client's credit until its allocation sets it against one; the settlement, on
// the later of the two documents' days, books what the return's EUR brought above or below the invoice's lei at its
// rate (OMFP 1802/2014, 665 / 765), so the client's account is the open items' lei at each month's end. Worked by hand:
//   CT781: export TXR X1 of 20/10, 1.000 EUR at 4,90 = 4.900,00 lei; return TXR R1 of 05/11, 200 EUR at 5,00 =
//          1.000,00 lei, set against TXR X1: 200 x 4,90 = 980,00 of the invoice taken by 1.000,00, a gain of 20,00
//          (4111 = 765) on 05/11. At 31/10: 4.900,00 (1.000 EUR x 4,90); at 30/11: 4.900,00 - 1.000,00 + 20,00 =
//          3.920,00 = 800 EUR x 4,90.
//   CT782: return TXR R2 of 25/10, 300 EUR at 5,00 = 1.500,00 lei, a credit; export TXR X2 of 10/11, 500 EUR at 5,20 =
//          2.600,00 lei; R2 set against X2: 300 x 5,20 = 1.560,00 taken by 1.500,00, a loss of 60,00 (665 = 4111) on
//          10/11, the invoice's day. At 31/10: -1.500,00 (the credit of 300 EUR x 5,00; nothing settled yet); at 30/11:
//          -1.500,00 + 2.600,00 - 60,00 = 1.040,00 = 200 EUR x 5,20.
// The allocations saved after the month's sales notes make those notes older than the documents they book, so the
// validation of November names them until the notes are made again.
TEST_F(ExportReturns, AReturnSetAgainstAnInvoiceAtAnotherRateBooksItsDifferenceInTheSettlementsMonth) {
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  app.must("BEGIN");
  app.must(exportDoc("TXR X1", 13, "CT781", day(10, 20), "4.90", 10, 490) + exportDoc("TXR R1", 78, "CT781", day(11, 5), "5.00", 2, 500) +
           exportDoc("TXR R2", 78, "CT782", day(10, 25), "5.00", 3, 500) + exportDoc("TXR X2", 13, "CT782", day(11, 10), "5.20", 5, 520));
  for (const QString& when : {day(10, 20), day(10, 25), day(11, 5), day(11, 10)}) app.must(booked(when));
  app.must(allocated("TXR R1", "CT781", "TXR X1", 200) + allocated("TXR R2", "CT782", "TXR X2", 300));
  const QString stale = "SELECT string_agg(document || ' ' || motiv, ', ' ORDER BY document) FROM DocumenteNecontate('" +
                        day(11, 1) + "', '" + day(11, 30) + "', NULL, '{export}') WHERE document LIKE 'TXR %'";
  EXPECT_EQ(app.value(stale), "TXR R1 nota mai veche decat documentul, TXR X2 nota mai veche decat documentul");
  for (const QString& when : {day(10, 20), day(10, 25), day(11, 5), day(11, 10)}) app.must(booked(when));
  EXPECT_EQ(app.value(stale), "-");
  const struct {
    const char* client;
    std::string october, november, booked;
  } cases[] = {
      {"CT781", "4900.00", "3920.00", "4111.2 20.00 0.00 05/11 | 765 0.00 20.00 05/11"},
      {"CT782", "-1500.00", "1040.00", "665 60.00 0.00 10/11 | 4111.2 0.00 60.00 10/11"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.client);
    EXPECT_EQ(account(app, k.client, day(10, 31)), k.october);
    EXPECT_EQ(openItems(app, k.client, day(10, 31)), k.october);
    EXPECT_EQ(account(app, k.client, day(11, 30)), k.november);
    EXPECT_EQ(openItems(app, k.client, day(11, 30)), k.november);
    std::string got = differences(app, k.client);
    // the client's account as its category names it (4111.2 for the demo's foreign clients)
    EXPECT_EQ(got, k.booked);
  }
  app.must("ROLLBACK");
}

// A return that names its invoice is in that invoice's currency and at its rate: another rate, another currency, or the
// invoice's rate changed under it are refused when the transaction commits, naming both; at the invoice's rate the
// settlement leaves the client's account at the open items' lei and books no difference (export TXR X3 of 20/10,
// 1.000 EUR at 4,90 = 4.900,00; return TXR R3 of 05/11, 200 EUR at 4,90 = 980,00: 4.900,00 - 980,00 = 3.920,00).
TEST_F(ExportReturns, AReturnThatNamesItsInvoiceIsAtTheInvoicesRate) {
  PqSession admin(testing_db::connectionString(), demoSchema());
  admin.must("DELETE FROM \"linii docinte\" WHERE document = 'TXR X3'; DELETE FROM capdocinte WHERE document = 'TXR X3';" +
             exportDoc("TXR X3", 13, "CT783", day(10, 20), "4.90", 10, 490));
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  const QString naming = "INSERT INTO relatedf (doct, docp) VALUES ('TXR R3', 'TXR X3');";
  const std::string refusal = "Returul export TXR R3 corectează factura TXR X3 din 20/10/" + demoYear().toStdString() +
                              ", în EUR la cursul 4,9000: un retur se înregistrează în valuta și la cursul facturii pe care o "
                              "corectează, nu în ";
  testing_db::expectRuleCases(app, {
      {"at its own day's rate", exportDoc("TXR R3", 78, "CT783", day(11, 5), "5.00", 2, 500) + naming, refusal + "EUR la cursul 5,0000."},
      {"the invoice named after the return", naming + exportDoc("TXR R3", 78, "CT783", day(11, 5), "5.00", 2, 500),
       refusal + "EUR la cursul 5,0000."},
      {"in another currency",
       exportDoc("TXR R3", 78, "CT783", day(11, 5), "4.90", 2, 490) + naming + "UPDATE capdocinte SET \"tip valuta\" = 'USD' WHERE document = 'TXR R3';",
       refusal + "USD la cursul 4,9000."},
      {"at the invoice's rate", exportDoc("TXR R3", 78, "CT783", day(11, 5), "4.90", 2, 490) + naming, ""},
      {"naming no invoice, at its own rate", exportDoc("TXR R3", 78, "CT783", day(11, 5), "5.00", 2, 500), ""},
  });
  // saved at the invoice's rate and booked: no difference, the account at the open items' lei
  app.must("BEGIN; " + exportDoc("TXR R3", 78, "CT783", day(11, 5), "4.90", 2, 490) + naming + booked(day(10, 20)) + booked(day(11, 5)));
  EXPECT_EQ(account(app, "CT783", day(11, 30)), "3920.00");
  EXPECT_EQ(openItems(app, "CT783", day(11, 30)), "3920.00");
  EXPECT_EQ(differences(app, "CT783"), "-");
  app.must("COMMIT");
  // Two connections at once, a change of the invoice's rate and a return naming it at the old rate: the check of the
  // second waits for the first. The change first: it commits seeing the return saved before (TXR R3 at 4,90) and is
  // refused, and the return's check, let go, sees the invoice still at 4,90. The return first: the change, let go,
  // sees it and is refused.
  PqSession a(testing_db::applicationConnectionString(), demoSchema()), b(testing_db::applicationConnectionString(), demoSchema());
  a.must("BEGIN; UPDATE capdocinte SET \"curs valutar\" = 4.95 WHERE document = 'TXR X3'");
  EXPECT_TRUE(b.startAndWait("BEGIN; " + exportDoc("TXR R4", 78, "CT783", day(11, 6), "4.90", 1, 490) +
                             "INSERT INTO relatedf (doct, docp) VALUES ('TXR R4', 'TXR X3'); COMMIT"))
      << "the return's check waits for the change of its invoice";
  EXPECT_NE(a.run("COMMIT").find("Returul export TXR R3 corectează factura TXR X3"), std::string::npos)
      << "the return saved before names the invoice at 4,90";
  EXPECT_EQ(b.finish(), "") << "the return saved at its invoice's rate";
  b.run("ROLLBACK");
  a.must("BEGIN; " + exportDoc("TXR R5", 78, "CT783", day(11, 7), "4.90", 1, 490) +
         "INSERT INTO relatedf (doct, docp) VALUES ('TXR R5', 'TXR X3'); SET CONSTRAINTS ALL IMMEDIATE");
  EXPECT_TRUE(b.startAndWait("BEGIN; UPDATE capdocinte SET \"curs valutar\" = 4.95 WHERE document = 'TXR X3'; COMMIT"))
      << "the change waits for the return's check";
  a.must("COMMIT");
  EXPECT_NE(b.finish().find("Returul export TXR R"), std::string::npos) << "the change sees the returns at 4,90";
  b.run("ROLLBACK");
  EXPECT_EQ(admin.value("SELECT \"curs valutar\"::numeric(18,2) FROM capdocinte WHERE document = 'TXR X3'"), "4.90");
  admin.must("DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE sursa LIKE 'TXR %'); "
             "DELETE FROM zconta_capinregistrari WHERE sursa LIKE 'TXR %'; DELETE FROM relatedf WHERE doct LIKE 'TXR R%'; "
             "DELETE FROM \"linii docinte\" WHERE document LIKE 'TXR %'; DELETE FROM capdocinte WHERE document LIKE 'TXR %'");
}

// The suppliers' side and the money: import returns (88) set against imports, receipts and payments set against a
// document dated after them. Suppliers of the demo's foreign category (401.2) and a foreign client, of the test's own.
class CurrencySettlements : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(demoSchema()));
    PqSession admin(testing_db::connectionString(), demoSchema());
    admin.must("DELETE FROM furnizori WHERE furnizor IN ('SF881', 'SF882', 'SF883', 'SF884', 'SF885')");
    admin.must("INSERT INTO furnizori SELECT (jsonb_populate_record(NULL::furnizori, to_jsonb(f) || jsonb_build_object("
               "'furnizor', x.c, 'denumire furnizor', 'Ångström Handels GmbH „Wien”', 'cod fiscal', 'ATU12345678'))).* "
               "FROM furnizori f CROSS JOIN (VALUES ('SF881'), ('SF882'), ('SF883'), ('SF884'), ('SF885')) AS x (c) "
               "WHERE f.furnizor = (SELECT min(furnizor) FROM furnizori WHERE \"categorie furnizor\" = 'EXTERNI')");
    admin.must("DELETE FROM magazine WHERE magazin IN ('CT784', 'CT785', 'CT786')");
    admin.must("INSERT INTO magazine (magazin, \"denumire magazin\", \"categorie client\", \"cod fiscal\") "
               "SELECT x.c, 'Ångström Handels GmbH „Wien”', m.\"categorie client\", 'ATU12345678' FROM magazine m "
               "CROSS JOIN (VALUES ('CT784'), ('CT785'), ('CT786')) AS x (c) "
               "WHERE m.magazin = (SELECT min(furnizor) FROM capdocinte WHERE ec IN (13, 77))");
  }
};

// An import return that names no import is owed back by the supplier until its allocation sets it against one; the
// settlement, on the later of the two documents' days, books what the return's EUR took off the supplier above or
// below the import's lei at its rate (OMFP 1802/2014, 665 / 765), so 401.2 is the suppliers' open items at each
// month's end (what is owed to the supplier: credit less debit). Worked by hand:
//   SF881: intra-Community acquisition TXI I1 (87) of 20/10, 1.000 EUR at 4,90 = 4.900,00 lei; its return TXI R1 (88)
//          of 05/11, 200 EUR at 5,00 = 1.000,00 lei, set against TXI I1: 200 x 4,90 = 980,00 of the import taken off by
//          1.000,00, a loss of 20,00 (665 = 401.2) on 05/11. At 31/10: 4.900,00; at 30/11: 4.900,00 - 1.000,00 +
//          20,00 = 3.920,00 = 800 EUR x 4,90.
//   SF882: return TXI R2 (88) of 25/10, 300 EUR at 5,00 = 1.500,00 lei, owed back (a debit); import TXI I2 (63) of
//          10/11, 500 EUR at 5,20 = 2.600,00 lei; R2 set against I2: 300 x 5,20 = 1.560,00 taken off by 1.500,00, a
//          gain of 60,00 (401.2 = 765) on 10/11, the import's day. At 31/10: -1.500,00; at 30/11: -1.500,00 +
//          2.600,00 - 60,00 = 1.040,00 = 200 EUR x 5,20.
// The allocations saved after the month's purchases' notes make those notes older than the documents they book.
TEST_F(CurrencySettlements, AnImportReturnSetAgainstAnImportAtAnotherRateBooksItsDifferenceInTheSettlementsMonth) {
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  app.must("BEGIN");
  app.must(exportDoc("TXI I1", 87, "SF881", day(10, 20), "4.90", 10, 490) + exportDoc("TXI R1", 88, "SF881", day(11, 5), "5.00", 2, 500) +
           exportDoc("TXI R2", 88, "SF882", day(10, 25), "5.00", 3, 500) + exportDoc("TXI I2", 63, "SF882", day(11, 10), "5.20", 5, 520));
  for (const QString& when : {day(10, 20), day(10, 25), day(11, 5), day(11, 10)}) app.must(booked(when, "Cumparari"));
  app.must(allocated("TXI R1", "SF881", "TXI I1", 200, true) + allocated("TXI R2", "SF882", "TXI I2", 300, true));
  const QString stale = "SELECT string_agg(document || ' ' || motiv, ', ' ORDER BY document) FROM DocumenteNecontate('" +
                        day(11, 1) + "', '" + day(11, 30) + "', NULL, '{import}') WHERE document LIKE 'TXI %'";
  EXPECT_EQ(app.value(stale), "TXI I2 nota mai veche decat documentul, TXI R1 nota mai veche decat documentul");
  for (const QString& when : {day(10, 20), day(10, 25), day(11, 5), day(11, 10)}) app.must(booked(when, "Cumparari"));
  EXPECT_EQ(app.value(stale), "-");
  const struct {
    const char* supplier;
    std::string october, november, booked;
  } cases[] = {
      {"SF881", "4900.00", "3920.00", "665 20.00 0.00 05/11 | 401.2 0.00 20.00 05/11"},
      {"SF882", "-1500.00", "1040.00", "401.2 60.00 0.00 10/11 | 765 0.00 60.00 10/11"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.supplier);
    EXPECT_EQ(account(app, k.supplier, day(10, 31), true), k.october);
    EXPECT_EQ(openItems(app, k.supplier, day(10, 31), true), k.october);
    EXPECT_EQ(account(app, k.supplier, day(11, 30), true), k.november);
    EXPECT_EQ(openItems(app, k.supplier, day(11, 30), true), k.november);
    EXPECT_EQ(differences(app, k.supplier), k.booked);
  }
  app.must("ROLLBACK");
}

// An import return that names its import is in its currency and at its rate, as an export return its export's:
// another rate, or the import's rate changed under it, refused when the transaction commits, naming both; at the
// import's rate saved.
TEST_F(CurrencySettlements, AnImportReturnThatNamesItsImportIsAtTheImportsRate) {
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  const QString import = exportDoc("TXI I3", 87, "SF883", day(10, 20), "4.90", 10, 490);
  const QString naming = "INSERT INTO relatedf (doct, docp) VALUES ('TXI R3', 'TXI I3');";
  testing_db::expectRuleCases(app, {
      {"at its own day's rate", import + exportDoc("TXI R3", 88, "SF883", day(11, 5), "5.00", 2, 500) + naming,
       "Returul import TXI R3 corectează factura TXI I3 din 20/10/" + demoYear().toStdString() +
           ", în EUR la cursul 4,9000: un retur se înregistrează în valuta și la cursul facturii pe care o corectează, nu în "
           "EUR la cursul 5,0000."},
      {"the import's rate changed under it",
       import + exportDoc("TXI R3", 88, "SF883", day(11, 5), "4.90", 2, 490) + naming +
           "UPDATE capdocinte SET \"curs valutar\" = 4.95 WHERE document = 'TXI I3';",
       "Returul import TXI R3 corectează factura TXI I3"},
      {"at the import's rate", import + exportDoc("TXI R3", 88, "SF883", day(11, 5), "4.90", 2, 490) + naming, ""},
  });
  // Two connections at once: a change of the import's rate, and a return naming it at the old rate, whose check
  // waits for the change and, let go, sees the new rate.
  PqSession admin(testing_db::connectionString(), demoSchema());
  admin.must("DELETE FROM \"linii docinte\" WHERE document = 'TXI I3'; DELETE FROM capdocinte WHERE document = 'TXI I3';" + import);
  PqSession a(testing_db::applicationConnectionString(), demoSchema()), b(testing_db::applicationConnectionString(), demoSchema());
  a.must("BEGIN; UPDATE capdocinte SET \"curs valutar\" = 4.95 WHERE document = 'TXI I3'");
  EXPECT_TRUE(b.startAndWait("BEGIN; " + exportDoc("TXI R4", 88, "SF883", day(11, 6), "4.90", 1, 490) +
                             "INSERT INTO relatedf (doct, docp) VALUES ('TXI R4', 'TXI I3'); COMMIT"))
      << "the return's check waits for the change of its import";
  a.must("COMMIT");
  EXPECT_NE(b.finish().find("Returul import TXI R4 corectează factura TXI I3 din 20/10/" + demoYear().toStdString() +
                            ", în EUR la cursul 4,9500"),
            std::string::npos)
      << "the return's check sees the import's new rate";
  b.run("ROLLBACK");
  admin.must("DELETE FROM relatedf WHERE doct LIKE 'TXI R%'; DELETE FROM \"linii docinte\" WHERE document LIKE 'TXI %'; "
             "DELETE FROM capdocinte WHERE document LIKE 'TXI %'");
}

// An export priced in lei, whose EUR is its lei at its rate rounded to the cent, collected in full at another rate: the
// settlement takes the invoice's own lei off the client, so nothing stays on 4111.2 (the rate difference is the
// money's lei less the invoice's, not the EUR at the two rates). Worked by hand, CT784: export TXR X7 of 10/11,
// 9.191,27 lei at 4,9651 = 1.851,18 EUR (1.851,1832); receipt TXR I7 of 20/11, 1.851,18 EUR at 4,9675 = 9.195,74 lei;
// a gain of 9.195,74 - 9.191,27 = 4,47 (4111.2 = 765) on 20/11, where 1.851,18 x 0,0024 = 4,44 had left -0,03 on the
// client. 4111.2 at 30/11: 9.191,27 - 9.195,74 + 4,47 = 0,00. Collected in two parts (1.000,00 EUR on 15/11 at 4,9651,
// the rest on 20/11), the part that clears the invoice takes what its lei have left: 851,18 x 4,9675 = 4.228,24 less
// 9.191,27 - 4.965,10 = 4.226,17, a gain of 2,07.
TEST_F(CurrencySettlements, AnExportCollectedInFullAtAnotherRateLeavesNothingOnTheClient) {
  const QString exportInLei =
      "INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, \"tip valuta\", "
      "\"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\", transferat) VALUES ('TXR X7', 13, '" + day(11, 10) +
      "', 'CT784', 'Ångström Handels GmbH „Wien”', 1, 'EUR', 4.9651, 9191.27, 0, 0, 'D'); "
      "INSERT INTO \"linii docinte\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) VALUES ('TXR X7', 1, "
      "(SELECT min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 9191.27, 0, 0, 0);";
  const auto receipt = [](const QString& doc, const QString& when, const char* rate, const char* eur, const char* lei) {
    return QStringLiteral("INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, "
                          "cursvalutar, valutaini) VALUES ('%1', '%1', '%2', 112, 'CT784', (SELECT min(\"cod banca\") FROM banci), "
                          "%5, %4, 'EUR', %3, 'EUR'); "
                          "INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, "
                          "cursf) SELECT '%1', 'CT784', document, %4, \"data documentului\", ec, 1851.18, \"curs valutar\" "
                          "FROM capdocinte WHERE document = 'TXR X7';")
        .arg(doc, when, rate, eur, lei);
  };
  const struct {
    const char* how;
    QString money;
    std::string gain;  // 765, in the receipts' notes
  } cases[] = {
      {"in full", receipt("TXR I7", day(11, 20), "4.9675", "1851.18", "9195.74"), "4.47"},
      {"in two parts", receipt("TXR I8", day(11, 15), "4.9651", "1000", "4965.10") + receipt("TXR I7", day(11, 20), "4.9675", "851.18", "4228.24"),
       "2.07"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.how);
    PqSession app(testing_db::applicationConnectionString(), demoSchema());
    app.must("BEGIN");
    app.must(exportInLei + k.money);
    app.must(booked(day(11, 10)));
    for (const QString& when : {day(11, 15), day(11, 20)}) app.must(booked(when, "IncasariNc"));
    EXPECT_EQ(account(app, "CT784", day(11, 30)), "0.00");
    EXPECT_EQ(openItems(app, "CT784", day(11, 30)), "0.00");
    EXPECT_EQ(app.value("SELECT to_char(sum(l.credit - l.debit), 'FM9999990.00') FROM zcontalinii_i l JOIN zconta_capinregistrari h "
                        "ON h.iddocument = l.document WHERE h.storno = 0 AND l.cont = '765' AND h.sursa IN " + documentsOf("CT784")),
              k.gain);
    app.must("ROLLBACK");
  }
}

// A receipt or payment dated before the document it settles: the settlement is on the document's day, and so is its
// rate difference (OMFP 1802/2014, 665 / 765), so the partner's account is the open items' lei at each month's end
// (until then the money is the partner's advance at its own lei). Worked by hand:
//   CT784: receipt TXR I4 of 20/10, 500 EUR at 5,00 = 2.500,00 lei; export TXR X4 of 10/11, 500 EUR at 5,20 = 2.600,00
//          lei; I4 set against X4: 2.600,00 settled by 2.500,00, a loss of 100,00 (665 = 4111.2) on 10/11. 4111.2 at
//          31/10: -2.500,00 (the advance); at 30/11: -2.500,00 + 2.600,00 - 100,00 = 0,00.
//   SF884: payment TXI P4 of 20/10, 300 EUR at 4,95 = 1.485,00 lei; acquisition TXI I4 (87) of 10/11, 400 EUR at 5,10
//          = 2.040,00 lei; P4 set against I4 for 300 EUR: 300 x 5,10 = 1.530,00 paid by 1.485,00, a gain of 45,00
//          (401.2 = 765) on 10/11. 401.2 at 31/10: -1.485,00; at 30/11: 2.040,00 - 1.485,00 - 45,00 = 510,00 = 100 EUR
//          x 5,10.
// The same in lei, set against the document in EUR at its rate (the allocation row's CursF):
//   CT786: receipt TXR I6 of 20/10, 2.500,00 lei; export TXR X6 of 10/11, 500 EUR at 5,20 = 2.600,00 lei; I6 set
//          against X6 for its 500 EUR: 2.600,00 settled by the receipt's 2.500,00, a loss of 100,00 (665 = 4111.2) on
//          10/11. 4111.2 at 31/10: -2.500,00; at 30/11: -2.500,00 + 2.600,00 - 100,00 = 0,00.
//   SF885: payment TXI P6 of 20/10, 5.000,00 lei; acquisition TXI I6 (87) of 10/11, 1.000 EUR at 5,10 = 5.100,00 lei;
//          P6 set against I6 for its 1.000 EUR: 5.100,00 paid by 5.000,00, a gain of 100,00 (401.2 = 765) on 10/11.
//          401.2 at 31/10: -5.000,00; at 30/11: 5.100,00 - 5.000,00 - 100,00 = 0,00.
TEST_F(CurrencySettlements, AReceiptOrPaymentBeforeItsDocumentBooksItsDifferenceOnTheDocumentsDay) {
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  app.must("BEGIN");
  app.must(money("TXR I4", "CT784", day(10, 20), "5.00", 500, false) + exportDoc("TXR X4", 13, "CT784", day(11, 10), "5.20", 5, 520) +
           allocated("TXR I4", "CT784", "TXR X4", 500) + money("TXI P4", "SF884", day(10, 20), "4.95", 300, true) +
           exportDoc("TXI I4", 87, "SF884", day(11, 10), "5.10", 4, 510) + allocated("TXI P4", "SF884", "TXI I4", 300, true) +
           money("TXR I6", "CT786", day(10, 20), "1", 2500, false, "ROL") + exportDoc("TXR X6", 13, "CT786", day(11, 10), "5.20", 5, 520) +
           allocated("TXR I6", "CT786", "TXR X6", 500) + money("TXI P6", "SF885", day(10, 20), "1", 5000, true, "ROL") +
           exportDoc("TXI I6", 87, "SF885", day(11, 10), "5.10", 10, 510) + allocated("TXI P6", "SF885", "TXI I6", 1000, true));
  for (const QString& when : {day(10, 20), day(11, 10)})
    for (const char* procedure : {"Vanzari", "Cumparari", "IncasariNc", "PlatiNc"}) app.must(booked(when, procedure));
  const struct {
    const char* partner;
    bool supplier;
    std::string october, november, booked;
  } cases[] = {
      {"CT784", false, "-2500.00", "0.00", "665 100.00 0.00 10/11 | 4111.2 0.00 100.00 10/11"},
      {"SF884", true, "-1485.00", "510.00", "401.2 45.00 0.00 10/11 | 765 0.00 45.00 10/11"},
      {"CT786", false, "-2500.00", "0.00", "665 100.00 0.00 10/11 | 4111.2 0.00 100.00 10/11"},
      {"SF885", true, "-5000.00", "0.00", "401.2 100.00 0.00 10/11 | 765 0.00 100.00 10/11"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.partner);
    EXPECT_EQ(account(app, k.partner, day(10, 31), k.supplier), k.october);
    EXPECT_EQ(openItems(app, k.partner, day(10, 31), k.supplier), k.october);
    EXPECT_EQ(account(app, k.partner, day(11, 30), k.supplier), k.november);
    EXPECT_EQ(openItems(app, k.partner, day(11, 30), k.supplier), k.november);
    EXPECT_EQ(differences(app, k.partner), k.booked);
  }
  app.must("ROLLBACK");
}

// A validation closes every note dated in its period, so each is set against the saves of its document whatever month
// the document is of: a receipt or a return of November settling an export of December books its rate difference on
// the export's day (the later of the two), in December's note of its own procedure, and a save after December's runs
// that changes that difference (the export's rate, SalvariCurs) leaves the note older than its document. November
// closed, December's validation names such a document of November as it names December's own, within the codes and
// depots that close it (the receipts' code the receipt, the sales' and the clients' of its depot the return), until the
// notes are made again; the program's role, plain SQL. Worked by hand, CT785 in EUR:
//   receipt TXR I5 of 18/11, 500 EUR at 5,00 = 2.500,00 lei, and return TXR R5 (depot 2) of 26/11, 200 EUR at 5,00 =
//   1.000,00 lei, both set against export TXR X5 (depot 1) of 11/12, 1.000 EUR at 5,20 = 5.200,00 lei: I5 settles
//   500 x 5,20 = 2.600,00 with 2.500,00, a loss of 100,00; R5 takes 200 x 5,20 = 1.040,00 off with 1.000,00, a loss
//   of 40,00; both 665 = 4111 on 11/12, in the notes of I5 (IncasariNc) and of R5 (Vanzari).
TEST_F(CurrencySettlements, ANoteOfTheValidatedMonthIsSetAgainstTheSavesOfItsDocumentOfAnEarlierMonth) {
  PqSession app(testing_db::applicationConnectionString(), demoSchema());
  app.must("BEGIN");
  app.must(money("TXR I5", "CT785", day(11, 18), "5.00", 500, false) + exportDoc("TXR R5", 78, "CT785", day(11, 26), "5.00", 2, 500) +
           "UPDATE capdocinte SET depozit = 2 WHERE document = 'TXR R5';" +
           exportDoc("TXR X5", 13, "CT785", day(12, 11), "5.20", 10, 520) + allocated("TXR I5", "CT785", "TXR X5", 500) +
           allocated("TXR R5", "CT785", "TXR X5", 200));
  for (const char* procedure : {"Vanzari", "IncasariNc"})
    for (const QString& when : {day(11, 18), day(11, 26), day(12, 11)}) app.must(booked(when, procedure));
  auto difference = [&](const char* doc) {
    return app.value(QStringLiteral("SELECT string_agg(l.cont || ' ' || l.debit::numeric(18,2) || ' ' || l.credit::numeric(18,2) || ' ' || "
                                    "to_char(h.datadocument, 'DD/MM'), ' | ' ORDER BY l.debit = 0, l.cont) FROM zcontalinii_i l "
                                    "JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.sursa = '%1' "
                                    "AND h.explicatiedoc LIKE 'Diferente de curs %' AND h.storno = 0").arg(doc));
  };
  EXPECT_EQ(difference("TXR I5"), "665 100.00 0.00 11/12 | 4111.2 0.00 100.00 11/12");
  EXPECT_EQ(difference("TXR R5"), "665 40.00 0.00 11/12 | 4111.2 0.00 40.00 11/12");
  // November closed, every journal and depot; December's export at another rate after its runs
  const QString nov = day(11, 30);
  app.must("UPDATE admvarnel.societati SET curs = '" + nov + "', incasari = '" + nov + "', plati = '" + nov + "', corectii = '" + nov +
           "', jv = '" + nov + "', jc = '" + nov + "', ai = '" + nov + "', ap = '" + nov + "', od = '" + nov + "', sal = '" + nov +
           "' WHERE id = SocietateCurenta(); UPDATE depozite SET furnizori = '" + nov + "', clienti = '" + nov + "', altele = '" + nov + "'");
  app.must("UPDATE capdocinte SET \"curs valutar\" = 5.10 WHERE document = 'TXR X5'");
  // which of the three each validation of December names, as "document (procedure": "" when it names none
  auto named = [&](const char* code, int depot) {
    app.must("SAVEPOINT v");
    const std::string e = app.run(QStringLiteral("SELECT Validari('%1', '%2', %3, '%4', SocietateCurenta())")
                                      .arg(day(12, 1), day(12, 31)).arg(depot).arg(code));
    app.must("ROLLBACK TO SAVEPOINT v");
    std::string found;
    for (const char* doc : {"TXR I5 (IncasariNc, nota mai veche", "TXR R5 (Vanzari, nota mai veche", "TXR X5 (Vanzari, nota mai veche"})
      if (e.find(doc) != std::string::npos) found += (found.empty() ? "" : ", ") + std::string(doc).substr(0, 6);
    return found;
  };
  const struct {
    const char* code;
    int depot;
    std::string stale, afterSales;
  } cases[] = {
      {"glo", 0, "TXR I5, TXR R5, TXR X5", "TXR I5"}, {"vod", 0, "TXR I5, TXR R5, TXR X5", "TXR I5"},
      {"vic", 0, "TXR I5", "TXR I5"},                 {"vjv", 0, "TXR R5, TXR X5", ""},
      {"vdc", 2, "TXR R5", ""},                       {"vdc", 1, "TXR X5", ""},
      {"vif", 0, "", ""},
  };
  for (const auto& k : cases) EXPECT_EQ(named(k.code, k.depot), k.stale) << k.code << " " << k.depot;
  app.must(booked(day(12, 11), "Vanzari"));  // December's sales' notes made again: the export's and the return's
  for (const auto& k : cases) EXPECT_EQ(named(k.code, k.depot), k.afterSales) << k.code << " " << k.depot << ", after the sales";
  app.must(booked(day(12, 11), "IncasariNc"));
  for (const auto& k : cases) EXPECT_EQ(named(k.code, k.depot), "") << k.code << " " << k.depot << ", after the receipts";
  app.must("ROLLBACK");
}

