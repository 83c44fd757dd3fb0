/*
 * Turns the filter panel into one SQL statement over the articles and into the plan that hands it
 * to the report engine. A single table ties each grouping criterion to its SQL expression and its
 * printed caption, so the list box, the grouping column, the ordering and the caption stay in
 * step. readFilters copies the controls into a Filters, composeStatement makes text and bound
 * parameters of it, and runPlan adds the report object and the caption. The last two take only a
 * Filters, so they also run without a window.
 */
#include "reports/itemcatalog/query.h"

#include "reports/frame/controller.h"
#include "reports/frame/matching.h"
#include "reports/frame/productlookups.h"

namespace itemcatalog {
namespace {

struct Criterion {
  QString entry, sql, caption;
};

// The order here is the order of the list: criteria() copies it, so position 7 is "Producatori"
// and the first row is the fallback for an unknown criterion. The sql text enters the statement as
// it stands, once as the Criteriu column and once in ORDER BY, so it has to be an expression over
// the tables joined in composeStatement and never something typed by the user.
const QList<Criterion>& criterionTable() {
  static const QList<Criterion> table = {
      {QStringLiteral("Categorii de produse"), frame::productKindLabelSql(QStringLiteral("TipuriProduse.Fel")),
       QStringLiteral("Categoria de produs:")},
      {QStringLiteral("Tipuri de produse"), QStringLiteral("[TipuriProduse].[Tip Produs]"), QStringLiteral("Tipul de produs:")},
      {QStringLiteral("Grupe de produse"), QStringLiteral("SubgrupeProdus.[grupa produs]"), QStringLiteral("Grupa de produs:")},
      {QStringLiteral("Subgrupe de produse"), QStringLiteral("SubgrupeProdus.[subgrupa produs]"),
       QStringLiteral("Subgrupa de produs:")},
      {QStringLiteral("Conturi Stoc"), QStringLiteral("TipuriProduse.Cont"), QStringLiteral("Cont Stoc:")},
      {QStringLiteral("Conturi Cheltuiala"), QStringLiteral("TipuriProduse.[Cont Cheltuiala]"), QStringLiteral("Cont Cheltuiala:")},
      {QStringLiteral("Conturi Venit"), QStringLiteral("TipuriProduse.[Cont Venit]"), QStringLiteral("Cont Venit:")},
      // An article without a producer row groups under its code alone.
      {QStringLiteral("Producatori"), QStringLiteral("CoduriProdus.p + ISNULL(', ' + cpp.denumire, '')"), QStringLiteral("Producator:")},
  };
  return table;
}

// Exact, case-sensitive comparison; null when nothing matches. The pointer leads into the static
// table, so it stays valid after the call.
const Criterion* find(const QString& entry) {
  for (const Criterion& c : criterionTable())
    if (c.entry == entry) return &c;
  return nullptr;
}

// A filter of spaces alone counts as no filter; a text that passes is bound untrimmed.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

const QStringList& criteria() {
  static const QStringList l = [] {
    QStringList e;
    for (const Criterion& c : criterionTable()) e << c.entry;
    return e;
  }();
  return l;
}

QString criterionSql(const QString& criterion) {
  const Criterion* c = find(criterion);
  return c ? c->sql : QString();
}

QString criterionCaption(const QString& criterion) {
  const Criterion* c = find(criterion);
  return c ? c->caption : QString();
}

// The position carries the meaning: composeStatement binds the index less one, so entry 1 asks for
// Inactiv = 0 and entry 2 for Inactiv = 1.
const QStringList& stateEntries() {
  static const QStringList l = {QString(), QStringLiteral("Articole Active"), QStringLiteral("Articole Inactive")};
  return l;
}

// Relies on productKindLabels() following the values of Fel from 0, because the index less one is
// what gets compared with Fel.
const QStringList& categoryEntries() {
  static const QStringList l = QStringList{QString()} + frame::productKindLabels();
  return l;
}

Filters readFilters(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.criterion = c.text(QStringLiteral("cmbTipRaport"));
  // A negative index, as for a list with no selection, becomes 0, the entry that filters nothing.
  f.state = qMax(0, c.listIndex(QStringLiteral("cmbStare")));
  f.category = qMax(0, c.listIndex(QStringLiteral("cmbCategorie")));
  // The code kept from the choice, not the text shown in txtProducator, since the statement
  // compares codes.
  f.producerCode = fc.chosen(QStringLiteral("ChosenProducerCode"));
  f.type = c.text(QStringLiteral("txtTipProdus"));
  f.group = c.text(QStringLiteral("txtGrupaProdus"));
  f.subgroup = c.text(QStringLiteral("txtSubGrupaProdus"));
  f.productText = c.text(QStringLiteral("txtCodProdus"));
  f.productCode = fc.chosen(QStringLiteral("ChosenProductCode"));
  f.stockAccount = c.text(QStringLiteral("txtContPStoc"));
  f.expenseAccount = c.text(QStringLiteral("txtContPCh"));
  f.revenueAccount = c.text(QStringLiteral("txtContPVenit"));
  return f;
}

// Each condition binds its value as its text is added, so the parameters stand in the order of the
// conditions. A condition that moves has to take its bind along.
frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  QString criterion = criterionSql(f.criterion);
  // An empty or unknown criterion groups by the first table row, so neither the Criteriu column
  // nor ORDER BY is left without an expression.
  if (criterion.isEmpty()) criterion = criterionSql(criteria().first());
  const QString kind = frame::productKindLabelSql(QStringLiteral("TipuriProduse.Fel"));
  QString sql = QStringLiteral("SELECT %1 AS Criteriu, %2 AS Categorie, [TipuriProduse].[Tip Produs] AS Tip, "
                               "SubgrupeProdus.[grupa produs] AS Grupa, SubgrupeProdus.[subgrupa produs] AS Subgrupa, "
                               "CoduriProdus.[Cod Produs] AS Cod, CoduriProdus.[Denumire Produs] AS Denumire, "
                               "TipuriProduse.Cont AS ContStoc, TipuriProduse.[Cont Cheltuiala] AS ContCheltuiala, "
                               "TipuriProduse.[Cont Venit] AS ContVenit, coduriProdus.[cod bare palet] AS CodBare1, "
                               "coduriProdus.[cod bare carton] AS CodBare2, coduriProdus.[cod bare articol] AS CodBare3, "
                               "coduriProdus.Tva AS Tva, coduriProdus.[pret vanzare] AS PretVanzare, "
                               "coduriProdus.[unitate de vanzare] AS UV, "
                               "CASE WHEN CoduriProdus.Inactiv = 0 THEN 'Activ' ELSE 'Inactiv' END AS Stare, "
                               "coduriProdus.[bucati la bax] AS BucatiBax, coduriProdus.[cod vamal] AS CodVamal, "
                               "coduriProdus.Ac AS CodE, coduriProdus.Ad AS DenumireE, CoduriProdus.p AS Producator, "
                               "Cpp.Denumire AS DenumireP")
                    .arg(criterion, kind);
  // The producer is optional: an article without a producer row is listed all the same.
  sql += QStringLiteral(" FROM dbo.GrupeProdus WITH (nolock) INNER JOIN (dbo.TipuriProduse WITH (nolock) INNER JOIN "
                        "(dbo.Subgrupeprodus WITH (nolock) INNER JOIN dbo.CoduriProdus WITH (nolock) ON "
                        "Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]) ON "
                        "TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs]) ON "
                        "GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] "
                        "LEFT JOIN dbo.Cpp WITH (nolock) ON cpp.p = [coduriprodus].[p]");
  QStringList where;
  if (!f.producerCode.isEmpty()) where << QStringLiteral("CoduriProdus.P = ") + st.bind(f.producerCode);
  // Entry 6 compares Fel with 5; entry 0 adds no condition.
  if (f.category > 0) where << QStringLiteral("TipuriProduse.Fel = ") + st.bind(f.category - 1);
  if (!blank(f.type)) where << QStringLiteral("TipuriProduse.[Tip Produs] = ") + st.bind(f.type);
  if (!blank(f.group)) where << QStringLiteral("GrupeProdus.[Grupa Produs] = ") + st.bind(f.group);
  if (!blank(f.subgroup)) where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] = ") + st.bind(f.subgroup);
  // The visible text decides whether this filter applies, while the chosen code is what gets
  // compared: "Zacuscă" on screen binds CONS-ZACUSCA.
  if (!blank(f.productText)) where << QStringLiteral("CoduriProdus.[Cod Produs] = ") + st.bind(f.productCode);
  if (!blank(f.stockAccount)) where << QStringLiteral("TipuriProduse.[Cont] = ") + st.bind(f.stockAccount);
  if (!blank(f.expenseAccount)) where << QStringLiteral("TipuriProduse.[Cont Cheltuiala] = ") + st.bind(f.expenseAccount);
  if (!blank(f.revenueAccount)) where << QStringLiteral("TipuriProduse.[Cont Venit] = ") + st.bind(f.revenueAccount);
  if (f.state > 0) where << QStringLiteral("CoduriProdus.Inactiv = ") + st.bind(f.state - 1);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE 1=1 AND ") + where.join(QStringLiteral(" AND "));
  // Equal criterion values come out together, and the article code settles the order within them.
  sql += QStringLiteral(" ORDER BY %1, [coduriprodus].[cod produs]").arg(criterion);
  st.text = sql;
  return st;
}

frame::RunPlan runPlan(const Filters& f) {
  frame::RunPlan plan;
  plan.statement = composeStatement(f);
  plan.reportObject = QStringLiteral("CRListaArticole");
  // Falls back to the same first row as composeStatement; otherwise an unknown criterion would
  // print its groups under an empty caption.
  const QString caption = criterionCaption(f.criterion);
  plan.texts = {{QStringLiteral("CriteriuCaption"), caption.isEmpty() ? criterionCaption(criteria().first()) : caption}};
  return plan;
}

}  // namespace itemcatalog
