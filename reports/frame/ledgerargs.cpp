/*
 * Turns the filters of a ledger window into the positional arguments of the movement functions,
 * and turns a caller's entry into the window's opening state. The row and tick choices are first
 * resolved into text values, then laid out in one of two argument lists, then bound to a statement
 * as a function call. An entry without an account only sets dates, while one with an account is
 * checked against the pickers and lists before it may run at once.
 */
#include "reports/frame/ledgerargs.h"

namespace frame::ledger {

QStringList journals() {
  return {QStringLiteral("JB"), QStringLiteral("RC"), QStringLiteral("JV"), QStringLiteral("JC"), QStringLiteral("OD"),
          QStringLiteral("GI"), QStringLiteral("GP"), QStringLiteral("GV"), QStringLiteral("GC"), QStringLiteral("GD")};
}

QStringList fixedCurrencies() {
  return {QStringLiteral("Moneda Document"), QStringLiteral("Echivalent ROL"), QStringLiteral("ROL")};
}

bool leiRow(int row) { return row == 1 || row == 2; }

// Row 2 is the overlap with leiRow: it calls the lei function yet passes its own text, whereas row
// 1 calls the same function with "%".
QString currencyArgument(int row, const QString& text) { return row >= 2 ? text : QStringLiteral("%"); }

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

// The commas count towards the limit: n two-letter codes take 3n + 1 characters, so 16 codes (49)
// pass and 17 (52) give nullopt.
std::optional<QString> checkedJournalValue(const QStringList& ticked) {
  const QString v = journalValue(ticked);
  if (v.size() > kMaxJournalValue) return std::nullopt;
  return v;
}

QString class8Pattern(bool included) { return included ? QStringLiteral(",") : QStringLiteral("8%"); }

QVariantList sheetArguments(const AccountFilters& f) {
  // Order matters, since the values are bound by position. A period from 05/03/2026 sends
  // 2024-03-05 and 2026-03-04 as the stretch before it, then its own two dates.
  return {isoDate(f.from.addYears(-2)), isoDate(f.from.addDays(-1)), isoDate(f.from), isoDate(f.to),
          accountArgument(f.account, f.operatie), orAll(f.counterAccount), orAll(f.grupa), orAll(f.subgrupa),
          f.journals, f.currency, class8Pattern(f.class8)};
}

QVariantList ledgerArguments(const AccountFilters& f) {
  return {isoDate(f.from.addDays(-1)), isoDate(f.to), accountArgument(f.account, f.operatie), orAll(f.counterAccount),
          orAll(f.grupa), orAll(f.subgrupa), f.journals, f.currency, class8Pattern(f.class8)};
}

AccountFilters LedgerFilters::resolved() const {
  AccountFilters a = account;
  a.journals = journalValue(tickedJournals);
  a.currency = currencyArgument(currencyRow, currencyText);
  return a;
}

QString functionCall(Statement& st, const QVariantList& args, int currencyRow, const QString& leiFunction,
                     const QString& currencyFunction) {
  QStringList marks;
  // Each call adds its arguments to `st` in list order, so calling twice on one statement binds
  // them twice.
  for (const QVariant& v : args) marks << st.bind(v);
  return QStringLiteral("dbo.") + (leiRow(currencyRow) ? leiFunction : currencyFunction) + QLatin1Char('(') +
         marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace frame::ledger

namespace frame::ledger {

std::optional<Presets> presets(const Entry& e, int year, const DateBounds& fromBounds, const QDate& fromDefault,
                               const DateBounds& toBounds, int currencies, int journals, QString* error) {
  const QDate jan1(year, 1, 1);
  Presets p;
  if (e.account.isEmpty()) {
    p.from = fromDefault;
    p.to = toBounds.holds(e.programDate) ? e.programDate : jan1;
    return p;
  }
  auto refuse = [&](const QString& message) -> std::optional<Presets> {
    if (error) *error = message;
    return std::nullopt;
  };
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  // Both ends of the bounds are accepted; an invalid date is refused.
  if (!fromBounds.holds(e.from))
    return refuse(QStringLiteral("Data de inceput %1 este in afara intervalului %2 - %3.")
                      .arg(e.from.toString(fmt), fromBounds.min.toString(fmt), fromBounds.max.toString(fmt)));
  if (!toBounds.holds(e.to))
    return refuse(QStringLiteral("Data de sfarsit %1 este in afara intervalului %2 - %3.")
                      .arg(e.to.toString(fmt), toBounds.min.toString(fmt), toBounds.max.toString(fmt)));
  // Rows count from 0, so with 3 currencies row 3 is already refused.
  if (e.currencyRow < 0 || e.currencyRow >= currencies)
    return refuse(QStringLiteral("Valuta %1 nu exista in lista valutelor.").arg(e.currencyRow));
  if (e.journalRow < 0 || e.journalRow >= journals)
    return refuse(QStringLiteral("Registrul %1 nu exista in lista jurnalelor.").arg(e.journalRow));
  p.runAtOnce = true;
  if (e.tip) {
    p.operatie = kStartsWith;
    // The account is not empty here, so one character can be dropped: "401*" becomes "401", which
    // accountArgument later sends as "401%".
    p.account = e.account.left(e.account.size() - 1);
  } else {
    p.account = e.account;
  }
  // Read after the marker is gone. Without the tick, class8Pattern would leave out the very
  // class-8 account asked for.
  p.class8 = p.account.startsWith(QLatin1Char('8'));
  p.from = e.from;
  p.to = e.to;
  p.currencyRow = e.currencyRow;
  p.journalRow = e.journalRow;
  return p;
}

}  // namespace frame::ledger
