#include "reports/tradebook/lookups.h"

#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace tradebook {
namespace {

using frame::LookupContext;
using frame::MatchRule;
using frame::Statement;

// The client or the supplier names of the partner lookups.
struct Side {
  QString partners, code, name, type, category, categoryTable, codeAlias, nameAlias;
};

Side side(const LookupContext& ctx) {
  if (frame::supplierSide(ctx.reportKind))
    return {QStringLiteral("Furnizori"), QStringLiteral("Furnizori.Furnizor"),
            QStringLiteral("Furnizori.[Denumire Furnizor]"), QStringLiteral("Furnizori.[Tip Furnizor]"),
            QStringLiteral("Furnizori.[Categorie Furnizor]"),
            QStringLiteral("[Categorie Furnizor]"), QStringLiteral("[Cod Furnizor]"),
            QStringLiteral("[Denumire Furnizor]")};
  return {QStringLiteral("Magazine"), QStringLiteral("Magazine.Magazin"), QStringLiteral("Magazine.[Denumire Magazin]"),
          QStringLiteral("Magazine.[Tip Client]"),
          QStringLiteral("Magazine.[Categorie Client]"), QStringLiteral("[Categorie Client]"),
          QStringLiteral("[Cod Client]"), QStringLiteral("[Denumire Client]")};
}

using Lookup = frame::ProductLookup;

Statement partnerCategories(const LookupContext& ctx) {
  const Side s = side(ctx);
  Lookup q{ctx};
  const QString cat = s.categoryTable + u'.' + s.categoryTable;
  q.typed(QStringLiteral("txtCatClient"), cat, MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipClient"), s.type);
  return q.done(QStringLiteral("SELECT %1, %2.Descriere").arg(cat, s.categoryTable),
                QStringLiteral("%1 WITH (nolock) INNER JOIN %2 WITH (nolock) ON %3 = %4").arg(s.partners, s.categoryTable, s.category, cat),
                QStringLiteral("GROUP BY %1, %2.Descriere ORDER BY %1").arg(cat, s.categoryTable));
}

Statement partnerAccounts(const LookupContext& ctx) {
  const Side s = side(ctx);
  Lookup q{ctx};
  q.typed(QStringLiteral("txtContC"), QStringLiteral("zConta_Plan.Cont"), MatchRule::Wildcard);
  if (frame::supplierSide(ctx.reportKind)) {
    q.narrow(QStringLiteral("txtTipClient"), s.type);
    q.narrow(QStringLiteral("txtCatClient"), s.category);
    return q.done(QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                  QStringLiteral("Furnizori WITH (nolock) INNER JOIN [Categorie Furnizor] WITH (nolock) ON "
                                 "Furnizori.[Categorie Furnizor] = [Categorie Furnizor].[Categorie Furnizor]"
                                 " INNER JOIN zConta_Plan WITH (nolock) ON [Categorie Furnizor].Cont = zConta_Plan.Cont"),
                  QStringLiteral("GROUP BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"));
  }
  // Client side: the accounts of the client categories in use and the cash desks' own accounts. The
  // partner type and category speak of clients, not of cash desks: they do not narrow this list.
  return q.done(QStringLiteral("SELECT DISTINCT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                QStringLiteral("zConta_Plan WITH (nolock) INNER JOIN (SELECT DISTINCT [Categorie Client].Cont FROM Magazine WITH (nolock)"
                               " INNER JOIN [Categorie Client] WITH (nolock) ON Magazine.[Categorie Client] = [Categorie Client].[Categorie Client]"
                               " UNION SELECT DISTINCT Casierii.analitic FROM Casierii WITH (nolock)) AS Conturi"
                               " ON zConta_Plan.Cont = Conturi.Cont"),
                QStringLiteral("ORDER BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"));
}

Statement partners(const LookupContext& ctx) {
  const Side s = side(ctx);
  Lookup q{ctx};
  q.typed(QStringLiteral("txtCodClient"), s.name, MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), s.type);
  q.narrow(QStringLiteral("txtCatClient"), s.category);
  q.narrow(QStringLiteral("txtContC"), QStringLiteral("zConta_Plan.Cont"));
  return q.done(QStringLiteral("SELECT %1 AS %2, %3 AS %4").arg(s.code, s.codeAlias, s.name, s.nameAlias),
                QStringLiteral("%1 WITH (nolock) INNER JOIN %2 WITH (nolock) ON %3 = %2.%2"
                               " INNER JOIN zConta_Plan WITH (nolock) ON %2.Cont = zConta_Plan.Cont")
                    .arg(s.partners, s.categoryTable, s.category),
                QStringLiteral("GROUP BY %1, %2 ORDER BY %2").arg(s.code, s.name));
}

Statement agents(const LookupContext& ctx) {
  Lookup q{ctx};
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agent, [Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY [Denumire Agent]"));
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
  if (field == QLatin1String("txtCatClient")) return partnerCategories(ctx);
  if (field == QLatin1String("txtContC")) return partnerAccounts(ctx);
  if (field == QLatin1String("txtCodClient")) return partners(ctx);
  if (field == QLatin1String("txtCodAgent")) return agents(ctx);
  return {};
}

}  // namespace tradebook
