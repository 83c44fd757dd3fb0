#include "reports/generalledger/query.h"

namespace generalledger {

using namespace frame::ledger;

DateBounds fromBounds(int year) { return {QDate(year, 1, 1), QDate(year, 1, 1)}; }
DateBounds toBounds(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 31)}; }

frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  st.text = QStringLiteral(" SELECT * FROM ") +
            functionCall(st, ledgerArguments(f.resolved()), f.currencyRow, QStringLiteral("CrMareLei"), QStringLiteral("CrMareVal"));
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRCarteaMare");
  // In lei the currency column's section is hidden, in currency the lei one.
  p.suppressedSections << (leiRow(f.currencyRow) ? QStringLiteral("SectiuneValuta") : QStringLiteral("SectiuneLei"));
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)))
              << qMakePair(QStringLiteral("Societate"), QStringLiteral("%1 %2").arg(company).arg(year));
  return p;
}

}  // namespace generalledger
