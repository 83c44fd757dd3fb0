#include "reports/frame/productchain.h"

#include "reports/frame/lookupquery.h"
#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace frame {
namespace {

struct Side {
  QString table, code, name, type, category, codeAlias, nameAlias, categoryTable;
};

Side side(const LookupContext& ctx) {
  if (supplierSide(ctx.reportKind))
    return {QStringLiteral("Furnizori"), QStringLiteral("Furnizor"), QStringLiteral("[Denumire Furnizor]"),
            QStringLiteral("[Tip Furnizor]"), QStringLiteral("[Categorie Furnizor]"), QStringLiteral("[Cod Furnizor]"),
            QStringLiteral("[Denumire Furnizor]"), QStringLiteral("[Categorie Furnizor]")};
  return {QStringLiteral("Magazine"), QStringLiteral("Magazin"), QStringLiteral("[Denumire Magazin]"),
          QStringLiteral("[Tip Client]"), QStringLiteral("[Categorie Client]"), QStringLiteral("[Cod Client]"),
          QStringLiteral("[Denumire Client]"), QStringLiteral("[Categorie Client]")};
}

}  // namespace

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
