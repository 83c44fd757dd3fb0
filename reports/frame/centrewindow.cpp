/*
 * Builds two variants of a centre report window, the allocation check and the crosstab: their
 * layout, descriptor, load and change handlers, and the SQL conditions their filters turn into.
 * Loading fills the lists and ticks the document kinds; from then on the change handlers keep the
 * account list, the partner fields, the goods panel and the button row in step with what is
 * ticked. readSelection gathers the controls into a Selection, and the condition builders bind its
 * values into a Statement and return the text to join into it. The handlers share state through
 * values kept in the FrameController (partner side, rate columns, period of the accounts read) and
 * through the product and partner code slots, so a field's text and its code must be emptied
 * together. Document kinds are handled by their position in one fixed table, which is also their
 * row in the window's list.
 */
#include "reports/frame/centrewindow.h"

#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/texts.h"

#include <QLocale>

#include <algorithm>

namespace frame::centres {

// The order is part of the contract: load adds the captions to the kinds list in this order, so a
// ticked row number is an index into this table, and classify compares those same numbers.
// itemLookup finds a kind by its caption, so the captions must stay distinct.
const QList<DocumentKind>& documentKinds() {
  static const QList<DocumentKind> k = {
      {QStringLiteral("Facturi furnizori - gestiune"), {59, 60, 61, 62, 63, 82, 83, 84, 85, 86, 87, 88, 89}},
      {QStringLiteral("Note contabile cheltuieli"), {150, 151}},
      {QStringLiteral("Plati diverse"), {101, 102, 103, 104, 105}},
      {QStringLiteral("Facturi clienti - gestiune"), {9, 10, 11, 12, 13, 72, 73, 74, 75, 76, 77, 78, 79}},
      {QStringLiteral("Note contabile venituri"), {152, 153}},
      {QStringLiteral("Incasari diverse"), {111, 112, 113, 114, 115}},
  };
  return k;
}

// Each code here also belongs to one of the documentKinds; 101 to 105 are absent altogether. The
// list is kept separately, so a code added to a kind does not appear here by itself.
const QList<int>& positiveCodes() {
  static const QList<int> c = {9, 11, 13, 72, 74, 75, 77, 79, 60, 62, 83, 86, 88, 111, 112, 113, 114, 115, 151, 152};
  return c;
}

// Gives the inside of an IN list: {150, 151} becomes "150, 151". An empty list gives an empty
// string, which would make an invalid IN ().
QString codeList(const QList<int>& codes) {
  QStringList s;
  for (int c : codes) s << QString::number(c);
  return s.join(QStringLiteral(", "));
}

// Decides whether the ticked kinds are exactly the invoices of one side or of both. One more kind
// beside them is enough for Other: supplier invoices together with accounting notes, for instance.
// With allDocuments the ticks do not matter.
KindClass classify(const QList<int>& ticked, bool allDocuments) {
  if (allDocuments) return KindClass::Other;
  // A sorted copy makes the comparison independent of the order of the ticks. The last comparison
  // therefore relies on kind::SupplierInvoices being the smaller of the two numbers.
  QList<int> t = ticked;
  std::sort(t.begin(), t.end());
  if (t == QList<int>{kind::SupplierInvoices}) return KindClass::SupplierInvoices;
  if (t == QList<int>{kind::ClientInvoices}) return KindClass::ClientInvoices;
  if (t == QList<int>{kind::SupplierInvoices, kind::ClientInvoices}) return KindClass::BothInvoices;
  return KindClass::Other;
}

// Where both sides are possible, the entry for both comes first. Callers select entry 0 after
// filling the combo, so the window then starts with no side chosen. Other gives no entries.
QStringList partnerKindEntries(KindClass k) {
  switch (k) {
  case KindClass::SupplierInvoices: return {Suppliers};
  case KindClass::ClientInvoices: return {Clients};
  case KindClass::BothInvoices: return {BothSides, Clients, Suppliers};
  case KindClass::Other: break;
  }
  return {};
}

// An entry that names neither side keeps the current one, so choosing both sides after the clients
// leaves the side on sales.
QString partnerSideOf(const QString& partnerKind, const QString& current) {
  if (partnerKind == Clients) return SalesSide;
  if (partnerKind == Suppliers) return PurchasesSide;
  return current;
}

// Joins one IN test per ticked kind. Kinds 1 and 4 over yC3.Ec give "(yC3.Ec IN (150, 151) OR
// yC3.Ec IN (152, 153))". The outer brackets keep the ORs together when the caller joins the
// result to other conditions with AND.
QString kindCondition(const QList<int>& ticked, const QString& ecColumn) {
  QStringList parts;
  for (int k = 0; k < documentKinds().size(); ++k)
    if (ticked.contains(k)) parts << QStringLiteral("%1 IN (%2)").arg(ecColumn, codeList(documentKinds()[k].codes));
  // With nothing ticked the result is an empty string, not a condition that fails; a caller that
  // joins with AND has to deal with that case first.
  if (parts.isEmpty()) return {};
  return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// True when at least one product filter is set. Category 0 is the blank entry and does not count,
// nor does a field holding spaces alone.
bool Selection::productFilter() const {
  return category > 0 || !productType.trimmed().isEmpty() || !productGroup.trimmed().isEmpty() ||
         !productSubgroup.trimmed().isEmpty() || !productCode.trimmed().isEmpty();
}

// Looks at the partner's type, category, code and account. The partner kind is not a filter in
// this sense, so choosing clients or suppliers alone leaves this false.
bool Selection::partnerFilter() const {
  return !partnerType.trimmed().isEmpty() || !partnerCategory.trimmed().isEmpty() || !partnerCode.trimmed().isEmpty() ||
         !partnerAccount.trimmed().isEmpty();
}

// Turns a currency into a bracketed column name for the rate table. A column name cannot be bound
// as a parameter and goes into the statement as text, hence the demand that it be one of the known
// columns; an empty or unknown currency gives nullopt.
std::optional<QString> rateColumn(const QString& currency, const QStringList& known) {
  if (currency.isEmpty() || !known.contains(currency)) return std::nullopt;
  QString quoted = currency;
  // A closing bracket inside a bracketed SQL Server name is written twice: a column A]B becomes
  // [A]]B].
  quoted.replace(QLatin1Char(']'), QStringLiteral("]]"));
  return QLatin1Char('[') + quoted + QLatin1Char(']');
}

namespace {

// bindList takes variants, so the codes are repacked in the same order.
QVariantList values(const QStringList& codes) {
  QVariantList v;
  for (const QString& c : codes) v << c;
  return v;
}

// An empty choice adds no condition, which is how an untouched list comes to mean "implicit
// toate", as the window's headings put it.
void inList(Statement& st, QStringList& where, const QString& column, const QStringList& codes) {
  if (!codes.isEmpty()) where << QStringLiteral("%1 IN (%2)").arg(column, st.bindList(values(codes)));
}

// The period's days: from the first day to the end of the last, whatever the time of day.
QString period(Statement& st, const QString& column, const QDate& from, const QDate& to) {
  // The end is the midnight after the last day and is excluded. For 1 to 31 March the test is >= 1
  // March 00:00 and < 1 April 00:00, so a document of 31 March at 17:30 is still inside.
  return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, st.bind(from.startOfDay()), st.bind(to.addDays(1).startOfDay()));
}

}  // namespace

// Builds the conditions over the split lines under alias p, adding nothing for a filter left
// empty. With no filter set the list comes back empty, and the caller must then leave out its
// WHERE or AND.
QStringList pairConditions(Statement& st, const Selection& s, const QString& p, bool centresCount) {
  QStringList where;
  inList(st, where, p + QStringLiteral(".Cod1"), s.costGroups);
  // With centresCount false, ticked centres are left out while ticked groups still filter.
  if (centresCount) inList(st, where, p + QStringLiteral(".CodC1"), s.costCentres);
  inList(st, where, p + QStringLiteral(".Cod2"), s.revenueGroups);
  if (centresCount) inList(st, where, p + QStringLiteral(".CodC2"), s.revenueCentres);
  inList(st, where, p + QStringLiteral(".Cont"), s.accounts);
  // The item is matched by its whole name, as the field holds it; the wildcard match belongs to
  // its lookup.
  if (!s.item.isEmpty()) where << QStringLiteral("%1.DenumireD = %2").arg(p, st.bind(s.item));
  return where;
}

// Joins the product, its type and its subgroup under the aliases that productConditions must be
// given as well. These are inner joins, so a row whose product, type or subgroup is not found
// drops out even with no product filter set.
QString productJoins(const QString& codeColumn, const QString& cp, const QString& tp, const QString& sp) {
  return QStringLiteral(" INNER JOIN CoduriProdus %2 with(nolock) ON %2.[Cod Produs] = %1"
                        " INNER JOIN TipuriProduse %3 with(nolock) ON %3.[Tip Produs] = %2.[Tip Produs]"
                        " INNER JOIN SubgrupeProdus %4 with(nolock) ON %4.[Subgrupa Produs] = %2.[Subgrupa Produs]")
      .arg(codeColumn, cp, tp, sp);
}

// Needs the joins of productJoins in the same statement, under the same aliases. Fields of spaces
// alone are skipped, but a value that is used is bound as typed, without trimming.
QStringList productConditions(Statement& st, const Selection& s, const QString& cp, const QString& tp, const QString& sp) {
  QStringList where;
  // The combo's entry 0 is blank and the labels start at 1, while Fel starts at 0: the third
  // label, category 3, tests Fel = 2.
  if (s.category > 0) where << QStringLiteral("%1.Fel = %2").arg(tp, st.bind(s.category - 1));
  if (!s.productType.trimmed().isEmpty()) where << QStringLiteral("%1.[Tip Produs] = %2").arg(tp, st.bind(s.productType));
  if (!s.productGroup.trimmed().isEmpty())
    where << QStringLiteral("%1.[Grupa Produs] = %2").arg(sp, st.bind(s.productGroup));
  if (!s.productSubgroup.trimmed().isEmpty())
    where << QStringLiteral("%1.[Subgrupa Produs] = %2").arg(sp, st.bind(s.productSubgroup));
  if (!s.productCode.trimmed().isEmpty()) where << QStringLiteral("%1.[Cod Produs] = %2").arg(cp, st.bind(s.productCode));
  return where;
}

// Tests a document's partner code against a subquery over one side's master: Magazine for clients,
// Furnizori for suppliers. Even with no filter set it is a real condition, as the partner must
// exist in that master and its category's account must exist in zConta_Plan.
QString partnerCondition(Statement& st, const Selection& s, const QString& codeColumn, bool clients) {
  // The filters test the columns of the side that PartnerSide names; the master is the partner kind's.
  const bool clientColumns = s.clients();
  // From here on P is the partner master and K its category table, in both forms of the subquery.
  // The account filter tests the category's account, not one held by the partner.
  QStringList where;
  const QString type = clientColumns ? QStringLiteral("[Tip Client]") : QStringLiteral("[Tip Furnizor]");
  const QString category = clientColumns ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]");
  const QString code = clientColumns ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
  if (!s.partnerType.trimmed().isEmpty()) where << QStringLiteral("P.%1 = %2").arg(type, st.bind(s.partnerType));
  if (!s.partnerCategory.trimmed().isEmpty()) where << QStringLiteral("P.%1 = %2").arg(category, st.bind(s.partnerCategory));
  if (!s.partnerCode.trimmed().isEmpty()) where << QStringLiteral("P.%1 = %2").arg(code, st.bind(s.partnerCode));
  if (!s.partnerAccount.trimmed().isEmpty()) where << QStringLiteral("K.Cont = %1").arg(st.bind(s.partnerAccount));
  // A filter of the other side's columns cannot be met by this master's rows.
  if (clientColumns != clients && !where.isEmpty()) where = {QStringLiteral("1 = 0")};
  // K carries the account by which the partner is tied to the chart of accounts, so the category
  // join is needed even when no category is filtered.
  const QString master = clients ? QStringLiteral("Magazine P with(nolock) INNER JOIN [Categorie Client] K with(nolock) "
                                                  "ON K.[Categorie Client] = P.[Categorie Client]")
                                 : QStringLiteral("Furnizori P with(nolock) INNER JOIN [Categorie Furnizor] K with(nolock) "
                                                  "ON K.[Categorie Furnizor] = P.[Categorie Furnizor]");
  const QString own = clients ? QStringLiteral("P.Magazin") : QStringLiteral("P.Furnizor");
  // The added join on zConta_Plan selects nothing; it restricts the partners to those whose
  // category account is in the chart.
  QString sql = QStringLiteral("%1 IN (SELECT %2 FROM %3 INNER JOIN zConta_Plan Z with(nolock) ON Z.Cont = K.Cont")
                    .arg(codeColumn, own, master);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  return sql + QLatin1Char(')');
}

// Lists the accounts that occur on split lines of the given kinds in the period, once each through
// GROUP BY. The kinds must not be empty: kindCondition would give an empty string and the WHERE
// would begin with AND. buildDocumentKindFilter returns before that can happen.
Statement accountListStatement(const QList<int>& kinds, const QDate& from, const QDate& to, const QString& item) {
  Statement st;
  QStringList where;
  where << kindCondition(kinds, QStringLiteral("yC3.Ec"));
  where << period(st, QStringLiteral("yC3.Data"), from, to);
  // With an item name in the field, the list narrows to the accounts on which that item was split.
  if (!item.isEmpty()) where << QStringLiteral("yCR.DenumireD = %1").arg(st.bind(item));
  // An account without a title is listed by its code.
  const QString entry = QStringLiteral(
      "CASE WHEN zConta_Plan.[Titlu Cont] IS NULL THEN zConta_Plan.Cont "
      "ELSE zConta_Plan.Cont + ', ' + zConta_Plan.[Titlu Cont] END");
  // The same expression is selected, grouped and sorted by. An entry reads "code, title", and
  // tickedAccounts later cuts the code back out at the first comma, so the separator here and the
  // one there must agree.
  st.text = QStringLiteral("SELECT %1 AS Cont FROM dbo.yCR with(nolock) INNER JOIN dbo.yC3 with(nolock) ON yC3.Document = yCR.Document "
                           "INNER JOIN dbo.zConta_Plan with(nolock) ON zConta_Plan.Cont = yCR.Cont WHERE %2 GROUP BY %1 ORDER BY %1")
                .arg(entry, where.join(QStringLiteral(" AND ")));
  return st;
}

// Returns the days of the period that have documents but no usable rate in the given column. A day
// counts as missing when it has no row in the rate table, or when a row of that day holds null or
// 0. `column` goes in as text and must come bracketed from rateColumn.
Statement missingRateStatement(const QDate& from, const QDate& to, const QString& column) {
  Statement st;
  const QString where = period(st, QStringLiteral("yC3.Data"), from, to);
  // The period's allocated days first (a few hundred), then their rates: not a rate lookup per document.
  st.text = QStringLiteral(
                "SELECT D.Zi FROM (SELECT DISTINCT CAST(yC3.Data AS date) AS Zi FROM dbo.yC3 with(nolock) WHERE %1) D "
                "LEFT JOIN [Curs Valutar] R with(nolock) ON CAST(R.Data AS date) = D.Zi "
                "GROUP BY D.Zi "
                "HAVING MAX(CASE WHEN R.Data IS NULL OR R.%2 IS NULL OR R.%2 = 0 THEN 1 ELSE 0 END) = 1 "
                "ORDER BY D.Zi")
                .arg(where, column);
  return st;
}

// `first` is expected to be the earliest day, which missingRateStatement provides by its sort
// order. The month's short name follows the application's default locale.
QString missingRateMessage(int days, const QDate& first) {
  return QStringLiteral("Atentie  nu este introdus cursul valutar pentru ") + QString::number(days) + QStringLiteral(" zile,") +
         QLatin1Char('\n') + QStringLiteral("incepand cu data de ") + QLocale().toString(first, QStringLiteral("dd-MMM-yyyy"));
}

}  // namespace frame::centres

// ------------------------------------------------------------------------------------------ the window

namespace frame::centres {
namespace {

namespace n = name;
const QString LeaveQuestion = QStringLiteral("Doriti sa parasiti raportul?");
// This and the next two are names under which the FrameController keeps values between handlers:
// the partner side, the rate columns load has read, and the period for which the accounts were
// last read.
const QString SideValue = QStringLiteral("PartnerSide");
const QString CurrenciesValue = QStringLiteral("RateColumns");
const QString PeriodValue = QStringLiteral("AccountsPeriod");
constexpr int GoodsHeight = 2535;  // the goods panel's height: the button row moves by it
// The row's top while the goods panel is shown. With the panel hidden it is 7800 - 2535 = 5265.
constexpr int ButtonsTop = 7800;
// This list also serves as the set of fields that depend on the category combo in
// centreDescriptor.
const QStringList ProductFields = {n::ProductType, n::ProductGroup, n::ProductSubgroup, n::Product};
const QStringList PartnerFields = {n::PartnerType, n::PartnerCategory, n::Partner, n::PartnerAccount};
// The order pairs with the array of left edges in moveButtonRow.
const QStringList ButtonRow = {ctl::Run, ctl::ShowViewer, n::Export, ctl::Exit};

// Tells the two windows apart at run time by a control: centreLayout creates the scope combo for
// the allocation check alone.
bool isAllocationCheck(FrameController& fc) { return fc.controls().has(n::Scope); }

// Returns row numbers in rising order. They serve directly as indices into documentKinds because
// load adds the kinds in that order.
QList<int> tickedKinds(Controls& c) {
  QList<int> k;
  for (int i = 0; i < c.listCount(n::Kinds); ++i)
    if (c.ticked(n::Kinds, i)) k << i;
  return k;
}

// Returns the texts of the ticked entries. For groups and centres the text is the code itself, so
// it goes into the statements as it is.
QStringList tickedEntries(Controls& c, const QString& list) {
  QStringList t;
  for (int i = 0; i < c.listCount(list); ++i)
    if (c.ticked(list, i)) t << c.listItem(list, i);
  return t;
}

// The account code of an entry of lstCont: its text before the first comma.
QStringList tickedAccounts(Controls& c) {
  // "401, Furnizori" gives "401". An account listed without a title has no comma and is taken
  // whole.
  QStringList a;
  for (const QString& e : tickedEntries(c, n::Accounts)) a << e.section(QLatin1Char(','), 0, 0);
  return a;
}

// Reads the first column of the result as text, in the statement's order. A missing or unopened
// recordset gives an empty list, which the caller cannot tell from a result without rows. An
// exception while reading is not caught here.
QStringList readColumn(FrameController& fc, const Statement& st) {
  QStringList v;
  ado::RecordsetPtr rs = fc.services().openRecordset(st);
  if (!rs || rs->State() != ado::adStateOpen) return v;  // nothing read
  for (; !rs->EOF_(); rs->MoveNext()) v << rs->fields()[0].Value().toString();
  return v;
}

// The centres of a side, of the ticked groups while some are; the window's prefix before yC1 and yC2.
void refillCentres(FrameController& fc, int side) {
  // Side 0 is the cost side and 1 the revenue side; the same number is the value tested in the Tip
  // column.
  Controls& c = fc.controls();
  const QString groups = side == 0 ? n::CostGroups : n::RevenueGroups;
  const QString centres = side == 0 ? n::CostCentres : n::RevenueCentres;
  const QString alias = side == 0 ? QStringLiteral("yC1") : QStringLiteral("yC1_1");
  Statement st;
  // The prefix and alias are filled in first, then the side as a number takes the remaining place.
  // Both tables are reached through the window's prefix, unlike the dbo tables of the account
  // list.
  QString sql = QStringLiteral("SELECT yC2.CodC FROM %1yC2 yC2 with(nolock) INNER JOIN %1yC1 %2 with(nolock) ON %2.Cod = yC2.Cod "
                               "WHERE %2.Tip = %3")
                    .arg(fc.soc(), alias)
                    .arg(side);
  // With no group ticked the restriction is left out and the centres of the whole side are listed.
  const QStringList ticked = tickedEntries(c, groups);
  if (!ticked.isEmpty()) {
    QVariantList v;
    for (const QString& g : ticked) v << g;
    sql += QStringLiteral(" AND %1.Cod IN (%2)").arg(alias, st.bindList(v));
  }
  st.text = sql;
  // The list is filled anew, and ticks set on centres before are not put back; a change of groups
  // therefore starts the choice of centres again.
  c.clearList(centres);
  for (const QString& code : readColumn(fc, st)) c.addItem(centres, code);
}

// Places the four buttons under the goods panel or in the space it leaves. The left edges and the
// 60 by which the export box sits lower repeat those of centreLayout, so a move of a button there
// has to be made here too.
void moveButtonRow(Controls& c, bool goodsShown) {
  const int top = goodsShown ? ButtonsTop : ButtonsTop - GoodsHeight;
  const bool check = c.has(n::Scope);
  const int lefts[] = {360, 2640, 6705, check ? 9720 : 9600};
  for (int i = 0; i < ButtonRow.size(); ++i) c.move(ButtonRow[i], lefts[i], ButtonRow[i] == n::Export ? top + 60 : top);
}

// Text and code are emptied together: readSelection takes the product and partner codes from the
// slots, and a code left behind would outlive the name it belongs to.
void emptyGoodsFilters(FrameController& fc) {
  Controls& c = fc.controls();
  for (const QString& f : ProductFields + PartnerFields) c.setText(f, QString());
  fc.setChosen(n::ProductSlot, QString());
  fc.setChosen(n::PartnerSlot, QString());
}

// Shows or hides the goods panel and does nothing when it is already as asked, so filters entered
// survive a change of ticks that leaves the panel in place. Both combos go back to their first
// entry on a change either way; the text fields are emptied on hiding.
void showGoodsPanel(FrameController& fc, bool show) {
  Controls& c = fc.controls();
  if (c.visible(n::GoodsPanel) == show) return;
  c.setVisible(n::GoodsPanel, show);
  // The counts guard against selecting in an empty combo, which is the state load leaves the
  // category in while it ticks the kinds.
  if (c.listCount(n::Category) > 0) c.setListIndex(n::Category, 0);
  if (c.listCount(n::PartnerKind) > 0) c.setListIndex(n::PartnerKind, 0);
  if (!show) emptyGoodsFilters(fc);
  moveButtonRow(c, show);
}

// The partner kind's side, labels and fields.
void partnerKindChanged(FrameController& fc) {
  Controls& c = fc.controls();
  const QString kind = c.text(n::PartnerKind);
  // The side is stored apart from the combo's text because the entry for both sides names none;
  // the stored side then stays what it was.
  fc.setValue(SideValue, partnerSideOf(kind, fc.value(SideValue).toString()));
  // With neither side chosen the partner fields are hidden, since their lookups have to know which
  // master to read.
  const bool clients = kind == Clients, shown = kind == Clients || kind == Suppliers;
  const bool check = isAllocationCheck(fc);
  // The account label has another number in each window: 10 is the scope's label in the allocation
  // check, and 12 is the heading of the account list in the crosstab. The wrong number would hide
  // one of those instead.
  const QString accountLabel = check ? QStringLiteral("Label1(12)") : QStringLiteral("Label1(10)");
  c.setCaption(QStringLiteral("Label1(23)"), clients ? QStringLiteral("Tip Client:") : QStringLiteral("Tip Furnizor:"));
  c.setCaption(QStringLiteral("Label1(20)"), clients ? QStringLiteral("Categorie Client:") : QStringLiteral("Categorie Furnizor:"));
  c.setCaption(QStringLiteral("Label1(22)"), clients ? QStringLiteral("Denumire Client:") : QStringLiteral("Denumire Furnizor:"));
  for (const QString& l : {QStringLiteral("Label1(20)"), QStringLiteral("Label1(22)"), QStringLiteral("Label1(23)"), accountLabel})
    c.setVisible(l, shown);
  // The fields are emptied on each change, as a type, category, account or name of one side means
  // nothing in the tables of the other.
  for (const QString& f : PartnerFields) {
    c.setVisible(f, shown);
    c.setText(f, QString());
  }
  fc.setChosen(n::PartnerSlot, QString());
  // The focus moves only while the panel is visible; load runs this handler with the panel hidden.
  if (c.visible(n::GoodsPanel)) c.setFocus(n::PartnerKind);
}

// A change of the ticked kinds: the account list, the partner kinds they allow and the goods panel.
void kindsChanged(FrameController& fc) {
  Controls& c = fc.controls();
  // While load is still adding the kinds the list is shorter than the table, and reading the
  // accounts waits until it is complete.
  if (c.listCount(n::Kinds) == documentKinds().size()) buildDocumentKindFilter(fc);
  // In the allocation check, the scope of every document counts as Other, so the goods panel hides
  // whatever is ticked.
  const bool all = isAllocationCheck(fc) && c.listIndex(n::Scope) == 1;
  const KindClass k = classify(tickedKinds(c), all);
  // The partner kinds are rebuilt for the sides the ticks allow: supplier invoices alone leave the
  // one entry for suppliers. For Other the combo keeps its entries, as the panel holding it is
  // about to be hidden.
  if (k != KindClass::Other) {
    c.clearList(n::PartnerKind);
    for (const QString& e : partnerKindEntries(k)) c.addItem(n::PartnerKind, e);
    c.setListIndex(n::PartnerKind, 0);
    partnerKindChanged(fc);  // its change, also when the entry stays on the first
  }
  // The category combo is filled at the very end of load, so its being empty means loading is
  // still under way and the panel must not move yet.
  if (c.listCount(n::Category) > 0) showGoodsPanel(fc, k != KindClass::Other);
  // showGoodsPanel and partnerKindChanged may have moved the focus; the user is still ticking
  // kinds and gets it back.
  c.setFocus(n::Kinds);
}

// cmbSel: every document locks the allocation filters; the allocated ones free them again.
void scopeChanged(FrameController& fc) {
  Controls& c = fc.controls();
  // Entry 1 is the scope of every document, entry 0 the allocated ones.
  const bool all = c.listIndex(n::Scope) == 1;
  const QStringList lists = {n::CostGroups, n::RevenueGroups, n::CostCentres, n::RevenueCentres};
  if (all) {
    for (const QString& l : lists) {
      // Ticks are removed as well as the list locked, because readSelection reads ticks without
      // asking whether the list is locked.
      for (int i = 0; i < c.listCount(l); ++i) c.setTicked(l, i, false);
      c.setLocked(l, true);
    }
    c.setText(n::Item, QString());
    c.setLocked(n::Item, true);
    c.clearList(n::Accounts);
    c.setLocked(n::Accounts, true);
    if (c.listCount(n::Category) > 0) c.setListIndex(n::Category, 0);
    if (c.listCount(n::PartnerKind) > 0) c.setListIndex(n::PartnerKind, 0);
    // Lets kindsChanged see the new scope and hide the goods panel. The count test again skips
    // this until load has filled the category.
    if (c.listCount(n::Category) > 0) kindsChanged(fc);
    return;
  }
  for (const QString& l : lists) c.setLocked(l, false);
  c.setLocked(n::Item, false);
  // The accounts were cleared when the scope was widened, so they are read again for the ticked
  // kinds and the period.
  if (c.listCount(n::Category) > 0) buildDocumentKindFilter(fc);
  c.setLocked(n::Accounts, false);
  if (c.listCount(n::Category) > 0) kindsChanged(fc);
}

// The accounts are read again only when a date was changed since they were.
void dateLeft(FrameController& fc) {
  // Both dates in ISO form make one key, which buildDocumentKindFilter stores when it reads the
  // accounts. Leaving a date field unchanged therefore costs no query.
  Controls& c = fc.controls();
  const QString period = c.date(n::From).toString(Qt::ISODate) + c.date(n::To).toString(Qt::ISODate);
  if (period != fc.value(PeriodValue).toString()) buildDocumentKindFilter(fc);
}

// Loading, in the window's order: lists and combos, the kinds ticked one by one, the accounts of the
// period, the category last.
void load(FrameController& fc) {
  Controls& c = fc.controls();
  // Loading starts with the goods panel hidden. That agrees with its end state, since six ticked
  // kinds classify as Other.
  if (c.visible(n::GoodsPanel)) {
    c.setVisible(n::GoodsPanel, false);
    moveButtonRow(c, false);
  }
  // Forgets the side of an earlier use, which partnerSideOf would otherwise keep for the entry of
  // both sides.
  fc.setValue(SideValue, QString());
  c.clearList(n::Category);  // empty while the kinds are ticked: the goods panel stays as it is
  c.clearList(n::PartnerKind);
  for (const QString& e : partnerKindEntries(KindClass::BothInvoices)) c.addItem(n::PartnerKind, e);
  c.setListIndex(n::PartnerKind, 0);
  // Called directly so that the labels and fields match the first entry even if selecting it
  // raises no change.
  partnerKindChanged(fc);
  const QStringList currencies = readCurrencies(fc.services());
  fc.setValue(CurrenciesValue, currencies);
  // The rate currencies go after the fixed entries the combo already has. findDatesWithoutRate
  // counts back from the end of the combo and relies on this order.
  for (const QString& cur : currencies) c.addItem(n::Currency, cur);
  if (c.listCount(n::Currency) > 0) c.setListIndex(n::Currency, 0);
  for (int side : {0, 1}) {
    const QString groups = side == 0 ? n::CostGroups : n::RevenueGroups;
    // The lists are unlocked here because the scope of every document may have left them locked.
    for (const QString& l : {groups, side == 0 ? n::CostCentres : n::RevenueCentres}) c.setLocked(l, false);
    c.clearList(groups);
    Statement st;
    // The groups are filled before the centres, with none ticked, so refillCentres then lists the
    // centres of the whole side.
    st.text = QStringLiteral("SELECT Cod FROM %1yC1 with(nolock) WHERE Tip = %2").arg(fc.soc()).arg(side);
    for (const QString& code : readColumn(fc, st)) c.addItem(groups, code);
    refillCentres(fc, side);
  }
  c.setLocked(n::Item, false);
  c.setLocked(n::Accounts, false);
  c.clearList(n::Kinds);
  for (int k = 0; k < documentKinds().size(); ++k) {
    c.addItem(n::Kinds, documentKinds()[k].caption);
    // A kind can be ticked only after its row exists, so adding and ticking go together; a handler
    // run from here sees a partly filled list.
    c.setTicked(n::Kinds, k, true);
  }
  buildDocumentKindFilter(fc);
  // The blank entry has to come first: it makes index 0 mean "no category", and productConditions
  // subtracts 1 from the others on that footing.
  c.addItem(n::Category, QString());
  for (const QString& label : productKindLabels()) c.addItem(n::Category, label);
  c.setListIndex(n::Category, 0);
  // Emptying the fields above may have marked them as edited; the marks are cleared so that the
  // window opens with no filter counted as changed by the user.
  for (const QString& f : ProductFields + PartnerFields + QStringList{n::Item}) c.setDataChanged(f, false);
}

// ------------------------------------------------------------------------------------------- lookups

// The items of the split lines of the ticked kinds dated in the period, by name.
Statement itemLookup(const LookupContext& ctx) {
  // The lookup context carries the ticked entries as captions, so they are turned back into
  // indices for kindCondition.
  QList<int> kinds;
  const QStringList ticked = ctx.ticked.value(n::Kinds);
  for (int k = 0; k < documentKinds().size(); ++k)
    if (ticked.contains(documentKinds()[k].caption)) kinds << k;
  LookupQuery q{ctx};
  // With no kind ticked this would be an empty string; the check set on the item field in
  // centreDescriptor refuses that case with a message.
  q.where << kindCondition(kinds, QStringLiteral("yC3.Ec"));
  q.where << QStringLiteral("yC3.Data >= %1 AND yC3.Data < %2")
                 .arg(q.st.bind(ctx.dates.value(n::From).startOfDay()), q.st.bind(ctx.dates.value(n::To).addDays(1).startOfDay()));
  q.typed(n::Item, QStringLiteral("yCR.DenumireD"), MatchRule::Wildcard);
  // Grouping by code and name lists an item once, however many lines it was split on.
  return q.done(QStringLiteral("SELECT yCR.CodD, yCR.DenumireD"),
                QStringLiteral("dbo.yCR INNER JOIN dbo.yC3 ON yC3.Document = yCR.Document"),
                QStringLiteral("GROUP BY yCR.CodD, yCR.DenumireD ORDER BY yCR.DenumireD"));
}

// True for clients alone. The entry for both sides reads as suppliers here, but partnerKindChanged
// hides the partner fields for it.
bool clientSide(const LookupContext& ctx) { return ctx.text(n::PartnerKind) == Clients; }

// The names that differ between the two sides, so that one lookup builder serves both. Type and
// category each name a column and also the table that describes it.
struct PartnerTables {
  QString partner, code, name, type, category, typeTable, categoryTable;
};
PartnerTables tablesOf(const LookupContext& ctx) {
  if (clientSide(ctx))
    return {QStringLiteral("Magazine"), QStringLiteral("Magazin"), QStringLiteral("[Denumire Magazin]"), QStringLiteral("[Tip Client]"),
            QStringLiteral("[Categorie Client]"), QStringLiteral("[Tip Client]"), QStringLiteral("[Categorie Client]")};
  return {QStringLiteral("Furnizori"), QStringLiteral("Furnizor"), QStringLiteral("[Denumire Furnizor]"), QStringLiteral("[Tip Furnizor]"),
          QStringLiteral("[Categorie Furnizor]"), QStringLiteral("[Tip Furnizor]"), QStringLiteral("[Categorie Furnizor]")};
}

// Matches what was typed as a prefix of the type. It reads the type table alone, so a type that no
// partner has is listed too.
Statement partnerTypeList(const LookupContext& ctx) {
  const PartnerTables t = tablesOf(ctx);
  LookupQuery q{ctx};
  q.typed(n::PartnerType, QStringLiteral("T.") + t.type, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT T.%1, T.Descriere").arg(t.type), QStringLiteral("dbo.%1 T").arg(t.typeTable),
                QStringLiteral("ORDER BY T.%1").arg(t.type));
}

// The categories are joined to the partners so that a chosen type can narrow them. As a result a
// category without partners is not listed.
Statement partnerCategoryList(const LookupContext& ctx) {
  const PartnerTables t = tablesOf(ctx);
  LookupQuery q{ctx};
  q.typed(n::PartnerCategory, QStringLiteral("K.") + t.category, MatchRule::Prefix);
  q.narrow(n::PartnerType, QStringLiteral("P.") + t.type);
  return q.done(QStringLiteral("SELECT K.%1, K.Descriere").arg(t.category),
                QStringLiteral("dbo.%1 K with(nolock) INNER JOIN dbo.%2 P with(nolock) ON P.%3 = K.%3").arg(t.categoryTable, t.partner, t.category),
                QStringLiteral("GROUP BY K.%1, K.Descriere ORDER BY K.%1").arg(t.category));
}

// The same chain of tables that partnerCondition uses in its subquery. A change to one without the
// other would let the lookup offer partners that the report then leaves out.
QString partnerChain(const PartnerTables& t) {
  return QStringLiteral("dbo.%1 P with(nolock) INNER JOIN dbo.%2 K with(nolock) ON K.%3 = P.%3 "
                        "INNER JOIN dbo.zConta_Plan Z with(nolock) ON Z.Cont = K.Cont")
      .arg(t.partner, t.categoryTable, t.category);
}

// Offers the accounts of the partners' categories, narrowed by the chosen type and category; the
// grouping folds the many partners of one account into one row.
Statement partnerAccountList(const LookupContext& ctx) {
  const PartnerTables t = tablesOf(ctx);
  LookupQuery q{ctx};
  q.typed(n::PartnerAccount, QStringLiteral("Z.Cont"), MatchRule::Wildcard);
  q.narrow(n::PartnerType, QStringLiteral("P.") + t.type);
  q.narrow(n::PartnerCategory, QStringLiteral("P.") + t.category);
  return q.done(QStringLiteral("SELECT Z.Cont, Z.[Titlu Cont]"), partnerChain(t),
                clientSide(ctx) ? QStringLiteral("GROUP BY Z.Cont, Z.[Titlu Cont] ORDER BY Z.Cont, Z.[Titlu Cont]")
                                : QStringLiteral("GROUP BY Z.Cont, Z.[Titlu Cont]"));
}

// Searches by name and narrows by type, category and account, which are therefore the fields that
// empty the partner when they change.
Statement partnerList(const LookupContext& ctx) {
  const PartnerTables t = tablesOf(ctx);
  const bool clients = clientSide(ctx);
  LookupQuery q{ctx};
  q.typed(n::Partner, QStringLiteral("P.") + t.name, MatchRule::Wildcard);
  q.narrow(n::PartnerType, QStringLiteral("P.") + t.type);
  q.narrow(n::PartnerCategory, QStringLiteral("P.") + t.category);
  q.narrow(n::PartnerAccount, QStringLiteral("K.Cont"));
  // The code is selected first and the name second. The aliases become the headings of the pick
  // grid and follow the side.
  return q.done(QStringLiteral("SELECT P.%1 AS [%2], P.%3 AS [%4]")
                    .arg(t.code, clients ? QStringLiteral("Cod Client") : QStringLiteral("Cod Furnizor"), t.name,
                         clients ? QStringLiteral("Denumire Client") : QStringLiteral("Denumire Furnizor")),
                partnerChain(t), QStringLiteral("GROUP BY P.%1, P.%2 ORDER BY P.%2").arg(t.code, t.name));
}

// Fills a LookupField from positional arguments. `dependents` and `emptiedAfter` are two separate
// lists of fields, as are `afterChoice` and `next` two separate targets, so the order matters when
// a call is changed. partnerList and itemLookup, which give code and then name, go with column 2.
LookupField field(const QString& name, const QString& key, const QString& caption, int column, const QString& slot,
                  const QStringList& dependents, const QStringList& emptiedAfter, const QString& afterChoice, const FocusTarget& next,
                  const FocusTarget& previous, LookupBuilder statement) {
  LookupField f;
  f.name = name;
  f.listKey = key;
  f.caption = caption;
  f.gridColumn = column;
  f.codeSlot = slot;
  f.dependents = dependents;
  f.emptiedAfterChoice = emptiedAfter;
  f.focusAfterChoice = afterChoice;
  f.next = next;
  f.previous = previous;
  f.statement = std::move(statement);
  return f;
}

// The grid's caption of a partner lookup by the side the partner kind reads.
LookupOptions sideCaption(const QString& clients, const QString& suppliers) {
  LookupOptions o;
  // The title is worked out when the frame asks for it, not when the descriptor is built, because
  // the user can change the partner kind in between.
  o.gridTitle = [clients, suppliers](FrameController& fc) {
    return qMakePair(fc.controls().text(n::PartnerKind) == Clients ? clients : suppliers, QString());
  };
  return o;
}

// ------------------------------------------------------------------------------------------- keys

QList<KeyRule> listKeys(const QString& list, const FocusTarget& next, const FocusTarget& previous,
                        const FocusTarget& downAtLast = {}) {
  // The common keys of a list: Down and Up leave it from its last and first entry, Left and Right
  // at once. The rule with no keys passes on what the ones before it did not take, so it has to
  // stay last, and a special key for a list must be added before this block.
  return {KeyRule{list, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, next},
          KeyRule{list, {key::Down}, When::AtLast, Act::Focus, downAtLast.isEmpty() ? next : downAtLast},
          KeyRule{list, {key::Left}, When::Always, Act::Focus, previous},
          KeyRule{list, {key::Up}, When::AtFirst, Act::Focus, previous},
          KeyRule{list, {key::Esc}, When::Always, Act::Close, {}},
          KeyRule{list, {}, When::Always, Act::Pass, {}}};
}

// Builds the keyboard chain of one window. The order of the rules carries meaning: a rule with a
// condition stands before the general one for the same key, which is its fallback.
QList<KeyRule> windowKeys(bool check) {
  using partner::buttonKeys;
  using partner::comboKeys;
  QList<KeyRule> k;
  // The allocation check has one more stop between the report kind and the dates, the scope combo.
  const FocusTarget afterKind = check ? FocusTarget{n::Scope} : FocusTarget{n::From};
  k << KeyRule{ctl::Criterion, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, afterKind};
  k << KeyRule{ctl::Criterion, {key::Down}, When::AtLast, Act::Focus, {n::From}};
  k << KeyRule{ctl::Criterion, {key::Left}, When::Always, Act::Consume, {}};
  k << KeyRule{ctl::Criterion, {key::Up}, When::AtFirst, Act::Consume, {}};
  k << KeyRule{ctl::Criterion, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{ctl::Criterion, {}, When::Always, Act::Pass, {}};
  if (check) {
    k << KeyRule{n::Scope, {key::Enter}, When::Always, Act::Focus, {n::From}};
    k << KeyRule{n::Scope, {}, When::Always, Act::Pass, {}};
  }
  k << KeyRule{n::From, {key::Tab, key::Enter}, When::Always, Act::Focus, {n::To}};
  k << KeyRule{n::From, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{n::From, {}, When::Always, Act::Pass, {}};
  // The grouping combo exists in the crosstab alone, so the chain passes from the dates straight
  // to the cost groups in the allocation check.
  const FocusTarget afterDates = check ? FocusTarget{n::CostGroups} : FocusTarget{n::Grouping};
  k << KeyRule{n::To, {key::Tab, key::Enter}, When::Always, Act::Focus, afterDates};
  k << KeyRule{n::To, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{n::To, {}, When::Always, Act::Pass, {}};
  if (!check) {
    k << KeyRule{n::Grouping, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {n::CostGroups}};
    k << KeyRule{n::Grouping, {key::Down}, When::AtLast, Act::Focus, {n::CostGroups}};
    k << KeyRule{n::Grouping, {key::Left}, When::Always, Act::Focus, {n::To}};
    k << KeyRule{n::Grouping, {key::Esc}, When::Always, Act::Close, {}};
    k << KeyRule{n::Grouping, {}, When::Always, Act::Pass, {}};
  }
  k << listKeys(n::CostGroups, {n::CostCentres}, check ? FocusTarget{n::To} : FocusTarget{n::Grouping});
  k << listKeys(n::CostCentres, {n::RevenueGroups}, {n::CostGroups});
  k << listKeys(n::RevenueGroups, {n::RevenueCentres}, {n::CostCentres});
  k << listKeys(n::RevenueCentres, {n::Kinds}, {n::RevenueGroups});
  // In the allocation check, Down on the last kind goes to the currency, past the accounts and the
  // item; Tab, Enter and Right still lead to the accounts.
  k << listKeys(n::Kinds, {n::Accounts}, {n::RevenueCentres}, check ? FocusTarget{n::Currency} : FocusTarget{n::Accounts});
  k << listKeys(n::Accounts, {n::Item}, {n::Kinds});
  // The currency: on to the goods panel while it is shown, else to the report button.
  const auto goods = [](FrameController& fc) { return fc.controls().visible(n::GoodsPanel); };
  // Two rules per key: the first applies while the goods panel is shown and leads into it, the
  // second leads to the report button. Swapped, the panel could not be reached by keyboard from
  // here.
  for (const int key : {key::Tab, key::Enter, key::Right}) {
    k << KeyRule{n::Currency, {key}, When::Always, Act::Focus, {n::Category}, goods};
    k << KeyRule{n::Currency, {key}, When::Always, Act::Focus, {ctl::Run}};
  }
  k << KeyRule{n::Currency, {key::Down}, When::AtLast, Act::Focus, {n::Category}, goods};
  k << KeyRule{n::Currency, {key::Down}, When::AtLast, Act::Focus, {ctl::Run}};
  k << KeyRule{n::Currency, {key::Left}, When::Always, Act::Focus, {n::Item}};
  k << KeyRule{n::Currency, {key::Up}, When::AtFirst, Act::Focus, {n::Item}};
  k << KeyRule{n::Currency, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{n::Currency, {}, When::Always, Act::Pass, {}};
  // Must come before listKeys, whose closing rule would pass Delete on. It puts the category back
  // on its blank entry.
  k << KeyRule{n::Category, {key::Delete}, When::Always, Act::FirstEntry, {}};
  k << listKeys(n::Category, {n::ProductType}, {n::Currency});
  const auto partnersShown = [](FrameController& fc) { return fc.controls().visible(n::PartnerType); };
  // The partner fields are hidden while both sides are chosen, and a hidden field cannot take the
  // focus; the second rule then goes on to the report button.
  for (const int key : {key::Tab, key::Enter, key::Right}) {
    k << KeyRule{n::PartnerKind, {key}, When::Always, Act::Focus, {n::PartnerType}, partnersShown};
    k << KeyRule{n::PartnerKind, {key}, When::Always, Act::Focus, {ctl::Run}};
  }
  k << KeyRule{n::PartnerKind, {key::Down}, When::AtLast, Act::Focus, {n::PartnerType}, partnersShown};
  k << listKeys(n::PartnerKind, {ctl::Run}, {n::Product});
  // The button row; back from the report button to the last control shown.
  const auto goodsAndPartners = [](FrameController& fc) {
    return fc.controls().visible(n::GoodsPanel) && fc.controls().visible(n::PartnerType);
  };
  // Going back from the report button tries the partner name, then the partner kind, and last the
  // currency given to buttonKeys below, according to what is visible.
  k << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {n::Partner}, goodsAndPartners};
  k << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {n::PartnerKind}, goods};
  k << KeyRule{ctl::Run, {key::Esc}, When::Always, Act::Close, {}};
  k << buttonKeys(ctl::Run, {key::Tab, key::Right, key::Down}, {ctl::ShowViewer}, {key::Left, key::Up}, {n::Currency});
  // Esc is given ahead of the button's own rules here and for the buttons that follow.
  k << KeyRule{ctl::ShowViewer, {key::Esc}, When::Always, Act::Close, {}};
  k << buttonKeys(ctl::ShowViewer, {key::Tab, key::Right, key::Down}, {n::Export}, {key::Left, key::Up}, {ctl::Run});
  k << KeyRule{n::Export, {key::Esc}, When::Always, Act::Close, {}};
  k << buttonKeys(n::Export, {key::Tab, key::Right}, {ctl::Exit}, {key::Left, key::Up}, {ctl::ShowViewer});
  k << KeyRule{ctl::Exit, {key::Esc}, When::Always, Act::Close, {}};
  k << buttonKeys(ctl::Exit, {}, {}, {key::Left, key::Up}, {n::Export});
  k << KeyRule{ctl::BackToFilters, {key::Esc}, When::Always, Act::Close, {}};
  k << buttonKeys(ctl::BackToFilters, {key::Left, key::Up, key::Tab, key::Right, key::Down}, {ctl::PrinterSetup}, {}, {});
  return k;
}

// The first day of the period: AllocationCheck the working date's month in its own year, CostPivot in
// the financial year; the frame keeps the start from opening after the end.
PairRange periodOf(bool check, int year, const QDate& working) {
  // Both dates may lie between 1 January of the financial year and 31 January of the next. With
  // year 2023 and the working date 15 January 2024, the end opens at 15 January 2024 and the start
  // at 1 January 2024 in the allocation check, but at 1 January 2023 in the crosstab.
  PairRange r;
  r.from.min = r.to.min = QDate(year, 1, 1);
  r.from.max = r.to.max = QDate(year + 1, 1, 31);
  // A working date outside the range does not go to the nearer limit: with year 2023 and 10 May
  // 2024 the end opens at 1 January 2023.
  r.to.value = working >= r.to.min && working <= r.to.max ? working : r.to.min;
  const QDate first = check ? QDate(working.year(), working.month(), 1) : QDate(year, working.month(), 1);
  // The month's first day may fall outside the range when the working date is in another year, so
  // it is brought back to the nearer limit.
  r.from.value = qBound(r.from.min, first, r.from.max);
  return r;
}

}  // namespace

// The columns read by load, in the order they were added to the currency combo; empty before load
// has run.
QStringList rateColumns(FrameController& fc) { return fc.value(CurrenciesValue).toStringList(); }

// Refills the account list from the ticked kinds, the period and the item. Ticks set on accounts
// are lost with the old entries.
void buildDocumentKindFilter(FrameController& fc) {
  Controls& c = fc.controls();
  const QList<int> kinds = tickedKinds(c);
  // Stored before the kinds are checked, so that leaving a date field again without a change does
  // not bring the message up a second time.
  fc.setValue(PeriodValue, c.date(n::From).toString(Qt::ISODate) + c.date(n::To).toString(Qt::ISODate));
  if (kinds.isEmpty()) {
    fc.services().message(NoKindMessage, icon::Information, 0, QStringLiteral("Atentie!"));
    c.clearList(n::Accounts);
    c.setFocus(n::Kinds);
    return;
  }
  // The accounts are read before the list is cleared; if the query throws, the old entries are
  // still there.
  const QStringList accounts = readColumn(fc, accountListStatement(kinds, c.date(n::From), c.date(n::To), c.text(n::Item)));
  c.clearList(n::Accounts);
  for (const QString& a : accounts) c.addItem(n::Accounts, a);
}

// Takes a snapshot of the filters, but also tidies the window: it drops codes whose field is empty
// and clears a partner name that has no code. Call it when the run reads its filters, not merely
// to look at them.
Selection readSelection(FrameController& fc) {
  Controls& c = fc.controls();
  Selection s;
  s.from = c.date(n::From);
  s.to = c.date(n::To);
  s.kinds = tickedKinds(c);
  // The scope combo is missing from the crosstab, hence the test of the window before its index is
  // read.
  s.allDocuments = isAllocationCheck(fc) && c.listIndex(n::Scope) == 1;
  s.costGroups = tickedEntries(c, n::CostGroups);
  s.revenueGroups = tickedEntries(c, n::RevenueGroups);
  s.costCentres = tickedEntries(c, n::CostCentres);
  s.revenueCentres = tickedEntries(c, n::RevenueCentres);
  s.accounts = tickedAccounts(c);
  s.item = c.text(n::Item);
  s.goodsPanel = c.visible(n::GoodsPanel);
  s.partnerKind = c.text(n::PartnerKind);
  // Comes from the stored value, not from the combo, and so still holds the earlier side when the
  // combo stands on both.
  s.partnerSide = fc.value(SideValue).toString();
  // What the hidden goods panel held is forgotten: its codes are dropped, its fields were emptied.
  if (!s.goodsPanel || c.text(n::Product).isEmpty()) fc.setChosen(n::ProductSlot, QString());
  if (!s.goodsPanel || c.text(n::Partner).isEmpty()) fc.setChosen(n::PartnerSlot, QString());
  // A name typed without a choice from the lookup has no code to filter by. It is removed so that
  // the window does not show a filter the report will not apply; this must follow the dropping of
  // stale codes above.
  if (fc.chosen(n::PartnerSlot).trimmed().isEmpty() && !c.text(n::Partner).isEmpty()) c.setText(n::Partner, QString());
  // With the panel hidden, the goods and partner filters keep the defaults of Selection.
  if (s.goodsPanel) {
    // A combo with nothing selected reports -1, which is taken as the blank entry 0.
    s.category = qMax(0, c.listIndex(n::Category));
    s.productType = c.text(n::ProductType);
    s.productGroup = c.text(n::ProductGroup);
    s.productSubgroup = c.text(n::ProductSubgroup);
    // The field shows the product's name while the filter needs its code, kept in the slot.
    s.productCode = c.text(n::Product).trimmed().isEmpty() ? QString() : fc.chosen(n::ProductSlot);
    s.partnerType = c.text(n::PartnerType);
    s.partnerCategory = c.text(n::PartnerCategory);
    s.partnerCode = fc.chosen(n::PartnerSlot);
    s.partnerAccount = c.text(n::PartnerAccount);
  }
  return s;
}

// The first check before a run, in both windows. On refusal it tells the user and puts the focus
// on the kinds list.
bool kindsTicked(FrameController& fc) {
  if (!tickedKinds(fc.controls()).isEmpty()) return true;
  fc.services().message(NoKindMessage, icon::Information, 0, QStringLiteral("Atentie!"));
  fc.controls().setFocus(n::Kinds);
  return false;
}

// Returns true when the run may go on: either the currency needs no rate, or each day with
// documents has one. Otherwise the focus goes to the currency and the run is refused.
bool findDatesWithoutRate(FrameController& fc) {
  Controls& c = fc.controls();
  // The rate currencies are the last entries of the combo. With 2 fixed entries and 3 rate
  // columns, 5 - 3 = 2, so indices 0 and 1 pass without a check.
  if (c.listIndex(n::Currency) < c.listCount(n::Currency) - rateColumns(fc).size()) return true;  // lei, "ROL"
  // Empty when the combo's text is not among the columns load read; `ok` then stays false and no
  // statement is built.
  const std::optional<QString> column = rateColumn(c.text(n::Currency), rateColumns(fc));
  bool ok = false;
  try {
    if (column) {
      ado::RecordsetPtr rs = fc.services().openRecordset(missingRateStatement(c.date(n::From), c.date(n::To), *column));
      QList<QDate> days;
      for (; rs && rs->State() == ado::adStateOpen && !rs->EOF_(); rs->MoveNext()) days << rs->fields()[0].Value().toDate();
      ok = days.isEmpty();
      if (!ok)
        fc.services().message(missingRateMessage(int(days.size()), days.first()), icon::Critical, 0,
                              QStringLiteral("Curs valutar incomplet introdus"));
    }
  } catch (const ado::Error&) {
    // A failed query counts as a failed check, since the rates could not be confirmed.
    ok = false;
  }
  if (!ok) c.setFocus(n::Currency);
  return ok;
}

// Ties the functions above to the frame: lookups, combos, keys, checks and options for one of the
// two windows. The handlers are attached here by control name, so a control renamed in the layout
// must be renamed here too.
WindowDescriptor centreDescriptor(const CentreVariant& v) {
  WindowDescriptor d;
  d.designCaption = v.caption;
  const QString product = n::Product, type = n::ProductType, group = n::ProductGroup, sub = n::ProductSubgroup;
  // The product fields run from type through group and subgroup to product. Each names those after
  // it as dependents, as a narrower choice no longer holds once a wider one changes.
  d.lookups << field(type, QStringLiteral("Tip Produs"), QStringLiteral("Tipuri Produse"), 1, {}, {group, sub, product}, {}, group,
                     {group}, {n::Category}, catalogueTypeLookup);
  d.lookups << field(group, QStringLiteral("Grupa Produs"), QStringLiteral("Grupa Produs"), 1, {}, {sub, product}, {sub, product}, sub,
                     {sub}, {type}, catalogueGroupLookup);
  d.lookups << field(sub, QStringLiteral("Subgrupa Produs"), QStringLiteral("Subgrupa Produs"), 1, {}, {product}, {product}, product,
                     {product}, {group}, catalogueSubgroupLookup);
  d.lookups << field(product, QStringLiteral("Coduri Produse"), QStringLiteral("Coduri Produse"), 2, n::ProductSlot, {}, {},
                     n::PartnerKind, {n::PartnerKind}, {sub}, catalogueProductLookup);
  LookupField item = field(n::Item, QStringLiteral("Cheltuieli/Venituri"), QStringLiteral("Cheltuieli/Venituri"), 2, {}, {}, {},
                           n::Currency, {n::Currency}, {n::Accounts}, itemLookup);
  // The scope of every document locks the item field, and its lookup must then stay closed.
  item.inertWhileLocked = true;
  // The item lookup filters by the ticked kinds and has nothing to search without them; the typed
  // text is emptied and the user sent to the kinds.
  item.check = [](FrameController& fc) {
    if (!tickedKinds(fc.controls()).isEmpty()) return true;
    fc.services().message(NoKindMessage, icon::Information, 0, QStringLiteral("Atentie!"));
    fc.controls().setText(n::Item, QString());
    fc.controls().setFocus(n::Kinds);
    return false;
  };
  d.lookups << item;
  // Type, category, account and partner form a second chain, narrowing in that order. The captions
  // given here name the client side; sideCaption replaces those of type, category and partner when
  // the grid opens.
  d.lookups << field(n::PartnerType, QStringLiteral("Tip Client"), QStringLiteral("Tip Client"), 1, {},
                     {n::Partner, n::PartnerCategory, n::PartnerAccount}, {}, n::PartnerCategory, {n::PartnerCategory},
                     {n::PartnerKind}, partnerTypeList);
  d.lookups << field(n::PartnerCategory, QStringLiteral("Categorie Client"), QStringLiteral("Categorie Client"), 1, {},
                     {n::Partner, n::PartnerAccount}, {}, n::PartnerAccount, {n::PartnerAccount}, {n::PartnerType},
                     partnerCategoryList);
  d.lookups << field(n::PartnerAccount, QStringLiteral("Conturi Terti"), QStringLiteral("Conturi Terti"), 1, {}, {n::Partner}, {},
                     n::Partner, {n::Partner}, {n::PartnerCategory}, partnerAccountList);
  d.lookups << field(n::Partner, QStringLiteral("Clienti"), QStringLiteral("Clienti"), 2, n::PartnerSlot, {}, {}, ctl::Run,
                     {ctl::Run}, {n::PartnerAccount}, partnerList);
  d.lookupOptions.insert(n::PartnerType, sideCaption(QStringLiteral("Tip Client"), QStringLiteral("Tip Furnizor")));
  d.lookupOptions.insert(n::PartnerCategory, sideCaption(QStringLiteral("Categorie Client"), QStringLiteral("Categorie Furnizor")));
  d.lookupOptions.insert(n::Partner, sideCaption(Clients, Suppliers));

  // Copied so that the lambdas below hold their own lists and do not depend on `v`, a reference
  // that may be gone when they run.
  const QStringList reportKinds = v.reportKinds, currencies = v.fixedCurrencies;
  d.combos << ComboField{ctl::Criterion, [reportKinds](const QString&) { return reportKinds; }, true, false, {}, {}};
  if (v.allocationCheck)
    d.combos << ComboField{n::Scope, [](const QString&) { return QStringList{AllocatedOnly, AllDocuments}; }, true, false, {},
                           scopeChanged};
  // Supplies the fixed entries alone; load adds the rate columns after them.
  d.combos << ComboField{n::Currency, [currencies](const QString&) { return currencies; }, true, false, {}, {}};
  if (!v.allocationCheck)
    d.combos << ComboField{n::Grouping,
                           [](const QString&) {
                             return QStringList{QStringLiteral("Zilnic"), QStringLiteral("Lunar"), QStringLiteral("Anual")};
                           },
                           true, false, {}, {}};
  // This combo and the category have no entries of their own here; load fills them, and
  // kindsChanged later rebuilds this one.
  d.combos << ComboField{n::PartnerKind, {}, true, false, {}, partnerKindChanged};
  d.combos << ComboField{n::Category, {}, true, false, ProductFields, {}};
  // Ticking a group refills the centres of its side: 0 for cost, 1 for revenue.
  d.combos << ComboField{n::CostGroups, {}, false, false, {}, {}, [](FrameController& fc) { refillCentres(fc, 0); }};
  d.combos << ComboField{n::CostCentres, {}, false, false, {}, {}};
  d.combos << ComboField{n::RevenueGroups, {}, false, false, {}, {}, [](FrameController& fc) { refillCentres(fc, 1); }};
  d.combos << ComboField{n::RevenueCentres, {}, false, false, {}, {}};
  d.combos << ComboField{n::Kinds, {}, false, false, {}, {}, kindsChanged};
  d.combos << ComboField{n::Accounts, {}, false, false, {}, {}};
  d.checks << CheckField{n::Export, {}, {}};
  d.keys = windowKeys(v.allocationCheck);
  d.editedCheck = {{type, QStringLiteral("Tip Produs")},           {group, QStringLiteral("Grupa Produs")},
                   {sub, QStringLiteral("Subgrupa Produs")},       {product, QStringLiteral("Cod Produs")},
                   {n::PartnerType, QStringLiteral("Tip Client")}, {n::PartnerCategory, QStringLiteral("Categorie Client")},
                   {n::Partner, QStringLiteral("Denumire Client")}, {n::PartnerAccount, QStringLiteral("Conturi Terti")},
                   {n::Item, QStringLiteral("Denumire Ch./Venit")}};
  // Pairs a name field with the slot of its code, for the two lookups that keep a code.
  d.staleChoices = {{product, n::ProductSlot}, {n::Partner, n::PartnerSlot}};
  const bool check = v.allocationCheck;
  DatePair dates{n::From, n::To};
  // The lambda takes the flag by value, for the same reason as the lists above.
  dates.range = [check](int year, const QDate& working) { return periodOf(check, year, working); };
  d.dates << dates;
  d.onLostFocus << qMakePair(n::From, std::function<void(FrameController&)>(dateLeft));
  d.onLostFocus << qMakePair(n::To, std::function<void(FrameController&)>(dateLeft));
  d.onLoad = load;
  // The crosstab divides by the day's rate: its days are checked first. The allocation check divides each
  // document by its own rate.
  if (check) d.preCheck = kindsTicked;
  else d.preCheck = [](FrameController& fc) { return kindsTicked(fc) && findDatesWithoutRate(fc); };
  d.plan = v.plan;
  Options& o = d.options;
  o.withoutDepots = true;
  o.leaveQuestion = LeaveQuestion;
  o.leavesWithoutAsking = {n::Item};
  o.zeroRateMessage = ZeroRateMessage;
  o.explainsViewerErrors = true;
  o.runFailureTitled = true;
  o.pickFramePlace = QPoint(40, 480);  // the pick grid opens over the filter panel
  if (check) {
    o.backToFiltersWaitsForViewer = true;
    o.escPasses = {n::Scope};  // the scope combo handles Enter alone, Esc included is its own
    o.printFailureTold = true;
    // The report's two shaded objects: pale yellow and pale green.
    o.printWhiteColours = {0x00BFFFFF, 0x00C1D7B0};
  } else {
    o.backToFiltersNeedsReport = true;
    o.viewerPrints = true;
  }
  return d;
}

// Lists the controls with their places; a container is added before the controls that name it as
// parent. The positions and some label numbers differ between the two windows.
WindowLayout centreLayout(const CentreVariant& v) {
  const bool check = v.allocationCheck;
  // Builds the indexed label names that partnerKindChanged uses to change captions and hide
  // labels, so renumbering a partner label here must be followed there.
  auto label = [](int index) { return QStringLiteral("Label1(%1)").arg(index); };
  const quint32 green = 0x0000FF00;
  WindowLayout l;
  l.width = 12060;
  l.height = check ? 8970 : 9465;
  l.reports = v.reports;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 12060, check ? 8970 : 9465};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 40, 480, 12300, check ? 8400 : 8385};
  // The report kind row.
  c << ControlDef{ControlKind::Label, label(6), ctl::Filters, QStringLiteral("Tip Raport :"), check ? 240 : 180, 315};
  c << ControlDef{ControlKind::Combo, ctl::Criterion, ctl::Filters, {}, check ? 1380 : 1320, check ? 270 : 240, check ? 1530 : 3570, 360};
  if (check) {
    c << ControlDef{ControlKind::Label, label(10), ctl::Filters, QStringLiteral("Selectie Documente:"), 3060, 315};
    c << ControlDef{ControlKind::Combo, n::Scope, ctl::Filters, {}, 4800, 270, 3090, 360};
  }
  // The dates sit further right in the allocation check, where the scope combo takes the space
  // before them. The two labels of the interval are placed relative to the first date and move
  // with it.
  const int fromLeft = check ? 8790 : 5790, toLeft = check ? 10455 : 7455;
  c << ControlDef{ControlKind::Label, label(3), ctl::Filters, QStringLiteral("Interval:"), fromLeft - 840, 315};
  c << ControlDef{ControlKind::DatePicker, n::From, ctl::Filters, {}, fromLeft, 285, 1335, 330};
  c << ControlDef{ControlKind::Label, label(5), ctl::Filters, QStringLiteral("-"), fromLeft + 1395, 315};
  c << ControlDef{ControlKind::DatePicker, n::To, ctl::Filters, {}, toLeft, 285, 1335, 330};
  if (!check) {
    c << ControlDef{ControlKind::Label, label(11), ctl::Filters, QStringLiteral("Grupare Interval:"), 8880, 315};
    c << ControlDef{ControlKind::Combo, n::Grouping, ctl::Filters, {}, 10395, 270, 1410, 360};
  }
  // The general filters; the headings of the four centre lists in a smaller type, so that their whole text fits
  // above the lists.
  constexpr double kHeadingFont = 7;
  c << ControlDef{ControlKind::Frame, QStringLiteral("Frame1"), ctl::Filters, QStringLiteral("Filtrari Generale"), 120, 720, 11775,
                  4335, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, label(4), QStringLiteral("Frame1"), QStringLiteral("Grupe Centre Cat. I        (implicit toate)"),
                  120, 300, 2790, 255, {}, {}, kHeadingFont};
  c << ControlDef{ControlKind::CheckList, n::CostGroups, QStringLiteral("Frame1"), {}, 120, 570, 2790, 1500};
  c << ControlDef{ControlKind::Label, label(0), QStringLiteral("Frame1"), QStringLiteral(" Centre Cat. I:     (implicit toate)"), 3000,
                  300, 2790, 255, {}, {}, kHeadingFont};
  c << ControlDef{ControlKind::CheckList, n::CostCentres, QStringLiteral("Frame1"), {}, 3000, 570, 2790, 1500};
  c << ControlDef{ControlKind::Label, label(8), QStringLiteral("Frame1"), QStringLiteral("Grupe Centre Cat. II        (implicit toate)"),
                  5880, 300, 2790, 255, {}, {}, kHeadingFont};
  c << ControlDef{ControlKind::CheckList, n::RevenueGroups, QStringLiteral("Frame1"), {}, 5880, 570, 2790, 1500};
  c << ControlDef{ControlKind::Label, label(2), QStringLiteral("Frame1"), QStringLiteral(" Centre Cat. II:     (implicit toate)"), 8760,
                  300, 2880, 255, {}, {}, kHeadingFont};
  c << ControlDef{ControlKind::CheckList, n::RevenueCentres, QStringLiteral("Frame1"), {}, 8760, 570, 2880, 1500};
  c << ControlDef{ControlKind::Label, label(1), QStringLiteral("Frame1"), QStringLiteral("Tipuri Documente"), 120, 2190, 3300, 255};
  c << ControlDef{ControlKind::CheckList, n::Kinds, QStringLiteral("Frame1"), {}, 120, 2460, 3300, 1680};
  // The number differs by window because 12 already names the partner account's label in the
  // allocation check. Numbers must be unique within one window, not across the two.
  c << ControlDef{ControlKind::Label, label(check ? 13 : 12), QStringLiteral("Frame1"),
                  QStringLiteral("Conturi Contabile         (implicit toate)"), 3600, 2190, 4200, 255};
  c << ControlDef{ControlKind::CheckList, n::Accounts, QStringLiteral("Frame1"), {}, 3600, 2460, 4200, 1680};
  c << ControlDef{ControlKind::Label, label(check ? 11 : 9), QStringLiteral("Frame1"), QStringLiteral("Denumire Ch./Venit:"), 7980, 2190,
                  3660, 285, {}, {}, 9.75};
  c << ControlDef{ControlKind::TextBox, n::Item, QStringLiteral("Frame1"), {}, 7980, 2490, 3660, 360};
  c << ControlDef{ControlKind::Label, label(7), QStringLiteral("Frame1"), QStringLiteral("Tip Valuta:"), 7980, 3060, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, n::Currency, QStringLiteral("Frame1"), {}, 9300, 3000, 2340, 360};
  // The goods panel.
  const QString g = n::GoodsPanel;
  // The panel ends at 5160 + 2535 = 7695, just above the button row at 7800. Its height comes from
  // the same constant by which the row moves up when the panel is hidden.
  c << ControlDef{ControlKind::Frame, g, ctl::Filters, QStringLiteral("Filtrari Gestiune"), 120, 5160, 11775, GoodsHeight, green, {},
                  9, 1};
  // The tops of the five rows, shared by the product fields on the left and the partner fields on
  // the right; labels sit 45 lower than their boxes.
  const int rows[] = {330, 750, 1170, 1590, 2010};
  c << ControlDef{ControlKind::Label, label(24), g, QStringLiteral("Categorie de Produse:"), 180, rows[0] + 45};
  c << ControlDef{ControlKind::Combo, n::Category, g, {}, 2280, rows[0], 3300, 360};
  c << ControlDef{ControlKind::Label, label(check ? 17 : 13), g, QStringLiteral("Tip de Produse:"), 180, rows[1] + 45};
  c << ControlDef{ControlKind::TextBox, n::ProductType, g, {}, 2280, rows[1], 3300, 360};
  c << ControlDef{ControlKind::Label, label(16), g, QStringLiteral("Grupa de Produse:"), 180, rows[2] + 45};
  c << ControlDef{ControlKind::TextBox, n::ProductGroup, g, {}, 2280, rows[2], 3300, 360};
  c << ControlDef{ControlKind::Label, label(15), g, QStringLiteral("Subgrupa de Produse:"), 180, rows[3] + 45};
  c << ControlDef{ControlKind::TextBox, n::ProductSubgroup, g, {}, 2280, rows[3], 3300, 360};
  c << ControlDef{ControlKind::Label, label(14), g, QStringLiteral("Denumire  Produs:"), 180, rows[4] + 45};
  c << ControlDef{ControlKind::TextBox, n::Product, g, {}, 2280, rows[4], 3300, 360};
  c << ControlDef{ControlKind::Label, label(21), g, QStringLiteral("Tip Terti:"), 6000, rows[0] + 45, 0, 0, {}, {}, 0, 1};
  c << ControlDef{ControlKind::Combo, n::PartnerKind, g, {}, 8100, rows[0], 3540, 360};
  // The captions of this label and of the two for category and name are starting texts;
  // partnerKindChanged rewrites them for the side when load calls it.
  c << ControlDef{ControlKind::Label, label(23), g, QStringLiteral("Tip Furnizor:"), 6000, rows[1] + 45};
  c << ControlDef{ControlKind::TextBox, n::PartnerType, g, {}, 8100, rows[1], 3540, 360};
  c << ControlDef{ControlKind::Label, label(20), g, QStringLiteral("Categorie Client:"), 6000, rows[2] + 45};
  c << ControlDef{ControlKind::TextBox, n::PartnerCategory, g, {}, 8100, rows[2], 3540, 360};
  c << ControlDef{ControlKind::Label, label(check ? 12 : 10), g, QStringLiteral("Cont Contabil:"), 6000, rows[3] + 45};
  c << ControlDef{ControlKind::TextBox, n::PartnerAccount, g, {}, 8100, rows[3], 3540, 360};
  c << ControlDef{ControlKind::Label, label(22), g, QStringLiteral("Denumire Furnizor:"), 6000, rows[4] + 45};
  c << ControlDef{ControlKind::TextBox, n::Partner, g, {}, 8100, rows[4], 3540, 360};
  // The button row (moved up while the goods panel is hidden), the wait frame, the pick grid, the viewer's buttons.
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, QStringLiteral("  &Raporteaza"), 360, ButtonsTop, 2145, 480};
  // The left edges of this row are repeated in moveButtonRow, which places the buttons again
  // whenever the panel is shown or hidden.
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, QStringLiteral("&VIzualizeaza Raport"), 2640, ButtonsTop, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, n::Export, ctl::Filters, QStringLiteral("Export Date"), 6705, ButtonsTop + 60, 1455, 375};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, QStringLiteral("  &Iesire"), check ? 9720 : 9600, ButtonsTop, 2145, 480};
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, 3120, check ? 2550 : 2640, 6315, 735};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 300, 270, 5595, 285, 0x000000FF, 0x00C0C0C0, 12};
  // Has no parent, so it opens over the filter panel; its place is the same 40, 480 given as
  // pickFramePlace in the options.
  c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, QStringLiteral("Alege Produse"), 40, 480, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 300, 315, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 8000, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 9770, 75, 1770, 345};
  return l;
}

}  // namespace frame::centres
