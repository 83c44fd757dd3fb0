// The receipts and payments statement on the register's fixture company (a cash desk, banks in lei and
// currencies, receipts and payments with forecasts, other operations, cash sales and a return, several
// documents a day at different hours): the rows each choice lists, in order, and their totals.
#include "reports/cashbankbook/tests/fixture.h"
#include "reports/cashmovements/query.h"
#include "reports/frame/testkit/print.h"

#include <gtest/gtest.h>

using cashmovements::Movements;

namespace {

ado::Connection* db() { return cashbankbook_fixture::connection(); }

Movements march(bool receipts, int api) {
  Movements m;
  m.receipts = receipts;
  m.api = api;
  m.from = QDate(2026, 3, 1);
  m.to = QDate(2026, 3, 31);
  m.grouping = "Modalitate Plata";
  m.sort = "Data";
  return m;
}

// "Level Document Valoare" of each row, amounts with two decimals, joined by " | ".
QString rowsOf(const Movements& m, const QString& columns = "Level Document Valoare") {
  const frame::Statement st = cashmovements::movementsStatement(m);
  const ado::RecordsetPtr rs = db()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (const QString& c : columns.split(' ')) {
      const QVariant v = rs->fields().Item(c).Value();
      f << (c == "Valoare" ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed());
    }
    out << f.join(' ');
  }
  return out.join(" | ");
}

}  // namespace

TEST(CashMovementsStatement, RowsByChoice) {
  struct Case {
    const char* what;
    Movements m;
    QString columns, expected;
  };
  auto with = [](Movements m, auto change) {
    change(m);
    return m;
  };
  const QList<Case> cases = {
      {"every instrument in lei: the cash receipts (one of a client without its category row), the cash sales and "
       "their return, in the day's order whatever the table; the bank receipt; the forecast",
       with(march(true, 0), [](Movements& m) { m.lei = true; }), "Level Document Valoare",
       "Numerar CH 7 300.00 | Numerar CH 8 120.00 | Numerar BF2 59.50 | Numerar BF4 0.00 | Numerar CH 9 10.00 | "
       "Numerar BF3 -23.80 | Ordin de plata OP 14 512.00 | Previziuni Numerar PR 1 999.00"},
      {"in the document's currency: a group per currency, the EUR receipt in EUR",
       with(march(true, 0), [](Movements& m) { m.ticked = {"Ordin de plata", "Fila CEC"}; }), "Valuta Document Valoare",
       "In moneda: EUR OP 14 100.00"},
      {"cash with a bank instrument: the cash sales stay with the cash",
       with(march(true, 0), [](Movements& m) {
         m.ticked = {"Numerar", "Ordin de plata"};
         m.lei = true;
         m.grouping = "Zi";
         m.sort = "Document";
       }),
       "Level Document", "05/03/2026 CH 7 | 05/03/2026 CH 8 | 09/03/2026 OP 14 | 18/03/2026 BF2 | 18/03/2026 BF4 | "
                         "20/03/2026 BF3 | 20/03/2026 CH 9"},
      {"the cash desk chosen: its cash receipts and its cash sales",
       with(march(true, 0), [](Movements& m) { m.ticked = {"Numerar"}; m.bankCode = "1"; m.lei = true; m.sort = "Document"; }),
       "Document Valoare", "BF2 59.50 | BF3 -23.80 | BF4 0.00 | CH 7 300.00 | CH 8 120.00 | CH 9 10.00"},
      {"a bank whose code is not a number is found by its code",
       with(march(false, 0), [](Movements& m) { m.ticked = {"Ordin de plata", "Fila CEC"}; m.bankCode = "BT1"; m.lei = true; }),
       "Level Document Valoare", "Fila CEC OP 21 252.00 | Ordin de plata OP 20 150.00"},
      {"payments by partner: the supplier's cash and bank payments of March",
       with(march(false, 0), [](Movements& m) { m.grouping = "Furnizor"; m.lei = true; }), "Level Document Valoare",
       "F1   Furnizorul Ștefănescu DP 2 80.00 | F1   Furnizorul Ștefănescu DP 3 40.00 | F1   Furnizorul Ștefănescu OP 20 150.00 | "
       "F1   Furnizorul Ștefănescu OP 21 252.00"},
      {"other receipts in lei by bank or cash desk", with(march(true, 1), [](Movements& m) { m.lei = true; m.grouping = "Banca/Caserie"; m.sort = "Banca"; }),
       "BC Document Valoare", "1 CH 5 35.50 | BT1 EX 2 51.00 | BT1 EX 3 500.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsOf(c.m, c.columns), c.expected) << c.what;
}

// Every receipt of March is in exactly one branch: the sum over the report is the sum of the documents.
TEST(CashMovementsStatement, TotalsAreTheDocumentsOfThePeriod) {
  Movements m = march(true, 2);
  m.lei = true;
  const frame::Statement st = cashmovements::movementsStatement(m);
  const ado::RecordsetPtr rs = db()->Execute("SELECT SUM(Valoare) FROM (" + st.text.section(" ORDER BY", 0, 0) + ") x", st.params);
  const ado::RecordsetPtr docs = db()->Execute(
      "SELECT (SELECT SUM(Valoare) FROM CapIncasari WHERE DataDoc >= '2026-03-01' AND DataDoc < '2026-04-01') + "
      "(SELECT SUM(Valoare) FROM CapApi WHERE Ec BETWEEN 111 AND 115 AND DataDoc >= '2026-03-01' AND DataDoc < '2026-04-01') + "
      "(SELECT SUM(CASE WHEN c.EC = 9 THEN 1 ELSE -1 END * (c.[Valoare Neta] + c.[Valoare TVA])) FROM Cap_IESIRI c "
      "JOIN SeriiDocumente s ON s.IdSerie = c.IdSerie JOIN Casierii k ON k.[Cod Casierie] = s.Casierie "
      "WHERE c.EC IN (9, 10) AND c.[Data Documentului] >= '2026-03-01' AND c.[Data Documentului] < '2026-04-01')");
  EXPECT_NEAR(rs->fields().Item(0).Value().toDouble(), docs->fields().Item(0).Value().toDouble(), 0.001);
}

// An other operation in a currency saved without its rate stops the statement with the server's
// division error, the kind the window recognises as a zero rate.
TEST(CashMovementsStatement, AZeroRateIsTheServersDivisionError) {
  Movements m = march(false, 1);
  m.from = QDate(2026, 2, 1);
  try {
    const frame::Statement st = cashmovements::movementsStatement(m);
    db()->Execute(st.text, st.params);
    FAIL() << "the statement ran over a zero rate";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.SqlState, "22012");
  }
  m.lei = true;
  const frame::Statement st = cashmovements::movementsStatement(m);
  EXPECT_NO_THROW(db()->Execute(st.text, st.params));
}

// A cash sale settled by its receipt is listed once, as the receipt: the total of the period stays the same.
TEST(CashMovementsStatement, ACashSaleSettledByItsReceiptIsListedOnce) {
  const Movements m = march(true, 0);
  const auto listed = [&] { return rowsOf(m, "Document"); };
  const auto total = [&] {
    const frame::Statement st = cashmovements::movementsStatement(m);
    return db()->Execute("SELECT SUM(Valoare) FROM (" + st.text.section(" ORDER BY", 0, 0) + ") x", st.params)
        ->fields().Item(0).Value().toDouble();
  };
  const double before = total();
  db()->BeginTrans();
  cashbankbook_fixture::settleCashSale();
  const QString rows = listed();
  const double after = total();
  db()->RollbackTrans();
  EXPECT_TRUE(rows.contains("CH 99")) << rows.toStdString();
  EXPECT_FALSE(rows.contains("BF2")) << rows.toStdString();
  EXPECT_NEAR(after, before, 0.001);
}
