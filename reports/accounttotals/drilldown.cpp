#include "reports/accounttotals/drilldown.h"

namespace accounttotals {

namespace {

const QString kClassTotal = QStringLiteral("Total clasa ");

DrillDown ask(const QString& question, bool tip, const QString& cont) { return {DrillDown::Ask, question, tip, cont}; }

DrillDown accountQuestion(bool tip, const QString& v) {
  return ask(QStringLiteral("Doriti vizualizarea fisei contului %1?").arg(v), tip, v);
}

// A total's question names the group from its 7th character; its code starts at `codeFrom` (from 1).
DrillDown groupQuestion(const QString& v, int codeFrom) {
  return ask(QStringLiteral("Doriti vizualizarea fiselor conturilor din %1?").arg(v.mid(6)), true,
             v.mid(codeFrom - 1) + QLatin1Char('*'));
}

}  // namespace

DrillDown drillDown(int kind, const QStringList& fields) {
  const int n = fields.size();
  if (n == 0) return {};
  const QString v = fields.last();
  if (kind == kSynthetic) {
    if (n == 2) return accountQuestion(true, v);
    if (n == 1) return groupQuestion(v, 13);
  } else {
    if (n == 2) return accountQuestion(false, v);
    if (n == 1) return v.contains(kClassTotal) ? groupQuestion(v, 13) : accountQuestion(true, v);
    if (n == 7) return groupQuestion(v, 16);
  }
  return {DrillDown::Show, v, false, {}};
}

int sheetCurrencyRow(int trialBalanceRow) { return trialBalanceRow + 1; }

int sheetJournalRow(const QString& journal) {
  const int i = frame::ledger::journals().indexOf(journal);
  return i < 0 ? 0 : i;
}

QVariantList sheetPresets(const Filters& shown, const DrillDown& d) {
  return {d.tip, d.cont, shown.from, shown.to, sheetCurrencyRow(shown.currencyIndex), sheetJournalRow(shown.journal)};
}

}  // namespace accounttotals
