// The composed statement as text: its columns and order per criterion and variant, the document
// kinds of each family, and every chosen or typed value travelling as a parameter.
#include "platform/ado/error.h"
#include "reports/frame/testkit/print.h"
#include "reports/tradebook/query.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tradebook;

namespace {

// The period ends on the last day the user picks, while the statement's parameters carry the day
// after it: 31 March here becomes 1 April in the expectations below. Fields not set here keep the
// defaults of Filters.
Filters base(Kind kind = Kind::Sales) {
  Filters f;
  f.kind = kind;
  f.from = QDate(2026, 3, 1);
  f.to = QDate(2026, 3, 31);
  f.criterion = "Produse";
  f.sort = "Data";
  return f;
}

// The aliases of the select of one family (0 domestic, 1 foreign trade).
QStringList columns(const QString& sql, int family = 0) {
  // A family that is not in the statement gives an empty string from value(), and so an empty
  // list. The cut at the first FROM keeps aliases of tables and joins out of the result.
  const QString select = sql.split("\nUNION ALL\n").value(family).section("\nFROM ", 0, 0);
  QStringList names;
  // An alias counts only before a comma or at the end of the cut text, so the type in a CAST,
  // which is followed by a bracket, is not taken for a column. The last column is found only
  // because FROM has been cut off.
  static const QRegularExpression re(R"( AS (\w+)(?:,|$))");
  for (auto it = re.globalMatch(select); it.hasNext();) names << it.next().captured(1);
  return names;
}

// Takes everything after the first ORDER BY, so any text following the order would fail the
// comparison. Without an ORDER BY the result is empty.
QString orderBy(const QString& sql) { return sql.section("\nORDER BY ", 1); }

// The header must stand directly between WHERE and .EC, so CapDocInt does not match CapDocIntE and
// the kinds must be the first condition. No match gives an empty string, which the cases use for a
// family that is not read.
QString ecList(const QString& sql, const QString& header) {
  const QRegularExpression ec("WHERE " + QRegularExpression::escape(header) + R"(\.EC IN \(([\d, ]+)\))");
  return ec.match(sql).captured(1);
}

}  // namespace

TEST(TradeBookQuery, ColumnsAndOrderByCriterionVariantAndCurrency) {
  struct Case {
    QString criterion;
    bool totals;
    int currency;
    QString sort;
    QStringList columns;
    QString order;
  };
  const QStringList values = {"NrBaxuri", "Valoarea", "TVA", "ValoareaBruta"};
  const QStringList inCurrency = {"Valuta", "VNV", "TVAV", "VBV"};
  const QStringList detail = {"Criteriu", "DataD", "DataDoc", "Document", "Tert", "CheieDocument"};
  const QStringList dayDetail = {"Data", "DataD", "Criteriu", "DataDoc", "Document", "Tert", "CheieDocument"};
  // With totals the sort is ignored: Zi by Numar Document still orders by Data. In the detailed
  // variant it decides whether DataD or CheieDocument comes first, and for Zi by number Data
  // leads, so that a day's documents stay together. A currency puts Valuta ahead of everything,
  // and Curs is added to the detailed columns only.
  const QList<Case> cases = {
      {"Produse", true, 0, "Data", QStringList{"Criteriu"} + values, "Criteriu"},
      {"Zi", true, 0, "Data", QStringList{"Data", "Criteriu"} + values, "Data"},
      {"Clienti", true, 1, "Data", QStringList{"Criteriu"} + values + inCurrency, "Valuta, Criteriu"},
      {"Zi", true, 1, "Numar Document", QStringList{"Data", "Criteriu"} + values + inCurrency, "Valuta, Data"},
      {"Agenti", false, 0, "Data", detail + values, "Criteriu, DataD, CheieDocument"},
      {"Agenti", false, 0, "Numar Document", detail + values, "Criteriu, CheieDocument, DataD"},
      {"Zi", false, 0, "Data", dayDetail + values, "DataD"},
      {"Zi", false, 0, "Numar Document", dayDetail + values, "Data, CheieDocument, DataD"},
      {"Zi", false, 1, "Numar Document", dayDetail + values + inCurrency + QStringList{"Curs"},
       "Valuta, Data, CheieDocument, DataD"},
      {"Depozite", false, 1, "Data", detail + values + inCurrency + QStringList{"Curs"},
       "Valuta, Criteriu, DataD, CheieDocument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.criterion + (c.totals ? " totals " : " detailed ") + QString::number(c.currency)).toStdString());
    Filters f = base();
    f.criterion = c.criterion;
    f.totals = c.totals;
    f.currency = c.currency;
    f.sort = c.sort;
    const QString sql = composeStatement(f).text;
    EXPECT_EQ(columns(sql, 0), c.columns);
    EXPECT_EQ(columns(sql, 1), c.columns);  // the union keeps one column order
    EXPECT_EQ(orderBy(sql), c.order);
  }
}

TEST(TradeBookQuery, DocumentKindsByFamilySelectionAndTemporaryTrade) {
  struct Case {
    Kind kind;
    int selection;
    bool temporary;
    QString domestic, foreign;  // foreign empty: the family is not read
  };
  // The lists are compared as text, so the order of the numbers counts too. The temporary flag
  // adds one kind to the foreign list (79 for sales, 89 for purchases), and has no effect under
  // selection 1, which drops that family. Selection 2 is not simply the rest of selection 0: for
  // sales it also brings in 11 and 12.
  const QList<Case> cases = {
      {Kind::Sales, 0, false, "5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76", "13, 77, 78"},
      {Kind::Sales, 0, true, "5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76", "13, 77, 78, 79"},
      {Kind::Sales, 1, true, "5, 6, 7, 8", ""},
      {Kind::Sales, 2, false, "9, 10, 11, 12, 72, 73, 74, 75, 76", "13, 77, 78"},
      {Kind::Purchases, 0, true, "55, 56, 57, 58, 80, 81, 59, 60, 84, 85, 86", "63, 87, 88, 89"},
      {Kind::Purchases, 1, false, "55, 56, 57, 58, 80, 81", ""},
      {Kind::Purchases, 2, false, "59, 60, 61, 62, 82, 83, 84, 85, 86", "63, 87, 88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.domestic.toStdString());
    Filters f = base(c.kind);
    f.selection = c.selection;
    f.temporary = c.temporary;
    const QString sql = composeStatement(f).text;
    // The domestic family is read under a different header for sales and purchases; the foreign
    // one uses CapDocIntE for both.
    EXPECT_EQ(ecList(sql, c.kind == Kind::Sales ? "CAP_IESIRI" : "CapDocInt"), c.domestic);
    EXPECT_EQ(ecList(sql, "CapDocIntE"), c.foreign);
    EXPECT_EQ(sql.contains("UNION ALL"), !c.foreign.isEmpty());
  }
}

TEST(TradeBookQuery, EveryChosenOrTypedValueIsAParameter) {
  // The quote would end an SQL literal if the value were pasted into the text. Each field adds its
  // own suffix, so two parameters in swapped places fail the comparison.
  const QString hostile = "O'Brien'; DROP TABLE An; --";
  Filters f = base(Kind::Purchases);
  f.depots = {7, 12};
  f.agentCode = "4";
  f.producerCode = hostile + "P";
  // Bound as 5, one less than the value chosen here.
  f.productKind = 6;
  f.productType = hostile + "T";
  f.productGroup = hostile + "G";
  f.productSubgroup = hostile + "S";
  // Only switches the product filter on: the code below is what gets bound, and this text appears
  // neither in the statement nor among the parameters.
  f.productText = "Paine";
  f.productCode = hostile + "C";
  f.partnerType = hostile + "PT";
  f.partnerCategory = hostile + "PC";
  f.partnerCode = hostile + "F";
  f.partnerAccount = hostile + "401";
  f.stockAccount = hostile + "371";
  f.expenseAccount = hostile + "607";
  f.revenueAccount = hostile + "707";
  const frame::Statement st = composeStatement(f);
  EXPECT_FALSE(st.text.contains("O'Brien"));
  EXPECT_FALSE(st.text.contains("Paine"));
  // One marker for each value; a missing or surplus parameter would shift all those after it.
  EXPECT_EQ(st.text.count('?'), st.params.size());
  // The domestic family's values, in the order of their markers; the foreign-trade family repeats them.
  const QVariantList family = {7, 12, 4, QDate(2026, 3, 1), QDate(2026, 4, 1),
                               hostile + "P", 5, hostile + "T", hostile + "G", hostile + "S", hostile + "C",
                               hostile + "PT", hostile + "PC", hostile + "F", hostile + "401",
                               hostile + "371", hostile + "607", hostile + "707"};
  // Stops the test on a wrong count, since the checks below index into the list. One family has 18
  // values, so 36 are expected.
  ASSERT_EQ(st.params.size(), 2 * family.size());
  EXPECT_EQ(st.params.mid(0, family.size()), family);
  EXPECT_EQ(st.params.mid(family.size()), family);
  // Variants of different numeric types can compare equal, so the type of the two depots and the
  // agent is checked on its own. The agent was given as the text "4".
  for (const QVariant& v : st.params.mid(0, 3)) EXPECT_EQ(v.typeId(), QMetaType::Int);
  EXPECT_EQ(st.params[3].typeId(), QMetaType::QDate);
}

TEST(TradeBookQuery, FiltersLeftBlankAddNothing) {
  Filters f = base();
  f.productType = "   ";     // blank after trimming
  f.partnerCode = " ";
  f.productText = "";
  f.productCode = "P1";      // a code without its text does not filter
  f.agentCode = "  ";
  // Two dates for each of the two families and nothing else, so none of the blank fields left a
  // marker or an empty value behind.
  const frame::Statement st = composeStatement(f);
  // the period of each family
  EXPECT_EQ(st.params, QVariantList({QDate(2026, 3, 1), QDate(2026, 4, 1), QDate(2026, 3, 1), QDate(2026, 4, 1)}));
}

TEST(TradeBookQuery, RefusesWhatCannotBeComposed) {
  Filters f = base();
  f.criterion = "Culori";
  EXPECT_THROW(composeStatement(f), ado::Error);
  // Starts again from valid filters, otherwise the unknown criterion could raise the error
  // expected from the agent.
  f = base();
  // Begins with a digit on purpose: a conversion that stops at the first non-digit would accept it
  // as 4.
  f.agentCode = "4 OR 1=1";
  // Written out instead of EXPECT_THROW because the error's number is checked as well.
  try {
    composeStatement(f);
    FAIL() << "an agent that is no number was composed";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.Number, 13);
  }
}
