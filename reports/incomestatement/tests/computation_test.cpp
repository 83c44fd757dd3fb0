// The cells of one column of the profit and loss account from its 33 sums.
#include "reports/frame/testkit/print.h"
#include "reports/incomestatement/computation.h"
#include "reports/incomestatement/tests/cells.h"

#include <gtest/gtest.h>

using namespace incomestatement;

namespace {

// Sums given by position; the others null.
Sums with(std::initializer_list<std::pair<int, double>> given) {
  Sums s{};
  for (const auto& [i, v] : given) s[size_t(i)] = v;
  return s;
}

}  // namespace

TEST(IncomeStatementCells, RowsTotalsAndResults) {
  struct Case {
    const char* what;
    Sums sums;
    const char* cells;
  };
  const QList<Case> cases = {
      {"no line read: only the loss rows and the totals, at 0", with({}), "33=0 35=0 38=0 39=0"},
      {"a sum of exactly 0 is a line read", with({{0, 0}}), "1=0 33=0 35=0 38=0 39=0"},
      {"711 credit balance goes to row 3", with({{2, 150.6}}), "3=151 33=0 34=151 38=151 39=0"},
      {"711 debit balance goes to row 4 as a positive number, the total takes it with its sign", with({{2, -150.6}}),
       "4=151 33=0 35=151 38=-151 39=0"},
      {"711 at 0 goes to row 4", with({{2, 0}}), "4=0 33=0 35=0 38=0 39=0"},
      {"711 under half a leu rounds to 0 and goes to row 4", with({{2, 0.4}}), "4=0 33=0 35=0 38=0 39=0"},
      {"a financial loss of 10.4 shows 10, not 11", with({{28, 10.4}}), "30=10 33=10 35=10 38=0 39=10"},
      {"halves away from zero", with({{0, 2.5}, {7, -2.5}}), "1=3 9=-3 33=0 34=6 38=3 39=-3"},
      {"totals add the rounded cells", with({{0, 0.4}, {1, 0.4}, {3, 0.4}}), "1=0 2=0 5=0 33=0 35=0 38=0 39=0"},
      {"a revenue row with more debit than credit is negative", with({{5, -2.3}}), "7=-2 33=0 35=2 38=-2 39=0"},
      {"financial profit and current result", with({{0, 1000}, {9, 300.2}, {21, 50.5}, {27, 20}}),
       "1=1000 11=300 23=51 29=20 32=31 34=731 38=1051 39=320"},
      {"extraordinary rows join the totals, not the results; tax feeds nothing",
       with({{0, 100}, {7, 40}, {30, 7.5}, {31, 3.49}, {32, 9}}), "1=100 9=40 33=0 34=60 36=8 37=3 38=108 39=43 40=9"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(cells(c.sums)), c.cells) << c.what;
}

TEST(IncomeStatementCells, AccountsOfTheRows) {
  // 621 counts in row 16 only; employers' contributions (646) count with 645 in row 17.
  auto sumOf = [](const QString& account) {
    QList<int> found;
    for (int i = 0; i < kSums; ++i)
      for (const QString& p : sums()[size_t(i)].prefixes)
        if (account.startsWith(p)) found << i;
    return found;
  };
  EXPECT_EQ(sumOf("6211"), QList<int>{14});
  EXPECT_EQ(sumOf("646"), QList<int>{15});
  EXPECT_EQ(sumOf("6451"), QList<int>{15});
  EXPECT_EQ(sumOf("6022"), QList<int>{11});
  EXPECT_EQ(sumOf("891"), QList<int>{});
  EXPECT_EQ(sumOf("121"), QList<int>{});
  EXPECT_TRUE(sums()[0].revenue);
  EXPECT_FALSE(sums()[32].revenue);
}

TEST(IncomeStatementCells, NamesAndPeriod) {
  EXPECT_EQ(cellName(7, Column::Only891), "R07_891");
  EXPECT_EQ(cellName(40, Column::AllEntries), "R40_Total");
  EXPECT_EQ(periodCaption(QDate(2026, 3, 31)), "incheiat la 31/03/2026");
  EXPECT_EQ(periodCaption(QDate(2027, 1, 5)), "incheiat la 05/01/2027");
}
