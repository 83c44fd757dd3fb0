#include "reports/partneraccounts/lookups.h"

#include "reports/frame/lookupquery.h"

namespace partneraccounts {

namespace {

using frame::LookupContext;
using frame::LookupQuery;
using frame::MatchRule;

struct Tables {
  QString type, category, partners, code, name, typeColumn, categoryColumn;
};

// Lookups read the client tables when the kind names clients, the supplier tables otherwise.
Tables tables(const QString& kind) {
  if (kind.contains(QLatin1String("Client")))
    return {"[Tip Client]", "[Categorie Client]", "Magazine", "Magazin", "[Denumire Magazin]", "[Tip Client]",
            "[Categorie Client]"};
  return {"[Tip Furnizor]", "[Categorie Furnizor]", "Furnizori", "Furnizor", "[Denumire Furnizor]", "[Tip Furnizor]",
          "[Categorie Furnizor]"};
}

frame::Statement codeList(const LookupContext& ctx, const QString& field, const QString& table) {
  LookupQuery q{ctx};
  q.typed(field, table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), table, QStringLiteral("ORDER BY %1").arg(table));
}

}  // namespace

bool supplierMode(const QString& reportKind) { return reportKind.contains(QLatin1String("Furnizor")); }

frame::Statement partnerTypeLookup(const LookupContext& ctx) {
  return codeList(ctx, QStringLiteral("txtGrupaProdus"), tables(ctx.reportKind).type);
}

frame::Statement partnerCategoryLookup(const LookupContext& ctx) {
  return codeList(ctx, QStringLiteral("txtSubGrupaProdus"), tables(ctx.reportKind).category);
}

frame::Statement agentLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.where << QStringLiteral("Inactiv = 0");
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agent, [Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY [Denumire Agent]"));
}

frame::Statement partnerLookup(const LookupContext& ctx) {
  const Tables t = tables(ctx.reportKind);
  LookupQuery q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), t.typeColumn);
  q.narrow(QStringLiteral("txtSubGrupaProdus"), t.categoryColumn);
  agentCondition(q);
  q.typed(QStringLiteral("txtCodProdus"), t.name, MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT %1, %2").arg(t.code, t.name), t.partners, QStringLiteral("ORDER BY %1").arg(t.code));
}

void agentCondition(LookupQuery& q) {
  const QString agent = q.ctx.code(QStringLiteral("AgentCode"));
  if (agent.isEmpty()) return;
  bool ok = false;
  const int number = agent.trimmed().toInt(&ok);
  q.where << QStringLiteral("Agent = ") + q.st.bind(ok ? QVariant(number) : QVariant(agent));
}

QList<frame::LookupField> partnerLookupFields() {
  QList<frame::LookupField> l;
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  l << frame::LookupField{"txtGrupaProdus", "Grupa Produs", "Tipuri Clienti", "Tipuri Furnizori", 1, {},
                          {"txtCodProdus"}, {}, true, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus",
                          {"txtSubGrupaProdus"}, {"LaData"}, partnerTypeLookup};
  l << frame::LookupField{"txtSubGrupaProdus", "Subgrupa Produs", "Categorii Clienti", "Categorii Furnizori", 1, {},
                          {"txtCodProdus"}, {}, true, {"txtCodProdus"}, "txtCodAgent",
                          {"txtCodAgent", "txtCodProdus"}, {"txtGrupaProdus"}, partnerCategoryLookup};
  l << frame::LookupField{"txtCodAgent", "Agenti", "Agenti", {}, 2, "AgentCode", {"txtCodProdus"}, {}, true, {},
                          "txtCodProdus", {"txtCodProdus"}, {"txtSubGrupaProdus"}, agentLookup};
  l << frame::LookupField{"txtCodProdus", "Coduri Produse", "Clienti", "Furnizori", 2, "PartnerCode", {}, {}, true, {},
                          "Raport", {"cmbValuta"}, {"txtCodAgent", "txtSubGrupaProdus"}, partnerLookup};
  return l;
}

}  // namespace partneraccounts
