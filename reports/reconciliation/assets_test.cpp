// The fixed-asset rows: the register's values against 21x and its accumulated depreciation against 281x at every
// month end.
#include "reports/reconciliation/kit.h"

#include "reports/assets/statements.h"

#include <QRegularExpression>
#include <QSet>

using namespace recon;

namespace {

// The fixed-asset register (the depreciation plan of the month) at every month end: the accumulated
// depreciation of the assets on each depreciation account is that account's credit balance (281x,
// OMFP 1802/2014: the depreciation booked 6811 = 281x, the exits 281x = 21x). An asset that leaves during the month
// takes its depreciation out with it in the month's plan, as its exit takes it off 281x. The inventory objects,
// charged to 603 whole when put into use, stand apart in the plan's totals (ACSMF is 0 for them).
// The register's value of the fixed assets on each asset account (212 buildings, 213 machines and vehicles, 214
// furniture; OMFP 1802/2014) is that account's debit balance: the value at entry, a modernisation added (21x = 722
// or the supplier), a partial exit taken off and an asset that left during the month out with its exit (281x / 6583
// = 21x); the inventory objects (303) are no fixed assets.
QList<Pair> assetRegisterRows() {
  QMap<QString, QString> accountOf, valueOf;  // asset code: its depreciation account, its asset account
  QSet<QString> accounts, assetAccounts;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT cod, ContAm, ContA, TipMF FROM mf_coduri"); !rs->EOF_();
       rs->MoveNext()) {
    accountOf.insert(rs->fields()[0].toString(), synthetic(rs->fields()[1].toString().trimmed()));
    accounts << synthetic(rs->fields()[1].toString().trimmed());
    if (rs->fields()[3].toString() == QLatin1String("Obiect De Inventar")) continue;
    valueOf.insert(rs->fields()[0].toString(), synthetic(rs->fields()[2].toString().trimmed()));
    assetAccounts << synthetic(rs->fields()[2].toString().trimmed());
  }
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), monthEnd(m), false);
    QSet<QString> all = accounts, allAssets = assetAccounts;
    for (auto it = tb.cbegin(); it != tb.cend(); ++it) {
      if (it.key().startsWith(QLatin1String("281"))) all << it.key();
      else if (QRegularExpression(QStringLiteral("^21[234]")).match(it.key()).hasMatch()) allAssets << it.key();
    }
    QMap<QString, double> plan, values;
    for (ado::RecordsetPtr rs = books().run(assets::planStatement(QString(), books().year(), m, {})); !rs->EOF_(); rs->MoveNext()) {
      const QString code = rs->fields()["Cod"].toString();
      plan[accountOf.value(code)] += rs->fields()["ACSMF"].toDouble();
      if (valueOf.contains(code)) values[valueOf.value(code)] += rs->fields()["VIMF"].toDouble();  // 0 once it left
    }
    for (const QString& account : all)
      pairs << Pair{"registrul mijloacelor fixe: amortizarea cumulata = cont " + account, day(monthEnd(m)),
                    "amortizare cumulata", plan.value(account), "sold creditor cont", -tb.value(account).closing()};
    for (const QString& account : allAssets)
      pairs << Pair{"registrul mijloacelor fixe: valoarea de inventar = cont " + account, day(monthEnd(m)),
                    "valoare de inventar", values.value(account), "sold debitor cont", tb.value(account).closing()};
  }
  return pairs;
}

}  // namespace

// The fixed-asset register against 21x and 281x at every month end.
TEST(Reconciliation, AssetRegisterEqualsTheDepreciationAccounts) { expectAll(assetRegisterRows()); }

// ---- Each row above goes red when its fault is put into a copy of the demo.

TEST(ReconciliationFaults, HandNotesThatBreakAnAssetRow) {
  DEMO_ONLY();
  const QList<NoteFault> faults = {
      // the depreciation booked without the asset register: the register keeps its figure, 2813 takes 1,000 more
      {"6811 = 2813", assetRegisterRows, 30, 11, {{"6811", 1000, 0}, {"2813", 0, 1000}},
       "registrul mijloacelor fixe: amortizarea cumulata = cont 2813", "", 0, 1000},
      // a modernisation booked without the asset register: the register keeps the machine's value, 2131 takes more
      {"2131 = 722", assetRegisterRows, 30, 11, {{"2131", 1000, 0}, {"722", 0, 1000}},
       "registrul mijloacelor fixe: valoarea de inventar = cont 2131", "", 0, 1000},
  };
  expectNoteFaults(faults);
}
