#include "reports/daybooksummary/query.h"

namespace daybooksummary {

using namespace frame::ledger;

QStringList sides() { return {QStringLiteral("De Debit"), QStringLiteral("De Credit")}; }

DateBounds fromBounds(int year) { return {QDate(year, 1, 1), QDate(year, 1, 1)}; }
DateBounds toBounds(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 31)}; }

// The side is read from the function's Parte, not from the sign of Suma: a reversed credit (a storno
// of a sale) is a negative credit and stays in the credit register.
frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  // The function's arguments are bound before the side's.
  const QString call =
      functionCall(st, ledgerArguments(f.resolved()), f.currencyRow, QStringLiteral("CrMareLei1"), QStringLiteral("CrMareVal1"));
  st.text = QStringLiteral(" SELECT * FROM ") + call + QStringLiteral(" WHERE Parte = ") +
            st.bind(f.side == kDebit ? QStringLiteral("D") : QStringLiteral("C"));
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRRegJurnalS");
  if (f.currencyRow == 0) p.suppressedSections << QStringLiteral("SectiuneLei");
  if (f.side == kDebit)
    p.run.texts << qMakePair(QStringLiteral("Operatii"), QStringLiteral("OPERATII DE DEBIT"))
                << qMakePair(QStringLiteral("ContCorespondent"), QStringLiteral("Contul corespondent in credit"))
                << qMakePair(QStringLiteral("TotalCont"), QStringLiteral("Total Debit Cont"));
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)))
              << qMakePair(QStringLiteral("Societate"), QStringLiteral("%1 %2").arg(company).arg(year));
  return p;
}

}  // namespace daybooksummary
