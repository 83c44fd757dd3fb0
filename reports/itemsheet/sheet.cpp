/*
 * Turns the window's filters into one SQL statement with its parameters. The filters are read from
 * the controls first; the statement then joins each monthly statistics row to its product,
 * subgroup, group, type and VAT rate. The joins are inner, so a row without a match in any of
 * these tables does not appear. The company qualifier is written straight before each table name,
 * and an empty one leaves the names unqualified.
 */
#include "reports/itemsheet/sheet.h"

#include "reports/frame/controller.h"

namespace itemsheet {

frame::StockFilters readSheet(frame::FrameController& fc) {
  frame::StockFilters f;
  f.read(fc);
  // With this flag and no other filter the statement gets no WHERE, so products of every kind come
  // through.
  f.everyKind = true;
  return f;
}

frame::Statement sheetStatement(const frame::StockFilters& f, const QString& soc) {
  frame::Statement st;
  // An analytic account is written after the synthetic one and a full stop, when the product has one.
  auto analytic = [](const QString& column) {
    // ISNULL makes a missing account and an empty one alike, and ELSE '' keeps a NULL out of the
    // concatenation, which would otherwise lose the whole account. With 345 as the synthetic
    // account, 01 gives 345.01 and NULL gives 345.
    return QStringLiteral("CASE WHEN ISNULL(CoduriProdus.[%1], '') <> '' THEN '.' + CoduriProdus.[%1] ELSE '' END").arg(column);
  };
  // The outer parentheses matter because the value is also multiplied by PUMP. An opening 10,
  // receipts 5 and issues 8 give 7, and at a PUMP of 2.5 a value of 17.5. A negative result is
  // kept as it is: 0 + 3 - 5 gives -2.
  const QString closing = QStringLiteral(
      "(StatisticaProduse.[SI Luna Cantitativ] + StatisticaProduse.[Intrari Cantitative] - StatisticaProduse.[Iesiri Cantitative])");
  // The sale price is kept in lei whatever currency the product is bought in ([Tip Valuta]): it is
  // labelled so.
  st.text =
      QStringLiteral(
          "SELECT CoduriProdus.[Cod Produs] AS CodProdus, CoduriProdus.[Denumire Produs] AS DenumireProdus, "
          "CoduriProdus.[Cod Bare Articol] AS CodBareArticol, CoduriProdus.[Cod Bare Carton] AS CodBareCarton, "
          "CoduriProdus.[Cod Bare Palet] AS CodBarePalet, CoduriProdus.[Tip Produs] AS TipProdus, "
          "ISNULL(TipuriProduse.Cont, '') + %2 AS ContMarfa, CoduriProdus.TVA AS TVA, "
          "'(col: ' + ISNULL(TVA.[Cont Tva colectat], '') + ', ded: ' + ISNULL(TVA.[Cont Tva deductibil], '') + ')' + %3 AS ContTVA, "
          "CASE WHEN TipuriProduse.Fel IN (0, 3, 4, 7) THEN 'DA' ELSE 'NU' END AS FelAmbalare, "
          "CoduriProdus.[Pret Vanzare] AS PretVinzare, 'lei' AS TipValuta, "
          "CoduriProdus.[Unitate De Vanzare] AS UnitVinzare, CoduriProdus.[Bucati La Bax] AS BucBax, "
          "CoduriProdus.[Cod Vamal] AS CodVamal, StatisticaProduse.Luna AS Luna, "
          "CASE WHEN StatisticaProduse.Luna = 13 THEN 'Total an' ELSE CONVERT(varchar(2), StatisticaProduse.Luna) END AS NumeLuna, "
          "StatisticaProduse.IdDepozit AS IdDepozit, "
          "StatisticaProduse.[SI Luna Cantitativ] AS SILunaCant, StatisticaProduse.[Intrari Cantitative] AS IntrariCant, "
          "StatisticaProduse.[Intrari Valorice] AS IntrariVal, StatisticaProduse.[Iesiri Cantitative] AS IesiriCant, "
          "StatisticaProduse.[Iesiri Valorice] AS IesiriVal, Subgrupeprodus.[Subgrupa Produs] AS SubGrupaProdus, "
          "GrupeProdus.[Grupa Produs] AS GrupaProdus, %4 AS StocFinalCant, ROUND(%4 * StatisticaProduse.PUMP, 2) AS StocFinalValoric "
          "FROM %1StatisticaProduse WITH (nolock) "
          "INNER JOIN %1CoduriProdus WITH (nolock) ON CoduriProdus.[Cod Produs] = StatisticaProduse.[Cod Produs] "
          "INNER JOIN %1Subgrupeprodus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
          "INNER JOIN %1GrupeProdus WITH (nolock) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] "
          "INNER JOIN %1TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs] "
          "INNER JOIN %1TVA WITH (nolock) ON TVA.TVA = CoduriProdus.TVA")
          .arg(soc, analytic(QStringLiteral("Cont Analitic Marfa")), analytic(QStringLiteral("Cont Analitic TVA")), closing);
  // The conditions are gathered here while st is passed along for their parameters, so the text
  // and st.params have to stay together.
  QStringList where;
  f.addProductConditions(where, st);
  f.addDepotCondition(where, st, QStringLiteral("StatisticaProduse.IdDepozit"));
  // WHERE is written only when there is a condition to follow it, as a bare WHERE is not valid
  // SQL.
  if (!where.isEmpty()) st.text += QStringLiteral(" WHERE ") + frame::allOf(where);
  // The sort uses the numeric Luna and not the text NumeLuna, so month 2 comes before 10 and the
  // total, month 13, after December.
  st.text += QStringLiteral(" ORDER BY GrupeProdus.[Grupa Produs], Subgrupeprodus.[Subgrupa Produs], CoduriProdus.[Cod Produs], "
                            "StatisticaProduse.Luna, StatisticaProduse.IdDepozit");
  return st;
}

}  // namespace itemsheet
