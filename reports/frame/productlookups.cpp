/*
 * Builds the SELECT statements behind the lookup fields, each from what the window's other fields
 * hold at that moment. The lookups share one pattern: a ProductLookup collects conditions and
 * bound values, first for the text typed in the field itself, then for the fields that narrow it,
 * and done() joins them to the columns, tables and ordering. The helpers in the unnamed namespaces
 * hold what several lists have in common: the product joins, the account fields in order, and the
 * client or supplier names. Nothing is executed here; a caller gets a Statement to run.
 */
#include "reports/frame/productlookups.h"

#include "reports/frame/matching.h"

namespace frame {

// The position in the list is the Fel value, so entries must not be reordered: "Servicii" is at
// index 5 and names Fel 5.
const QStringList& productKindLabels() {
  static const QStringList labels = {
      QStringLiteral("Materiale Stocate cu NIR"), QStringLiteral("Materiale Stocate fara NIR"),
      QStringLiteral("Materiale Nestocate"),      QStringLiteral("Produse Finite"),
      QStringLiteral("Produse Finite in Consignatie"), QStringLiteral("Servicii"),
      QStringLiteral("Alte Cheltuieli"),          QStringLiteral("Mijloace Fixe"),
      QStringLiteral("Produse in Lohn")};
  return labels;
}

// Adds one branch per label, such as WHEN 5 THEN 'Servicii'. The labels are written as SQL
// literals, so a label containing an apostrophe would break the statement. There is no ELSE: a Fel
// outside the list yields NULL, which equals no chosen label.
QString productKindLabelSql(const QString& felColumn) {
  QString sql = QStringLiteral("CASE ") + felColumn;
  const QStringList& labels = productKindLabels();
  for (int i = 0; i < labels.size(); ++i) sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(labels[i]);
  return sql + QStringLiteral(" END");
}

// The kind is compared by its label, not its number, so the entries of cmbCategorie must read
// exactly as productKindLabels spells them. The result tells the caller whether it may apply kinds
// of its own instead.
bool ProductLookup::chosenKind() {
  if (ctx.listIndex(QStringLiteral("cmbCategorie")) == 0) return false;
  where << productKindLabelSql(QStringLiteral("TipuriProduse.Fel")) + QStringLiteral(" = ") +
               st.bind(ctx.text(QStringLiteral("cmbCategorie")));
  return true;
}

// The field's text is tested, not the code, so a code left over from an earlier choice does not
// filter once the field is empty.
void ProductLookup::producer() {
  if (!ctx.text(QStringLiteral("txtProducator")).isEmpty())
    where << QStringLiteral("CoduriProdus.p = ") + st.bind(ctx.code(QStringLiteral("ChosenProducerCode")));
}

// The typed text is matched against the name, while the list is ordered by the code.
Statement producerLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtProducator"), QStringLiteral("Denumire"), MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT p AS Cod, Denumire"), ctx.soc + QStringLiteral("CPP"), QStringLiteral("ORDER BY p"));
}

// The join to the products leaves out types that no product uses, and repeats a type for each of
// its products; the GROUP BY brings it back to one row. `fallbackKinds` goes into the SQL as text,
// not as a parameter, so it must be a list written in code, never user input.
Statement productTypeList(const LookupContext& ctx, const QString& fallbackKinds) {
  ProductLookup q{ctx};
  const QString label = productKindLabelSql(QStringLiteral("TipuriProduse.Fel"));
  q.typed(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"), MatchRule::Prefix);
  // chosenKind must stay first in this test because it also adds the kind's condition. With the
  // operands swapped, an empty `fallbackKinds` would skip the call and the chosen kind would be
  // ignored.
  if (!q.chosenKind() && !fallbackKinds.isEmpty()) q.where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(fallbackKinds);
  q.producer();
  const QString from = QStringLiteral("%1TipuriProduse INNER JOIN %1CoduriProdus ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]")
                           .arg(ctx.soc);
  return q.done(QStringLiteral("SELECT TipuriProduse.[Tip Produs], %1 AS [Categorie Produs]").arg(label), from,
                QStringLiteral("GROUP BY TipuriProduse.[Tip Produs], %1 ORDER BY TipuriProduse.[Tip Produs]").arg(label));
}

// With no kind chosen, this leaves out 2, 5 and 6: unstocked materials, services and other
// expenses.
Statement productTypeLookup(const LookupContext& ctx) { return productTypeList(ctx, QStringLiteral("0, 1, 3, 4, 7, 8")); }

Statement usedProductTypeLookup(const LookupContext& ctx) { return productTypeList(ctx, QString()); }

namespace {

// The inner joins keep only groups, subgroups and types that lead to a product. The rows come once
// per product, which is why the lists built on this group their columns. With nolock, uncommitted
// changes of other connections can be read. The tables carry no company prefix, unlike those of
// productTypeList.
const QString kAccountChainJoin = QStringLiteral(
    "GrupeProdus WITH (nolock) INNER JOIN Subgrupeprodus WITH (nolock) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]"
    " INNER JOIN CoduriProdus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
    " INNER JOIN TipuriProduse WITH (nolock) ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]");

// The account fields in chain order with the column of the product type each names.
const QList<QPair<QString, QString>>& accountFields() {
  // The order matters: productAccountLookup narrows by the entries that precede its own field and
  // stops there.
  static const QList<QPair<QString, QString>> fields = {
      {QStringLiteral("txtContPStoc"), QStringLiteral("TipuriProduse.Cont")},
      {QStringLiteral("txtContPCh"), QStringLiteral("TipuriProduse.[Cont Cheltuiala]")},
      {QStringLiteral("txtContPVenit"), QStringLiteral("TipuriProduse.[Cont Venit]")}};
  return fields;
}

// What narrows the group list narrows the subgroup and product lists too.
void accountChainNarrowing(ProductLookup& q, bool withProducer) {
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  // The result is ignored on purpose: these lists have no fallback kinds, so without a choice they
  // cover every kind.
  q.chosenKind();
  for (const auto& [field, column] : accountFields()) q.narrow(field, column);
  if (withProducer) q.producer();
}

// The group field as the subgroup and product lists read it: matched by the prefix rule and equal.
void accountChainGroup(ProductLookup& q) {
  const QString g = q.ctx.text(QStringLiteral("txtGrupaProdus"));
  if (g.isEmpty()) return;
  q.where << QStringLiteral("GrupeProdus.[Grupa Produs] LIKE ") + q.st.bind(likePattern(g, MatchRule::Prefix));
  q.where << QStringLiteral("GrupeProdus.[Grupa Produs] = ") + q.st.bind(g);
}

// The client or the supplier names of the partner lookups.
struct PartnerSide {
  // partnerSide fills these by position, so a change of order here must be made in both of its
  // returns.
  QString partners, code, name, type, category, categoryTable, codeAlias, nameAlias;
};

PartnerSide partnerSide(const LookupContext& ctx) {
  if (supplierSide(ctx.reportKind))
    return {QStringLiteral("Furnizori"), QStringLiteral("Furnizori.Furnizor"),
            QStringLiteral("Furnizori.[Denumire Furnizor]"), QStringLiteral("Furnizori.[Tip Furnizor]"),
            QStringLiteral("Furnizori.[Categorie Furnizor]"), QStringLiteral("[Categorie Furnizor]"),
            QStringLiteral("[Cod Furnizor]"), QStringLiteral("[Denumire Furnizor]")};
  return {QStringLiteral("Magazine"), QStringLiteral("Magazine.Magazin"), QStringLiteral("Magazine.[Denumire Magazin]"),
          QStringLiteral("Magazine.[Tip Client]"), QStringLiteral("Magazine.[Categorie Client]"),
          QStringLiteral("[Categorie Client]"), QStringLiteral("[Cod Client]"), QStringLiteral("[Denumire Client]")};
}

}  // namespace

// For txtContPVenit, the loop narrows by txtContPStoc and txtContPCh, then takes [Cont Venit] as
// the column joined to the chart of accounts. For txtContPStoc it stops at once, with no account
// to narrow by.
Statement productAccountLookup(const LookupContext& ctx, const QString& field) {
  ProductLookup q{ctx};
  q.typed(field, QStringLiteral("zConta_Plan.Cont"), MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  QString column;
  for (const auto& [f, c] : accountFields()) {
    if (f == field) {
      column = c;
      break;
    }
    q.narrow(f, c);
  }
  // A field that is not in accountFields has no column to join on, so the caller gets an empty
  // Statement.
  if (column.isEmpty()) return {};
  q.chosenKind();
  return q.done(QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                kAccountChainJoin + QStringLiteral(" INNER JOIN zConta_Plan WITH (nolock) ON %1 = zConta_Plan.Cont").arg(column),
                QStringLiteral("GROUP BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont] ORDER BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"));
}

Statement accountChainGroupLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  accountChainNarrowing(q, true);
  return q.done(QStringLiteral("SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere"), kAccountChainJoin,
                QStringLiteral("GROUP BY GrupeProdus.[Grupa Produs], GrupeProdus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

Statement accountChainSubgroupLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  accountChainGroup(q);
  accountChainNarrowing(q, true);
  return q.done(QStringLiteral("SELECT Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere"), kAccountChainJoin,
                QStringLiteral("GROUP BY Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

Statement accountChainProductLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtCodProdus"), QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  accountChainGroup(q);
  // The subgroup is applied here and not in accountChainNarrowing, because the subgroup list
  // shares that helper and must not be narrowed by its own field.
  q.narrow(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  accountChainNarrowing(q, false);  // the producer does not narrow the product list
  // The state list of a window that has one: entry 1 the active articles (0), entry 2 the inactive (1).
  const int state = ctx.listIndex(QStringLiteral("cmbStare"));
  // Entry 0 or a negative index adds no condition, so both states are listed.
  if (state > 0) q.where << QStringLiteral("CoduriProdus.Inactiv = ") + q.st.bind(state - 1);
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), kAccountChainJoin,
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] ORDER BY CoduriProdus.[Cod Produs]"));
}

Statement usedPartnerCategoryLookup(const LookupContext& ctx) {
  const PartnerSide s = partnerSide(ctx);
  ProductLookup q{ctx};
  // The category table and its key column have the same name, so for clients this gives [Categorie
  // Client].[Categorie Client].
  const QString cat = s.categoryTable + u'.' + s.categoryTable;
  q.typed(QStringLiteral("txtCatClient"), cat, MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipClient"), s.type);
  return q.done(QStringLiteral("SELECT %1, %2.Descriere").arg(cat, s.categoryTable),
                QStringLiteral("%1 WITH (nolock) INNER JOIN %2 WITH (nolock) ON %3 = %4").arg(s.partners, s.categoryTable, s.category, cat),
                QStringLiteral("GROUP BY %1, %2.Descriere ORDER BY %1").arg(cat, s.categoryTable));
}

// The account belongs to the category, not to the partner, so txtContC filters through the
// category table. As both joins are inner, a partner without a category, or whose category has no
// account in the chart, is not listed.
Statement partnerOfAccountLookup(const LookupContext& ctx) {
  const PartnerSide s = partnerSide(ctx);
  ProductLookup q{ctx};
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

// Uses the same joins as partnerOfAccountLookup, but lists the accounts themselves; the grouping
// reduces an account shared by many partners to one row.
Statement partnerCategoryAccountLookup(const LookupContext& ctx) {
  const PartnerSide s = partnerSide(ctx);
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtContC"), QStringLiteral("zConta_Plan.Cont"), MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), s.type);
  q.narrow(QStringLiteral("txtCatClient"), s.category);
  // The supplier list keeps the server's order, as it always did.
  const bool suppliers = supplierSide(ctx.reportKind);
  return q.done(QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont]"),
                QStringLiteral("%1 WITH (nolock) INNER JOIN %2 WITH (nolock) ON %3 = %2.%2"
                               " INNER JOIN zConta_Plan WITH (nolock) ON %2.Cont = zConta_Plan.Cont")
                    .arg(s.partners, s.categoryTable, s.category),
                QStringLiteral("GROUP BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]") +
                    (suppliers ? QString() : QStringLiteral(" ORDER BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont]")));
}

// No other field narrows this list; only the typed text does.
Statement anyAgentLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agent, [Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY [Denumire Agent]"));
}

Statement partnerTypeLookup(const LookupContext& ctx) {
  // One string serves as both table and column, since they share their name. There is no join to
  // the partners, so types that no partner uses are listed too.
  const QString table = supplierSide(ctx.reportKind) ? QStringLiteral("[Tip Furnizor]") : QStringLiteral("[Tip Client]");
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtTipClient"), table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), table, QStringLiteral("ORDER BY %1").arg(table));
}

}  // namespace frame
