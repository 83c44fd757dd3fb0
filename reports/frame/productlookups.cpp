#include "reports/frame/productlookups.h"

#include "reports/frame/matching.h"

namespace frame {

const QStringList& productKindLabels() {
  static const QStringList labels = {
      QStringLiteral("Materiale Stocate cu NIR"), QStringLiteral("Materiale Stocate fara NIR"),
      QStringLiteral("Materiale Nestocate"),      QStringLiteral("Produse Finite"),
      QStringLiteral("Produse Finite in Consignatie"), QStringLiteral("Servicii"),
      QStringLiteral("Alte Cheltuieli"),          QStringLiteral("Mijloace Fixe"),
      QStringLiteral("Produse in Lohn")};
  return labels;
}

QString productKindLabelSql(const QString& felColumn) {
  QString sql = QStringLiteral("CASE ") + felColumn;
  const QStringList& labels = productKindLabels();
  for (int i = 0; i < labels.size(); ++i) sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(labels[i]);
  return sql + QStringLiteral(" END");
}

bool ProductLookup::chosenKind() {
  if (ctx.listIndex(QStringLiteral("cmbCategorie")) == 0) return false;
  where << productKindLabelSql(QStringLiteral("TipuriProduse.Fel")) + QStringLiteral(" = ") +
               st.bind(ctx.text(QStringLiteral("cmbCategorie")));
  return true;
}

void ProductLookup::producer() {
  if (!ctx.text(QStringLiteral("txtProducator")).isEmpty())
    where << QStringLiteral("CoduriProdus.p = ") + st.bind(ctx.code(QStringLiteral("ChosenProducerCode")));
}

Statement producerLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtProducator"), QStringLiteral("Denumire"), MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT p AS Cod, Denumire"), ctx.soc + QStringLiteral("CPP"), QStringLiteral("ORDER BY p"));
}

Statement productTypeList(const LookupContext& ctx, const QString& fallbackKinds) {
  ProductLookup q{ctx};
  const QString label = productKindLabelSql(QStringLiteral("TipuriProduse.Fel"));
  q.typed(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"), MatchRule::Prefix);
  if (!q.chosenKind() && !fallbackKinds.isEmpty()) q.where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(fallbackKinds);
  q.producer();
  const QString from = QStringLiteral("%1TipuriProduse INNER JOIN %1CoduriProdus ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]")
                           .arg(ctx.soc);
  return q.done(QStringLiteral("SELECT TipuriProduse.[Tip Produs], %1 AS [Categorie Produs]").arg(label), from,
                QStringLiteral("GROUP BY TipuriProduse.[Tip Produs], %1 ORDER BY TipuriProduse.[Tip Produs]").arg(label));
}

Statement productTypeLookup(const LookupContext& ctx) { return productTypeList(ctx, QStringLiteral("0, 1, 3, 4, 7, 8")); }

Statement usedProductTypeLookup(const LookupContext& ctx) { return productTypeList(ctx, QString()); }

Statement partnerTypeLookup(const LookupContext& ctx) {
  const QString table = supplierSide(ctx.reportKind) ? QStringLiteral("[Tip Furnizor]") : QStringLiteral("[Tip Client]");
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtTipClient"), table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), table, QStringLiteral("ORDER BY %1").arg(table));
}

}  // namespace frame
