// The settlement report's statements on a company with every kind of settlement: the rows the window's
// choices keep, and the rule that ties the settlements to the open items: what the settlements of an
// invoice took plus what is still open of it is its total, in its currency and in lei.
#include "fixture.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/print.h"
#include "reports/settlementstatus/run.h"

#include <QDateTime>
#include <gtest/gtest.h>

using settlementstatus::Settlement;
using namespace settlement_fixture;

namespace {

ado::Connection* db() { return connection(); }

// The rows as "ecd Document Factura Suma[ DifCurs]", amounts with two decimals, joined by " | ".
QString rowsOf(const frame::Statement& st, bool withDifference) {
  // The rows are read in the order the statement returns them, so an expected string checks the
  // statement's ORDER BY as well as its rows. No rows give an empty string.
  const ado::RecordsetPtr rs = db()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QString line = rs->fields().Item("ecd").Value().toString() + ' ' + rs->fields().Item("Document").Value().toString() + ' ' +
                   rs->fields().Item("Factura").Value().toString() + ' ' +
                   QString::number(rs->fields().Item("Suma").Value().toDouble(), 'f', 2);
    if (withDifference) line += ' ' + QString::number(rs->fields().Item("DifCurs").Value().toDouble(), 'f', 2);
    out << line;
  }
  return out.join(" | ");
}

// Sets the side and the date; the other choices keep the defaults of the struct until a test
// changes them.
Settlement settlement(bool clients, const QDate& date) {
  Settlement s;
  s.clients = clients;
  s.date = date;
  return s;
}

// First column of the first row, or 0 without a row. The sums below also use COALESCE, because a
// SUM over no rows still returns one row, holding NULL.
double number(const QString& sql, const QVariantList& params) {
  const ado::RecordsetPtr rs = db()->Execute(sql, params);
  return rs->EOF_() ? 0 : rs->fields().Item(0).Value().toDouble();
}

}  // namespace

// Each case sets the choices of the window on a fresh Settlement and compares the whole list. As
// the cases show, kindRow 0 keeps every kind, 1 receipts or payments, 2 forecasts, 3 returns and 4
// corrections.
TEST(SettlementReport, RowsByTheWindowsChoices) {
  struct Case {
    const char* what;
    bool clients, lei = false;
    int kindRow = 0;
    bool advances = false;
    QString partner;
    QDate date;
    QString expected;
  };
  const QDate march(2026, 3, 31), april(2026, 4, 30);
  // Rows come by currency, partner, date of the settling document, its number, then date of the
  // invoice. That is why the EUR receipt of 10 April stands before the lei receipts of February,
  // and why F 103 of 26 February precedes F 102 of 2 March under IN 1. The unallocated rest is 900
  // - 595 - 205 = 100. In lei IN 3 shows 5000 and 4900 - 5000 = -100 as difference.
  const QList<Case> cases = {
      {"every settlement of the client at the end of March: an advance split over two invoices with its rest "
       "unallocated, a receipt in part, a return, a credit correction and a forecast; the April receipt not yet",
       true, false, 0, false, kClient, march,
       "111 IN 1 F 103 205.00 | 111 IN 1 F 102 595.00 | 111 IN 1 NEREPARTIZAT 100.00 | 112 IN 2 F 101 500.00 | "
       "10 R 101 F 101 119.00 | 201 COR 1 F 101 50.00 | 117 PI 1 F 101 300.00"},
      {"receipts only", true, false, 1, false, kClient, march,
       "111 IN 1 F 103 205.00 | 111 IN 1 F 102 595.00 | 111 IN 1 NEREPARTIZAT 100.00 | 112 IN 2 F 101 500.00"},
      {"forecasts only", true, false, 2, false, kClient, march, "117 PI 1 F 101 300.00"},
      {"returns only", true, false, 3, false, kClient, march, "10 R 101 F 101 119.00"},
      {"corrections only", true, false, 4, false, kClient, march, "201 COR 1 F 101 50.00"},
      {"paid before the invoice: the advance's two invoices", true, false, 0, true, kClient, march,
       "111 IN 1 F 103 205.00 | 111 IN 1 F 102 595.00"},
      {"in EUR a month later: the export settled in its currency", true, false, 1, false, kClient, april,
       "112 IN 3 EXP 1 1000.00 | 111 IN 1 F 103 205.00 | 111 IN 1 F 102 595.00 | 111 IN 1 NEREPARTIZAT 100.00 | "
       "112 IN 2 F 101 500.00"},
      {"in lei: the export at the receipt's rate, the rate difference apart", true, true, 1, false, kClient, april,
       "112 IN 3 EXP 1 5000.00 -100.00 | 111 IN 1 F 103 205.00 0.00 | 111 IN 1 F 102 595.00 0.00 | "
       "111 IN 1 NEREPARTIZAT 100.00 0.00 | 112 IN 2 F 101 500.00 0.00"},
      {"every client, by code", true, false, 1, false, {}, march,
       "112 IN 4 F 201 357.00 | 111 IN 1 F 103 205.00 | 111 IN 1 F 102 595.00 | 111 IN 1 NEREPARTIZAT 100.00 | "
       "112 IN 2 F 101 500.00"},
      {"supplier: payments", false, false, 1, false, {}, march, "102 PL 1 A 1 1000.00 | 101 PL 2 A 3 357.00"},
      {"supplier: forecasts", false, false, 2, false, {}, march, "107 PP 1 A 1 400.00"},
      {"supplier: the purchase return", false, false, 3, false, {}, march, "60 A 2 A 1 238.00"},
      {"supplier: the debit correction", false, false, 4, false, {}, march, "202 COR 2 A 1 100.00"},
      {"supplier: paid in advance", false, false, 0, true, {}, march, "101 PL 2 A 3 357.00"},
  };
  for (const Case& c : cases) {
    Settlement s = settlement(c.clients, c.date);
    s.lei = c.lei;
    s.kindRow = c.kindRow;
    s.advancesOnly = c.advances;
    // An empty code stands for every partner, as in the cases given {} here.
    s.partnerCode = c.partner;
    // The difference column is read for the lei cases alone, where the expected rows carry a fifth
    // value.
    EXPECT_EQ(rowsOf(settlementstatus::settlementStatement(s), c.lei), c.expected) << c.what;
  }
}

// In advance is a matter of days, as in the invoice balance report: a receipt of the morning for an invoice
// of the afternoon of the same day is not in advance; one of the day before is.
TEST(SettlementReport, InAdvanceComparesDays) {
  // IN 8 comes at 9:00 for an invoice of 17:00 the same day; IN 9 comes at 18:00 for an invoice of
  // 8:00 the next morning. Comparing full times would list both, comparing days lists IN 9 alone.
  // IN 4 of the fixture, dated after its invoice F 201, stays out either way.
  ado::Connection* c = db();
  testing_db::insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta",
                                           "Valoare TVA", "Agent"},
                         {{"F 104", 9, QDateTime(QDate(2026, 3, 5), QTime(17, 0)), QDateTime(QDate(2026, 4, 5), QTime()),
                           "CL-EXPORT", 100, 19, 8},
                          {"F 105", 9, QDateTime(QDate(2026, 3, 6), QTime(8, 0)), QDateTime(QDate(2026, 4, 6), QTime()),
                           "CL-EXPORT", 200, 38, 8}});
  testing_db::insertRows(c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"IN 8", "OP 18", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 112, "CL-EXPORT", 119, "ROL", 1},
                          {"IN 9", "OP 19", QDateTime(QDate(2026, 3, 5), QTime(18, 0)), 112, "CL-EXPORT", 238, "ROL", 1}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"IN 8", "CL-EXPORT", "F 104", 119, 9}, {"IN 9", "CL-EXPORT", "F 105", 238, 9}});
  Settlement s = settlement(true, QDate(2026, 3, 31));
  s.partnerCode = "CL-EXPORT";
  s.advancesOnly = true;
  // EXPECT and not ASSERT: a mismatch must not leave the test before the rows below are deleted.
  EXPECT_EQ(rowsOf(settlementstatus::settlementStatement(s), false), "112 IN 9 F 105 238.00");
  // The company is shared by the whole binary, and the lists over every client in the other tests
  // would show these rows if they stayed.
  for (const char* sql : {"DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare IN ('IN 8', 'IN 9')",
                          "DELETE FROM CapIncasari WHERE Document IN ('IN 8', 'IN 9')",
                          "DELETE FROM Cap_IESIRI WHERE Document IN ('F 104', 'F 105')"})
    c->Execute(sql);
}

// The filters narrow together: type EN has clients, but they belong to agent 7, so EN with agent 8
// lists nobody. The account reaches the client through its category, 4111.1 being the account of
// INT.
TEST(SettlementReport, FiltersOfTheWindowReachTheFunction) {
  struct Case {
    QString type, category, agent, account;
    QString expected;  // the partners listed
  };
  const QList<Case> cases = {
      {"EX", {}, {}, {}, "CL-EXPORT"},
      {{}, "INT", {}, {}, kClient},
      {{}, {}, "8", {}, "CL-EXPORT"},
      {{}, {}, {}, "4111.1", kClient},
      {"EN", {}, "8", {}, ""},
  };
  for (const Case& c : cases) {
    Settlement s = settlement(true, QDate(2026, 3, 31));
    s.type = c.type;
    s.category = c.category;
    s.agentCode = c.agent;
    s.account = c.account;
    const frame::Statement st = settlementstatus::settlementStatement(s);
    // The text before " ORDER BY" becomes a subquery. The parameters are passed unchanged, which
    // holds as long as the ORDER BY itself has no placeholder. Each case expects one partner at
    // most, so the order of the outer rows does not matter.
    const ado::RecordsetPtr rs = db()->Execute("SELECT DISTINCT Cod FROM (" + st.text.section(" ORDER BY", 0, 0) + ") x", st.params);
    QStringList partners;
    for (; !rs->EOF_(); rs->MoveNext()) partners << rs->fields().Item(0).Value().toString();
    EXPECT_EQ(partners.join(","), c.expected) << (c.type + c.category + c.agent + c.account).toStdString();
  }
  // The sixth argument is a pattern of the settling document's number.
  const ado::RecordsetPtr rs = db()->Execute("SELECT DISTINCT Document FROM dbo.IncDetCV(?, ?, ?, ?, ?, ?, ?)",
                                             {"%", "%", "%", "%", "%", "IN 1", "2026-03-31"});
  // IN 1 has three rows, two invoices and the unallocated rest, which DISTINCT folds into one. "IN
  // 1" has no wildcard, so other receipts must not match. The function is called directly here
  // because the window's runs pass "%" in this place.
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->fields().Item(0).Value().toString(), "IN 1");
}

// For every invoice at every date: the settlements listed for it (forecasts apart) and what is still open
// of it add up to its total; in lei with the rate differences.
TEST(SettlementReport, SettlementsOfAnInvoicePlusItsRestAreItsTotal) {
  struct Side {
    bool clients;
    QString restFunction, restFunctionLei;
    QList<int> forecasts;
  };
  // The forecast kinds are left out of the sum because a forecast settles nothing. With PI 1
  // counted, F 101 at the end of March would come to 669 + 300 + 521 = 1490 against a total of
  // 1190.
  const QList<Side> sides = {{true, "dbo.FacturiRestanteCMD", "dbo.FacturiRestanteCROL", {116, 117, 118, 119, 120, 122}},
                             {false, "dbo.FacturiRestanteFMD", "dbo.FacturiRestanteFROL", {106, 107, 108, 109, 110, 121}}};
  int invoices = 0;
  for (const Side& side : sides) {
    // The dates take the data at different stages: most settlements still to come, the sale's
    // return just entered, the March documents complete, and the EUR receipt of April included.
    for (const QDate& date : {QDate(2026, 3, 2), QDate(2026, 3, 20), QDate(2026, 3, 31), QDate(2026, 4, 30)}) {
      const QString day = date.toString("yyyy-MM-dd");
      const QVariantList all = {"%", "%", "%", "%", "%", "%", day};
      // The invoices and their totals come from a third function, so neither side of the sum below
      // is checked against itself.
      const ado::RecordsetPtr docs =
          db()->Execute("SELECT Tert, Document, Ec, ValInilei, ValIni FROM dbo.SolduriTerti(?, ?, NULL) WHERE Clasa = 'F'",
                        {side.clients ? "C" : "F", day});
      for (; !docs->EOF_(); docs->MoveNext()) {
        const QString tert = docs->fields().Item(0).Value().toString(), doc = docs->fields().Item(1).Value().toString();
        const int ec = docs->fields().Item(2).Value().toInt();
        SCOPED_TRACE((doc + " " + day).toStdString());
        // Counted once for each invoice and date, before the loop over currency and lei.
        ++invoices;
        for (const bool lei : {false, true}) {
          Settlement s = settlement(side.clients, date);
          s.lei = lei;
          const frame::Statement st = settlementstatus::settlementStatement(s);
          // Placeholders are filled by position: the statement's own parameters come first, then
          // the three of the WHERE wrapped around it.
          QVariantList params = st.params;
          params << tert << doc << ec;
          QString forecasts;
          for (int k : side.forecasts) forecasts += (forecasts.isEmpty() ? "" : ",") + QString::number(k);
          // In lei EXP 1 gives 5000 - 100 = 4900, its total at the invoice's rate; without DifCurs
          // it would be 100 over. The number is matched together with the kind, ecf. An invoice
          // with no settlement yet gives 0 through COALESCE, and its rest must then be the whole
          // total.
          const double settled = number("SELECT COALESCE(SUM(Suma + DifCurs), 0) FROM (" + st.text.section(" ORDER BY", 0, 0) +
                                            ") x WHERE Cod = ? AND Factura = ? AND ecf = ? AND ecd NOT IN (" + forecasts + ")",
                                        params);
          // An invoice settled in full may have no row among the open items; COALESCE makes its
          // rest 0.
          const double rest = number("SELECT COALESCE(SUM(Rest), 0) FROM " + (lei ? side.restFunctionLei : side.restFunction) +
                                         "(?,?,?,?,?,?,?) WHERE Cod = ? AND Document = ? AND EC = ?",
                                     all + QVariantList{tert, doc, ec});
          // Column 3 is the total in lei, column 4 the one in the invoice's currency.
          const double total = docs->fields().Item(lei ? 3 : 4).Value().toDouble();
          // Half a cent of tolerance absorbs the rounding of doubles but not a missing cent.
          EXPECT_NEAR(settled + rest, total, 0.005) << (lei ? "lei" : "currency");
        }
      }
    }
  }
  // Without this floor the test would pass on an empty list of invoices, having compared nothing.
  EXPECT_GE(invoices, 20);
}
