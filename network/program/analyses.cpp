/*
 * Writes the SQL text behind the popup's analyses and gathers the values bound to its question
 * marks; nothing is executed here. The helpers return a piece of a statement and append that
 * piece's values to a shared list, so values must be appended in the order their placeholders
 * stand in the finished text. analysisFor picks the statement by popup index and gives it a layout
 * key. totalRow and gridLayout compare that key to choose the total and the column widths, so a
 * renamed key has to change wherever it is compared.
 */
#include "network/program/analyses.h"

#include "network/model/network.h"
#include "reports/frame/orderfilters.h"

#include <QDate>

namespace network {

namespace {

// A period of days, both ends included.
QString between(const QString& column, QVariantList& v, const QDate& from, const QDate& to) {
  // The upper bound is midnight after the last day and is compared with <, so orders stamped
  // during that day still count: 1 to 31 March binds 1 March 00:00 and 1 April 00:00.
  v << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));
  return QStringLiteral(" AND ") + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?");
}

// A due date's period: an order without one is not left out by it (as the network's items count it).
QString dueBetween(const QString& column, QVariantList& v, const QDate& from, const QDate& to) {
  // The column is named three times but takes two values, as IS NULL binds none. The outer
  // brackets keep the OR from swallowing the conditions joined before and after it.
  v << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));
  return QStringLiteral(" AND (") + column + QStringLiteral(" IS NULL OR (") + column + QStringLiteral(" >= ? AND ") + column +
         QStringLiteral(" < ?))");
}

QString equalIfGiven(const QString& column, QVariantList& v, const QString& value) {
  // An empty value adds neither text nor value, which keeps placeholders and values equal in
  // number. The column name goes into the text as it is, so it must come from a constant and not
  // from user input.
  if (value.isEmpty()) return {};
  v << value;
  return QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
}

// %1 is the column that holds the product code. The INNER JOIN drops rows whose code is not in
// CoduriProdus, while the LEFT JOINs keep products without a subgroup or type.
const QString kProductJoins = QStringLiteral(
    " INNER JOIN dbo.CoduriProdus ON %1 = dbo.CoduriProdus.[Cod Produs]"
    " LEFT JOIN dbo.SubgrupeProdus ON dbo.CoduriProdus.[Subgrupa Produs] = dbo.SubgrupeProdus.[Subgrupa Produs]"
    " LEFT JOIN dbo.TipuriProduse ON dbo.CoduriProdus.[Tip Produs] = dbo.TipuriProduse.[Tip Produs]");

// The product classification texts of the filter window.
QString productFilters(QVariantList& v, const OrderChoice& c) {
  // A product without a matching subgroup or type has NULL in these columns, so it passes while
  // the filter is empty and drops out once one is given.
  return equalIfGiven(QStringLiteral("dbo.TipuriProduse.[Tip Produs]"), v, c.tipProdus) +
         equalIfGiven(QStringLiteral("dbo.SubgrupeProdus.[Grupa Produs]"), v, c.grupaProdus) +
         equalIfGiven(QStringLiteral("dbo.SubgrupeProdus.[SubGrupa Produs]"), v, c.subgrupaProdus);
}

// The client orders (kind 161) of the filters, over their lines, with what production already took.
QString clientOrderSources(QVariantList& v, const QString& product) {
  // The product is bound for the function call in the FROM clause, which stands ahead of the
  // conditions. The LEFT JOIN keeps order lines for which the function gives no row.
  v << product;
  return QStringLiteral(" FROM dbo.CC INNER JOIN dbo.CL ON dbo.CC.Document = dbo.CL.Document"
                        " LEFT JOIN dbo.productiegrcom(?) p ON dbo.CL.Cod = p.cod AND dbo.CL.Document = p.idsup"
                        " INNER JOIN dbo.Magazine ON dbo.CC.Tert = dbo.Magazine.Magazin") +
         kProductJoins.arg(QStringLiteral("dbo.CL.Cod"));
}

// Opens the WHERE clause that callers continue with AND. Each condition is appended in a statement
// of its own, so its values join the list in the order of the text.
QString clientOrderConditions(QVariantList& v, const OrderChoice& c) {
  QString w = QStringLiteral(" WHERE dbo.CC.Ec = 161");
  w += between(QStringLiteral("dbo.CC.Data"), v, c.deLaCCE, c.laCCE);
  w += dueBetween(QStringLiteral("dbo.CC.Data2"), v, c.deLaCCL, c.laCCL);
  w += equalIfGiven(QStringLiteral("dbo.Magazine.[Tip Client]"), v, c.tipClient);
  w += equalIfGiven(QStringLiteral("dbo.Magazine.[Categorie Client]"), v, c.catClient);
  w += equalIfGiven(QStringLiteral("dbo.Magazine.Magazin"), v, c.clientCode);
  // An empty code means no agent filter. A given one is bound as a number, and toInt turns text
  // that is not a number into 0.
  if (!c.agentCode.isEmpty()) {
    w += QStringLiteral(" AND dbo.CC.Agent = ?");
    v << c.agentCode.toInt();
  }
  w += productFilters(v, c);
  return w;
}

// Kept apart from the other conditions because both callers put their product condition in
// between. The LIKE is added whether or not an order number was entered, so one pattern value is
// bound on each call.
QString depotAndPattern(QVariantList& v, const OrderChoice& c) {
  QString w;
  if (!c.depotCode.isEmpty()) {
    w += QStringLiteral(" AND dbo.CC.Depozit = ?");
    v << c.depotCode.toInt();
  }
  w += QStringLiteral(" AND dbo.CC.Document LIKE ?");
  v << frame::orders::orderNumberPattern(c.cc, c.ccPicked);
  return w;
}

// What is still open of a client order's product by the client-order kind: the rule the network's items
// (dbo.OPComenzi) and the filter window's order lookup follow too.
QString clientRest(const OrderChoice& c) { return frame::orders::clientOrderRest(qBound(0, c.tipCC, 2)); }

Analysis restOfClientOrders(const Node& node, const OrderChoice& c) {
  // The same expression serves as the displayed column and in HAVING, so a listed order is one
  // whose shown rest is above zero. It must stay the fourth column, since totalRow adds up that
  // position.
  const QString rest = clientRest(c);
  Analysis a{QStringLiteral("Rest Comenzi Clienti"), QStringLiteral("Rest Comenzi Clienti"), {}, {}};
  a.sql = QStringLiteral("SELECT convert(nvarchar,dbo.CC.Data,103) as [Data Emiterii], convert(nvarchar,dbo.CC.Data2,103)"
                         " as [Data Livrarii], dbo.CC.Document, ") +
          rest + QStringLiteral(" as [ ], dbo.CC.Tert as [Cod Client], dbo.CC.Denumire as [Denumire Client]") +
          clientOrderSources(a.values, node.Key) + clientOrderConditions(a.values, c) +
          QStringLiteral(" AND dbo.CoduriProdus.[Cod Produs] = ?");
  a.values << node.Key;
  // The due date is grouped a second time as a real date because ORDER BY needs it. Sorting the
  // day-first text instead would put 5 March before 10 January.
  a.sql += depotAndPattern(a.values, c) +
           QStringLiteral(" GROUP BY convert(nvarchar,dbo.CC.Data,103),convert(nvarchar,dbo.CC.Data2,103),"
                          "convert(smalldatetime,dbo.CC.Data2),dbo.CC.Document, dbo.CC.Tert, dbo.CC.Denumire HAVING ") +
           rest + QStringLiteral(" > 0 ORDER BY convert(smalldatetime,dbo.CC.Data2)");
  return a;
}

Analysis restOfProductionOrders(const Node& node, const OrderChoice& c) {
  // The join repeats the order's row for each matching pNp row, so avg takes the ordered quantity
  // once while sum adds the pNp quantities. An order of 100 with rows of 30 and 20 leaves 100 - 50
  // = 50; with no rows, isnull leaves 100.
  const QString rest = QStringLiteral("avg(dbo.pC.Cantitate)-isnull(sum(dbo.pNp.Cantitate),0)");
  Analysis a{QStringLiteral("Rest Comenzi Productie"), QStringLiteral("Rest Comenzi Productie"), {}, {}};
  const QString dates = QStringLiteral("convert(nvarchar,dbo.pC.DataDoc,103) as [Data Emiterii], "
                                       "convert(nvarchar,dbo.pC.DataLimita,103) as [Data Livrarii], dbo.pC.[Id] as Document, ") +
                        rest + QStringLiteral(" as Rest, ");
  // Repeats the plain columns of `dates`, as SQL Server demands for a grouped select, and adds the
  // due date as a real date for the final ORDER BY.
  const QString groupDates = QStringLiteral(" GROUP BY convert(nvarchar,dbo.pC.DataDoc,103),convert(nvarchar,dbo.pC.DataLimita,103),"
                                            "convert(smalldatetime,dbo.pC.DataLimita),dbo.pC.[Id]");
  QString sources = QStringLiteral(" FROM dbo.pC") + kProductJoins.arg(QStringLiteral("dbo.pC.Cod")) +
                    QStringLiteral(" LEFT JOIN dbo.pNp ON dbo.pC.Cod = dbo.pNp.Cod AND dbo.pC.[Id] = dbo.pNp.pC");
  QString select, group;
  // Kind 0 shows the client order, or 'Fara Comanda' where the join finds none; the other kinds
  // show the product. Both shapes have six columns with the rest in fourth place, as the shared
  // layout and total expect.
  if (c.tipCP == 0) {
    select = dates + QStringLiteral("Isnull(dbo.CC.Document,'Fara Comanda') as [Comanda Client], "
                                    "Isnull(dbo.CC.Tert + ' ' + dbo.CC.Denumire,'Fara Comanda') as [Client]");
    sources += QStringLiteral(" LEFT JOIN dbo.CC ON dbo.CC.Document = dbo.pC.IdSup");
    group = groupDates + QStringLiteral(", Isnull(dbo.CC.Document,'Fara Comanda'), Isnull(dbo.CC.Tert + ' ' + dbo.CC.Denumire,'Fara Comanda')");
  } else {
    select = dates + QStringLiteral("dbo.pC.Cod as [Cod Produs], dbo.pC.Denumire as [Denumire Produs]");
    group = groupDates + QStringLiteral(", dbo.pC.Cod, dbo.pC.Denumire");
  }
  // The condition that is true for any row lets the fragments after it begin with AND.
  a.sql = QStringLiteral("SELECT ") + select + sources + QStringLiteral(" WHERE 1 = 1");
  a.sql += between(QStringLiteral("dbo.pC.DataDoc"), a.values, c.deLaCP, c.laCP);
  a.sql += dueBetween(QStringLiteral("dbo.pC.DataLimita"), a.values, c.delaCPL, c.laCPL);
  a.sql += productFilters(a.values, c) + QStringLiteral(" AND dbo.CoduriProdus.[Cod Produs] = ? AND dbo.pC.[Id] LIKE ?");
  a.values << node.Key << frame::orders::orderNumberPattern(c.cp, c.cpPicked);
  if (c.tipCP == 1) {
    // Allocated to a client order of the filters that still has the node's product open by the kind.
    a.sql += QStringLiteral(" AND dbo.pC.IdSup IN (SELECT dbo.CC.Document") + clientOrderSources(a.values, node.Key) +
             clientOrderConditions(a.values, c) + QStringLiteral(" AND dbo.CL.Cod = ?");
    a.values << node.Key;
    // Grouping by document alone judges the rest per client order, over its lines of this product
    // together.
    a.sql += depotAndPattern(a.values, c) + QStringLiteral(" GROUP BY dbo.CC.Document HAVING ") + clientRest(c) +
             QStringLiteral(" > 0)");
  } else {
    // Kind 2 keeps the production orders that name no client order; kind 0 comes through this
    // branch without that restriction.
    if (c.tipCP == 2) a.sql += QStringLiteral(" AND dbo.pC.IdSup = ''");
    // A client filter reaches a production order through its client order: one without passes none.
    QString clients = equalIfGiven(QStringLiteral("isnull(dbo.Magazine.[Tip Client],'')"), a.values, c.tipClient);
    clients += equalIfGiven(QStringLiteral("isnull(dbo.Magazine.[Categorie Client],'')"), a.values, c.catClient);
    clients += equalIfGiven(QStringLiteral("dbo.CC.Tert"), a.values, c.clientCode);
    if (!c.agentCode.isEmpty()) {
      clients += QStringLiteral(" AND dbo.CC.Agent = ?");
      a.values << c.agentCode.toInt();
    }
    if (!c.depotCode.isEmpty()) {
      clients += QStringLiteral(" AND dbo.CC.Depozit = ?");
      a.values << c.depotCode.toInt();
    }
    // The subquery is written just when some client filter was given. Adding it without one would
    // drop the production orders that have no client order.
    if (!clients.isEmpty())
      a.sql += QStringLiteral(" AND dbo.pC.IdSup IN (SELECT dbo.CC.Document FROM dbo.CC LEFT JOIN dbo.Magazine"
                              " ON dbo.CC.Tert = dbo.Magazine.Magazin WHERE dbo.CC.Ec = 161") + clients + u')';
  }
  a.sql += group + QStringLiteral(" HAVING ") + rest + QStringLiteral(" > 0 ORDER BY convert(smalldatetime,dbo.pC.DataLimita)");
  return a;
}

// The days to fill the flow of the sheet: the sum of its centres' days less the largest; no row for a
// sheet without operations.
QString tcftRow(const QString& sources) {
  // Centre rows of 2, 3 and 5 days give 10 - 5 = 5. The five columns must match those of the
  // select it is joined to, and totalRow knows the row by 'TCFT' in the first. An aggregate
  // without GROUP BY returns a row even over no input, which the HAVING suppresses.
  return QStringLiteral(" UNION ALL SELECT 'TCFT','Timp Completare Flux Tehnologic',0,0,"
                        "convert(money,sum(O.cants*dbo.pFT.Cantitate/(dbo.pOFT.TZi/1))-max(O.cants*dbo.pFT.Cantitate/(dbo.pOFT.TZi/1)),1)") +
         sources + QStringLiteral(" HAVING count(*) > 0");
}

// Ends in a comma, so one more column must follow it. The columns named here have to stay the same
// as those in kCentreGroup.
const QString kCentreColumns = QStringLiteral(
    "dbo.poft.cod as [Cod Op.], dbo.poft.denumire as [Denumire Op.], dbo.poft.tmax as TMaxLunar, dbo.poft.tzi as TMaxZilnic, ");
const QString kCentreGroup = QStringLiteral(" GROUP BY dbo.poft.cod,dbo.poft.denumire,dbo.poft.tmax, dbo.poft.tzi");

}  // namespace

Analysis analysisFor(int index, const Node& node, const OrderChoice& c) {
  switch (index) {
    case 2:
      return restOfClientOrders(node, c);
    case 3:
      return restOfProductionOrders(node, c);
    case 5: {
      // One row per material (an item without a sheet of its own: a semi-finished product is not counted
      // beside its own materials), whatever the branches it is reached by.
      Analysis a{QStringLiteral("Necesar Materii Prime"), QStringLiteral("Necesar Materii Prime"), {}, {}};
      // Branches are added before the multiplication: a material reached twice, with 2 and 3, for
      // a node quantity of 10 gives 50. The quantity is bound before the key because its
      // placeholder stands in the select list.
      a.sql = QStringLiteral("SELECT C.[Cod Produs], C.[Denumire Produs], convert(money, sum(F.cants) * ?) as [Necesar]"
                             " FROM dbo.CoduriProdus C INNER JOIN dbo.fisatdetaliat(?) F ON F.codS = C.[Cod Produs]"
                             " WHERE F.TipS = 'P' AND NOT EXISTS (SELECT 1 FROM dbo.pFT S WHERE S.Cod = F.codS)"
                             " GROUP BY C.[Cod Produs], C.[Denumire Produs] ORDER BY C.[Cod Produs]");
      a.values << node.Cantitate << node.Key;
      return a;
    }
    case 6: {
      Analysis a{QStringLiteral("Timpi Totali Executie"), QStringLiteral("Timpi Minimi Executie"), {}, {}};
      const QVariantList arguments = c.arguments();
      QString call = QStringLiteral("dbo.OPComenzi(");
      for (int i = 0; i < arguments.size(); ++i) call += i ? QStringLiteral(", ?") : QStringLiteral("?");
      call += QStringLiteral(")");
      a.values << arguments;
      // Amounts are added over the chosen items and divided by the centre's tzi: 30 and 10 pieces
      // at 2 each with a tzi of 8 give 80 / 8 = 10 days. avg leaves tzi unchanged, as it is a
      // grouping column. The TCFT row is taken from the node's own structure instead.
      a.sql = QStringLiteral("SELECT ") + kCentreColumns +
              QStringLiteral("convert(money,sum(O.cants*C.Cants)/avg(dbo.poft.tzi),1) as [Zile Executie] FROM ") + call +
              QStringLiteral(" C INNER JOIN dbo.pstrfisat O ON C.CodS = O.CodPF INNER JOIN dbo.poft ON O.cods = dbo.poft.cod"
                             " WHERE O.tips = 'O' and O.nivel = 1") +
              kCentreGroup +
              tcftRow(QStringLiteral(" FROM dbo.fisatdetaliat(?) O INNER JOIN dbo.poft ON O.cods = dbo.poft.cod"
                                     " INNER JOIN dbo.pFT ON O.codpf = dbo.pft.cod WHERE O.tips = 'O'")) +
              QStringLiteral(" ORDER BY [Zile Executie] DESC");
      a.values << node.Key;
      return a;
    }
    case 8: {
      Analysis a{QStringLiteral("Timpi Executie Segment"), QStringLiteral("Timpi Executie"), {}, {}};
      a.sql = QStringLiteral("SELECT ") + kCentreColumns +
              QStringLiteral("convert(money,sum(O.cants*?)/avg(dbo.poft.tzi),1) as [Zile Executie]"
                             " FROM dbo.pstrfisat O INNER JOIN dbo.poft ON O.cods = dbo.poft.cod"
                             " WHERE O.codpf = ? AND O.tips = 'O' and O.nivel = 1") +
              kCentreGroup +
              tcftRow(QStringLiteral(" FROM dbo.pstrfisat O INNER JOIN dbo.poft ON O.cods = dbo.poft.cod"
                                     " INNER JOIN dbo.pFT ON O.codpf = dbo.pft.cod"
                                     " WHERE O.codpf = ? AND dbo.pFT.Cod = ? AND O.tips = 'O' and O.nivel = 1")) +
              QStringLiteral(" ORDER BY [Zile Executie] DESC");
      // The quantity and the first key serve the centre rows; the other two keys serve the two
      // conditions of the TCFT row.
      a.values << node.Cantitate << node.Key << node.Key << node.Key;
      return a;
    }
    case 9: {
      Analysis a{QStringLiteral("Necesar Produse"), QStringLiteral("Necesar Produse"), {}, {}};
      // Scales the node's own recipe without going into deeper levels: a sheet for 10 pieces that
      // uses 4 of a product gives 4 / 10 * 25 = 10 for a node quantity of 25. avg undoes the
      // repetition of the sheet's quantity on each recipe line.
      a.sql = QStringLiteral("SELECT dbo.pRecipeLines.Cod, dbo.pRecipeLines.Denumire,"
                             " convert(money, sum(dbo.pRecipeLines.Cantitate)/avg(dbo.pFT.Cantitate)*?) as [Necesar]"
                             " FROM dbo.pFT INNER JOIN dbo.pRecipeLines ON dbo.pFT.Cod = dbo.pRecipeLines.CodP"
                             " WHERE dbo.pRecipeLines.Tip = 'P' AND dbo.pFT.Cod = ?"
                             " GROUP BY dbo.pRecipeLines.Cod, dbo.pRecipeLines.Denumire ORDER BY dbo.pRecipeLines.Cod");
      a.values << node.Cantitate << node.Key;
      return a;
    }
    default:
      return {};
  }
}

QStringList totalRow(const QString& layout, const QList<QStringList>& rows) {
  if (layout == QLatin1String("Rest Comenzi Clienti") || layout == QLatin1String("Rest Comenzi Productie")) {
    double sum = 0;
    // A row too short to have a fourth column, or text that is no number, counts as 0.
    for (const QStringList& r : rows) sum += r.value(3).toDouble();
    // Twelve significant digits hide binary rounding, so 0.1 + 0.2 is written 0.3.
    return {QStringLiteral("TOTAL"), QStringLiteral("-"), QStringLiteral("-"), QString::number(sum, 'g', 12),
            QStringLiteral("-"), QStringLiteral("-")};
  }
  if (layout == QLatin1String("Timpi Executie") || layout == QLatin1String("Timpi Minimi Executie")) {
    // The largest centre's days and the days that fill the flow, each counted once.
    double largest = 0, tcft = 0;
    // The TCFT row may stand anywhere because the rows are sorted by days, so it is told apart by
    // its code. Centres of 5 and 3 days with a TCFT of 3 give 5 + 3 = 8; no rows give 0.
    for (const QStringList& r : rows) {
      const double days = r.value(4).toDouble();
      if (r.value(0) == QLatin1String("TCFT"))
        tcft = days;
      else
        largest = std::max(largest, days);
    }
    return {QStringLiteral("TOTAL"), QStringLiteral("Maxim(Zile Executie) + TCFT"), QStringLiteral("-"),
            QStringLiteral("-"), QString::number(largest + tcft, 'g', 12)};
  }
  return {};
}

// The number of widths must equal the number of columns the layout's statement selects. Each grid
// is a little wider than its columns together, and each frame 200 twips wider than its grid.
GridLayout gridLayout(const QString& layout) {
  if (layout == QLatin1String("Rest Comenzi Clienti") || layout == QLatin1String("Rest Comenzi Productie"))
    return {{1100, 1100, 1500, 1200, 1500, 3000}, 9500, 9700};
  if (layout == QLatin1String("Timpi Executie") || layout == QLatin1String("Timpi Minimi Executie"))
    return {{1300, 3500, 1300, 1300, 1300}, 9000, 9200};
  // Serves the two three-column analyses of materials and products, and also any key not known
  // above.
  return {{1500, 3500, 1100}, 6300, 6500};
}

}  // namespace network
