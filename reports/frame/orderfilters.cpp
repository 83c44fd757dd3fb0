/*
 * Builds the filter panel of the order reports and the SQL that goes with it. addOrderFilters puts
 * the lookup fields, kind lists, date pairs, key rules and checks into a window's descriptor.
 * While the user fills in the panel, each lookup function turns the current LookupContext into the
 * Statement of its pick list, narrowed by the other filters. For the report, readOrderFilters
 * copies the same context into an OrderFilters, and orderItemsCall turns that into a call of
 * dbo.OPComenzi for one part of the orders. Client and production orders have separate dates,
 * kinds and numbers but share the product filters.
 */
#include "reports/frame/orderfilters.h"

#include "reports/frame/lookupquery.h"
#include "reports/frame/productchain.h"
#include "reports/frame/productlookups.h"

namespace frame::orders {

using namespace name;

namespace {

// The joins are all inner, so a type, group or subgroup without any product code drops out of the
// lists that read through them.
const QString kProductJoins = QStringLiteral(
    "GrupeProdus INNER JOIN Subgrupeprodus ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] "
    "INNER JOIN CoduriProdus ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
    "INNER JOIN TipuriProduse ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]");

// The product tables an order's product is read through.
const QString kOrderProductJoins = QStringLiteral(
    " INNER JOIN dbo.SubgrupeProdus with(nolock) ON dbo.CoduriProdus.[Subgrupa Produs]=dbo.SubgrupeProdus.[Subgrupa Produs]"
    " INNER JOIN dbo.TipuriProduse with(nolock) ON dbo.TipuriProduse.[Tip Produs] = dbo.CoduriProdus.[Tip Produs]");

// An empty filter becomes the pattern that LIKE matches against any text, so a field left blank
// does not narrow the result.
QString orAll(const QString& s) { return s.isEmpty() ? QStringLiteral("%") : s; }

// A picker's day, both ends included whatever the time of the stored date; a row without the date is
// kept (an order without a delivery date or deadline is not hidden by the range).
QString dayRange(Statement& st, const QString& column, const QDate& from, const QDate& to, bool nullable) {
  // The upper end is the start of the following day, not included: for 1 to 31 March the test is
  // >= 1 March and < 1 April, so a row stamped 31 March 18:00 still counts.
  const QString range = column + QStringLiteral(" >= ") + st.bind(from) + QStringLiteral(" AND ") + column +
                        QStringLiteral(" < ") + st.bind(to.addDays(1));
  // The outer brackets hold the OR together when the condition is joined to others by AND; without
  // them a row without a date would pass whatever the other filters say.
  return nullable ? QStringLiteral("(") + column + QStringLiteral(" IS NULL OR (") + range + QStringLiteral("))")
                  : range;
}

// The product filters on an order's product: type, group and subgroup as typed or chosen, the product
// only by its chosen code.
void productConditions(LookupQuery& q) {
  // These conditions name TipuriProduse, SubgrupeProdus and CoduriProdus, so a query that uses
  // them must read CoduriProdus and add kOrderProductJoins.
  q.narrow(ProductType, QStringLiteral("dbo.TipuriProduse.[Tip Produs]"));
  q.narrow(ProductGroup, QStringLiteral("dbo.SubgrupeProdus.[Grupa Produs]"));
  q.narrow(ProductSubgroup, QStringLiteral("dbo.SubgrupeProdus.[SubGrupa Produs]"));
  if (const QString code = q.ctx.code(ProductSlot); !code.isEmpty())
    q.where << QStringLiteral("dbo.CoduriProdus.[Cod Produs] = ") + q.st.bind(code);
}

// The client orders' source: orders, their lines, the production allocated to them, clients and products.
// Binds the allocation's product pattern.
QString clientOrderSource(Statement& st, const LookupContext& ctx) {
  // The production is joined with an outer join to keep order lines that have none yet. Their
  // p.Cantitate is null, which is why the remaining quantity wraps it in isnull.
  return QStringLiteral(
             "dbo.CC with(nolock) INNER JOIN dbo.CL with(nolock) ON dbo.CC.Document=dbo.CL.Document "
             "LEFT OUTER JOIN dbo.productiegrcom(") +
         st.bind(orAll(ctx.code(ProductSlot))) +
         QStringLiteral(
             ") p ON dbo.cl.cod=p.cod and dbo.cl.document=p.idsup "
             "INNER JOIN dbo.Magazine with(nolock) ON dbo.CC.Tert=dbo.Magazine.Magazin "
             "INNER JOIN dbo.CoduriProdus with(nolock) ON dbo.CL.Cod=dbo.CoduriProdus.[Cod Produs]") +
         kOrderProductJoins;
}

// The client-order filters: client orders only (kind 161), their dates, client, agent, product and depot
// filters, and the order number's pattern.
void clientOrderConditions(LookupQuery& q) {
  const LookupContext& c = q.ctx;
  q.where << QStringLiteral("dbo.CC.Ec = 161");
  q.where << dayRange(q.st, QStringLiteral("dbo.CC.Data"), c.dates.value(ClientIssuedFrom), c.dates.value(ClientIssuedTo), false);
  q.where << dayRange(q.st, QStringLiteral("dbo.CC.Data2"), c.dates.value(ClientDueFrom), c.dates.value(ClientDueTo), true);
  q.narrow(ClientType, QStringLiteral("dbo.Magazine.[Tip Client]"));
  q.narrow(ClientCategory, QStringLiteral("dbo.Magazine.[Categorie Client]"));
  if (const QString code = c.code(ClientSlot); !code.isEmpty())
    q.where << QStringLiteral("dbo.Magazine.Magazin = ") + q.st.bind(code);
  // Agent and depot codes are bound as numbers, unlike the client's, so the slots must hold
  // numeric text; toLongLong gives 0 for anything else.
  if (const QString code = c.code(AgentSlot); !code.isEmpty())
    q.where << QStringLiteral("dbo.CC.Agent = ") + q.st.bind(code.toLongLong());
  productConditions(q);
  if (const QString code = c.code(DepotSlot); !code.isEmpty())
    q.where << QStringLiteral("dbo.CC.Depozit = ") + q.st.bind(code.toLongLong());
  // The Wildcard rule adds no "%" of its own: a typed 12 finds only order 12, while 12/ becomes
  // 12% and finds every number that starts with 12. An empty field becomes "%" first.
  q.where << QStringLiteral("dbo.CC.Document LIKE ") + q.st.bind(likePattern(orAll(c.text(ClientOrder)), MatchRule::Wildcard));
}

QString dateArg(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QStringList clientOrderKinds() {
  return {QStringLiteral("Toate comenzile"), QStringLiteral("Cu rezervare de marfa"), QStringLiteral("Fara rezervare de marfa")};
}

// Without productionKinds the list has a single entry. Where it has three, their order matters,
// because productionOrderLookup tests the entry's index and not its text.
QStringList productionOrderKinds(const OrderFilterConfig& config) {
  if (!config.productionKinds) return {QStringLiteral("Toate comenzile")};
  return {QStringLiteral("Toate comenzile"), QStringLiteral("Repartizate comenzilor de clienti"),
          QStringLiteral("Nerepartizate comenzilor de clienti")};
}

// The quantity still to be produced, as an SQL expression for a query grouped by order and
// product. The join repeats the allocated quantity on each order line, so it is averaged and not
// summed: lines of 10 and 5 with 6 allocated give 15 - 6 = 9, where a sum would take off 12.
QString clientOrderRest(int clientKind) {
  const QString reserved = QStringLiteral("Sum(case when CL.C=1 then cl.Cantitate else 0 end) - isnull(Avg(p.Cantitate),0)");
  const QString all = QStringLiteral("Sum(cl.Cantitate) - isnull(Avg(p.Cantitate),0)");
  // The index follows clientOrderKinds: 1 counts only the lines with CL.C=1, 2 the lines with
  // CL.C=0, and everything else, including -1 for no choice, counts all lines.
  switch (clientKind) {
    case 1: return reserved;
    case 2:
      // Allocated production covers the reserved lines first, and only the excess reduces the
      // others. With 10 reserved, 8 unreserved and 12 allocated, the reserved rest is -2, so the
      // result is 18 - 12 = 6. With 4 allocated the reserved rest is 6, and the full 8 remain.
      return QStringLiteral("case when ") + reserved + QStringLiteral("<0 then ") + all +
             QStringLiteral(" else Sum(case when CL.C=0 then cl.Cantitate else 0 end) end");
    default: return all;
  }
}

Statement productTypeLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.where << QStringLiteral("TipuriProduse.fel = 3");
  // The Prefix rule lets the first letters find a type; subgroups and product names use Wildcard,
  // where a part of the text needs a "/" in place of what is left out.
  q.typed(ProductType, QStringLiteral("[TipuriProduse].[Tip Produs]"), MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT [TipuriProduse].[Tip Produs], ") + productKindLabelSql(QStringLiteral("[TipuriProduse].[Fel]")) +
                    QStringLiteral(" AS [Categorie Produs]"),
                QStringLiteral("TipuriProduse"), QStringLiteral("ORDER BY [TipuriProduse].[Tip Produs]"));
}

Statement productGroupLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.typed(ProductGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  q.narrow(ProductType, QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.where << QStringLiteral("TipuriProduse.fel = 3");
  // The joins give one row for each product code of a group; the GROUP BY brings them back to one
  // row for each group.
  return q.done(QStringLiteral("SELECT Grupeprodus.[Grupa Produs], Grupeprodus.Descriere"), kProductJoins,
                QStringLiteral("GROUP BY Grupeprodus.[Grupa Produs], Grupeprodus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

Statement productSubgroupLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.narrow(ProductGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(ProductType, QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.where << QStringLiteral("TipuriProduse.fel = 3");
  q.typed(ProductSubgroup, QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT SubGrupeprodus.[SubGrupa Produs], SubGrupeprodus.Descriere"), kProductJoins,
                QStringLiteral("GROUP BY Subgrupeprodus.[Subgrupa Produs], Subgrupeprodus.Descriere "
                               "ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

Statement productLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.narrow(ProductGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(ProductSubgroup, QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  q.narrow(ProductType, QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.where << QStringLiteral("TipuriProduse.fel = 3");
  q.typed(Product, QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  // The join to pFT keeps only products that have a row there, and the GROUP BY lists a product
  // once even if it has several.
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"),
                kProductJoins + QStringLiteral(" INNER JOIN pFT ON CoduriProdus.[Cod Produs] = pFT.Cod"),
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] "
                               "ORDER BY CoduriProdus.[Cod Produs]"));
}

// The client lists are the partner lists of every client filter (productchain.h, productlookups.h).
Statement clientTypeLookup(const LookupContext& ctx) { return partnerTypeLookup(ctx); }
Statement clientCategoryLookup(const LookupContext& ctx) { return partnerCategoryLookup(ctx); }
Statement clientLookup(const LookupContext& ctx) { return partnerLookup(ctx); }
// The qualifier is needed: inside this namespace the plain name means this very function, which
// would then call itself without end.
Statement agentLookup(const LookupContext& ctx) { return frame::agentLookup(ctx); }

Statement depotLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.typed(Depot, QStringLiteral("[Denumire Depozit]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Depozit, [Denumire Depozit]"), QStringLiteral("Depozite"), QStringLiteral("ORDER BY Depozit"));
}

Statement clientOrderLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  // Made before the conditions, so that the pattern in the FROM part is bound ahead of the values
  // in the WHERE part, as they stand in the finished text.
  const QString from = clientOrderSource(q.st, ctx);
  clientOrderConditions(q);
  // Used twice, in the column list and in HAVING, because SQL Server does not accept a column
  // alias in HAVING. Both uses must stay the same, or the list would show a rest other than the
  // one it filters on.
  const QString rest = QStringLiteral("convert(money,") + clientOrderRest(ctx.listIndex(ClientKind)) + QStringLiteral(",1)");
  // The dates are shown as day/month/year text, which does not sort by time: 05/04/2026 would come
  // before 28/03/2026. The delivery date is therefore also grouped as a smalldatetime, and the
  // ORDER BY uses that.
  return q.done(QStringLiteral("SELECT convert(nvarchar,dbo.CC.Data,103) as [Data Emiterii], "
                               "convert(nvarchar,dbo.CC.Data2,103) as [Data Livrarii], dbo.CC.Document, ") +
                    rest +
                    QStringLiteral(" as Rest, dbo.CC.Tert + ' ' + dbo.CC.Denumire as Client, "
                                   "dbo.cl.cod+ ' ' +dbo.cl.denumire as Produs"),
                from,
                QStringLiteral("GROUP BY convert(nvarchar,dbo.CC.Data,103),convert(nvarchar,dbo.CC.Data2,103),"
                               "convert(smalldatetime,dbo.CC.Data2),dbo.CC.Document, dbo.CC.Tert + ' ' + dbo.CC.Denumire,"
                               "dbo.cl.cod+ ' ' +dbo.cl.denumire HAVING ") +
                    rest + QStringLiteral(" >0 ORDER BY convert(smalldatetime,dbo.CC.Data2), dbo.CC.Document"));
}

Statement productionOrderLookup(const LookupContext& ctx, bool byKind) {
  LookupQuery q{ctx};
  q.where << dayRange(q.st, QStringLiteral("dbo.pC.DataDoc"), ctx.dates.value(ProductionIssuedFrom),
                      ctx.dates.value(ProductionIssuedTo), false);
  q.where << dayRange(q.st, QStringLiteral("dbo.pC.DataLimita"), ctx.dates.value(ProductionDueFrom),
                      ctx.dates.value(ProductionDueTo), true);
  productConditions(q);
  q.where << QStringLiteral("dbo.pC.[Id] LIKE ") + q.st.bind(likePattern(orAll(ctx.text(ProductionOrder)), MatchRule::Wildcard));
  // Without byKind the kind filter is off whatever the list holds. An index of 0 or -1 adds no
  // condition either.
  const int kind = byKind ? ctx.listIndex(ProductionKind) : 0;
  if (kind == 2) {
    q.where << QStringLiteral("dbo.pC.IdSup=''");
  } else if (kind == 1) {
    // Allocated to a client order that the client-order filters select and that still waits for production.
    LookupQuery sub{ctx};
    // The inner query starts from the outer one's statement, so its values are bound after those
    // already there and the two sets cannot get mixed up.
    sub.st = q.st;
    const QString from = clientOrderSource(sub.st, ctx);
    clientOrderConditions(sub);
    const int clientKind = ctx.listIndex(ClientKind);
    // Limits the lines before they are summed, so the HAVING below compares only reserved, or only
    // unreserved, quantities with the allocated production.
    if (clientKind == 1) sub.where << QStringLiteral("CL.C=1");
    if (clientKind == 2) sub.where << QStringLiteral("CL.C=0");
    const Statement s = sub.done(QStringLiteral("SELECT dbo.CC.Document"), from,
                                 QStringLiteral("GROUP BY dbo.CC.Document HAVING Sum(cl.Cantitate) - isnull(Avg(p.Cantitate),0) > 0"));
    // The inner statement's list already begins with the outer parameters, so it replaces the
    // outer list; appending it would bind those values twice.
    q.st.params = s.params;
    q.where << QStringLiteral("dbo.pC.[IdSup] IN (") + s.text + u')';
  }
  // The join to pnp repeats the order's own quantity on each pnp row, so that quantity is averaged
  // while the pnp quantities are summed. An order of 100 with rows of 30 and 20 gives 100 - 50 =
  // 50. Without pnp rows the sum is null and isnull makes it 0, so the whole order remains.
  return q.done(QStringLiteral("SELECT convert(nvarchar,dbo.pC.DataDoc,103) as [Data Emiterii], "
                               "convert(nvarchar,dbo.pC.DataLimita,103) as [Data Livrarii], dbo.pC.[Id] as Document, "
                               "avg(dbo.pC.cantitate)-isnull(sum(dbo.pnp.cantitate),0) as Rest, dbo.pC.Cod as [Cod Produs], "
                               "dbo.pC.Denumire as [Denumire Produs]"),
                QStringLiteral("dbo.pC with(nolock) INNER JOIN dbo.CoduriProdus with(nolock) ON dbo.pC.Cod=dbo.CoduriProdus.[Cod Produs]") +
                    kOrderProductJoins +
                    QStringLiteral(" LEFT OUTER JOIN dbo.pnp ON dbo.pC.Cod=dbo.pnp.cod and dbo.pC.[Id]=dbo.pnp.pC"),
                QStringLiteral("GROUP BY convert(nvarchar,dbo.pC.DataDoc,103),convert(nvarchar,dbo.pC.DataLimita,103),"
                               "convert(smalldatetime,dbo.pC.DataLimita),dbo.pC.[Id],dbo.pC.Cod, dbo.pC.Denumire "
                               "HAVING avg(dbo.pC.cantitate)-isnull(sum(dbo.pnp.cantitate),0)>0 "
                               "ORDER BY convert(smalldatetime,dbo.pC.DataLimita), dbo.pC.[Id]"));
}

// Row order matters: the line after the table reaches the client category by its position, 5
// counted from 0, so a row added or moved above it means changing that number. Fields with a code
// slot show the second column, the name, while the filters use the code kept in the slot. The last
// field's next step leads back to the product type, which closes the round.
QList<LookupField> orderLookupFields(const OrderFilterConfig& config) {
  const bool byKind = config.productionKinds;
  const LookupBuilder production = [byKind](const LookupContext& ctx) { return productionOrderLookup(ctx, byKind); };
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  QList<LookupField> f = {
      {ProductType, "Tip Produs", "Tipuri Produse", {}, 1, {}, {ProductGroup, ProductSubgroup, Product}, {}, true, {},
       ProductGroup, {ProductGroup}, {ProductionOrder}, productTypeLookup},
      {ProductGroup, "Grupa Produs", "Grupa Produs", {}, 1, {}, {ProductSubgroup, Product}, {}, true, {}, ProductSubgroup,
       {ProductSubgroup}, {ProductType}, productGroupLookup},
      {ProductSubgroup, "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {Product}, {}, true, {}, Product, {Product},
       {ProductGroup}, productSubgroupLookup},
      {Product, "Coduri Produse", "Coduri Produse", {}, 2, ProductSlot, {}, {}, true, {}, ClientType, {ClientType},
       {ProductSubgroup}, productLookup},
      {ClientType, "Tip Client", "Tip Client", {}, 1, {}, {Client}, {}, true, {}, ClientCategory, {ClientCategory},
       {Product}, clientTypeLookup},
      {ClientCategory, "Categorie Client", "Categorie Client", {}, 1, {}, {Client}, {}, true, {}, Client, {Client},
       {ClientType}, clientCategoryLookup},
      {Client, "Clienti", "Clienti", {}, 2, ClientSlot, {}, {}, true, {}, Agent, {Agent}, {ClientCategory}, clientLookup},
      {Agent, "Agenti", "Agenti", {}, 2, AgentSlot, {}, {}, true, {}, Depot, {Depot}, {Client}, agentLookup},
      {Depot, "Depozite", "Depozite", {}, 2, DepotSlot, {}, {}, true, {}, ClientIssuedFrom, {ClientIssuedFrom}, {Agent},
       depotLookup},
      {ClientOrder, "Comenzi Clienti", "Comenzi Clienti", {}, 3, {}, {}, {}, true, {}, ProductionIssuedFrom,
       {ProductionIssuedFrom}, {ClientKind}, clientOrderLookup},
      {ProductionOrder, "Comenzi Productie", "Comenzi Productie", {}, 3, {}, {}, {}, true, {}, ProductionOrder,
       {ProductType}, {ProductionKind}, production},
  };
  // The client category takes every character: its text only ever travels as a parameter.
  f[5].everyKey = true;
  return f;
}

void addOrderFilters(WindowDescriptor& d, const OrderFilterConfig& config) {
  d.lookups << orderLookupFields(config);
  // The order lists widen the pick grid and its frame; the lists after them keep the width.
  LookupOptions clientOrders{{}, {1100, 1100, 1500, 1200, 3000, 3000}, {}};
  // The six columns add up to 10900, so the grid is 100 wider than its columns and the frame 200
  // wider than the grid. The production list below keeps the same margins: 9400, 9500 and 9700.
  clientOrders.gridWidth = 11000;
  clientOrders.gridFrameWidth = 11200;
  LookupOptions productionOrders{{}, {1100, 1100, 1500, 1200, 1500, 3000}, {}};
  productionOrders.gridWidth = 9500;
  productionOrders.gridFrameWidth = 9700;
  // A picked number is kept apart from the text, so a pick is told from the same text typed.
  clientOrders.columnSlots = {{3, ClientOrderSlot}};
  // Column 3 is Document in both order lists. If the columns of those SELECTs change places, these
  // entries and the fields' own column number must follow.
  productionOrders.columnSlots = {{3, ProductionOrderSlot}};
  d.lookupOptions.insert(ClientOrder, clientOrders);
  d.lookupOptions.insert(ProductionOrder, productionOrders);
  // The client kind also affects the production orders, because their list for allocated orders
  // contains the client-order query.
  d.combos << ComboField{ClientKind, [](const QString&) { return clientOrderKinds(); }, true, false, {ClientOrder, ProductionOrder}, {}}
           << ComboField{ProductionKind, [config](const QString&) { return productionOrderKinds(config); }, true, false,
                         {ProductionOrder}, {}};
  // The kind lists: on to the order number, back to the delivery range; Up and Down inside the list move
  // the entry as usual.
  for (const auto& [combo, number, back] : {std::tuple{ClientKind, ClientOrder, ClientDueTo},
                                            std::tuple{ProductionKind, ProductionOrder, ProductionDueTo}}) {
    d.keys << KeyRule{combo, {key::Enter, key::Tab, key::Right}, When::Always, Act::Focus, {number}}
           << KeyRule{combo, {key::Down}, When::AtLast, Act::Focus, {number}}
           << KeyRule{combo, {key::Left}, When::Always, Act::Focus, {back}}
           << KeyRule{combo, {key::Up}, When::AtFirst, Act::Focus, {back}};
  }
  // The date pickers: Enter moves on along each kind's four dates to its kind list.
  const QList<QStringList> dateChains = {{ClientIssuedFrom, ClientIssuedTo, ClientDueFrom, ClientDueTo, ClientKind},
                                         {ProductionIssuedFrom, ProductionIssuedTo, ProductionDueFrom, ProductionDueTo, ProductionKind}};
  for (const QStringList& chain : dateChains)
    for (int i = 0; i + 1 < chain.size(); ++i) d.keys << KeyRule{chain[i], {key::Enter}, When::Always, Act::Focus, {chain[i + 1]}};
  // Issue dates from 1 January of the year to the working date; delivery dates to the year's end or a
  // month past the working date. No bounds: the range may reach other years.
  const QDate kEarliest(1900, 1, 1);
  // A working date outside the financial year counts as the year's nearest day, so no range opens reversed.
  const bool monthAhead = config.deliveryMonthAhead;
  // For the year 2026, a working date of 15 February 2027 becomes 31 December 2026, and one in
  // 2025 becomes 1 January 2026.
  const auto inYear = [](int year, const QDate& working) { return qBound(QDate(year, 1, 1), working, QDate(year, 12, 31)); };
  const auto issued = [inYear, kEarliest](int year, const QDate& working) {
    return PairRange{{kEarliest, {}, QDate(year, 1, 1)}, {kEarliest, {}, inYear(year, working)}};
  };
  // The month is added after the date has been brought into the year, so the range can end in the
  // next one: 31 December 2026 gives 31 January 2027. addMonths stays within the target month, so
  // 31 January 2026 gives 28 February.
  const auto due = [monthAhead, inYear, kEarliest](int year, const QDate& working) {
    return PairRange{{kEarliest, {}, QDate(year, 1, 1)},
                     {kEarliest, {}, monthAhead ? inYear(year, working).addMonths(1) : QDate(year, 12, 31)}};
  };
  d.dates << DatePair{ClientIssuedFrom, ClientIssuedTo, false, false, false, issued}
          << DatePair{ClientDueFrom, ClientDueTo, false, false, false, due}
          << DatePair{ProductionIssuedFrom, ProductionIssuedTo, false, false, false, issued}
          << DatePair{ProductionDueFrom, ProductionDueTo, false, false, false, due};
  // The product, client, agent and depot count only by their chosen codes: a text typed after the choice
  // would silently empty the report or drop the filter.
  d.editedCheck << qMakePair(Product, QStringLiteral("Produs")) << qMakePair(Client, QStringLiteral("Client"))
                << qMakePair(Agent, QStringLiteral("Agent")) << qMakePair(Depot, QStringLiteral("Depozit"));
  d.staleChoices << qMakePair(Product, ProductSlot) << qMakePair(Client, ClientSlot) << qMakePair(Agent, AgentSlot)
                 << qMakePair(Depot, DepotSlot);
}

OrderFilters readOrderFilters(const LookupContext& c) {
  OrderFilters f;
  // No choice in a kind list reads as -1 and is treated as the first entry, all orders.
  f.clientKind = qMax(0, c.listIndex(ClientKind));
  f.productionKind = qMax(0, c.listIndex(ProductionKind));
  f.clientOrder = c.text(ClientOrder);
  f.productionOrder = c.text(ProductionOrder);
  // The number counts as picked only while the field still holds it: pick 15, change the text to
  // 16, and the slot's 15 no longer matches, so the text is treated as typed.
  f.clientOrderPicked = !f.clientOrder.isEmpty() && c.code(ClientOrderSlot) == f.clientOrder;
  f.productionOrderPicked = !f.productionOrder.isEmpty() && c.code(ProductionOrderSlot) == f.productionOrder;
  f.clientIssuedFrom = c.dates.value(ClientIssuedFrom);
  f.clientIssuedTo = c.dates.value(ClientIssuedTo);
  f.clientDueFrom = c.dates.value(ClientDueFrom);
  f.clientDueTo = c.dates.value(ClientDueTo);
  f.productionIssuedFrom = c.dates.value(ProductionIssuedFrom);
  f.productionIssuedTo = c.dates.value(ProductionIssuedTo);
  f.productionDueFrom = c.dates.value(ProductionDueFrom);
  f.productionDueTo = c.dates.value(ProductionDueTo);
  f.clientType = c.text(ClientType);
  f.clientCategory = c.text(ClientCategory);
  f.productType = c.text(ProductType);
  f.productGroup = c.text(ProductGroup);
  f.productSubgroup = c.text(ProductSubgroup);
  // Kept beside the code so that a client text without a chosen code can be told from an empty
  // field; orderItemsCall passes "%" only for the empty one.
  f.clientTyped = !c.text(Client).isEmpty();
  f.clientCode = c.code(ClientSlot);
  f.agentCode = c.code(AgentSlot);
  f.depotCode = c.code(DepotSlot);
  f.productCode = c.code(ProductSlot);
  return f;
}

QString orderItemsCall(Statement& st, const OrderFilters& f, OrderPart part) {
  const bool production = part == OrderPart::Production;
  // The Reserved part turns on the first switch unless the user asked for unreserved orders only;
  // any other part turns on the second unless only reserved ones were asked for. For all orders
  // (kind 0) Reserved gives 1 and 0, another part 0 and 1. With kind 2 the Reserved part gives 0
  // and 0.
  const int reservedSwitch = part == OrderPart::Reserved && f.clientKind != 2 ? 1 : 0;
  const int unreservedSwitch = part != OrderPart::Reserved && f.clientKind != 1 ? 1 : 0;
  // Agent and depot are passed as numbers and cannot carry "%", so -1 stands for no choice.
  const auto number = [](const QString& code) { return code.isEmpty() ? -1LL : code.toLongLong(); };
  // The arguments go by position, so their order and number must match the parameters of
  // dbo.OPComenzi. A part passes the order number and the picked mark of its own side only; the
  // other side gets "F" and 0.
  const QVariantList args = {
      f.productionKind,
      reservedSwitch,
      unreservedSwitch,
      production ? QStringLiteral("F") : orAll(f.clientOrder),
      dateArg(f.clientIssuedFrom),
      dateArg(f.clientIssuedTo),
      dateArg(f.clientDueFrom),
      dateArg(f.clientDueTo),
      production ? orAll(f.productionOrder) : QStringLiteral("F"),
      dateArg(f.productionIssuedFrom),
      dateArg(f.productionIssuedTo),
      dateArg(f.productionDueFrom),
      dateArg(f.productionDueTo),
      orAll(f.clientType),
      orAll(f.clientCategory),
      f.clientTyped ? f.clientCode : QStringLiteral("%"),
      number(f.agentCode),
      number(f.depotCode),
      orAll(f.productType),
      orAll(f.productGroup),
      orAll(f.productSubgroup),
      orAll(f.productCode),
      !production && f.clientOrderPicked ? 1 : 0,
      production && f.productionOrderPicked ? 1 : 0,
  };
  return QStringLiteral("dbo.OPComenzi(") + st.bindList(args) + u')';
}

QString orderNumberPattern(const QString& number, bool picked) {
  // A typed "%" alone means every order, as an empty text does. A picked number goes on to the
  // loop even if it is "%", and is then matched as that character.
  if (number.isEmpty() || (!picked && number == u"%")) return QStringLiteral("%");
  QString p;
  // Brackets make LIKE take its special characters literally, so no ESCAPE clause is needed: A_1
  // becomes A[_]1. A "/" is a wildcard only in typed text: 12/5 typed gives 12%5, while the same
  // number picked from the list stays 12/5 and matches only itself.
  for (const QChar ch : number) {
    if (ch == u'%' || ch == u'_' || ch == u'[')
      p += u'[' + QString(ch) + u']';
    else
      p += ch == u'/' && !picked ? u'%' : ch;
  }
  return p;
}

}  // namespace frame::orders
