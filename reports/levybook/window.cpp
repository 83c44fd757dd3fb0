#include "reports/levybook/window.h"

namespace levybook {
namespace {

frame::MonthWindowConfig config() {
  return frame::payrollMonthConfig(
      QStringLiteral("Impozitar"), QStringLiteral(":/levybook/reports/"),
      [](int month, const QString&) { return gridStatement(month); }, title);
}

}  // namespace

frame::Statement gridStatement(int month) {
  frame::Statement st;
  // Only the monthly grid: the same table holds the annual grid (TIP 1) and the seniority brackets (TIP 2).
  st.text = QStringLiteral(
                "SELECT DELA AS [DeLa], PANALA AS [La], CONST AS [ValFix], PR AS [Proc] FROM sal_imp WITH (NOLOCK) "
                "WHERE T = %1 AND TIP = 0 ORDER BY DELA, Id")
                .arg(st.bind(month));
  return st;
}

QString title(const QString& monthName, int year) {
  return QStringLiteral("Grila de Impozitare Luna - %1, %2").arg(monthName).arg(year);
}

const frame::MonthWindowTables& tables() {
  static const frame::MonthWindowTables t(config());
  return t;
}

}  // namespace levybook
