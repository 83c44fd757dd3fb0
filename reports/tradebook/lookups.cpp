#include "reports/tradebook/lookups.h"

#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace tradebook {
namespace {

using frame::LookupContext;
using frame::MatchRule;
using frame::Statement;

using Lookup = frame::ProductLookup;

const QString kProductJoin = QStringLiteral(
    "GrupeProdus WITH (nolock) INNER JOIN Subgrupeprodus WITH (nolock) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]"
    " INNER JOIN CoduriProdus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
    " INNER JOIN TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]");

// The three product account lists: each narrowed by the type, the kind and the accounts before it.
Statement productAccounts(const LookupContext& ctx, const QString& field, const QString& accountColumn,
                          const QList<QPair<QString, QString>>& before) {
  Lookup q{ctx};
  q.typed(field, QStringLiteral("zConta_Plan.Cont"), MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  for (const auto& [f, column] : before) q.narrow(f, column);
  q.chosenKind();
  return q.done(QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                kProductJoin + QStringLiteral(" INNER JOIN zConta_Plan WITH (nolock) ON %1 = zConta_Plan.Cont").arg(accountColumn),
                QStringLiteral("GROUP BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont] ORDER BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"));
}

// What narrows the group list narrows the subgroup list too.
void groupNarrowing(Lookup& q, bool withProducer) {
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  q.chosenKind();
  q.narrow(QStringLiteral("txtContPStoc"), QStringLiteral("TipuriProduse.Cont"));
  q.narrow(QStringLiteral("txtContPCh"), QStringLiteral("TipuriProduse.[Cont Cheltuiala]"));
  q.narrow(QStringLiteral("txtContPVenit"), QStringLiteral("TipuriProduse.[Cont Venit]"));
  if (withProducer) q.producer();
}

// The group field as the subgroup and product lists read it: matched by the prefix rule and equal.
void chosenGroup(Lookup& q) {
  const QString g = q.ctx.text(QStringLiteral("txtGrupaProdus"));
  if (g.isEmpty()) return;
  q.where << QStringLiteral("GrupeProdus.[Grupa Produs] LIKE ") + q.st.bind(frame::likePattern(g, MatchRule::Prefix));
  q.where << QStringLiteral("GrupeProdus.[Grupa Produs] = ") + q.st.bind(g);
}

Statement groups(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  groupNarrowing(q, true);
  return q.done(QStringLiteral("SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY GrupeProdus.[Grupa Produs], GrupeProdus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

Statement subgroups(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  chosenGroup(q);
  groupNarrowing(q, true);
  return q.done(QStringLiteral("SELECT Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere"), kProductJoin,
                QStringLiteral("GROUP BY Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

Statement products(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtCodProdus"), QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  chosenGroup(q);
  q.narrow(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  groupNarrowing(q, false);  // the producer does not narrow the product list
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), kProductJoin,
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] ORDER BY CoduriProdus.[Cod Produs]"));
}

Statement partnerAccounts(const LookupContext& ctx) {
  if (frame::supplierSide(ctx.reportKind)) return frame::partnerCategoryAccountLookup(ctx);
  Lookup q{ctx};
  q.typed(QStringLiteral("txtContC"), QStringLiteral("zConta_Plan.Cont"), MatchRule::Wildcard);
  // Client side: the accounts of the client categories in use and the cash desks' own accounts. The
  // partner type and category speak of clients, not of cash desks: they do not narrow this list.
  return q.done(QStringLiteral("SELECT DISTINCT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                QStringLiteral("zConta_Plan WITH (nolock) INNER JOIN (SELECT DISTINCT [Categorie Client].Cont FROM Magazine WITH (nolock)"
                               " INNER JOIN [Categorie Client] WITH (nolock) ON Magazine.[Categorie Client] = [Categorie Client].[Categorie Client]"
                               " UNION SELECT DISTINCT Casierii.analitic FROM Casierii WITH (nolock)) AS Conturi"
                               " ON zConta_Plan.Cont = Conturi.Cont"),
                QStringLiteral("ORDER BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"));
}

}  // namespace

Statement lookupStatement(const QString& field, const LookupContext& ctx) {
  if (field == QLatin1String("txtProducator")) return frame::producerLookup(ctx);
  if (field == QLatin1String("txtTipProdus")) return frame::productTypeLookup(ctx);
  if (field == QLatin1String("txtContPStoc"))
    return productAccounts(ctx, field, QStringLiteral("TipuriProduse.Cont"), {});
  if (field == QLatin1String("txtContPCh"))
    return productAccounts(ctx, field, QStringLiteral("TipuriProduse.[Cont Cheltuiala]"),
                           {{QStringLiteral("txtContPStoc"), QStringLiteral("TipuriProduse.Cont")}});
  if (field == QLatin1String("txtContPVenit"))
    return productAccounts(ctx, field, QStringLiteral("TipuriProduse.[Cont Venit]"),
                           {{QStringLiteral("txtContPStoc"), QStringLiteral("TipuriProduse.Cont")},
                            {QStringLiteral("txtContPCh"), QStringLiteral("TipuriProduse.[Cont Cheltuiala]")}});
  if (field == QLatin1String("txtGrupaProdus")) return groups(ctx);
  if (field == QLatin1String("txtSubGrupaProdus")) return subgroups(ctx);
  if (field == QLatin1String("txtCodProdus")) return products(ctx);
  if (field == QLatin1String("txtTipClient")) return frame::partnerTypeLookup(ctx);
  if (field == QLatin1String("txtCatClient")) return frame::usedPartnerCategoryLookup(ctx);
  if (field == QLatin1String("txtContC")) return partnerAccounts(ctx);
  if (field == QLatin1String("txtCodClient")) return frame::partnerOfAccountLookup(ctx);
  if (field == QLatin1String("txtCodAgent")) return frame::anyAgentLookup(ctx);
  return {};
}

}  // namespace tradebook
