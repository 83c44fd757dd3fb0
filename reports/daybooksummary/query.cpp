#include "reports/daybooksummary/query.h"

#include "platform/report/report.h"

namespace daybooksummary {

using namespace frame::ledger;

namespace {

// The credit register lists credit movements, which the functions give as negative amounts: it
// shows them, and their totals, as the positive amounts booked.
void showCreditsPositive(report::Report& rpt) {
  const QList<QPair<QString, QString>> sums = {
      {"Section4", "Suma"}, {"SectiuneValuta", "TotalSuma_2"}, {"Section5", "TotalSuma_1"}, {"SectiuneLei", "TotalSuma"}};
  for (const auto& [section, object] : sums) {
    rpt.onFormat(section, [object = object](report::FormatContext& f) {
      report::ObjectState& o = f.object(object);
      const QVariant v = f.fieldValue(object);
      if (v.isNull()) return;
      o.value = -v.toDouble();
      o.valueSet = true;
    });
  }
}

}  // namespace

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
  // In lei every line's currency is "ROL".
  st.text = QStringLiteral(" SELECT *") + (leiRow(f.currencyRow) ? QStringLiteral(", 'ROL' AS Valuta") : QString()) +
            QStringLiteral(" FROM ") + call + QStringLiteral(" WHERE Parte = ") +
            st.bind(f.side == kDebit ? QStringLiteral("D") : QStringLiteral("C"));
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRRegJurnalS");
  // In each document's currency the lines show their currency and each currency has its total; nothing
  // adds one currency to another (no account or report total). In lei or one currency the account's total.
  if (f.currencyRow == 0)
    p.suppressedSections << QStringLiteral("SectiuneLei") << QStringLiteral("Section5");
  else
    p.suppressedSections << QStringLiteral("SectiuneValuta") << QStringLiteral("TextValuta") << QStringLiteral("FieldValuta");
  if (f.side == kDebit)
    p.run.texts << qMakePair(QStringLiteral("Operatii"), QStringLiteral("OPERATII DE DEBIT"))
                << qMakePair(QStringLiteral("ContCorespondent"), QStringLiteral("Contul corespondent in credit"))
                << qMakePair(QStringLiteral("TotalCont"), QStringLiteral("Total Debit Cont"));
  p.run.suppressed = p.suppressedSections;
  if (f.side == kCredit) p.run.prepare = showCreditsPositive;
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)))
              << qMakePair(QStringLiteral("Societate"), QStringLiteral("%1 %2").arg(company).arg(year));
  return p;
}

}  // namespace daybooksummary
