#include "reports/itemhistory/card.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"

namespace itemhistory {
namespace {

// A product with its subgroup, group and type (inner joins: a product without one of them has no card).
QString productJoins(const QString& soc) {
  return QStringLiteral(" INNER JOIN %1Subgrupeprodus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
                        " INNER JOIN %1GrupeProdus WITH (nolock) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]"
                        " INNER JOIN %1TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]")
      .arg(soc);
}

}  // namespace

CardFilters readCard(frame::FrameController& fc) {
  CardFilters f;
  f.read(fc);
  f.from = fc.controls().date(QStringLiteral("DeLaData"));
  f.to = fc.controls().date(QStringLiteral("LaData"));
  return f;
}

frame::Statement cardStatement(const CardFilters& f, const QString& soc) {
  frame::Statement st;
  // The movements of the chosen products in the chosen depots, up to the end of the last day.
  QStringList where{QStringLiteral("M.Data < ") + st.bind(QDateTime(f.to.addDays(1), QTime(0, 0)))};
  f.addProductConditions(where, st);
  f.addDepotCondition(where, st, QStringLiteral("Depozite.Depozit"));
  st.text =
      QStringLiteral(
          "SELECT M.Data AS Data, M.Tert AS Tert, M.NumarDocument AS NumarDocument, M.Depozit AS Depozit, M.EC AS EC, "
          "M.CodProdus AS CodProdus, M.Cantitatea AS Cantitatea, M.Pret AS Pret, M.Exp AS Exp, "
          "COALESCE(M.DenumireLinie, CoduriProdus.[Denumire Produs]) AS DenumireProdus, "
          "Subgrupeprodus.[Grupa Produs] AS GrupaProdus, CoduriProdus.[Subgrupa Produs] AS SubgrupaProdus, M.Sort AS Sort, "
          "CoduriProdus.[Denumire Produs] AS NumeProdus, M.Miscare AS Miscare, "
          "CASE WHEN M.Miscare > 0 THEN M.Miscare ELSE 0 END AS Intrare, "
          "CASE WHEN M.Miscare < 0 THEN -M.Miscare ELSE 0 END AS Iesire, CAST(M.Data AS date) AS Zi "
          "FROM %1MiscariStoc M WITH (nolock) "
          "INNER JOIN %1Depozite WITH (nolock) ON Depozite.Depozit = M.Depozit "
          "INNER JOIN %1CoduriProdus WITH (nolock) ON CoduriProdus.[Cod Produs] = M.CodProdus")
          .arg(soc) +
      productJoins(soc) + QStringLiteral(" WHERE ") + frame::allOf(where);
  // One opening line per chosen product, at the start date, in depot 1, whatever depots are chosen.
  QStringList opening;
  // Bound one after the other: the parameters follow the order of their places in the text.
  const QString openingAt = st.bind(QDateTime(f.from, QTime(0, 0)));
  const QString openingDay = st.bind(f.from);
  st.text += QStringLiteral(
                 " UNION ALL SELECT CAST(%1 AS datetime) AS Data, '' AS Tert, ' Total pina la ...' AS NumarDocument, "
                 "1 AS Depozit, 0 AS EC, CoduriProdus.[Cod Produs], 0, 0, 0, CoduriProdus.[Denumire Produs], "
                 "Subgrupeprodus.[Grupa Produs], CoduriProdus.[Subgrupa Produs], 0, CoduriProdus.[Denumire Produs], 0, 0, 0, "
                 "CAST(%2 AS date) FROM %3CoduriProdus WITH (nolock)")
                 .arg(openingAt, openingDay, soc) +
             productJoins(soc);
  f.addProductConditions(opening, st);
  st.text += QStringLiteral(" WHERE ") + frame::allOf(opening) +
             QStringLiteral(" ORDER BY CodProdus, Depozit, Zi, Sort, EC, NumarDocument, Data");
  return st;
}

frame::RunPlan cardPlan(const CardFilters& f, const QString& soc) {
  frame::RunPlan plan;
  plan.statement = cardStatement(f, soc);
  plan.reportObject = QStringLiteral("CRCartelaProdus");
  plan.texts << qMakePair(QStringLiteral("DataInceput"), frame::reportDate(f.from))
             << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= ") + frame::reportDate(f.from) + QStringLiteral(" - ") +
                                                         frame::reportDate(f.to) + QStringLiteral(" ="));
  return plan;
}

}  // namespace itemhistory
