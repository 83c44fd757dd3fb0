/*
 * Configures the frame's month window for the stock valuation and builds its query. The frame
 * calls the count function while the window loads and the plan function for a run; the plan joins
 * the statement for the chosen month with the month name and valuation method that the report
 * prints.
 */
#include "reports/goodsworth/window.h"

#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"
#include "reports/goodsworth/months.h"

namespace goodsworth {
namespace {

frame::MonthWindowConfig config() {
  frame::MonthWindowConfig s;
  s.caption = QStringLiteral("Evaluare Stoc");
  s.monthPlace = {480, 945};
  s.exportPlace = {435, 1185};
  s.waitPlace = {240, 480};
  s.reports = QStringLiteral(":/goodsworth/reports/");
  s.count = CountValidatedMonths;
  // Reading the valuation method can fail, for example for an unknown company, and the run then
  // ends before a report is shown.
  s.plan = [](frame::FrameController& fc, int month, const QString& monthName) {
    frame::RunPlan p;
    p.statement = valuationStatement(month, fc.soc());
    p.reportObject = QStringLiteral("CREvaluareStoc");
    p.unbound << qMakePair(QStringLiteral("Luna"), QVariant(monthName))
              << qMakePair(QStringLiteral("Metoda"), QVariant(frame::valuationMethod(fc)));
    return p;
  };
  return s;
}

}  // namespace

// With 10 at 2,00 and 30 at 4,00 the value is 20 + 120 = 140 and the price 140 / 40 = 3,5. HAVING
// drops quantities that cancel out, such as +5 and -5, which would otherwise divide by zero.
frame::Statement valuationStatement(int month, const QString& soc) {
  const QString quantity = QStringLiteral("SUM(StatisticaProduse.[Stoc Cantitativ])");
  // Each depot's stock valued to the ban, then added: the same bani as every other stock report.
  const QString value = QStringLiteral("SUM(ROUND(StatisticaProduse.[Stoc Cantitativ] * StatisticaProduse.PUMP, 2))");
  frame::Statement st;
  st.text = QStringLiteral(
                "SELECT CoduriProdus.[Cod Produs] AS Cod, CoduriProdus.[Denumire Produs] AS Denumire, "
                "CoduriProdus.[Unitate De Vanzare] AS UV, %1 AS Cant, %2 / %1 AS PUMP, %2 AS Valoare "
                "FROM %3CoduriProdus INNER JOIN %3StatisticaProduse ON CoduriProdus.[Cod Produs] = StatisticaProduse.[Cod Produs] "
                "WHERE StatisticaProduse.Luna = %4 "
                "GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], CoduriProdus.[Unitate De Vanzare] "
                "HAVING %1 <> 0 ORDER BY CoduriProdus.[Cod Produs]")
                .arg(quantity, value, soc, st.bind(month));
  return st;
}

const frame::MonthWindowTables& tables() {
  // Built on the first call and shared by every window afterwards, so the returned reference stays
  // valid.
  static const frame::MonthWindowTables t(config());
  return t;
}

}  // namespace goodsworth
