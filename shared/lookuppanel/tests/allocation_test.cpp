// The allocation list's arithmetic: distribution, restore, row edits and the saved split.
#include "shared/lookuppanel/allocation.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/forms/tests/qtprint.h"  // readable texts in failure messages

using namespace lookuppanel;

namespace {

const QDateTime kDate(QDate(2026, 3, 10), QTime(0, 0));

// Rows of documents D1, D2, ... with these balances (and column 7 as a query might give it).
QVector<AllocationRow> rows(const QStringList& balances) {
  QVector<AllocationRow> r;
  for (int i = 0; i < balances.size(); ++i)
    r.append({QString("0%1/02/2026").arg(i + 1), QString("D%1").arg(i + 1), "9", "5,000.00", balances[i], "77", "4.97"});
  return r;
}

QStringList column7(const Allocation& a) {
  QStringList t;
  for (int i = 0; i < a.rowCount(); ++i) t << a.allocatedText(i);
  return t;
}

}  // namespace

TEST(Allocation, DistributesRowByRowUpToEachBalance) {
  struct Case {
    double amount;
    QStringList balances;
    QStringList allocated;
    double total, rest;
  };
  const Case cases[] = {
      {1000, {"300", "500", "400"}, {"300", "500", "200"}, 1000, 0},
      {100, {"300", "200"}, {"100", "0.00"}, 100, 0},
      {1000, {"300", "500"}, {"300", "500"}, 800, 200},
      {800, {"300", "500", "400"}, {"300", "500", "0"}, 800, 0},  // an exact fit takes the whole balance
      {2000, {"1,300.00", "250.5"}, {"1,300.00", "250.5"}, 1550.5, 449.5},
      {10.005, {"300"}, {"10"}, 10, 0},  // the amount rounded to cents, half to even
      {700, {"300", "-50", "500"}, {"300", "0.00", "400"}, 700, 0},  // a credit document takes nothing
      {100, {"0", "-1,250.00", "150"}, {"0.00", "0.00", "100"}, 100, 0},
  };
  for (const Case& c : cases) {
    Allocation a;
    a.open(rows(c.balances), c.amount, 4.97, kDate, 111, std::nullopt);
    EXPECT_EQ(column7(a), c.allocated) << c.amount;
    EXPECT_DOUBLE_EQ(a.allocated(), c.total) << c.amount;
    EXPECT_DOUBLE_EQ(a.remaining(), c.rest) << c.amount;
  }
}

TEST(Allocation, SavesOneItemPerAllocatedRowAndTheRest) {
  Allocation a;
  a.open(rows({"300", "500"}), 1000, 4.97, kDate, 111, std::nullopt);
  const auto items = a.save(true);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3);
  const SplitItem& first = items->at(0);
  EXPECT_EQ(first.Nr, 1);
  EXPECT_EQ(first.Document, "D1");
  EXPECT_EQ(first.Suma, 300);
  EXPECT_EQ(first.Curs, 4.97);
  EXPECT_EQ(first.ValIni, 5000);
  EXPECT_EQ(first.Data.date(), QDate(2026, 2, 1));
  EXPECT_EQ(first.Ec, 9);
  EXPECT_EQ(first.Text, "");
  EXPECT_EQ(items->at(1).Document, "D2");
  const SplitItem& rest = items->at(2);
  EXPECT_EQ(rest.Nr, 4);  // two rows and the header, plus one
  EXPECT_EQ(rest.Document, "NEREPARTIZAT");
  EXPECT_EQ(rest.Suma, 200);
  EXPECT_EQ(rest.Curs, 4.97);
  EXPECT_EQ(rest.ValIni, 1000);
  EXPECT_EQ(rest.Data, kDate);
  EXPECT_EQ(rest.Ec, 111);
}

TEST(Allocation, SaveRules) {
  // Every row at 0: the whole amount, rounded, unallocated.
  Allocation zero;
  zero.open(rows({"0", "0"}), 99.995, 1, kDate, 0, std::nullopt);
  auto items = zero.save(true);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1);
  EXPECT_EQ(items->at(0).Document, "NEREPARTIZAT");
  EXPECT_EQ(items->at(0).Suma, 100);

  // A row of exactly 0.01 is not stored, and a rest of 0.01 makes no item.
  Allocation cent;
  cent.open(rows({"0.01", "100"}), 100.01, 1, kDate, 0, std::nullopt);
  items = cent.save(true);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1);
  EXPECT_EQ(items->at(0).Document, "D2");

  // An empty list: the whole amount unallocated, numbered 1.
  Allocation empty;
  empty.open({}, 1234.5, 4.9, kDate, 7, std::nullopt);
  items = empty.save(false);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1);
  EXPECT_EQ(items->at(0).Nr, 1);
  EXPECT_EQ(items->at(0).Suma, 1234.5);
  EXPECT_EQ(items->at(0).ValIni, 1234.5);
  EXPECT_EQ(items->at(0).Ec, 7);

  // A list with a credit document saves as it opens; its row is never stored.
  Allocation credit;
  credit.open(rows({"300", "-50", "500"}), 700, 1, kDate, 0, std::nullopt);
  items = credit.save(true);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2);
  EXPECT_EQ(items->at(0).Document, "D1");
  EXPECT_EQ(items->at(1).Document, "D3");
  EXPECT_EQ(items->at(1).Suma, 400);
}

TEST(Allocation, ACreditRowCanBeSetToZeroButTakesNothingMore) {
  Allocation a;
  a.open(rows({"300", "-50", "500"}), 700, 1, kDate, 0, std::nullopt);
  struct Step { const char* typed; bool asTyped; const char* cell; double total; };
  const Step steps[] = {
      {"0", true, "0.00", 700},
      {"20", false, "0.00", 700},  // cut to 0, never to the negative balance
      {"", true, "0.00", 700},
  };
  for (const Step& s : steps) {
    const auto r = a.store(1, s.typed);
    EXPECT_EQ(r.asTyped, s.asTyped) << s.typed;
    EXPECT_EQ(a.allocatedText(1), s.cell) << s.typed;
    EXPECT_DOUBLE_EQ(a.allocated(), s.total) << s.typed;
  }
  EXPECT_TRUE(a.save(true));
}

TEST(Allocation, EditsAreCutToTheBalanceAndToWhatIsLeft) {
  Allocation a;
  a.open(rows({"300", "500", "400"}), 1000, 1, kDate, 0, std::nullopt);
  struct Step {
    int row;
    const char* typed;
    bool asTyped;
    const char* editor;  // what the editor shows when cut
    const char* cell;
    double total;
  };
  const Step steps[] = {
      {1, "249,5", true, "", "249.50", 749.5},     // "," before the decimals, as the editor shows it
      {1, "250", true, "", "250.00", 750},         // room made on row 2
      {0, "350", false, "300", "300.00", 750},     // above the balance
      {2, "400", true, "", "400.00", 950},
      {1, "500", false, "300", "300.00", 1000},    // above what is left of the amount
      {1, "300", true, "", "300.00", 1000},        // the second attempt fits
      {1, "300.01", false, "300", "300.00", 1000}, // not a cent above the amount
      {1, "", true, "", "0.00", 700},              // empty counts as 0
      {1, ".", true, "", "0.00", 700},             // so does a lone "."
  };
  for (const Step& s : steps) {
    const auto r = a.store(s.row, s.typed);
    EXPECT_EQ(r.asTyped, s.asTyped) << s.typed;
    EXPECT_EQ(r.editorText, s.editor) << s.typed;
    EXPECT_EQ(a.allocatedText(s.row), s.cell) << s.typed;
    EXPECT_DOUBLE_EQ(a.allocated(), s.total) << s.typed;
    EXPECT_DOUBLE_EQ(a.remaining(), 1000 - s.total) << s.typed;
  }
  EXPECT_EQ(a.editorText(0), "300");
}

TEST(Allocation, PutsAnEarlierSplitBackWithoutGoingAboveTheAmount) {
  const QVector<SplitItem> earlier = {
      {1, "D2", 120, 1, 0, kDate, 0, {}},
      {2, "D9", 50, 1, 0, kDate, 0, {}},            // no longer listed: left out
      {3, "D1", 400, 1, 0, kDate, 0, {}},           // above D1's balance: comes back as it was
      {4, "D3", 600, 1, 0, kDate, 0, {}},           // would go above the amount: left out
      {5, "NEREPARTIZAT", 330, 1, 0, kDate, 0, {}},
  };
  Allocation a;
  a.open(rows({"300", "500", "700"}), 1000, 1, kDate, 0, earlier);
  EXPECT_EQ(column7(a), (QStringList{"400.00", "120.00", "0.00"}));
  EXPECT_DOUBLE_EQ(a.allocated(), 520);
  EXPECT_DOUBLE_EQ(a.remaining(), 480);

  // Storing the restored row again cuts it to its balance.
  EXPECT_FALSE(a.store(0, a.editorText(0)).asTyped);
  EXPECT_EQ(a.allocatedText(0), "300.00");
}
