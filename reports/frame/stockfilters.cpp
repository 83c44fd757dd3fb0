/*
 * Builds the shared parts of the stock windows: lookup fields with their SELECT statements, the
 * catalogue window's descriptor, keyboard rules, and the filter conditions of the reports. A
 * lookup starts from the product join, narrows it by what the window already holds, and hands the
 * text to ProductLookup::done. At a run, StockFilters::read copies the controls into plain fields,
 * which selectionText then turns into print text and the two condition methods into SQL with bound
 * values. So read must come before the other three. The kind labels, stocked kinds and control
 * names used here have to agree across all these parts.
 */
#include "reports/frame/stockfilters.h"

#include "reports/frame/controller.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stocklayout.h"

namespace frame {
namespace {

// A field holding just spaces counts as not filled, so it adds neither a condition nor a piece of
// print text.
bool stockBlank(const QString& s) { return s.trimmed().isEmpty(); }

const QString kStockKindCombo = QStringLiteral("cmbCategorie");

// The product chain: only groups, subgroups and types that have at least one product are listed.
QString stockProductChain(const QString& soc) {
  // arg puts the prefix before all four tables, while the ON clauses use the bare table names. The
  // prefix therefore has to be a qualifier such as "db.dbo." or empty; a prefix that became part
  // of the table name would break the joins. The join gives one row per product, which is why the
  // callers group their result.
  return QStringLiteral("%1GrupeProdus WITH (nolock) INNER JOIN %1Subgrupeprodus WITH (nolock) ON "
                        "GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] "
                        "INNER JOIN %1CoduriProdus WITH (nolock) ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
                        "INNER JOIN %1TipuriProduse WITH (nolock) ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]")
      .arg(soc);
}

// Kind: the chosen label, else the window's own kinds (none: every kind).
void kindCondition(ProductLookup& q, const QString& kinds) {
  // chosenKind stays on the left of the && because it is also called for its effect, as
  // catalogueTypeLookup does. With the operands swapped, an empty `kinds` would skip the call and
  // the chosen category would no longer narrow the list.
  if (!q.chosenKind() && !kinds.isEmpty()) q.where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(kinds);
}

}  // namespace

const QStringList& stockKindEntries() {
  // Built once, on the first call. The position in the list is not the Fel number: entry 3 is the
  // label of Fel 3, but entry 2 is Fel 1 and entry 5 is Fel 7.
  static const QStringList entries = [] {
    QStringList e{QString()};
    // The same kinds stand as text in stockedKindsSql; change both together, or the combo offers
    // kinds that the lists and reports leave out.
    for (const int fel : {0, 1, 3, 4, 7, 8}) e << productKindLabels().at(fel);
    return e;
  }();
  return entries;
}

QString stockedKindsSql() { return QStringLiteral("0, 1, 3, 4, 7, 8"); }

// Describes the chain from the most general field to the product. The dependents of a field are
// the fields below it, so a new type drops the group, subgroup and product chosen under the old
// one. The initialisers are positional, so a new member in the middle of LookupField would shift
// the values after it.
QList<LookupField> stockLookupFields(const StockLookupOptions& options) {
  auto field = [](LookupField f, LookupBuilder b) {
    f.statement = std::move(b);
    return f;
  };
  const QString type = QStringLiteral("txtTipProdus"), group = QStringLiteral("txtGrupaProdus"),
                sub = QStringLiteral("txtSubGrupaProdus"), product = QStringLiteral("txtCodProdus");
  // One flag switches both the producer field and the statement behind every remaining field, so a
  // window cannot mix stocked and catalogue lists.
  const bool catalogue = options.withoutProducer;
  QList<LookupField> l;
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous
  LookupField producer{QStringLiteral("txtProducator"), QStringLiteral("Producatori"), QStringLiteral("Producatori"), {}, 2,
                       QStringLiteral("ChosenProducerCode"), {type, group, sub, product}, kStockKindCombo, true, {}, kStockKindCombo, {kStockKindCombo},
                       options.producerPrevious, {}};
  // Set by name after the positional initialiser, since this is the one member that depends on the
  // window's option.
  producer.keepsCode = options.producerKeepsCode;
  if (!catalogue) l << field(producer, producerLookup);
  l << field({type, QStringLiteral("Tip Produs"), QStringLiteral("Tipuri Produse"), {}, 1, {}, {group, sub, product}, {}, true,
              {}, group, {group}, options.typePrevious, {}},
             catalogue ? catalogueTypeLookup : productTypeLookup);
  // The text of a type, group or subgroup field is column 1, the code itself, so no code slot is
  // needed.
  l << field({group, QStringLiteral("Grupa Produs"), QStringLiteral("Grupa Produs"), {}, 1, {}, {sub, product}, {}, true,
              {sub, product}, sub, {sub}, {type}, {}},
             catalogue ? catalogueGroupLookup : stockGroupLookup);
  l << field({sub, QStringLiteral("Subgrupa Produs"), QStringLiteral("Subgrupa Produs"), {}, 1, {}, {product}, {}, true,
              {product}, product, {product}, {group}, {}},
             catalogue ? catalogueSubgroupLookup : stockSubgroupLookup);
  // The list selects code, then name, and the field shows column 2, the name. The code goes to
  // ChosenProductCode, which is what the report condition compares. As the last link of the chain
  // it has no dependents, and focus moves on to the depots.
  l << field({product, QStringLiteral("Coduri Produse"), QStringLiteral("Coduri Produse"), {}, 2,
              QStringLiteral("ChosenProductCode"), {}, {}, true, {}, ctl::Depots, {ctl::Depots, ctl::Run}, {sub}, {}},
             catalogue ? catalogueProductLookup : stockProductLookup);
  return l;
}

Statement stockGroupLookup(const LookupContext& ctx) { return productGroupList(ctx, ctx.soc, stockedKindsSql()); }
Statement stockSubgroupLookup(const LookupContext& ctx) { return productSubgroupList(ctx, ctx.soc, stockedKindsSql()); }
Statement stockProductLookup(const LookupContext& ctx) { return productList(ctx, ctx.soc, stockedKindsSql()); }

// The typed text matches the beginning of the group code. Type, kind and producer narrow the list
// further, and GROUP BY reduces the one row per product to one row per group.
Statement productGroupList(const LookupContext& ctx, const QString& soc, const QString& kinds) {
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"), MatchRule::Prefix);
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  kindCondition(q, kinds);
  q.producer();
  return q.done(QStringLiteral("SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere"), stockProductChain(soc),
                QStringLiteral("GROUP BY GrupeProdus.[Grupa Produs], GrupeProdus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

// Same scheme one level down: the chosen group narrows too, and the typed text is matched with
// wildcards rather than as a prefix.
Statement productSubgroupList(const LookupContext& ctx, const QString& soc, const QString& kinds) {
  ProductLookup q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  kindCondition(q, kinds);
  q.producer();
  q.typed(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere"), stockProductChain(soc),
                QStringLiteral("GROUP BY Subgrupeprodus.[SubGrupa Produs], Subgrupeprodus.Descriere "
                               "ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

// The typed text is matched against the product name, not the code, because the name is what the
// field shows.
Statement productList(const LookupContext& ctx, const QString& soc, const QString& kinds) {
  ProductLookup q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  q.narrow(QStringLiteral("txtTipProdus"), QStringLiteral("TipuriProduse.[Tip Produs]"));
  kindCondition(q, kinds);  // the producer does not narrow the product list
  q.typed(QStringLiteral("txtCodProdus"), QStringLiteral("CoduriProdus.[Denumire Produs]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), stockProductChain(soc),
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] ORDER BY CoduriProdus.[Cod Produs]"));
}

// Empty kinds make kindCondition add nothing of its own, so without a chosen category the
// catalogue lists cover every kind that has products.
Statement catalogueGroupLookup(const LookupContext& ctx) { return productGroupList(ctx, ctx.soc, {}); }
Statement catalogueSubgroupLookup(const LookupContext& ctx) { return productSubgroupList(ctx, ctx.soc, {}); }
Statement catalogueProductLookup(const LookupContext& ctx) { return productList(ctx, ctx.soc, {}); }

// Reads the type table alone, without the product join, so types that have no product are listed
// as well. Without the join no rows are multiplied, and ORDER BY is enough.
Statement catalogueTypeLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  const QString label = productKindLabelSql(QStringLiteral("[TipuriProduse].Fel"));
  q.typed(QStringLiteral("txtTipProdus"), QStringLiteral("[TipuriProduse].[Tip Produs]"), MatchRule::Prefix);
  // The result is not needed here: the call is made so that a chosen category narrows the types,
  // and no default kinds apply.
  q.chosenKind();
  return q.done(QStringLiteral("SELECT [TipuriProduse].[Tip Produs], %1 AS [Categorie Produs]").arg(label),
                ctx.soc + QStringLiteral("[TipuriProduse]"), QStringLiteral("ORDER BY [TipuriProduse].[Tip Produs]"));
}

WindowDescriptor catalogueWindowDescriptor(const QStringList& kinds) {
  const QString type = QStringLiteral("txtTipProdus");
  WindowDescriptor d;
  // Positional options: no producer target, the backward targets of the type field,
  // producerKeepsCode false, withoutProducer true.
  d.lookups = stockLookupFields({{}, {kStockKindCombo, QStringLiteral("cmbTip"), QStringLiteral("LaData")}, false, true});
  // The lambda copies `kinds`, because the descriptor is returned and may be used after the
  // caller's list is gone. Choosing another category empties the four chain fields, whose values
  // may not belong to it.
  d.combos = {{QStringLiteral("cmbTip"), {}, true, false, {}, {}},
              {kStockKindCombo, [kinds](const QString&) { return kinds; }, true, false,
               {type, QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"), QStringLiteral("txtCodProdus")},
               {}}};
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}, {QStringLiteral("chkStoc"), {}, {}}};
  d.keys = stockkeys::catalogueWindow();
  // Dropping the first pair works as long as stockEditedCheck keeps the producer at the front.
  d.editedCheck = stockEditedCheck().mid(1);  // no producer field
  // Pairs the product field with its code slot, since the visible name and the stored code are two
  // separate values.
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")}};
  d.dates = {{QStringLiteral("DeLaData"), QStringLiteral("LaData"), true, false, false, {}, true}};
  d.firstFocus = QStringLiteral("DeLaData");
  d.options.custodyDepots = true;
  d.options.pickFramePlace = QPoint(0, StockWindowPlaces{}.panelTop);  // the pick list opens over the filters
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.printKeepsColours = true;
  return d;
}

// The producer has to stay first: catalogueWindowDescriptor cuts off the first pair to get its own
// list.
QList<QPair<QString, QString>> stockEditedCheck() {
  return {{QStringLiteral("txtProducator"), QStringLiteral("Producator")},
          {QStringLiteral("txtTipProdus"), QStringLiteral("Tip Produs")},
          {QStringLiteral("txtGrupaProdus"), QStringLiteral("Grupa Produs")},
          {QStringLiteral("txtSubGrupaProdus"), QStringLiteral("Subgrupa Produs")},
          {QStringLiteral("txtCodProdus"), QStringLiteral("Denumire Produs")}};
}

QList<int> tickedDepots(Controls& c) {
  QList<int> depots;
  for (int i = 0; i < c.listCount(ctl::Depots); ++i) {
    if (!c.ticked(ctl::Depots, i)) continue;
    bool ok = false;
    // "3 - Magazin Militari" gives "3" and so depot 3. Only the first " - " splits, so a name may
    // contain another one. A text without a leading whole number fails toInt and the row is
    // skipped.
    const int depot = c.listItem(ctl::Depots, i).section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    if (ok) depots << depot;
  }
  return depots;
}

void StockFilters::read(FrameController& fc) {
  Controls& c = fc.controls();
  // Index 0 is the empty entry and a negative index means no selection; both leave the label
  // empty, which stands for no chosen category.
  kindLabel = c.listIndex(kStockKindCombo) > 0 ? c.text(kStockKindCombo) : QString();
  producerText = c.text(QStringLiteral("txtProducator"));
  // The field holds display text, so the code to compare comes from the controller's slot; the
  // product below works the same way. everyKind is not touched here and stays as the window set
  // it.
  producerCode = fc.chosen(QStringLiteral("ChosenProducerCode"));
  type = c.text(QStringLiteral("txtTipProdus"));
  group = c.text(QStringLiteral("txtGrupaProdus"));
  subgroup = c.text(QStringLiteral("txtSubGrupaProdus"));
  productText = c.text(QStringLiteral("txtCodProdus"));
  productCode = fc.chosen(QStringLiteral("ChosenProductCode"));
  depots = tickedDepots(c);
  // The other fields are overwritten, but this list is appended to, so a second read would repeat
  // the rows without the clear.
  depotTexts.clear();
  for (int i = 0; i < c.listCount(ctl::Depots); ++i)
    if (c.ticked(ctl::Depots, i)) depotTexts << c.listItem(ctl::Depots, i).trimmed();
}

// Uses the visible texts, not the codes. With depot 3 ticked and type A the result is "Depozite: 3
// - Magazin Militari; Tip: A".
QString StockFilters::selectionText() const {
  QStringList parts{depotTexts.isEmpty() ? QStringLiteral("Toate depozitele")
                                         : QStringLiteral("Depozite: ") + depotTexts.join(QStringLiteral(", "))};
  const QList<QPair<QString, QString>> filters = {{QStringLiteral("Categorie"), kindLabel},
                                                  {QStringLiteral("Producator"), producerText},
                                                  {QStringLiteral("Tip"), type},
                                                  {QStringLiteral("Grupa"), group},
                                                  {QStringLiteral("Subgrupa"), subgroup},
                                                  {QStringLiteral("Produs"), productText}};
  for (const auto& [name, value] : filters)
    if (!stockBlank(value)) parts << name + QStringLiteral(": ") + value.trimmed();
  return parts.join(QStringLiteral("; "));
}

// The statement must join CoduriProdus, TipuriProduse and Subgrupeprodus. A chosen category is
// compared by label, through the same SQL expression that turns Fel into its label; without one,
// the stocked kinds apply unless everyKind is set.
void StockFilters::addProductConditions(QStringList& where, Statement& st) const {
  if (!kindLabel.isEmpty())
    where << productKindLabelSql(QStringLiteral("TipuriProduse.Fel")) + QStringLiteral(" = ") + st.bind(kindLabel);
  else if (!everyKind)
    where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(stockedKindsSql());
  // The text decides whether the condition applies and the code is what gets compared, so a code
  // left in the slot has no effect once the field is empty.
  if (!stockBlank(producerText)) where << QStringLiteral("CoduriProdus.P = ") + st.bind(producerCode);
  if (!stockBlank(type)) where << QStringLiteral("TipuriProduse.[Tip Produs] = ") + st.bind(type);
  if (!stockBlank(group)) where << QStringLiteral("Subgrupeprodus.[Grupa Produs] = ") + st.bind(group);
  if (!stockBlank(subgroup)) where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] = ") + st.bind(subgroup);
  if (!stockBlank(productText)) where << QStringLiteral("CoduriProdus.[Cod Produs] = ") + st.bind(productCode);
}

void StockFilters::addDepotCondition(QStringList& where, Statement& st, const QString& column) const {
  // No ticked depot means every depot, and an empty "IN ()" would not be valid SQL.
  if (depots.isEmpty()) return;
  QVariantList values;
  for (const int d : depots) values << d;
  where << column + QStringLiteral(" IN (") + st.bindList(values) + u')';
}

const QStringList& stockGroupingEntries() {
  // stockGroupingSql compares these texts exactly, so a renamed entry has to be changed there too,
  // or it falls through to no grouping.
  static const QStringList entries = {QString(), QStringLiteral("Producator"), QStringLiteral("Categorie produs"),
                                      QStringLiteral("Tip produs"), QStringLiteral("Grupa produs"),
                                      QStringLiteral("Subgrupa produs")};
  return entries;
}

QString stockGroupingSql(const QString& entry) {
  if (entry == QLatin1String("Producator")) return QStringLiteral("CoduriProdus.P");
  if (entry == QLatin1String("Categorie produs")) return productKindLabelSql(QStringLiteral("TipuriProduse.Fel"));
  // The type code is taken from the product row and the group code below from the subgroup row, so
  // neither expression needs GrupeProdus in the statement.
  if (entry == QLatin1String("Tip produs")) return QStringLiteral("CoduriProdus.[Tip Produs]");
  if (entry == QLatin1String("Grupa produs")) return QStringLiteral("Subgrupeprodus.[Grupa Produs]");
  if (entry == QLatin1String("Subgrupa produs")) return QStringLiteral("Subgrupeprodus.[Subgrupa Produs]");
  return {};
}

QString valuationMethod(FrameController& fc) {
  Statement st;
  // A missing or non-numeric value converts to 0, which is then looked up and named in the error
  // like any other id.
  const int id = fc.value(QStringLiteral("IdSoc")).toInt();
  st.text = QStringLiteral("SELECT ModalitateCalcul FROM AdmVarnel.dbo.Societati WHERE ID = ") + st.bind(id);
  const ado::RecordsetPtr rs = fc.services().openRecordset(st);
  // A null recordset and one without rows end in the same error; the null test has to come first.
  if (!rs || rs->EOF_())
    throw ado::Error(ado::err::ProviderError,
                     QStringLiteral("Societatea cu numarul %1 nu exista in AdmVarnel: metoda de evaluare nu se poate citi.").arg(id));
  return rs->fields()[0].Value().toString();
}

namespace stockkeys {

// Down before the last entry and Up after the first match no rule here, so the list keeps them for
// moving between entries. With an empty `backward`, Left and Up on the first entry are consumed
// instead of moving focus.
QList<KeyRule> list(const QString& combo, const FocusTarget& forward, const FocusTarget& backward, bool deleteResets) {
  QList<KeyRule> r{{combo, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, forward},
                   {combo, {key::Down}, When::AtLast, Act::Focus, forward},
                   {combo, {key::Left}, When::Always, backward.isEmpty() ? Act::Consume : Act::Focus, backward},
                   {combo, {key::Up}, When::AtFirst, backward.isEmpty() ? Act::Consume : Act::Focus, backward}};
  if (deleteResets) r << KeyRule{combo, {key::Delete}, When::Always, Act::FirstEntry, {}};
  return r;
}

// For Up and Down the rule for the end of the list stands before the general one. The other way
// round, the general rule would catch the key first and focus could not leave the list.
QList<KeyRule> depots(const FocusTarget& backward) {
  const QString d = ctl::Depots;
  return {{d, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {ctl::Run}},
          {d, {key::Left}, When::Always, Act::Focus, backward},
          {d, {key::Up}, When::AtFirst, Act::Focus, backward},
          {d, {key::Up}, When::Always, Act::EntryUp, {}},
          {d, {key::Down}, When::AtLast, Act::Focus, {ctl::Run}},
          {d, {key::Down}, When::Always, Act::EntryDown, {}},
          {d, {key::Delete}, When::Always, Act::FirstEntry, {}},
          {d, {key::Space}, When::Always, Act::ToggleTick, {}}};
}

// The row runs report, viewer, export box, exit. In each button's rules the last one, with no
// keys, consumes whatever the rules above did not take, so it has to stay last.
QList<KeyRule> buttonRow(const FocusTarget& afterExport, const FocusTarget& beforeExit) {
  const QList<int> press = {key::Enter, key::Space};
  auto button = [&](const QString& c, const FocusTarget& forward, const FocusTarget& left, const FocusTarget& up) {
    return QList<KeyRule>{{c, {key::Tab, key::Right}, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, {key::Left}, When::Always, Act::Focus, left},
                          {c, {key::Up}, When::Always, Act::Focus, up},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  // Two targets in order of preference: the depot list, then the product field.
  const FocusTarget depotsOrProduct{ctl::Depots, QStringLiteral("txtCodProdus")};
  QList<KeyRule> r;
  r << button(ctl::Run, {ctl::ShowViewer}, depotsOrProduct, depotsOrProduct);
  r << button(ctl::ShowViewer, {QStringLiteral("ckkExport")}, {ctl::Run}, {ctl::Depots});
  r << rowCheck(QStringLiteral("ckkExport"), afterExport, {ctl::ShowViewer});
  // An empty forward target makes Tab and Right do nothing on the last button, so focus does not
  // wrap round.
  r << button(ctl::Exit, {}, beforeExit, {ctl::Depots});
  return r;
}

// Enter and Space are passed on and must stand before the closing rule, which would otherwise
// swallow them.
QList<KeyRule> rowCheck(const QString& check, const FocusTarget& forward, const FocusTarget& backward) {
  return {{check, {key::Tab, key::Right}, When::Always, Act::Focus, forward},
          {check, {key::Left}, When::Always, Act::Focus, backward},
          {check, {key::Up}, When::Always, Act::Focus, {ctl::Depots}},
          {check, {key::Enter, key::Space}, When::Always, Act::Pass, {}},
          {check, {}, When::Always, Act::Consume, {}}};
}

QList<KeyRule> catalogueWindow() {
  const QString from = QStringLiteral("DeLaData"), to = QStringLiteral("LaData"), form = QStringLiteral("cmbTip"),
                kind = QStringLiteral("cmbCategorie"), type = QStringLiteral("txtTipProdus");
  // Captures the name by value because the rules keep this test and run it after the function has
  // returned.
  const auto formShown = [form](FrameController& fc) { return fc.controls().visible(form); };
  // Rules with the formShown test come before their general counterparts. From the end date, Tab
  // reaches cmbTip while it is visible; otherwise the next rule leads to the category.
  QList<KeyRule> r{{from, {key::Tab, key::Enter}, When::Always, Act::Focus, {to, QStringLiteral("txtGrupaProdus")}},
                   {to, {key::Tab, key::Enter}, When::Always, Act::Focus, {form}, formShown},
                   {to, {key::Tab, key::Enter}, When::Always, Act::Focus, {kind}},
                   {kind, {key::Left}, When::Always, Act::Focus, {form}, formShown},
                   {kind, {key::Up}, When::AtFirst, Act::Focus, {form}, formShown}};
  // Appended after the conditional rules on purpose: list(kind) sends Left and Up back to the end
  // date, which should apply just when cmbTip is hidden.
  r << list(kind, {type}, {to}, true) << list(form, {kind, type}, {to}, true) << depots({QStringLiteral("txtCodProdus")})
    << buttonRow({ctl::Exit}, {QStringLiteral("ckkExport")});
  return r;
}

}  // namespace stockkeys

}  // namespace frame
