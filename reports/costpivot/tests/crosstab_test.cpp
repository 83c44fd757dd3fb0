// The centre crosstab's statement on the allocated fixture company: the cells by report kind, period
// grouping, currency and filters; the total in lei against the pairs' signed values; the days without a
// usable rate; a zero rate stopping the statement by its SQLSTATE.
#include "fixture.h"
#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"
#include "reports/allocationcheck/check.h"
#include "reports/costpivot/crosstab.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest finds this printer by the namespace of its argument, and QString is global, so it stands
// outside the unnamed namespace. Failures then show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

namespace c = frame::centres;
using costpivot::Grouping;
using costpivot::Kind;
using centres_fixture::day;
using centres_fixture::wholeYear;

// The fixture's year as text. cells() writes it as Y, so the expected rows hold whatever year the
// fixture uses.
QString year() { return QString::number(centres_fixture::year()); }

// Rows as "[Den ]Data Tip1 Tip2 Valoare", values with two decimals, joined by " | "; the year written Y.
QString cells(const frame::Statement& st) {
  ado::RecordsetPtr rs = centres_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->fields().Count(); ++i) {
      const QString n = rs->fields()[i].Name();
      // Ordine serves only to sort. Its effect is still tested, because the rows are joined in the
      // order they arrive.
      if (n.compare(QLatin1String("Ordine"), Qt::CaseInsensitive) == 0) continue;
      const QVariant v = rs->fields()[i].Value();
      // The year is replaced in the labels and names but not in Valoare, where the same digits
      // could be part of an amount.
      f << (n.compare(QLatin1String("Valoare"), Qt::CaseInsensitive) == 0 ? QString::number(v.toDouble(), 'f', 2)
                                                                          : v.toString().replace(year(), QStringLiteral("Y")));
    }
    out << f.join(QLatin1Char(' '));
  }
  return out.join(QStringLiteral(" | "));
}

// Each case sets its filters on a whole-year selection and compares the complete list of cells, so
// a row too many fails as surely as a missing one.
TEST(CostPivotStatement, CellsByKindGroupingCurrencyAndFilters) {
  // The rate goes through rateColumn() as it does in runPlan(), so the EUR case sends the
  // identifier in the form the window would. There 500 lei come out as 100.00, a rate of 5.
  const QString eur = *c::rateColumn(QStringLiteral("EUR"), {QStringLiteral("EUR"), QStringLiteral("USD")});
  struct Case {
    const char* what;
    std::function<void(c::Selection&)> set;
    Kind kind;
    Grouping grouping;
    QString rate;
    const char* rows;
  };
  // The cells of the first case add up to the total checked in the next test: 451 + 275 + 29 + 516
  // - 1060 + 100 = 311.
  const Case cases[] = {
      // Every kind, by year: the hidden goods panel's "Furnizori" narrows nothing; the client return's cost value
      // counts once over its two revenue rows.
      {"year, lei", [](c::Selection&) {}, Kind::Total, Grouping::Year, {},
       "Y BRUT EXPORT 451.00 | Y BRUT MAG-1 275.00 | Y BRUT MAG-2 29.00 | Y SEDIU EXPORT 516.00 | Y SEDIU MAG-1 -1060.00 "
       "| Y SEDIU MAG-2 100.00"},
      // Months in calendar order, not in the order of their labels' text.
      {"months in order", [](c::Selection& s) { s.kinds = {0, 3}; }, Kind::Total, Grouping::Month, {},
       "1/Y SEDIU MAG-1 -100.00 | 3/Y BRUT MAG-1 -25.00 | 3/Y BRUT MAG-2 29.00 | 3/Y SEDIU EXPORT 16.00 "
       "| 3/Y SEDIU MAG-1 40.00 | 5/Y SEDIU EXPORT 500.00 | 12/Y BRUT EXPORT -49.00"},
      {"days, by item", [](c::Selection& s) { s.kinds = {3}; }, Kind::ByItem, Grouping::Day, {},
       "Făină albă de grâu 05/05/Y SEDIU EXPORT 500.00 | Zacuscă 800g 03/03/Y BRUT MAG-1 -25.00 "
       "| Zacuscă 800g 03/03/Y BRUT MAG-2 9.00 | Zacuscă 800g 03/03/Y SEDIU EXPORT 16.00 | Zacuscă 800g 03/03/Y SEDIU MAG-1 40.00"},
      {"by partner name, notes and other documents",
       [](c::Selection& s) { s.kinds = {1, 2, 4, 5}; }, Kind::ByPartner, Grouping::Year, {},
       "Diferențe de curs încasare Y SEDIU MAG-2 200.00 | Întreprinderea Individuală Ştefan Ţăranu–Mărășești Y BRUT EXPORT 500.00 "
       "| Moara de Grâu și Făină Câmpina SRL – depozit Mizil Y SEDIU MAG-2 -100.00 | Salarii ianuarie – secția brutărie Y SEDIU "
       "MAG-1 -1000.00 | Stornare pază Y BRUT MAG-1 300.00"},
      {"by account, one account ticked", [](c::Selection& s) { s.accounts = {QStringLiteral("628")}; }, Kind::ByAccount,
       Grouping::Year, {}, "628 Y BRUT MAG-1 300.00 | 628 Y SEDIU MAG-2 -100.00"},
      {"revenue centre and cost group",
       [](c::Selection& s) {
         // The whole year has two cells for MAG-2, BRUT with 29.00 and SEDIU with 100.00. The cost
         // group keeps only the first, so the two filters apply together.
         s.costGroups = {QStringLiteral("PROD")};
         s.revenueCentres = {QStringLiteral("MAG-2")};
       },
       Kind::Total, Grouping::Year, {}, "Y BRUT MAG-2 29.00"},
      {"item equal to its text", [](c::Selection& s) { s.item = QStringLiteral("Zacuscă 800g"); }, Kind::Total, Grouping::Year, {},
       "Y BRUT MAG-1 -25.00 | Y BRUT MAG-2 9.00 | Y SEDIU EXPORT 16.00 | Y SEDIU MAG-1 40.00"},
      {"an item pattern is no pattern", [](c::Selection& s) { s.item = QStringLiteral("Zac%"); }, Kind::Total, Grouping::Year, {}, ""},
      {"product category drops what is no product",
       [](c::Selection& s) {
         s.goodsPanel = true;
         // BothSides is neither Clients nor Suppliers, so crosstabStatement adds no partner
         // condition and the category alone narrows the rows, even with the panel shown.
         s.partnerKind = c::BothSides;
         s.category = 1;  // Fel 0
       },
       Kind::Total, Grouping::Year, {}, "Y BRUT EXPORT -49.00 | Y BRUT MAG-2 20.00 | Y SEDIU EXPORT 500.00 | Y SEDIU MAG-1 -100.00"},
      {"shown panel, clients", [](c::Selection& s) {
         // With the panel shown and Clients chosen, the partner condition does enter the
         // statement, unlike in the first case, where the panel is hidden.
         s.goodsPanel = true;
         s.partnerKind = c::Clients;
         s.partnerSide = c::SalesSide;
       },
       Kind::Total, Grouping::Year, {},
       "Y BRUT EXPORT 500.00 | Y BRUT MAG-1 -25.00 | Y BRUT MAG-2 9.00 | Y SEDIU EXPORT 516.00 | Y SEDIU MAG-1 40.00"},
      {"shown panel, a supplier chosen", [](c::Selection& s) {
         // partnerKind is not set here and keeps the value wholeYear() gives it. The four cells
         // match the values listed in the next test for codes 59, 60, 63 and 102.
         s.goodsPanel = true;
         s.partnerSide = c::PurchasesSide;
         s.partnerCode = QString::fromUtf8(centres_fixture::kSupplier);
       },
       Kind::Total, Grouping::Year, {},
       "Y BRUT EXPORT -49.00 | Y BRUT MAG-2 20.00 | Y SEDIU MAG-1 -100.00 | Y SEDIU MAG-2 -100.00"},
      {"EUR on the day of the export", [](c::Selection& s) { s.from = s.to = day(5, 5); }, Kind::Total, Grouping::Day, eur,
       "05/05/Y SEDIU EXPORT 100.00 | 05/05/Y SEDIU MAG-2 40.00"},
  };
  for (const Case& k : cases) {
    // A fresh selection for each case, so no filter carries over to the next.
    c::Selection s = wholeYear();
    k.set(s);
    EXPECT_EQ(cells(costpivot::crosstabStatement(s, k.kind, k.grouping, k.rate)), QString::fromUtf8(k.rows)) << k.what;
  }
}

// In lei the crosstab adds up to the signed sum of the entries' cost values, each counted once.
TEST(CostPivotStatement, TotalInLeiIsTheSignedSumOfTheCostValues) {
  ado::RecordsetPtr rs = centres_fixture::connection()->Execute(
      [] {
        // The ORDER BY is cut off because T-SQL refuses one inside a derived table.
        const frame::Statement st = costpivot::crosstabStatement(wholeYear(), Kind::Total, Grouping::Day, {});
        return QStringLiteral("SELECT SUM(Valoare) FROM (") + st.text.left(st.text.indexOf(QStringLiteral(" ORDER BY "))) +
               QStringLiteral(") X");
      }(),
      costpivot::crosstabStatement(wholeYear(), Kind::Total, Grouping::Day, {}).params);
  // 59: -100, 60: +20, 9: +80, 10: -40, 13: +500, 63: -49, 150: -1000, 151: +300, 152: +200, 102: -100, 112: +500
  EXPECT_DOUBLE_EQ(rs->fields()[0].Value().toDouble(), 311.0);
  // A second allocation header of the sales invoice FV 1 the same day: its 80,00 still count once.
  ado::Connection* db = centres_fixture::connection();
  // The extra header exists only inside this transaction, so the tests that share the fixture do
  // not see it.
  db->BeginTrans();
  testing_db::insertRows(db, "yC3", {"Document", "Data", "Cod", "Denumire", "Ec"},
                         {{"FV 1", day(3, 3).startOfDay().addSecs(10 * 3600), QString::fromUtf8(centres_fixture::kClient),
                           "A doua repartizare", 9}});
  // Must run before the rollback, while FV 1 has two headers. Joined to both, its 80 would count
  // as 160 and the total would be 391 instead of 311.
  const QString twice = cells(costpivot::crosstabStatement(wholeYear(), Kind::Total, Grouping::Year, {}));
  db->RollbackTrans();
  // This statement runs after the rollback, on the fixture as it was, and gives the cells to
  // compare with.
  EXPECT_EQ(twice, cells(costpivot::crosstabStatement(wholeYear(), Kind::Total, Grouping::Year, {})));
}

// Checks first the list of days that lack a usable rate, then what happens when a rate of 0
// reaches the crosstab itself.
TEST(CostPivotStatement, DaysWithoutAUsableRateAndTheZeroRate) {
  ado::Connection* db = centres_fixture::connection();
  const struct {
    const char* column;
    int fromMonth;
    const char* days;
  } cases[] = {
      {"[EUR]", 1, "31/01 | 03/03 | 31/12"},  // no row, no row, a rate of 0
      {"[USD]", 1, "01/01 | 31/01 | 03/03"},  // a row without a USD value, no rows
      {"[EUR]", 4, "31/12"},
  };
  // A missing row, an empty value and a rate of 0 are all reported. The third case starts in
  // April, which leaves out 31/01 and 03/03 and keeps only 31/12.
  for (const auto& k : cases) {
    const frame::Statement st = c::missingRateStatement(day(k.fromMonth, 1), day(12, 31), QString::fromLatin1(k.column));
    ado::RecordsetPtr rs = db->Execute(st.text, st.params);
    QStringList d;
    for (; !rs->EOF_(); rs->MoveNext()) d << rs->fields()[0].Value().toDate().toString(QStringLiteral("dd/MM"));
    EXPECT_EQ(d.join(QStringLiteral(" | ")), QString::fromLatin1(k.days)) << k.column << " " << k.fromMonth;
  }
  // Only the first line of the message is compared, the one that carries the number of days.
  EXPECT_EQ(c::missingRateMessage(2, day(3, 3)).section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Atentie  nu este introdus cursul valutar pentru 2 zile,"));
  // A rate of 0 met by the report itself (set after the check) stops the statement as a division by zero.
  c::Selection s = wholeYear();
  // The fixture's EUR rate on this day is 0. The row exists, so the join keeps the documents and
  // the division takes place; on a day without a row they would merely drop out.
  s.from = s.to = day(12, 31);
  const frame::Statement st = costpivot::crosstabStatement(s, Kind::Total, Grouping::Day, QStringLiteral("[EUR]"));
  try {
    db->Execute(st.text, st.params);
    // Reached only if the statement ran without an error; otherwise the test would pass without
    // having checked anything.
    ADD_FAILURE() << "no error";
  } catch (const ado::Error& e) {
    // 22012 is the standard SQLSTATE for division by zero.
    EXPECT_EQ(e.SqlState, QStringLiteral("22012"));
  }
}

// On the demo company: the crosstab's total in lei is the signed sum of the cost values of the entries that
// have both sides, each counted once; "Toate documentele" lists every line of the five families in the period.
TEST(CentreReportsDemo, TheTotalsAgreeWithTheAllocationsAndEveryLineIsListed) {
  ado::Connection* demo = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), centres_fixture::year()));
  c::Selection s = wholeYear();
  // Grouped by partner name and month on purpose: splitting the values into more cells must not
  // change their sum.
  const frame::Statement st = costpivot::crosstabStatement(s, Kind::ByPartner, Grouping::Month, {});
  ado::RecordsetPtr total =
      demo->Execute(QStringLiteral("SELECT SUM(Valoare) FROM (") + st.text.left(st.text.lastIndexOf(QStringLiteral(" ORDER BY "))) +
                        QStringLiteral(") X"),
                    st.params);
  // Reaches the same total by another route, from the allocation entries themselves. It sums the
  // entries with Tip 0 and asks by EXISTS for a partner with Tip 1 on the same document, CrtD and
  // Crt. A join there would count an entry once for each partner row.
  ado::RecordsetPtr expected = demo->Execute(QStringLiteral(
      "SELECT SUM(y.Valoare * CASE WHEN h.Ec IN (%1) THEN 1 ELSE -1 END) FROM yCR y "
      "INNER JOIN yC3 h ON h.Document = y.Document INNER JOIN yC2 s ON s.CodC = y.CodC INNER JOIN yC1 g ON g.Cod = s.Cod AND g.Tip = 0 "
      "WHERE h.Ec IN (%2) AND EXISTS (SELECT 1 FROM yCR r INNER JOIN yC2 rs ON rs.CodC = r.CodC INNER JOIN yC1 rg ON rg.Cod = rs.Cod "
      "AND rg.Tip = 1 WHERE r.Document = y.Document AND r.CrtD = y.CrtD AND r.Crt = y.Crt)")
                                                 .arg(c::codeList(c::positiveCodes()),
                                                      c::codeList(QList<int>() << c::documentKinds()[0].codes << c::documentKinds()[1].codes
                                                                               << c::documentKinds()[2].codes << c::documentKinds()[3].codes
                                                                               << c::documentKinds()[4].codes << c::documentKinds()[5].codes)));
  EXPECT_NEAR(total->fields()[0].Value().toDouble(), expected->fields()[0].Value().toDouble(), 0.005);
  // Guards against an empty demo company, where both sums would be 0 and the comparison above
  // would prove nothing.
  EXPECT_NE(expected->fields()[0].Value().toDouble(), 0.0);

  // Set after the crosstab statement was built, so it affects only the check statement below.
  s.allDocuments = true;
  const frame::Statement all = allocationcheck::checkStatement(s, {});
  // Counts distinct lines, so a line that the check lists on several rows counts once, as it does
  // in the tables counted next.
  ado::RecordsetPtr listed = demo->Execute(
      QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT TD, Doc, Crt FROM (") +
          all.text.left(all.text.lastIndexOf(QStringLiteral(" ORDER BY "))) + QStringLiteral(") X) Y"),
      all.params);
  // Adds five counts, one for each family of documents. Only the fourth has a date condition, and
  // it takes the statement's single parameter, 1 January.
  ado::RecordsetPtr lines = demo->Execute(QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM [Linii DocIntE] l INNER JOIN CapDocIntE h ON h.Document = l.Document) "
      "+ (SELECT COUNT(*) FROM Linii_IESIRI l INNER JOIN Cap_IESIRI h ON h.Document = l.Document "
      "   WHERE h.EC IN (9, 10, 11, 12, 72, 73, 74, 75, 76)) "
      "+ (SELECT COUNT(*) FROM [Linii DocInt] l INNER JOIN CapDocInt h ON h.Document = l.Document "
      "   WHERE h.EC IN (59, 60, 61, 62, 82, 83, 84, 85, 86)) "
      "+ (SELECT COUNT(*) FROM zContaLinii_I l INNER JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
      "   WHERE h.Jurnal IN ('JC', 'JV', 'OD') AND h.DataDocument >= ? AND EXISTS (SELECT 1 FROM zContaLinii_I d "
      "   WHERE d.Document = h.IdDocument AND d.Debit <> 0)) "
      "+ (SELECT COUNT(*) FROM CapApi WHERE Ec IN (101, 102, 103, 104, 105, 111, 112, 113, 114, 115))"),
      {day(1, 1).startOfDay()});
  EXPECT_EQ(listed->fields()[0].Value().toLongLong(), lines->fields()[0].Value().toLongLong());
}

// What a user types reaches the server as a value: quotes and long texts match nothing, a NUL is refused
// whole instead of being cut short.
TEST(CostPivotStatement, TypedTextsTravelAsValues) {
  ado::Connection* db = centres_fixture::connection();
  // The NUL stands in the middle, so a text cut short there would become "Zacuscă", a different
  // value that would be searched without any error.
  const QString nul = QStringLiteral("Zacuscă") + QChar(0) + QStringLiteral(" 800g");
  // Three texts: one with a quote that would end a literal if it were pasted into the SQL, one of
  // 10000 characters, and the one with the NUL.
  for (const QString& typed : {QStringLiteral("O'Brien'); DELETE FROM yCR; --"), QString(10000, QChar(0x0103)), nul}) {
    c::Selection s = wholeYear();
    // The same text goes in as item and as account, so both filters are tried with it.
    s.item = typed;
    s.accounts = {typed};
    const frame::Statement st = costpivot::crosstabStatement(s, Kind::ByItem, Grouping::Month, {});
    try {
      EXPECT_EQ(cells(st), QString()) << typed.left(20).toStdString();
      // Reached only when the statement ran, which must not happen for the text with the NUL.
      EXPECT_NE(typed, nul);
    } catch (const ado::Error& e) {
      // An error is accepted for the NUL text alone, and only with SQLSTATE 22021, a character the
      // server's encoding does not allow.
      EXPECT_EQ(typed, nul);
      EXPECT_EQ(e.SqlState, QStringLiteral("22021"));
    }
  }
  ado::RecordsetPtr rs = db->Execute(QStringLiteral("SELECT COUNT(*) FROM yCR"));
  // The fixture's 28 allocation rows are all still there, so the DELETE inside the first text was
  // never executed.
  EXPECT_EQ(rs->fields()[0].Value().toInt(), 28);
}

}  // namespace
