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
  const QDateTime start(f.from, QTime(0, 0)), end(f.to.addDays(1), QTime(0, 0));
  // The movements of the chosen products in the chosen depots up to the end of the last day, with the product's
  // names, read once: the period's lines and the opening lines are both taken from them. The parameters are
  // bound as their places come in the text.
  QStringList where{QStringLiteral("M.Data < ") + st.bind(end)};
  f.addProductConditions(where, st);
  f.addDepotCondition(where, st, QStringLiteral("Depozite.Depozit"));
  const QString movements =
      QStringLiteral("WITH Miscari AS (SELECT M.Data, M.Tert, M.NumarDocument, M.Depozit, M.EC, M.CodProdus, M.Cantitatea, "
                     "M.Pret, M.Exp, M.DenumireLinie, M.Sort, M.Miscare, M.Intrare, "
                     "CoduriProdus.[Denumire Produs] AS NumeProdus, Subgrupeprodus.[Grupa Produs] AS GrupaProdus, "
                     "CoduriProdus.[Subgrupa Produs] AS SubgrupaProdus FROM %1MiscariStoc M WITH (nolock) "
                     "INNER JOIN %1Depozite WITH (nolock) ON Depozite.Depozit = M.Depozit "
                     "INNER JOIN %1CoduriProdus WITH (nolock) ON CoduriProdus.[Cod Produs] = M.CodProdus")
          .arg(soc) +
      productJoins(soc) + QStringLiteral(" WHERE ") + frame::allOf(where) + QStringLiteral(") ");
  // The period's lines: a receipt (a storno of a receipt too, with its minus sign) in Intrare, an issue in Iesire.
  const QString lines =
      QStringLiteral("SELECT Data, Tert, NumarDocument, Depozit, EC, CodProdus, Cantitatea, Pret, Exp, "
                     "COALESCE(DenumireLinie, NumeProdus) AS DenumireProdus, GrupaProdus, SubgrupaProdus, Sort, NumeProdus, "
                     "Miscare, CASE WHEN Intrare = 1 THEN Miscare ELSE 0 END AS Intrare, "
                     "CASE WHEN Intrare = 0 THEN -Miscare ELSE 0 END AS Iesire, CAST(Data AS date) AS Zi, 1 AS Ordine, "
                     "0 AS Deschidere FROM Miscari WHERE Data >= ") +
      st.bind(start);
  // Per product and depot that moved by the end date, the opening line at the start date: the stock then, which
  // the running stock starts from.
  const QString startAt = st.bind(start);
  const QString startDay = st.bind(f.from);
  const QString atStart = st.bind(start);
  const QString openings =
      QStringLiteral("SELECT CAST(%1 AS datetime) AS Data, '' AS Tert, ' Total pina la ...' AS NumarDocument, "
                     "O.Depozit, 0 AS EC, O.CodProdus, O.Stoc, 0 AS Pret, 0 AS Exp, O.NumeProdus, O.GrupaProdus, "
                     "O.SubgrupaProdus, 0 AS Sort, O.NumeProdus, O.Stoc, 0 AS Intrare, 0 AS Iesire, CAST(%2 AS date) AS Zi, "
                     "0 AS Ordine, O.Stoc AS Deschidere FROM (SELECT CodProdus, Depozit, NumeProdus, GrupaProdus, "
                     "SubgrupaProdus, SUM(CASE WHEN Data < %3 THEN Miscare ELSE 0 END) AS Stoc FROM Miscari "
                     "GROUP BY CodProdus, Depozit, NumeProdus, GrupaProdus, SubgrupaProdus) O")
          .arg(startAt, startDay, atStart);
  // The product's stock at the start over the chosen depots, for its header.
  st.text = movements + QStringLiteral("SELECT X.*, SUM(X.Deschidere) OVER (PARTITION BY X.CodProdus) AS StocInitial FROM (") +
            lines + QStringLiteral(" UNION ALL ") + openings +
            QStringLiteral(") X ORDER BY CodProdus, Depozit, Ordine, Zi, Sort, EC, NumarDocument, Data");
  return st;
}

frame::RunPlan cardPlan(const CardFilters& f, const QString& soc) {
  frame::RunPlan plan;
  plan.statement = cardStatement(f, soc);
  plan.reportObject = QStringLiteral("CRCartelaProdus");
  plan.texts << qMakePair(QStringLiteral("DataInceput"), frame::reportDate(f.from))
             << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= ") + frame::reportDate(f.from) + QStringLiteral(" - ") +
                                                         frame::reportDate(f.to) + QStringLiteral(" ="))
             << qMakePair(QStringLiteral("Selectie"), f.selectionText());
  return plan;
}

}  // namespace itemhistory
