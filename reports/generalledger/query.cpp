#include "reports/generalledger/query.h"

#include "platform/report/report.h"

namespace generalledger {

using namespace frame::ledger;

DateBounds fromBounds(int year) { return {QDate(year, 1, 1), QDate(year, 1, 1)}; }
DateBounds toBounds(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 31)}; }

// The function's rows with the closing balance of each row's month (the opening plus the turnovers up to
// the month's end), per account and, in a currency, per account and currency; in lei every row's
// currency is "ROL". SoldFD/SoldFC hold it on its side: the month's closing on its rows, the account's
// (or currency's) closing on its last month.
frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  const bool lei = leiRow(f.currencyRow);
  const QString call =
      functionCall(st, ledgerArguments(f.resolved()), f.currencyRow, QStringLiteral("CrMareLei"), QStringLiteral("CrMareVal"));
  st.text = QStringLiteral("SELECT %1G.*, CASE WHEN G.Sold > 0 THEN G.Sold ELSE 0 END AS SoldFD, "
                           "CASE WHEN G.Sold < 0 THEN -G.Sold ELSE 0 END AS SoldFC "
                           "FROM (SELECT G.*, G.SoldD - G.SoldC + SUM(G.Debit - G.Credit) OVER (PARTITION BY G.Cont%2 ORDER BY G.Luna) AS Sold "
                           "FROM %3 G) G")
                .arg(lei ? QStringLiteral("'ROL' AS Valuta, ") : QString(), lei ? QString() : QStringLiteral(", G.Valuta"), call);
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRCarteaMare");
  // In lei the currency columns are hidden. In each document's currency every currency has its opening,
  // totals and closing, and nothing adds one currency to another (no account or report total); in one
  // currency the account's totals are that currency's.
  if (leiRow(f.currencyRow))
    p.suppressedSections << QStringLiteral("SectiuneValuta") << QStringLiteral("SectiuneTotalValuta") << QStringLiteral("ValutaSold");
  else if (f.currencyRow == 0)
    p.suppressedSections << QStringLiteral("SectiuneLei") << QStringLiteral("Section8") << QStringLiteral("Section9");
  else
    p.suppressedSections << QStringLiteral("SectiuneLei") << QStringLiteral("SectiuneTotalValuta");
  p.run.suppressed = p.suppressedSections;
  // An account with a balance and no movement has one row without a month: no month is printed for it,
  // only its opening and closing.
  p.run.prepare = [](report::Report& rpt) {
    for (const char* section : {"Section4", "SectiuneLei", "SectiuneValuta", "Section7"})
      rpt.onFormat(QString::fromLatin1(section), [](report::FormatContext& f) {
        if (f.value(QStringLiteral("Luna")).isNull()) f.sectionState().suppress = true;
      });
  };
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)))
              << qMakePair(QStringLiteral("Societate"), QStringLiteral("%1 %2").arg(company).arg(year));
  return p;
}

}  // namespace generalledger
