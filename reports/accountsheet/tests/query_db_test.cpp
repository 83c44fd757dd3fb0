// The account sheet's statement by currency row and journals, and on the demo company: its lines in
// order, and totals equal to the account's trial balance line.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/accountsheet/query.h"
#include "reports/frame/ledgerlookups.h"
#include "reports/accounttotals/query.h"

#include <gtest/gtest.h>

using namespace accountsheet;

namespace {

const int kYear = QDate::currentDate().year();

Filters sheet(const QString& account, int currencyRow, const QString& currencyText) {
  Filters f;
  f.account.from = QDate(kYear, 1, 1);
  f.account.to = QDate(kYear, 12, 31);
  f.account.account = account;
  f.account.operatie = frame::ledger::kStartsWith;
  f.currencyRow = currencyRow;
  f.currencyText = currencyText;
  return f;
}

}  // namespace

TEST(AccountSheetQuery, TheCurrencyRowChoosesTheFunctionItsArgumentAndTheHiddenObjects) {
  struct Case {
    int row;
    QString text, function, currency;
    Hidden hidden;
  };
  for (const Case& k : QList<Case>{{0, "Moneda Document", "FisaContVAL", "%", Hidden::DocumentCurrencySet},
                                   {1, "Echivalent ROL", "FisaContLei", "%", Hidden::LeiSet},
                                   {2, "ROL", "FisaContLei", "ROL", Hidden::LeiSet},
                                   {3, "EUR", "FisaContVAL", "EUR", Hidden::None}}) {
    Filters f = sheet("401", k.row, k.text);
    f.account.from = QDate(2004, 1, 1);
    f.tickedJournals = {"JB", "GD"};
    const Plan p = composePlan(f, 2004, "SC ÎNTREPRINDEREA ȘTEFAN SRL");
    EXPECT_TRUE(p.run.statement.text.contains("FROM dbo." + k.function + "(?,?,?,?,?,?,?,?,?,?,?) ORDER BY")) << k.text.toStdString();
    EXPECT_EQ(p.run.statement.text.contains("ROL as ROL"), k.function == "FisaContVAL") << k.text.toStdString();
    EXPECT_EQ(p.run.statement.params,
              (QVariantList{"2002-01-01", "2003-12-31", "2004-01-01", QString("%1-12-31").arg(kYear), "401%", "%", "%", "%",
                            ",JB,GD,", k.currency, "8%"}))
        << k.text.toStdString();
    EXPECT_EQ(p.hidden, k.hidden) << k.text.toStdString();
  }
}

TEST(AccountSheetQueryDb, TheSheetOfAnAccountAddsUpToItsTrialBalanceLine) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema("Demo", kYear));
  accounttotals::Filters tb;
  tb.from = QDate(kYear, 1, 1);
  tb.to = QDate(kYear, 12, 31);
  tb.account = "4111";
  tb.operatie = frame::ledger::kStartsWith;
  const frame::Statement tbs = accounttotals::composeStatement(tb);
  ado::RecordsetPtr line = c->Execute(tbs.text, tbs.params);
  ASSERT_FALSE(line->EOF_());
  EXPECT_EQ(line->fields()["Cont"].Value().toString(), "4111*");

  const frame::Statement st = composeStatement(sheet("4111", 1, "Echivalent ROL"));
  double debit = 0, credit = 0;
  QString last;
  int rows = 0;
  for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext(), ++rows) {
    debit += rs->fields()["Debit"].Value().toDouble();
    credit += rs->fields()["Credit"].Value().toDouble();
    const QStringList d = rs->fields()["DataDoc"].Value().toString().split('/');
    const QString key = rs->fields()["Cont"].Value().toString() + "|" + rs->fields()["Valuta"].Value().toString() + "|" +
                        d.value(2) + d.value(1) + d.value(0);
    EXPECT_LE(last, key) << "account, currency, then date";
    last = key;
  }
  EXPECT_GT(rows, 0);
  EXPECT_NEAR(debit, line->fields()["TSD"].Value().toDouble(), 0.005);
  EXPECT_NEAR(credit, line->fields()["TSC"].Value().toDouble(), 0.005);
}

// The lookups of the ledger windows on the demo company.
TEST(LedgerLookupsDb, ClassesSubclassesAccountsAndCorrespondingAccounts) {
  using namespace frame::ledger;
  ado::Connection* c = testing_db::connection(dbtool::companySchema("Demo", kYear));
  auto firsts = [&](const frame::Statement& st) {
    QStringList out;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) out << rs->fields()[0].Value().toString();
    return out;
  };
  LookupFields f;
  f.year = kYear;
  f.to = QDate(kYear, 12, 31);
  f.grupa = "8";
  EXPECT_EQ(firsts(classLookup(f)), QStringList{"8"});
  f.grupa = "4";
  f.subgrupa = "4/";  // "/" stands for "%"
  EXPECT_EQ(firsts(subclassLookup(f)), (QStringList{"40", "41", "42", "43", "44", "46", "47"}));
  f.subgrupa = "41";
  f.account = "41";
  EXPECT_EQ(firsts(accountLookup(f)), (QStringList{"4111", "4111.1", "4111.2", "4118", "418", "419"}));

  // The corresponding accounts of 4111 over the year: the accounts of its sheet, in the chart.
  f = LookupFields{};
  f.year = kYear;
  f.to = QDate(kYear, 12, 31);
  f.account = "4111";
  f.operatie = kStartsWith;
  f.counterAccount = "7";
  const auto st = counterAccountLookup(f);
  ASSERT_TRUE(st.has_value());
  EXPECT_EQ(st->params.mid(0, 4), (QVariantList{"%", QString("%1-12-31").arg(kYear - 1), QString("%1-12-31").arg(kYear), "4111%"}));
  const QStringList cc = firsts(*st);
  EXPECT_TRUE(cc.contains("707")) << cc.join(',').toStdString();
  for (const QString& a : cc) EXPECT_TRUE(a.startsWith('7')) << a.toStdString();

  f.tickedJournals = journals() << "X1" << "X2" << "X3" << "X4" << "X5" << "X6" << "X7";
  EXPECT_FALSE(counterAccountLookup(f).has_value());
}
