#include "reports/frame/ledgerargs.h"

namespace frame::ledger {

QStringList journals() {
  return {QStringLiteral("JB"), QStringLiteral("RC"), QStringLiteral("JV"), QStringLiteral("JC"), QStringLiteral("OD"),
          QStringLiteral("GI"), QStringLiteral("GP"), QStringLiteral("GV"), QStringLiteral("GC"), QStringLiteral("GD")};
}

QString isoDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString orAll(const QString& text) { return text.isEmpty() ? QStringLiteral("%") : text; }

QString accountArgument(const QString& text, int operatie) {
  if (text.isEmpty()) return QStringLiteral("%");
  return operatie == kEqual ? text : text + QLatin1Char('%');
}

QString journalValue(const QStringList& ticked) {
  if (ticked.isEmpty()) return QStringLiteral("%");
  return QLatin1Char(',') + ticked.join(QLatin1Char(',')) + QLatin1Char(',');
}

std::optional<QString> checkedJournalValue(const QStringList& ticked) {
  const QString v = journalValue(ticked);
  if (v.size() > kMaxJournalValue) return std::nullopt;
  return v;
}

QString class8Pattern(bool included) { return included ? QStringLiteral(",") : QStringLiteral("8%"); }

QVariantList sheetArguments(const AccountFilters& f) {
  return {isoDate(f.from.addYears(-2)), isoDate(f.from.addDays(-1)), isoDate(f.from), isoDate(f.to),
          accountArgument(f.account, f.operatie), orAll(f.counterAccount), orAll(f.grupa), orAll(f.subgrupa),
          f.journals, f.currency, class8Pattern(f.class8)};
}

QVariantList ledgerArguments(const AccountFilters& f) {
  return {isoDate(f.from.addDays(-1)), isoDate(f.to), accountArgument(f.account, f.operatie), orAll(f.counterAccount),
          orAll(f.grupa), orAll(f.subgrupa), f.journals, f.currency, class8Pattern(f.class8)};
}

}  // namespace frame::ledger
