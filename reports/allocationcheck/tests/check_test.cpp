// The allocation check's statement on the allocated fixture company: the rows and allocated values by
// document scope, currency, kinds and filters.
#include "fixture.h"
#include "reports/allocationcheck/check.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

namespace c = frame::centres;
using centres_fixture::day;
using centres_fixture::wholeYear;

// Rows as "Valuta VC Doc EC Crt Valoare ValCRT Tip1 Tip2 ValR" (amounts with two decimals), joined by " | ".
QString rows(const frame::Statement& st) {
  ado::RecordsetPtr rs = centres_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  const QStringList columns = {"Valuta", "VC", "Doc", "EC", "Crt", "Valoare", "ValCRT", "Tip1", "Tip2", "ValR"};
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (const QString& n : columns) {
      const QVariant v = rs->fields()[n].Value();
      if (n.startsWith(QLatin1String("Val")) && n != QLatin1String("Valuta"))
        f << QString::number(v.toDouble() + 0.0, 'f', 2);
      else
        f << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    out << f.join(QLatin1Char(' '));
  }
  return out.join(QStringLiteral(" | "));
}

TEST(AllocationCheckStatement, RowsAndAllocatedValuesByScopeCurrencyKindsAndFilters) {
  struct Case {
    const char* what;
    std::function<void(c::Selection&)> set;
    QString currency;
    const char* rows;
  };
  const Case cases[] = {
      // Every line with its pairs: the client return's cost value once over its two revenue rows, the storno
      // note's allocated value with the note's sign.
      {"allocated, lei", [](c::Selection&) {}, {},
       "Echivalent ROL 0 FV 1 9 1 95.20 80.00 BRUT MAG-2 24.00 | Echivalent ROL 0 FV 1 9 1 95.20 80.00 SEDIU EXPORT 16.00 "
       "| Echivalent ROL 0 FV 1 9 1 95.20 80.00 SEDIU MAG-1 40.00 | Echivalent ROL 0 FV 2 10 1 -47.60 -40.00 BRUT MAG-1 -25.00 "
       "| Echivalent ROL 0 FV 2 10 1 -47.60 -40.00 BRUT MAG-2 -15.00 | Echivalent ROL 0 EXP 1 13 1 500.00 500.00 SEDIU EXPORT 500.00 "
       "| Echivalent ROL 0 3 152 2 200.00 200.00 SEDIU MAG-2 200.00 | Echivalent ROL 0 AP 2 112 1 500.00 500.00 BRUT EXPORT 500.00 "
       "| Echivalent ROL 1 AP 1 102 1 100.00 100.00 SEDIU MAG-2 100.00 | Echivalent ROL 1 FA 1 59 1 178.50 100.00 SEDIU MAG-1 100.00 "
       "| Echivalent ROL 1 1 150 1 1000.00 1000.00 SEDIU MAG-1 1000.00 | Echivalent ROL 1 FA 2 60 1 -23.80 -20.00 BRUT MAG-2 -20.00 "
       "| Echivalent ROL 1 2 151 1 -300.00 -300.00 BRUT MAG-1 -300.00 | Echivalent ROL 1 IMP 1 63 1 49.00 49.00 BRUT EXPORT 49.00"},
      // Every line of the chosen notes, allocated or not; a note without an allocation header comes by its journal.
      {"all documents, expense notes", [](c::Selection& s) {
         s.kinds = {c::kind::ExpenseNotes};
         s.allDocuments = true;
       },
       {},
       "Echivalent ROL 1 1 150 1 1000.00 1000.00 SEDIU MAG-1 1000.00 | Echivalent ROL 1 1 150 2 1000.00 1000.00 - - 0.00 "
       "| Echivalent ROL 1 2 151 1 -300.00 -300.00 BRUT MAG-1 -300.00 | Echivalent ROL 1 2 151 2 -300.00 -300.00 - - 0.00 "
       "| Echivalent ROL 1 4 - 1 70.00 70.00 - - 0.00 | Echivalent ROL 1 4 - 2 70.00 70.00 - - 0.00"},
      // In a currency each document is divided by its own rate; sales and purchases are kept in "ROL".
      {"EUR", [](c::Selection&) {}, QStringLiteral("EUR"),
       "EUR 0 EXP 1 13 1 100.00 100.00 SEDIU EXPORT 100.00 | EUR 0 AP 2 112 1 100.00 100.00 BRUT EXPORT 100.00 "
       "| EUR 1 IMP 1 63 1 10.00 10.00 BRUT EXPORT 10.00"},
      {"ROL, payments and supplier invoices", [](c::Selection& s) { s.kinds = {c::kind::SupplierInvoices, c::kind::OtherPayments}; },
       QStringLiteral("ROL"),
       "ROL 1 AP 1 102 1 100.00 100.00 SEDIU MAG-2 100.00 | ROL 1 FA 1 59 1 178.50 100.00 SEDIU MAG-1 100.00 "
       "| ROL 1 FA 2 60 1 -23.80 -20.00 BRUT MAG-2 -20.00"},
      // Both invoice kinds: the foreign-trade branch takes the exports and the imports.
      {"both invoice kinds, revenue centre EXPORT", [](c::Selection& s) {
         s.kinds = {c::kind::SupplierInvoices, c::kind::ClientInvoices};
         s.revenueCentres = {QStringLiteral("EXPORT")};
       },
       {},
       "Echivalent ROL 0 FV 1 9 1 95.20 80.00 SEDIU EXPORT 16.00 | Echivalent ROL 0 EXP 1 13 1 500.00 500.00 SEDIU EXPORT 500.00 "
       "| Echivalent ROL 1 IMP 1 63 1 49.00 49.00 BRUT EXPORT 49.00"},
      {"supplier chosen on the shown panel", [](c::Selection& s) {
         s.kinds = {c::kind::SupplierInvoices};
         s.goodsPanel = true;
         s.partnerSide = c::PurchasesSide;
         s.partnerCode = QString::fromUtf8(centres_fixture::kSupplier);
         s.productType = QStringLiteral("MAT");
       },
       {},
       "Echivalent ROL 1 FA 1 59 1 178.50 100.00 SEDIU MAG-1 100.00 | Echivalent ROL 1 FA 2 60 1 -23.80 -20.00 BRUT MAG-2 -20.00 "
       "| Echivalent ROL 1 IMP 1 63 1 49.00 49.00 BRUT EXPORT 49.00"},
      {"an item typed as a pattern matches no item", [](c::Selection& s) { s.item = QStringLiteral("Zac%"); }, {}, ""},
  };
  for (const Case& k : cases) {
    c::Selection s = wholeYear();
    k.set(s);
    EXPECT_EQ(rows(allocationcheck::checkStatement(s, k.currency)), QString::fromUtf8(k.rows)) << k.what;
  }
}

// "Toate documentele" lists every line of the period of the five families; the pairs of a split line add up
// to the line's allocated value.
TEST(AllocationCheckStatement, AllDocumentsShowEveryLineAndTheSharesAddUp) {
  c::Selection s = wholeYear();
  s.allDocuments = true;
  const frame::Statement st = allocationcheck::checkStatement(s, {});
  ado::Connection* db = centres_fixture::connection();
  ado::RecordsetPtr lines = db->Execute(QStringLiteral("SELECT COUNT(DISTINCT Doc + '/' + CAST(Crt AS varchar(10))) FROM (") +
                                            st.text.left(st.text.lastIndexOf(QStringLiteral(" ORDER BY "))) + QStringLiteral(") X"),
                                        st.params);
  // 2 + 1 purchase lines, 2 sales, 2 foreign, 8 note lines, 2 other documents.
  EXPECT_EQ(lines->fields()[0].Value().toInt(), 17);
  ado::RecordsetPtr shares = db->Execute(QStringLiteral("SELECT SUM(ABS(ValR)) FROM (") +
                                             st.text.left(st.text.lastIndexOf(QStringLiteral(" ORDER BY "))) +
                                             QStringLiteral(") X WHERE Doc = 'FV 2'"),
                                         st.params);
  EXPECT_DOUBLE_EQ(shares->fields()[0].Value().toDouble(), 40.0);
}

}  // namespace
