#include "reports/frame/productchain.h"

#include "reports/frame/lookupquery.h"
#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace frame {
namespace {

const QString kProductJoin = QStringLiteral(
    "GrupeProdus INNER JOIN Subgrupeprodus ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]"
    " INNER JOIN CoduriProdus ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
    " INNER JOIN TipuriProduse ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]");

// The type as typed or chosen, then the category or the window's own kinds.
void typeAndKind(ProductLookup& q, const QString& fallbackKinds) {
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  if (!q.chosenKind() && !fallbackKinds.isEmpty())
    q.where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(fallbackKinds);
}

struct Side {
  QString table, code, name, type, category, codeAlias, nameAlias, typeTable, categoryTable;
};

Side side(const LookupContext& ctx) {
  if (supplierSide(ctx.reportKind))
    return {QStringLiteral("Furnizori"), QStringLiteral("Furnizor"), QStringLiteral("[Denumire Furnizor]"),
            QStringLiteral("[Tip Furnizor]"), QStringLiteral("[Categorie Furnizor]"), QStringLiteral("[Cod Furnizor]"),
            QStringLiteral("[Denumire Furnizor]"), QStringLiteral("[Tip Furnizor]"), QStringLiteral("[Categorie Furnizor]")};
  return {QStringLiteral("Magazine"), QStringLiteral("Magazin"), QStringLiteral("[Denumire Magazin]"),
          QStringLiteral("[Tip Client]"), QStringLiteral("[Categorie Client]"), QStringLiteral("[Cod Client]"),
          QStringLiteral("[Denumire Client]"), QStringLiteral("[Tip Client]"), QStringLiteral("[Categorie Client]")};
}

}  // namespace

Statement chainGroupLookup(const LookupContext& ctx, const QString& fallbackKinds) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  typeAndKind(q, fallbackKinds);
  q.producer();
  return q.done(QStringLiteral("SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY GrupeProdus.[Grupa Produs], GrupeProdus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

Statement chainSubgroupLookup(const LookupContext& ctx, const QString& fallbackKinds) {
  ProductLookup q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  typeAndKind(q, fallbackKinds);
  q.producer();
  q.typed(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Subgrupeprodus.[Subgrupa Produs], Subgrupeprodus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY Subgrupeprodus.[Subgrupa Produs], Subgrupeprodus.Descriere "
                               "ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

Statement chainProductLookup(const LookupContext& ctx, const QString& fallbackKinds) {
  ProductLookup q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  typeAndKind(q, fallbackKinds);  // the producer does not narrow the product list
  q.typed(QStringLiteral("txtCodProdus"), QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), kProductJoin,
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] ORDER BY CoduriProdus.[Cod Produs]"));
}

Statement partnerCategoryLookup(const LookupContext& ctx) {
  const Side s = side(ctx);
  const QString code = s.categoryTable + u'.' + s.categoryTable;
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtCatClient"), code, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, %2.Descriere").arg(code, s.categoryTable), s.categoryTable,
                QStringLiteral("ORDER BY %1").arg(code));
}

Statement partnerLookup(const LookupContext& ctx) {
  const Side s = side(ctx);
  ProductLookup q{ctx};
  q.where << s.table + QStringLiteral(".Inactiv = 0");
  q.typed(QStringLiteral("txtCodClient"), s.table + u'.' + s.name, MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), s.table + u'.' + s.type);
  q.narrow(QStringLiteral("txtCatClient"), s.table + u'.' + s.category);
  return q.done(QStringLiteral("SELECT %1.%2 AS %3, %1.%4 AS %5").arg(s.table, s.code, s.codeAlias, s.name, s.nameAlias),
                s.table, QStringLiteral("ORDER BY %1.%2").arg(s.table, s.name));
}

Statement agentLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.where << QStringLiteral("Agenti.Inactiv = 0");
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("Agenti.[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agenti.Agent, Agenti.[Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY Agenti.[Denumire Agent]"));
}

}  // namespace frame
