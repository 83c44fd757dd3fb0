// The register on the fixture company: opening balances and rows by register, currency, layout and
// start, and the rule that ties them: the opening at a later start is the opening at an earlier one
// plus the movements listed in between.
#include "fixture.h"
#include "reports/cashbankbook/query.h"
#include "reports/frame/testkit/print.h"

#include <gtest/gtest.h>
#include <cmath>

using cashbankbook::Layout;
using cashbankbook::Opening;
using cashbankbook::Register;

namespace {

ado::Connection* db() { return cashbankbook_fixture::connection(); }

Register reg(bool cash, const QString& currency, Layout layout, const QDate& from, const QDate& to = QDate(2026, 3, 31)) {
  Register r;
  r.cash = cash;
  r.code = cash ? "1" : "BT1";
  r.account = cash ? "5311.01" : "5124.01";
  r.currency = currency;
  r.layout = layout;
  r.from = from;
  r.to = to;
  return r;
}

Opening opening(const Register& r) {
  return cashbankbook::openingBalance(r, [](const frame::Statement& st) {
    const ado::RecordsetPtr rs = db()->Execute(st.text, st.params);
    return qMakePair(static_cast<long>(rs->valueAt(0, 0).toLongLong()), rs->valueAt(0, 1).toDouble());
  });
}

struct Row {
  QString act;
  double in = 0, out = 0, lei = 0;  // lei: LEI (detailed) or LEID - LEIC (cumulated)
  QString account;
  QDate date;
};

QList<Row> rows(const Register& r) {
  const frame::Statement st = cashbankbook::registerStatement(r);
  const ado::RecordsetPtr rs = db()->Execute(st.text, st.params);
  QList<Row> out;
  if (rs->rowCount() == 0) return out;
  ado::Recordset& x = *rs;
  for (x.MoveFirst(); !x.EOF_(); x.MoveNext()) {
    Row row{x["ActCasa"].toString(), x["INC"].toDouble(), x["PLATI"].toDouble(), 0, x["Cont"].toString(),
            x["DataSort"].Value().toDate()};
    if (!r.inLei())
      row.lei = r.layout == Layout::Cumulated ? x["LEID"].toDouble() - x["LEIC"].toDouble() : x["LEI"].toDouble();
    out << row;
  }
  return out;
}

QStringList acts(const QList<Row>& rs) {
  QStringList l;
  for (const Row& r : rs) l << r.act;
  return l;
}

}  // namespace

TEST(CashBankBookRegister, OpeningBalancesAndRowsByRegisterCurrencyLayoutAndStart) {
  struct Case {
    QString name;
    Register r;
    double balance, lei;
    QStringList acts;
  };
  const QDate march(2026, 3, 1), mid(2026, 3, 16);
  const QList<Case> cases = {
      // 1000 (891) + 500 - 200 - 50 + 119 (cash sale); within a day the receipts first, largest first,
      // then the payments from the smallest; a return is a negative receipt; a zero invoice is not listed.
      {"casa lei", reg(true, "ROL", Layout::Detailed, march), 1369, 0,
       {"CH 7", "CH 8", "DP 3", "DP 2", "CH 5", "BF2", "CH 9", "BF3"}},
      {"casa lei cumulat", reg(true, "ROL", Layout::Cumulated, march), 1369, 0,
       {"CH 7", "CH 8", "DP 3", "DP 2", "CH 5", "BF2", "CH 9", "BF3"}},
      {"casa lei 16", reg(true, "ROL", Layout::Detailed, mid), 1704.5, 0, {"BF2", "CH 9", "BF3"}},
      // An entry in EUR never enters the lei register; the note in lei of 28/02 with a line on 4111 (no revaluation)
      // does: 700 + 10.
      {"banca lei", reg(false, "ROL", Layout::Detailed, march), 710, 0, {"OP 20"}},
      // 1000 EUR opened at 5, + 200 - 25/5; in lei 5000 + 1000 - 25 + 48 (revaluation; the note with a
      // line on 4111 does not count). On the 14th the operation without a kind (EX 3, 100 EUR) before EX 2 (10 EUR).
      {"banca EUR", reg(false, "EUR", Layout::Detailed, march), 1195, 6023, {"OP 14", "OP 21", "EX 3", "EX 2", "6", "4"}},
      {"banca EUR cumulat", reg(false, "EUR", Layout::Cumulated, march), 1195, 6023,
       {"OP 14", "OP 21", "EX 3", "EX 2", "6", "4"}},
      // 1195 + 100 (OP 14) - 50 (OP 21) + 10 (EX 2) + 100 (EX 3) = 1355; in lei 6023 + 512 - 252 + 51 + 500 = 6834
      {"banca EUR 16", reg(false, "EUR", Layout::Detailed, mid), 1355, 6834, {"6", "4"}},
      // Exactly 0 in USD: the lei opening still carries the rate differences and the revaluation.
      {"banca USD", reg(false, "USD", Layout::Detailed, march), 0, 38, {"6", "4"}},
      // A start after the end: no rows, the opening of the start date.
      {"inversat", reg(true, "ROL", Layout::Detailed, mid, march), 1704.5, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const Opening o = opening(c.r);
    EXPECT_NEAR(o.balance, c.balance, 1e-6);
    EXPECT_NEAR(o.lei, c.lei, 1e-6);
    EXPECT_EQ(acts(rows(c.r)), c.acts);
  }
}

// A currency register's balance after each row in lei: from the lei opening of its start, the last row
// before the 16th holds the lei opening of the 16th (6023 -> 6834), as the balance in EUR holds its
// opening (1195 -> 1355); in both layouts.
TEST(CashBankBookRegister, TheBalanceInLeiAfterEachRowEndsOnTheNextOpening) {
  for (const Layout layout : {Layout::Detailed, Layout::Cumulated}) {
    SCOPED_TRACE(int(layout));
    const Register r = reg(false, "EUR", layout, QDate(2026, 3, 1), QDate(2026, 3, 15));
    const Opening start = opening(r), next = opening(reg(false, "EUR", layout, QDate(2026, 3, 16)));
    ASSERT_NEAR(start.lei, 6023, 1e-6);
    ASSERT_NEAR(next.lei, 6834, 1e-6);
    const frame::Statement st = cashbankbook::registerStatement(r, start.balance, start.lei);
    const ado::RecordsetPtr rs = db()->Execute(st.text, st.params);
    ASSERT_GT(rs->rowCount(), 0);
    rs->MoveLast();
    EXPECT_NEAR((*rs)["SOLD"].toDouble(), next.balance, 1e-6);
    EXPECT_NEAR((*rs)["SOLDLEI"].toDouble(), next.lei, 1e-6);
  }
}

TEST(CashBankBookRegister, RowValuesAUserSees) {
  // The receipt of a client without a category row is listed (it counts in the opening), without account.
  const QList<Row> cash = rows(reg(true, "ROL", Layout::Detailed, QDate(2026, 3, 1)));
  ASSERT_EQ(cash.size(), 8);
  EXPECT_EQ(cash[0].account, "");
  EXPECT_EQ(cash[1].account, "4111");
  EXPECT_EQ(cash[2].account, "401");
  EXPECT_EQ(cash[4].account, "758");
  EXPECT_EQ(cash[5].account, "Diverse");
  EXPECT_DOUBLE_EQ(cash[5].in, 59.5);
  EXPECT_DOUBLE_EQ(cash[7].in, -23.8);
  EXPECT_EQ(cash[0].date, QDate(2026, 3, 5));

  const QList<Row> eur = rows(reg(false, "EUR", Layout::Detailed, QDate(2026, 3, 1)));
  ASSERT_EQ(eur.size(), 6);
  EXPECT_DOUBLE_EQ(eur[2].in, 100);    // an operation without a kind: 500 lei at 5, booked on the bank's account
  EXPECT_DOUBLE_EQ(eur[3].in, 10);     // 51 lei at 5.1
  EXPECT_DOUBLE_EQ(eur[1].out, 50);
  EXPECT_DOUBLE_EQ(eur[1].lei, 252);
  EXPECT_DOUBLE_EQ(eur[4].lei, -12);   // a reversed revaluation
  EXPECT_EQ(eur[4].account, "765");
  EXPECT_DOUBLE_EQ(eur[5].lei, -30);
  EXPECT_EQ(eur[5].account, "665");
}

TEST(CashBankBookRegister, OpeningAtALaterStartIsOpeningPlusMovementsInBetween) {
  struct Case {
    bool cash;
    QString currency;
  };
  const QDate start(2026, 3, 1);
  for (const Case& c : QList<Case>{{true, "ROL"}, {false, "ROL"}, {false, "EUR"}, {false, "USD"}}) {
    for (const QDate& later : {QDate(2026, 3, 6), QDate(2026, 3, 16), QDate(2026, 3, 21), QDate(2026, 4, 3)}) {
      SCOPED_TRACE((c.currency + (c.cash ? " casa " : " banca ") + later.toString(Qt::ISODate)).toStdString());
      const Register first = reg(c.cash, c.currency, Layout::Cumulated, start, later.addDays(-1));
      double moved = 0, movedLei = 0;
      for (const Row& r : rows(first)) {
        moved += r.in - r.out;
        movedLei += r.lei;
      }
      const Opening a = opening(first), b = opening(reg(c.cash, c.currency, Layout::Cumulated, later));
      EXPECT_NEAR(b.balance, a.balance + moved, 1e-6);
      if (c.currency != "ROL") {
        EXPECT_NEAR(b.lei, a.lei + movedLei, 0.01);
      }
    }
  }
}

TEST(CashBankBookRegister, AnOperationWithoutItsRateStopsTheCurrencyOpeningWithTheServersDivisionError) {
  Register r = reg(false, "EUR", Layout::Detailed, QDate(2026, 3, 1));
  r.code = "99";
  r.account = "5124.09";
  try {
    opening(r);
    FAIL() << "the opening of a register with a zero rate was computed";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.SqlState, "22012");
  }
  // In lei the rate is not needed.
  r.currency = "ROL";
  EXPECT_NO_THROW(opening(r));
}

// A cash sale settled by its receipt is counted once, by the receipt: the register then lists the receipt in
// the sale's place and the balances stay what they were.
TEST(CashBankBookRegister, ACashSaleSettledByItsReceiptIsCountedOnce) {
  const Register march = reg(true, "ROL", Layout::Detailed, QDate(2026, 3, 1));
  const Register april = reg(true, "ROL", Layout::Detailed, QDate(2026, 4, 1), QDate(2026, 4, 30));
  const double before = opening(april).balance;
  db()->BeginTrans();
  cashbankbook_fixture::settleCashSale();
  const QStringList listed = acts(rows(march));
  const double after = opening(april).balance;
  db()->RollbackTrans();
  EXPECT_TRUE(listed.contains("CH 99")) << listed.join(u' ').toStdString();
  EXPECT_FALSE(listed.contains("BF2")) << listed.join(u' ').toStdString();
  EXPECT_NEAR(after, before, 1e-6);
}
