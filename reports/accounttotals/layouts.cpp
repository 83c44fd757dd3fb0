#include "reports/accounttotals/layouts.h"

#include "platform/report/report.h"

namespace accounttotals {

namespace {

bool inLei(const report::FormatContext& f, const QString& currencyField) {
  const QString c = f.fieldValue(currencyField).toString();
  return c == QLatin1String("ROL") || c == QLatin1String("Echivalent ROL");
}

// Every field object of the section without decimals when the amounts are in lei.
void analyticRule(report::FormatContext& f) {
  if (!inLei(f, QStringLiteral("UnboundString7"))) return;
  for (int i = 0; i < f.objectCount(); ++i)
    if (f.object(i).kind() == report::ObjectKind::Field) f.object(i).decimals = 0;
}

// The same in lei, every object in 9-point type, and on the account line a title the chart of
// accounts lacks marks the title and the account red.
void syntheticRule(report::FormatContext& f, bool accountLine) {
  const bool lei = inLei(f, QStringLiteral("UnboundString6"));
  for (int i = 0; i < f.objectCount(); ++i) {
    report::ObjectState& o = f.object(i);
    if (lei && o.kind() == report::ObjectKind::Field) o.decimals = 0;
    o.font.setPointSizeF(9);
  }
  if (accountLine && f.fieldValue(QStringLiteral("TitluCont")).toString() == kMissingTitle) {
    f.object(QStringLiteral("TitluCont")).color = QColor(255, 0, 0);
    f.object(QStringLiteral("Cont")).color = QColor(255, 0, 0);
  }
}

}  // namespace

void installFormatRules(report::Report& rpt, bool analytic) {
  if (analytic) {
    for (const char* s : {"Section2", "Section4", "Section5", "Section9", "Section11"})
      rpt.onFormat(QString::fromLatin1(s), analyticRule);
  } else {
    for (const char* s : {"Section2", "Section4", "Section9"}) {
      const bool accountLine = QLatin1String(s) == QLatin1String("Section4");
      rpt.onFormat(QString::fromLatin1(s), [accountLine](report::FormatContext& f) { syntheticRule(f, accountLine); });
    }
  }
}

void applyLayoutSettings(report::Report& rpt, const Plan& plan) {
  for (const QString& s : plan.suppressedSections) rpt.setSuppress(s, true);
  installFormatRules(rpt, plan.run.reportObject == QLatin1String("CRBalantaAnalitica"));
}

}  // namespace accounttotals
