#include "reports/frame/productchain.h"

#include "reports/frame/lookupquery.h"
#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"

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

QList<LookupField> producerChainFields(const ProducerChainConfig& config) {
  using P = ProducerChainConfig::Partners;
  const auto kindsOf = config.kinds;
  auto kinds = [kindsOf](Statement (*list)(const LookupContext&, const QString&, const QString&)) -> LookupBuilder {
    return [kindsOf, list](const LookupContext& ctx) { return list(ctx, QString(), kindsOf ? kindsOf(ctx.reportKind) : QString()); };
  };
  const bool typeKeeps = config.typeKeepsKinds;
  const auto typeKinds = config.typeKinds;
  const LookupBuilder typeList = [kindsOf, typeKeeps, typeKinds](const LookupContext& ctx) {
    if (typeKinds) return productTypeList(ctx, typeKinds(ctx.reportKind, !ctx.text(QStringLiteral("txtTipProdus")).isEmpty()));
    return productTypeList(ctx, typeKeeps && kindsOf ? kindsOf(ctx.reportKind) : QString());
  };
  // A window of one side reads that side whatever its report kind.
  const P side = config.partners;
  auto partners = [side](LookupBuilder b) -> LookupBuilder {
    if (side == P::ByKind) return b;
    return [side, b](const LookupContext& ctx) {
      LookupContext sided = ctx;
      sided.reportKind = side == P::Suppliers ? QStringLiteral("NIR") : QString();
      return b(sided);
    };
  };
  auto caption = [side](const char* client, const char* supplierText) {
    return QString::fromUtf8(side == P::Suppliers ? supplierText : client);
  };
  auto supplierCaption = [side](const char* supplierText) {
    return side == P::ByKind ? QString::fromUtf8(supplierText) : QString();
  };
  const QString producer = QStringLiteral("txtProducator"), type = QStringLiteral("txtTipProdus"),
                group = QStringLiteral("txtGrupaProdus"), sub = QStringLiteral("txtSubGrupaProdus"),
                product = QStringLiteral("txtCodProdus"), ptype = QStringLiteral("txtTipClient"),
                pcat = QStringLiteral("txtCatClient"), partner = QStringLiteral("txtCodClient"),
                combo = QStringLiteral("cmbCategorie"), depots = QStringLiteral("cmbDepozit");
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {
      {producer, QStringLiteral("Producatori"), QStringLiteral("Producatori"), {}, 2, QStringLiteral("ChosenProducerCode"),
       {type, group, sub, product}, combo, true, {}, combo, {combo}, {QStringLiteral("Ladata")}, producerLookup},
      {type, QStringLiteral("Tip Produs"), QStringLiteral("Tipuri Produse"), {}, 1, {}, {group, sub, product}, {}, true, {},
       group, {group}, config.typePrevious, typeList},
      {group, QStringLiteral("Grupa Produs"), QStringLiteral("Grupa Produs"), {}, 1, {}, {sub, product}, {}, true, {sub, product},
       sub, {sub}, {type}, kinds(productGroupList)},
      {sub, QStringLiteral("Subgrupa Produs"), QStringLiteral("Subgrupa Produs"), {}, 1, {}, {product}, {}, true, {product},
       product, {product}, {group}, kinds(productSubgroupList)},
      {product, QStringLiteral("Coduri Produse"), QStringLiteral("Coduri Produse"), {}, 2, QStringLiteral("ChosenProductCode"), {},
       {}, true, {}, ptype, {ptype}, {sub}, kinds(productList)},
      {ptype, QStringLiteral("Tip Client"), caption("Tip Client", "Tip Furnizor"), supplierCaption("Tip Furnizor"), 1, {},
       {partner}, {}, true, {}, pcat, {pcat}, {product, QStringLiteral("Ladata")}, partners(partnerTypeLookup)},
      {pcat, QStringLiteral("Categorie Client"), caption("Categorie Client", "Categorie Furnizor"),
       supplierCaption("Categorie Furnizor"), 1, {}, {partner}, {}, true, {}, partner, {partner}, {ptype},
       partners(partnerCategoryLookup)},
      {partner, QStringLiteral("Clienti"), caption("Clienti", "Furnizori"), supplierCaption("Furnizori"), 2,
       QStringLiteral("ChosenPartnerCode"), {}, {}, true, {}, depots, {depots}, {pcat}, partners(partnerLookup)},
  };
}

}  // namespace frame
