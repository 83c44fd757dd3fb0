#include "reports/accounttotals/layouts.h"

#include "platform/report/report.h"

#include <memory>

namespace accounttotals {

namespace {

// Every object of the section in 9-point type, and on the account line a title the chart of accounts
// lacks marks the title and the account red. Amounts keep the layout's two decimals in every currency,
// lei included.
void syntheticRule(report::FormatContext& f, bool accountLine) {
  for (int i = 0; i < f.objectCount(); ++i) f.object(i).font.setPointSizeF(9);
  if (accountLine && f.fieldValue(QStringLiteral("TitluCont")).toString() == kMissingTitle) {
    f.object(QStringLiteral("TitluCont")).color = QColor(255, 0, 0);
    f.object(QStringLiteral("Cont")).color = QColor(255, 0, 0);
  }
}

// The analytic layout with Solduri = 1 shows the opening columns as net balances: each account its
// debit or its credit balance (debit minus credit on the side where it is positive, as the synthetic
// statement nets them), and the subclass, class and grand totals add those balances, not the
// turnovers. The sums run along the lines as the engine formats them: reset at the report's start
// and whenever the class or the subclass changes.
struct NetBalances {
  enum Level { Grand, Class, Subclass };
  double debit[3] = {}, credit[3] = {};
  QString clasa, subclasa;
  void reset(int from) {
    for (int l = from; l < 3; ++l) debit[l] = credit[l] = 0;
  }
};

bool netBalances(const report::FormatContext& f) { return f.fieldValue(QStringLiteral("Solduri")).toInt() == 1; }

void showNet(report::FormatContext& f, const QString& debitObject, const QString& creditObject, double d, double c) {
  report::ObjectState& od = f.object(debitObject);
  od.value = d;
  od.valueSet = true;
  report::ObjectState& oc = f.object(creditObject);
  oc.value = c;
  oc.valueSet = true;
}

void installAnalyticRules(report::Report& rpt) {
  auto net = std::make_shared<NetBalances>();
  rpt.onFormat(QStringLiteral("Section1"), [net](report::FormatContext&) {
    net->reset(NetBalances::Grand);
    net->clasa.clear();
    net->subclasa.clear();
  });
  rpt.onFormat(QStringLiteral("Section4"), [net](report::FormatContext& f) {
    if (!netBalances(f)) return;
    const QString clasa = f.value(QStringLiteral("Clasa")).toString(), subclasa = f.value(QStringLiteral("SubClasa")).toString();
    if (clasa != net->clasa) net->reset(NetBalances::Class);
    else if (subclasa != net->subclasa) net->reset(NetBalances::Subclass);
    net->clasa = clasa;
    net->subclasa = subclasa;
    const double balance = f.value(QStringLiteral("SID")).toDouble() - f.value(QStringLiteral("SIC")).toDouble();
    const double d = balance >= 0 ? balance : 0, c = balance < 0 ? -balance : 0;
    showNet(f, QStringLiteral("SID"), QStringLiteral("SIC"), d, c);
    for (int l = NetBalances::Grand; l <= NetBalances::Subclass; ++l) {
      net->debit[l] += d;
      net->credit[l] += c;
    }
  });
  const QList<QPair<QString, int>> totals = {
      {QStringLiteral("Section2"), NetBalances::Class}, {QStringLiteral("Section5"), NetBalances::Subclass},
      {QStringLiteral("Section11"), NetBalances::Grand}};
  for (const auto& [section, level] : totals) {
    const QString suffix = level == NetBalances::Grand ? QString() : QStringLiteral("_%1").arg(level);
    rpt.onFormat(section, [net, level = level, suffix](report::FormatContext& f) {
      if (!netBalances(f)) return;
      showNet(f, QStringLiteral("TotalSID") + suffix, QStringLiteral("TotalSIC") + suffix, net->debit[level],
              net->credit[level]);
    });
  }
}

}  // namespace

void installFormatRules(report::Report& rpt, bool analytic) {
  if (analytic) {
    installAnalyticRules(rpt);
  } else {
    for (const char* s : {"Section2", "Section4", "Section9"}) {
      const bool accountLine = QLatin1String(s) == QLatin1String("Section4");
      rpt.onFormat(QString::fromLatin1(s), [accountLine](report::FormatContext& f) { syntheticRule(f, accountLine); });
    }
  }
}

}  // namespace accounttotals
