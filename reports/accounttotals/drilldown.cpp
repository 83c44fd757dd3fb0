/*
 * Turns a click on a trial balance line into a call of the account sheet. openAccountSheet first
 * reduces the click to a list of fields with clickShape; drillDown then tells the kind of line by
 * the number of fields and takes its text from the last one. The result is to do nothing, show the
 * value or ask, and only a Yes goes on to create the sheet.
 */
#include "reports/accounttotals/drilldown.h"

#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/report/document.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"

namespace accounttotals {

namespace {

const QString kClassTotal = QStringLiteral("Total clasa ");

DrillDown ask(const QString& question, bool tip, const QString& cont) { return {DrillDown::Ask, question, tip, cont}; }

DrillDown accountQuestion(bool tip, const QString& v) {
  return ask(QStringLiteral("Doriti vizualizarea fisei contului %1?").arg(v), tip, v);
}

// A total's question names the group from its 7th character; its code starts at `codeFrom` (from 1).
DrillDown groupQuestion(const QString& v, int codeFrom) {
  // "Total clasa 4" with 13 asks about "clasa 4" and gives "4*"; "Total subclasa 40" with 16 gives
  // "40*".
  return ask(QStringLiteral("Doriti vizualizarea fiselor conturilor din %1?").arg(v.mid(6)), true,
             v.mid(codeFrom - 1) + QLatin1Char('*'));
}

}  // namespace

DrillDown drillDown(int kind, const QStringList& fields) {
  const int n = fields.size();
  if (n == 0) return {};
  const QString v = fields.last();
  if (kind == kSynthetic) {
    // The synthetic statement already ends its accounts in "*", so the code is passed on
    // unchanged.
    if (n == 2) return accountQuestion(true, v);
    if (n == 1) return groupQuestion(v, 13);
  } else {
    if (n == 2) return accountQuestion(false, v);
    // A single field is a class total only if it contains that text; otherwise it is taken as an
    // account.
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

// The account must stay last in its pair, because drillDown reads the last field as the code.
QStringList clickShape(const report::ClickInfo& info) {
  if (info.fields.isEmpty()) return {};  // nothing reported
  // The text as displayed wins; the raw value serves only when there is none.
  auto shown = [](const report::ClickedField& f) { return f.text.isEmpty() ? f.value.toString() : f.text; };
  auto named = [&](const QString& name) {
    for (const report::ClickedField& f : info.fields)
      if (f.name.compare(name, Qt::CaseInsensitive) == 0) return shown(f);
    return QString();
  };
  if (info.section == QLatin1String("Section4")) return {named(QStringLiteral("TitluCont")), named(QStringLiteral("Cont"))};
  if (info.section == QLatin1String("Section2")) return {named(QStringLiteral("TotalClasa"))};
  QStringList all;
  for (const report::ClickedField& f : info.fields) all << shown(f);
  return all;
}

void openAccountSheet(frame::Services& services, const QString& caption, const SheetCaller& caller,
                      const Filters& shown, const report::ClickInfo& info) {
  try {
    const DrillDown d = drillDown(shown.kind, clickShape(info));
    if (d.action == DrillDown::Nothing) return;
    if (d.action == DrillDown::Show) {
      services.message(d.text, frame::icon::Information, 0, caption);
      return;
    }
    constexpr int kQuestion = 32, kYesNo = 4, kYes = 6;
    if (services.message(d.text, kQuestion, kYesNo, caption) != kYes) return;
    std::unique_ptr<QObject> sheet(com::createObject(QStringLiteral("AccountSheet.clsAccountSheet")));
    QVariantList args{QVariant::fromValue(caller.connection), caller.programDate, caller.company, caller.companyId};
    // Appends the six presets one by one to the four caller values, making the ten arguments in
    // Apel's order.
    args << sheetPresets(shown, d);
    com::invoke(sheet.get(), "Apel", args);
  } catch (...) {
    // No sheet opens; the trial balance stays as it was.
  }
}

}  // namespace accounttotals
