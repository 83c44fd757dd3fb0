#include "reports/tradebook/lookups.h"

#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace tradebook {
namespace {

using frame::LookupContext;
using frame::MatchRule;
using frame::Statement;

using Lookup = frame::ProductLookup;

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
  if (field == QLatin1String("txtContPStoc") || field == QLatin1String("txtContPCh") || field == QLatin1String("txtContPVenit"))
    return frame::productAccountLookup(ctx, field);
  if (field == QLatin1String("txtGrupaProdus")) return frame::accountChainGroupLookup(ctx);
  if (field == QLatin1String("txtSubGrupaProdus")) return frame::accountChainSubgroupLookup(ctx);
  if (field == QLatin1String("txtCodProdus")) return frame::accountChainProductLookup(ctx);
  if (field == QLatin1String("txtTipClient")) return frame::partnerTypeLookup(ctx);
  if (field == QLatin1String("txtCatClient")) return frame::usedPartnerCategoryLookup(ctx);
  if (field == QLatin1String("txtContC")) return partnerAccounts(ctx);
  if (field == QLatin1String("txtCodClient")) return frame::partnerOfAccountLookup(ctx);
  if (field == QLatin1String("txtCodAgent")) return frame::anyAgentLookup(ctx);
  return {};
}

}  // namespace tradebook
