/*
 * Composes the crosstab's SQL statement and the report name and captions that go with it. The
 * grouping picks a label and a sort expression, the kind an optional Den column, and the selection
 * adds its joins and conditions. The period's dates are bound as parameters, but the rate is
 * written into the SQL as it comes, so callers must obtain it from rateColumn(). The entry lists
 * must keep the order of the enums, because runPlan() casts list indexes to them.
 */
#include "reports/costpivot/crosstab.h"

namespace costpivot {

namespace c = frame::centres;

const QStringList& kindEntries() {
  static const QStringList k = {QStringLiteral("Total"), QStringLiteral("Grupari pe denumire cheltuiala/venit"),
                                QStringLiteral("Grupari pe denumire tert"), QStringLiteral("Grupari pe cont contabil")};
  return k;
}

const QStringList& groupingEntries() {
  static const QStringList g = {QStringLiteral("Zilnic"), QStringLiteral("Lunar"), QStringLiteral("Anual")};
  return g;
}

frame::Statement crosstabStatement(const c::Selection& s, Kind kind, Grouping grouping, const QString& rate) {
  frame::Statement st;
  const QString date = QStringLiteral("yC3.Data");
  QString label, order;
  switch (grouping) {
  case Grouping::Day:
    label = QStringLiteral("CONVERT(varchar(10), %1, 103)").arg(date);
    // The cast drops the time of day. The expression is also grouped on, so without it one day
    // would split into a row for each time.
    order = QStringLiteral("CAST(%1 AS date)").arg(date);
    break;
  case Grouping::Month:
    label = QStringLiteral("CAST(MONTH(%1) AS varchar(2)) + '/' + CAST(YEAR(%1) AS varchar(4))").arg(date);
    // As text, "12/2026" sorts before "3/2026"; as numbers, 202603 comes before 202612.
    order = QStringLiteral("YEAR(%1) * 100 + MONTH(%1)").arg(date);
    break;
  case Grouping::Year:
    label = QStringLiteral("CAST(YEAR(%1) AS varchar(4))").arg(date);
    order = QStringLiteral("YEAR(%1)").arg(date);
    break;
  }
  QString den;
  switch (kind) {
  case Kind::Total: break;
  case Kind::ByItem: den = QStringLiteral("P.DenumireD"); break;
  case Kind::ByPartner: den = QStringLiteral("yC3.Denumire"); break;
  case Kind::ByAccount: den = QStringLiteral("P.Cont"); break;
  }
  // The document code decides the sign: 80 under code 9 stays 80, while 40 under code 10 becomes
  // -40.
  QString value = QStringLiteral("P.Valoare * CASE WHEN yC3.Ec IN (%1) THEN 1 ELSE -1 END").arg(c::codeList(c::positiveCodes()));
  if (!rate.isEmpty()) value += QStringLiteral(" / R.") + rate;

  // The kept pairs of the documents whose allocation header falls in the period, the header joined once (a document
  // with two headers in the period counts once, on the first).
  QString from = QStringLiteral("dbo.PerechiCentre P INNER JOIN (SELECT H.Document, MIN(H.Data) AS Data, MIN(H.Ec) AS Ec, "
                                "MIN(H.Cod) AS Cod, MIN(H.Denumire) AS Denumire FROM dbo.yC3 H with(nolock) WHERE %1 "
                                "GROUP BY H.Document) yC3 ON yC3.Document = P.Document")
                     .arg(QStringLiteral("H.Data >= %1 AND H.Data < %2").arg(st.bind(s.from.startOfDay()), st.bind(s.to.addDays(1).startOfDay())));
  // An inner join, so documents of a day with no rate row drop out of a currency report. A row
  // with a rate of 0 is kept and stops the statement with a division by zero.
  if (!rate.isEmpty())
    from += QStringLiteral(" INNER JOIN [Curs Valutar] R with(nolock) ON CAST(R.Data AS date) = CAST(yC3.Data AS date)");
  if (s.productFilter()) from += c::productJoins(QStringLiteral("P.CodD"), QStringLiteral("CP"), QStringLiteral("TP"), QStringLiteral("SP"));

  // The conditions are collected as texts and the empty ones removed at the end; left in, they
  // would put a bare AND into the WHERE clause.
  QStringList where;
  where << c::kindCondition(s.kinds, QStringLiteral("yC3.Ec"));
  where << c::pairConditions(st, s, QStringLiteral("P"), true);
  where << c::productConditions(st, s, QStringLiteral("CP"), QStringLiteral("TP"), QStringLiteral("SP"));
  // The partner kind narrows only what the goods panel shows: hidden, it keeps the entry of its last refill
  // ("Furnizori" after loading), which must not narrow the report.
  if (s.goodsPanel && (s.partnerKind == c::Clients || s.partnerKind == c::Suppliers))
    where << c::partnerCondition(st, s, QStringLiteral("yC3.Cod"), s.partnerKind == c::Clients);
  where.removeAll(QString());

  // Den is needed twice: with its alias for SELECT, and bare for GROUP BY and ORDER BY, which
  // reuse the expression. For Total both are empty and the column vanishes.
  const QString lead = den.isEmpty() ? QString() : den + QStringLiteral(" AS Den, ");
  const QString groupLead = den.isEmpty() ? QString() : den + QStringLiteral(", ");
  st.text = QStringLiteral("SELECT %1%2 AS Data, P.CodC1 AS Tip1, P.CodC2 AS Tip2, SUM(%3) AS Valoare, %4 AS Ordine "
                           "FROM %5 WHERE %6 GROUP BY %7%2, %4, P.CodC1, P.CodC2 ORDER BY %7%4, P.CodC1, P.CodC2")
                .arg(lead, label, value, order, from, where.join(QStringLiteral(" AND ")), groupLead);
  return st;
}

// The three grouped kinds share one report object, since they differ only in what Den holds.
QString reportObject(Kind kind) { return kind == Kind::Total ? QStringLiteral("CRCentreTotal") : QStringLiteral("CRCentreGR"); }

QString title(const QString& grouping) { return QStringLiteral("Raport ") + grouping + QStringLiteral(" Centre Profit"); }

QString currencyLine(const QString& currency) { return QStringLiteral("= Valori exprimate in ") + currency + QStringLiteral(" ="); }

}  // namespace costpivot
