/*
 * Turns the window's controls into filters, and the filters into the query and title of a stock
 * report at a date. readAtDate comes first; atDateStatement and atDateTitle then work on its
 * result alone, so both must get the same filters to agree on quantity or value.
 */
#include "reports/holdingsatdate/atdate.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"

namespace holdingsatdate {

AtDateFilters readAtDate(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  AtDateFilters f;
  f.read(fc);
  f.date = c.date(QStringLiteral("LaData"));
  // The second entry of the list selects the value report; any other index, including no
  // selection, gives quantities.
  f.value = c.listIndex(QStringLiteral("cmbTip")) == 1;
  f.grouping = c.text(QStringLiteral("cmbGrupare"));
  f.zeroStocks = c.value(QStringLiteral("chkStoc")) == 1;
  f.year = fc.year();
  return f;
}

// In financial year 2026, 15 March 2026 gives 3 and 10 January 2027 gives 13.
int priceMonth(const AtDateFilters& f) { return f.date.year() > f.year ? 13 : f.date.month(); }

frame::Statement atDateStatement(const AtDateFilters& f, const QString& soc) {
  frame::Statement st;
  const QString grupa = frame::stockGroupingSql(f.grouping);
  QString from = QStringLiteral(
                     "%1MiscariStoc M WITH (nolock) "
                     "INNER JOIN %1CoduriProdus WITH (nolock) ON CoduriProdus.[Cod Produs] = M.CodProdus "
                     "INNER JOIN %1Subgrupeprodus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
                     "INNER JOIN %1GrupeProdus WITH (nolock) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] "
                     "INNER JOIN %1TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]")
                     .arg(soc);
  QString quantity = QStringLiteral("SUM(M.Miscare)");
  // The month is bound here, before the date and the product filters, matching the order in the
  // finished text, where the join precedes WHERE.
  if (f.value) {
    // Each depot at its own price of the month; a line without a price stays, valued 0.
    from += QStringLiteral(" LEFT JOIN %1StatisticaProduse WITH (nolock) ON StatisticaProduse.[Cod Produs] = M.CodProdus "
                           "AND StatisticaProduse.IdDepozit = M.Depozit AND StatisticaProduse.Luna = %2")
                .arg(soc, st.bind(priceMonth(f)));
    // A depot's stock of a product valued to the ban (one price per product and depot); every total adds
    // those rounded values.
    quantity = QStringLiteral("ROUND(SUM(M.Miscare) * ISNULL(MAX(StatisticaProduse.PUMP), 0), 2)");
  }
  // Comparing with the next midnight keeps the whole day: for 31 March, a movement at 23:59 is
  // below 1 April 00:00 and counts.
  QStringList where{QStringLiteral("M.Data < ") + st.bind(QDateTime(f.date.addDays(1), QTime(0, 0)))};
  f.addProductConditions(where, st);
  f.addDepotCondition(where, st, QStringLiteral("M.Depozit"));
  // Grouping by depot keeps each depot's price apart, so MAX in the value formula never mixes two
  // depots.
  QStringList groupBy{QStringLiteral("M.Depozit")};
  // Without a grouping the column is the constant '' and needs no place in GROUP BY.
  if (!grupa.isEmpty()) groupBy << grupa;
  groupBy << QStringLiteral("CoduriProdus.[Denumire Produs]") << QStringLiteral("CoduriProdus.[Unitate De Vanzare]")
          << QStringLiteral("CoduriProdus.[Cod Produs]");
  st.text = QStringLiteral("SELECT M.Depozit AS Depozit, %1 AS Grupa, CoduriProdus.[Denumire Produs] AS Denumire, "
                           "CoduriProdus.[Unitate De Vanzare] AS UV, CoduriProdus.[Cod Produs] AS cod, %2 AS Valoare FROM ")
                .arg(grupa.isEmpty() ? QStringLiteral("''") : QStringLiteral("ISNULL(%1, '')").arg(grupa), quantity) +
            from + QStringLiteral(" WHERE ") + frame::allOf(where) + QStringLiteral(" GROUP BY ") +
            groupBy.join(QStringLiteral(", "));
  // A quantity of 5 without a price is valued 0 and still listed, because the test is on the
  // movements.
  if (!f.zeroStocks) st.text += QStringLiteral(" HAVING SUM(M.Miscare) <> 0");
  st.text += QStringLiteral(" ORDER BY Grupa, cod, Depozit");
  return st;
}

QString atDateTitle(const AtDateFilters& f, const QString& method) {
  QString t = QStringLiteral("STOCUL CANTITATIV LA DATA: ") + frame::reportDate(f.date);
  // The method is used only here; a quantity report ignores it.
  if (f.value) t += QStringLiteral(" PRIN METODA '") + method + u'\'';
  return t;
}

}  // namespace holdingsatdate
