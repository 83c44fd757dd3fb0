/*
 * Builds the SQL statement behind each lookup field. lookupStatement picks a builder by field
 * name; the builders here start a Lookup on the window's context, add conditions for the typed
 * text and for the other fields that narrow the list, and let done join them with the columns, the
 * tables and the closing clauses. The report kind decides between client and supplier tables and,
 * through kindDefault, which product kinds appear while none is chosen.
 */
#include "reports/orderbook/lookups.h"

#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace orderbook {
namespace {

using frame::LookupContext;
using frame::MatchRule;
using frame::Statement;

// A lookup of the product and partner fields: without a chosen kind, the kinds the report kind allows.
struct Lookup : frame::ProductLookup {
  using ProductLookup::ProductLookup;

  // Adds the default kinds only when chosenKind reports no choice. For "Export" the list holds
  // four values, 3, 4, 5 and 7. For "Vanzari" and "Achizitii" kindDefault is empty and no
  // condition is added; without that early return the text would end in an empty IN list, which is
  // not valid SQL.
  void kind() {
    if (chosenKind()) return;
    const QList<int> kinds = kindDefault(ctx.reportKind);
    if (kinds.isEmpty()) return;
    QVariantList values;
    for (int k : kinds) values << k;
    where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(st.bindList(values));
  }
};

// The inner joins reach down to the products, so a group or subgroup without products is not
// listed. They also let a list of groups be filtered by columns of the product and its type.
const QString kProductJoin = QStringLiteral(
    "GrupeProdus INNER JOIN Subgrupeprodus ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]"
    " INNER JOIN CoduriProdus ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
    " INNER JOIN TipuriProduse ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]");

// The join yields one row per product: a group with two subgroups of five products each comes back
// ten times, and GROUP BY folds these rows into one. A column added to the SELECT must be added to
// the GROUP BY as well.
Statement groups(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.kind();
  q.producer();
  return q.done(QStringLiteral("SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY GrupeProdus.[Grupa Produs], GrupeProdus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

// The group field narrows the subgroup and product lists by equality alone.
Statement subgroups(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.kind();
  q.producer();
  return q.done(QStringLiteral("SELECT Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

// The producer does not narrow the product list.
Statement products(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtCodProdus"), QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  // The group and subgroup conditions are independent, so a product list can be narrowed by either
  // field alone.
  q.narrow(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.kind();
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), kProductJoin,
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] ORDER BY CoduriProdus.[Cod Produs]"));
}

// Every partner category, used by a partner or not; the partner type does not narrow it.
Statement partnerCategories(const LookupContext& ctx) {
  // The category table and its key column share one name, so this string serves as column, table
  // and sort key. For clients the text starts with SELECT [Categorie Client], Descriere.
  const QString table = frame::supplierSide(ctx.reportKind) ? QStringLiteral("[Categorie Furnizor]")
                                                            : QStringLiteral("[Categorie Client]");
  Lookup q{ctx};
  q.typed(QStringLiteral("txtCatClient"), table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), table, QStringLiteral("ORDER BY %1").arg(table));
}

// Active partners only.
Statement partners(const LookupContext& ctx) {
  // The one flag picks table, columns and aliases together, and they have to stay matched:
  // suppliers are read from Furnizori by Furnizor, clients from Magazine by Magazin.
  const bool supplier = frame::supplierSide(ctx.reportKind);
  const QString table = supplier ? QStringLiteral("Furnizori") : QStringLiteral("Magazine");
  const QString code = supplier ? QStringLiteral("Furnizor") : QStringLiteral("Magazin");
  const QString name = supplier ? QStringLiteral("[Denumire Furnizor]") : QStringLiteral("[Denumire Magazin]");
  Lookup q{ctx};
  // Added before the other conditions and without looking at any field, so it also holds when the
  // whole filter is blank.
  q.where << table + QStringLiteral(".Inactiv = 0");
  q.typed(QStringLiteral("txtCodClient"), table + u'.' + name, MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), table + (supplier ? QStringLiteral(".[Tip Furnizor]") : QStringLiteral(".[Tip Client]")));
  q.narrow(QStringLiteral("txtCatClient"),
           table + (supplier ? QStringLiteral(".[Categorie Furnizor]") : QStringLiteral(".[Categorie Client]")));
  // The aliases give the client list the headings [Cod Client] and [Denumire Client], although its
  // columns are called Magazin and [Denumire Magazin]. Code stays first and name second, as column
  // 2 of the txtCodClient entry in the descriptor expects.
  const QString aliases = supplier ? QStringLiteral("%1 AS [Cod Furnizor], %2 AS [Denumire Furnizor]")
                                   : QStringLiteral("%1 AS [Cod Client], %2 AS [Denumire Client]");
  return q.done(QStringLiteral("SELECT ") + aliases.arg(table + u'.' + code, table + u'.' + name), table,
                QStringLiteral("ORDER BY %1.%2").arg(table, name));
}

// Active agents only.
Statement agents(const LookupContext& ctx) {
  // No other field narrows this list and the report kind is not consulted, so both kinds of report
  // offer the same agents.
  Lookup q{ctx};
  q.where << QStringLiteral("Agenti.Inactiv = 0");
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("Agenti.[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agenti.Agent, Agenti.[Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY Agenti.[Denumire Agent]"));
}

}  // namespace

// The comparison is exact, including case. A kind not named here, "Vanzari" and "Achizitii" among
// them, gets the empty list.
QList<int> kindDefault(const QString& reportKind) {
  if (reportKind == QLatin1String("Profit")) return {3, 4};
  if (reportKind == QLatin1String("NIR")) return {0, 3, 4, 7};
  if (reportKind == QLatin1String("Import")) return {3, 5, 6, 7};
  if (reportKind == QLatin1String("Export")) return {3, 4, 5, 7};
  return {};
}

// The names must equal those in the descriptor's lookup table. A field added there without a
// branch here gets an empty statement and no error from this function.
Statement lookupStatement(const QString& field, const LookupContext& ctx) {
  // The producers, the product types and the partner types are listed as in the sales window.
  if (field == QLatin1String("txtProducator")) return frame::producerLookup(ctx);
  if (field == QLatin1String("txtTipProdus")) return frame::productTypeLookup(ctx);
  if (field == QLatin1String("txtTipClient")) return frame::partnerTypeLookup(ctx);
  if (field == QLatin1String("txtGrupaProdus")) return groups(ctx);
  if (field == QLatin1String("txtSubGrupaProdus")) return subgroups(ctx);
  if (field == QLatin1String("txtCodProdus")) return products(ctx);
  if (field == QLatin1String("txtCatClient")) return partnerCategories(ctx);
  if (field == QLatin1String("txtCodClient")) return partners(ctx);
  if (field == QLatin1String("txtCodAgent")) return agents(ctx);
  return {};
}

}  // namespace orderbook
