// The allocation check's statement on the allocated fixture company, with three documents whose allocation does
// not add up: the rows and allocated values by document scope, currency, kinds and filters, and the differences
// it marks.
#include "db/tool/dbtool.h"
#include "fixture.h"
#include "platform/testing/testdb.h"
#include "reports/allocationcheck/check.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

namespace c = frame::centres;
using centres_fixture::day;
using centres_fixture::wholeYear;

// The fixture company with three documents more whose allocation does not add up (besides FA 1, whose second line
// has a cost row without its revenue side): FV 3 (130,00 lei net over two lines) allocates 90,00 of its first
// line of 100,00 and nothing of its second of 30,00; the import IMP 2 (EUR at 5,0000) allocates 120,00 of its
// line of 100,00 lei.
ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = centres_fixture::connection();
  const auto at = [](int month, int d) { return day(month, d).startOfDay(); };
  const QString client = QString::fromUtf8(centres_fixture::kClient), clientName = QString::fromUtf8(centres_fixture::kClientName);
  const QString supplier = QString::fromUtf8(centres_fixture::kSupplier),
                supplierName = QString::fromUtf8(centres_fixture::kSupplierName);
  testing_db::insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Valoare Neta", "Valoare TVA"},
                         {{"FV 3", 9, at(3, 10), client, clientName, 130, 24.7}});
  testing_db::insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount"},
                         {{"FV 3", 1, "P2", "Zacuscă 800g", 2, 50, 0}, {"FV 3", 2, "P1", "Făină albă de grâu", 1, 30, 0}});
  testing_db::insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Tip Valuta",
                                           "Curs Valutar", "Valoare Neta"},
                         {{"IMP 2", 63, at(5, 6), supplier, supplierName, "EUR", 5.0, 100}});
  testing_db::insertRows(c, "[Linii DocIntE]", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount"},
                         {{"IMP 2", 1, "P1", "Făină albă de grâu", 10, 10, 0}});
  testing_db::insertRows(c, "yC3", {"Document", "Data", "Cod", "Denumire", "Ec"},
                         {{"FV 3", at(3, 10), client, clientName, 9}, {"IMP 2", at(5, 6), supplier, supplierName, 63}});
  testing_db::insertRows(c, "yCR", {"Document", "CrtD", "Crt", "CodC", "CodD", "DenumireD", "Cont", "Valoare"},
                         {{"FV 3", 1, 1, "SEDIU", "P2", "Zacuscă 800g", "707", 90}, {"FV 3", 1, 1, "MAG-1", "P2", "Zacuscă 800g", "707", 90},
                          {"IMP 2", 1, 1, "BRUT", "P1", "Făină albă de grâu", "601", 120},
                          {"IMP 2", 1, 1, "EXPORT", "P1", "Făină albă de grâu", "601", 120}});
  return c;
}

// The named columns of the rows, "-" for NULL, amounts with two decimals; rows joined by " | ".
QString rows(const frame::Statement& st, const QStringList& columns = {"Valuta", "VC", "Doc", "EC", "Crt", "Valoare", "ValCRT",
                                                                        "Tip1", "Tip2", "ValR"},
             ado::Connection* db = company()) {
  ado::RecordsetPtr rs = db->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (const QString& n : columns) {
      const QVariant v = rs->fields()[n].Value();
      if ((n.startsWith(QLatin1String("Val")) && n != QLatin1String("Valuta")) || n.startsWith(QLatin1String("Rep")) ||
          n.startsWith(QLatin1String("Dif")))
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
      // The documents whose allocation does not add up, every line with its pairs (none: "-"); the documents that
      // add up (the client return over two revenue rows, the storno note, ...) are not listed.
      {"allocated, lei", [](c::Selection&) {}, {},
       "Echivalent ROL 0 FV 3 9 1 154.70 100.00 SEDIU MAG-1 90.00 | Echivalent ROL 0 FV 3 9 2 154.70 30.00 - - 0.00 "
       "| Echivalent ROL 1 FA 1 59 1 178.50 100.00 SEDIU MAG-1 100.00 | Echivalent ROL 1 FA 1 59 2 178.50 50.00 - - 0.00 "
       "| Echivalent ROL 1 IMP 2 63 1 100.00 100.00 BRUT EXPORT 120.00"},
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
      {"EUR", [](c::Selection&) {}, QStringLiteral("EUR"), "EUR 1 IMP 2 63 1 20.00 20.00 BRUT EXPORT 24.00"},
      {"ROL, payments and supplier invoices", [](c::Selection& s) { s.kinds = {c::kind::SupplierInvoices, c::kind::OtherPayments}; },
       QStringLiteral("ROL"), "ROL 1 FA 1 59 1 178.50 100.00 SEDIU MAG-1 100.00 | ROL 1 FA 1 59 2 178.50 50.00 - - 0.00"},
      // Both invoice kinds: the foreign-trade branch takes the exports and the imports; a pair filter keeps the
      // documents with a pair it takes.
      {"both invoice kinds, revenue centre EXPORT", [](c::Selection& s) {
         s.kinds = {c::kind::SupplierInvoices, c::kind::ClientInvoices};
         s.revenueCentres = {QStringLiteral("EXPORT")};
       },
       {}, "Echivalent ROL 1 IMP 2 63 1 100.00 100.00 BRUT EXPORT 120.00"},
      {"supplier chosen on the shown panel", [](c::Selection& s) {
         s.kinds = {c::kind::SupplierInvoices};
         s.goodsPanel = true;
         s.partnerSide = c::PurchasesSide;
         s.partnerCode = QString::fromUtf8(centres_fixture::kSupplier);
         s.productType = QStringLiteral("MAT");
       },
       // FA 1's unpaired line is not of the chosen product type: its other line adds up.
       {}, "Echivalent ROL 1 IMP 2 63 1 100.00 100.00 BRUT EXPORT 120.00"},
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
  ado::Connection* db = company();
  ado::RecordsetPtr lines = db->Execute(QStringLiteral("SELECT COUNT(DISTINCT Doc + '/' + CAST(Crt AS varchar(10))) FROM (") +
                                            st.text.left(st.text.lastIndexOf(QStringLiteral(" ORDER BY "))) + QStringLiteral(") X"),
                                        st.params);
  // 2 + 1 purchase lines, 2 + 2 sales, 2 + 1 foreign, 8 note lines, 2 other documents.
  EXPECT_EQ(lines->fields()[0].Value().toInt(), 20);
  ado::RecordsetPtr shares = db->Execute(QStringLiteral("SELECT SUM(ABS(ValR)) FROM (") +
                                             st.text.left(st.text.lastIndexOf(QStringLiteral(" ORDER BY "))) +
                                             QStringLiteral(") X WHERE Doc = 'FV 2'"),
                                         st.params);
  EXPECT_DOUBLE_EQ(shares->fields()[0].Value().toDouble(), 40.0);
}

// What the check shows of a document whose allocation does not add up: per line what it should allocate (an
// invoice's net line value), what it allocates (a cost row without its revenue side allocates nothing) and the
// difference, marked; per document the same sums. Worked by hand from the fixture above.
TEST(AllocationCheckStatement, TheDifferencesOfTheLinesAndDocumentsAreShownAndMarked) {
  const QStringList columns = {"Doc", "Crt", "ValCRT", "RepLinie", "DifLinie", "Marcaj", "ValNet", "RepDoc", "DifDoc", "MarcajDoc"};
  EXPECT_EQ(rows(allocationcheck::checkStatement(wholeYear(), {}), columns),
            "FV 3 1 100.00 90.00 10.00 DIFERENTA 130.00 90.00 40.00 DIFERENTA "
            "| FV 3 2 30.00 0.00 30.00 NEREPARTIZAT 130.00 90.00 40.00 DIFERENTA "
            "| FA 1 1 100.00 100.00 0.00  150.00 100.00 50.00 DIFERENTA "
            "| FA 1 2 50.00 0.00 50.00 NEREPARTIZAT 150.00 100.00 50.00 DIFERENTA "
            "| IMP 2 1 100.00 120.00 -20.00 DIFERENTA 100.00 120.00 -20.00 DIFERENTA");
  // In a currency the same, each document by its rate: IMP 2 allocates 24,00 EUR of 20,00.
  EXPECT_EQ(rows(allocationcheck::checkStatement(wholeYear(), QStringLiteral("EUR")), {"Doc", "ValNet", "RepDoc", "DifDoc"}),
            "IMP 2 20.00 24.00 -4.00");
  // "Toate documentele": every line, only those of the three documents marked; a note's lines that its allocation
  // does not name (its partner line) and a note without an allocation are not.
  c::Selection all = wholeYear();
  all.allDocuments = true;
  QStringList marked;
  for (const QString& r : rows(allocationcheck::checkStatement(all, {}), {"Doc", "Crt", "Marcaj"}).split(" | "))
    if (!r.endsWith(' ')) marked << r;
  EXPECT_EQ(marked.join(" | "), "FV 3 1 DIFERENTA | FV 3 2 NEREPARTIZAT | FA 1 2 NEREPARTIZAT | IMP 2 1 DIFERENTA");
}

// A document with two allocation headers in the period counts its pairs once: the sales invoice FV 1 and the note 3.
TEST(AllocationCheckStatement, TwoHeadersOfADocumentCountOnce) {
  ado::Connection* db = company();
  c::Selection all = wholeYear();
  all.allDocuments = true;
  const QString before = rows(allocationcheck::checkStatement(all, {}));
  db->BeginTrans();
  testing_db::insertRows(db, "yC3", {"Document", "Data", "Cod", "Denumire", "Ec"},
                         {{"FV 1", day(3, 3).startOfDay(), QString::fromUtf8(centres_fixture::kClient), "A doua repartizare", 9},
                          {"3", day(5, 5).startOfDay(), "", "A doua repartizare", 152}});
  const QString twice = rows(allocationcheck::checkStatement(all, {}));
  const QString listed = rows(allocationcheck::checkStatement(wholeYear(), {}), {"Doc"});
  db->RollbackTrans();
  EXPECT_EQ(twice, before);
  EXPECT_FALSE(listed.contains("FV 1")) << listed.toStdString();
}

// The demo's allocations add up: by default the check of its year lists no document.
TEST(AllocationCheckStatement, TheDemoListsNoDocument) {
  ado::Connection* demo = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), centres_fixture::year()));
  EXPECT_EQ(rows(allocationcheck::checkStatement(wholeYear(), {}), {"Doc", "Crt", "DifLinie"}, demo), "");
  // A note allocated on its depreciation line (the header's account) whose allocation rows are gone is listed: all
  // of that line unallocated. Its other lines (the depreciation accounts) are still not checked.
  demo->BeginTrans();
  const QString note = demo->Execute("SELECT min(Document) FROM yC3 WHERE Denumire = 'Amortizare luna 12'")->fields()[0].Value().toString();
  const QString line = rows(frame::Statement{"SELECT sum(abs(l.Debit - l.Credit)) AS ValCRT FROM zContaLinii_I l WHERE "
                                             "CAST(l.Document AS varchar(20)) = ? AND l.Cont = '6811'", {note}},
                            {"ValCRT"}, demo);
  demo->Execute("DELETE FROM yCR WHERE Document = ?", {note});
  QStringList marked;
  for (const QString& r :
       rows(allocationcheck::checkStatement(wholeYear(), {}), {"Doc", "RepLinie", "DifLinie", "Marcaj"}, demo).split(" | "))
    if (!r.endsWith(' ')) marked << r;
  demo->RollbackTrans();
  EXPECT_FALSE(note.isEmpty());
  EXPECT_EQ(marked.join(" | "), note + " 0.00 " + line + " NEREPARTIZAT");
}

}  // namespace
