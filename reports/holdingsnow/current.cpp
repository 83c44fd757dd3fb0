#include "reports/holdingsnow/current.h"

#include "reports/frame/controller.h"

namespace holdingsnow {

CurrentFilters readCurrent(frame::FrameController& fc, bool grouped) {
  frame::Controls& c = fc.controls();
  CurrentFilters f;
  f.read(fc);
  f.value = c.listIndex(QStringLiteral("cmbTip")) == 1;
  f.stocks = qMax(0, c.listIndex(QStringLiteral("cmbS0")));
  f.grouped = grouped;
  f.grouping = grouped ? c.text(QStringLiteral("cmbGrupare")) : QString();
  return f;
}

frame::Statement currentStatement(const CurrentFilters& f, const QString& soc) {
  frame::Statement st;
  const QString grupa = frame::stockGroupingSql(f.grouping);
  // A depot's stock of a product valued to the ban; every total adds those rounded values.
  const QString value = f.value ? QStringLiteral("ROUND(StatisticaProduse.[Stoc Cantitativ] * StatisticaProduse.PUMP, 2)")
                                : QStringLiteral("StatisticaProduse.[Stoc Cantitativ]");
  QStringList where{QStringLiteral("StatisticaProduse.Luna = 13")};
  f.addProductConditions(where, st);
  f.addDepotCondition(where, st, QStringLiteral("StatisticaProduse.IdDepozit"));
  if (f.stocks == stocks::Positive) where << QStringLiteral("StatisticaProduse.[Stoc Cantitativ] <> 0");
  if (f.stocks == stocks::Zero) {
    QStringList inner{QStringLiteral("Luna = 13")};
    f.addDepotCondition(inner, st, QStringLiteral("IdDepozit"));
    where << QStringLiteral("CoduriProdus.[Cod Produs] IN (SELECT [Cod Produs] FROM %1StatisticaProduse WITH (nolock) WHERE %2 "
                            "GROUP BY [Cod Produs] HAVING SUM([Stoc Cantitativ]) = 0)")
                 .arg(soc, frame::allOf(inner));
  }
  st.text = QStringLiteral(
                "SELECT %1 AS Grupa, CoduriProdus.[Cod Produs] AS Cod, CoduriProdus.[Denumire Produs] AS Denumire, "
                "CoduriProdus.[Unitate De Vanzare] AS UV, StatisticaProduse.IdDepozit AS Depozit, %2 AS Valoare "
                "FROM %3StatisticaProduse WITH (nolock) "
                "INNER JOIN %3CoduriProdus WITH (nolock) ON CoduriProdus.[Cod Produs] = StatisticaProduse.[Cod Produs] "
                "INNER JOIN %3Subgrupeprodus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
                "INNER JOIN %3TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs] WHERE ")
                .arg(grupa.isEmpty() ? QStringLiteral("''") : QStringLiteral("ISNULL(%1, '')").arg(grupa), value, soc) +
            frame::allOf(where) +
            (f.grouped ? QStringLiteral(" ORDER BY Grupa, Cod, Depozit") : QStringLiteral(" ORDER BY Cod, Depozit"));
  return st;
}

}  // namespace holdingsnow
