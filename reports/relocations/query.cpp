/*
 * Builds the register's SQL from the chosen filters, together with the report name and captions
 * that go with it. One table supplies each criterion's name, SQL expression and heading; runPlan
 * and transferStatement look up the same row, so captions and columns agree. The statement takes
 * one of three shapes: totals by product, totals by another criterion, or one row per product
 * line. All three share the header join and the conditions, and the expressions rely on the tables
 * having no aliases.
 */
#include "reports/relocations/query.h"

namespace relocations {
namespace {

using frame::Statement;
using frame::docs::Criterion;
using frame::docs::DocumentFilters;

// The fallback for a missing name matters because joining text with NULL gives NULL, which would
// lose the code too.
const QString kProduct = QStringLiteral("CoduriProdus.[Cod Produs] + ', ' + COALESCE(CoduriProdus.[Denumire Produs], '')");

const QList<Criterion>& criterionTable() {
  static const QList<Criterion> t = {
      {"De la Depozit", "CapTransF.[Descriere Depozit]", "De la Depozit"},
      {"Catre Depozit", "CapTransF.DesDepozitPrimit", "Catre Depozit"},
      {"Forma Tiparire", "TipuriBonConsum.[Forma Tiparire]", "Forma Tiparire"},
      {"Zi", frame::docs::shortDate("CapTransF.[Data]"), "Ziua"},
      {"Tip Document", "TipuriBonConsum.Descriere", "Tip Document"},
      {"Produs", kProduct, "Produs"},
  };
  return t;
}

// Numbers as people read them: by series, then by number ("TR 3" before "TR 10").
const QString kNumberOrder = QStringLiteral("compat.document_key(CapTransF.IdTransfer)");

// The names must match sorts() letter for letter; "Numar document", an empty sort or an unknown
// one falls through to the number order.
QString sortKey(const QString& sort) {
  if (sort == QLatin1String("Data transfer")) return QStringLiteral("CapTransF.[Data]");
  if (sort == QLatin1String("Tip Document")) return QStringLiteral("TipuriBonConsum.[Descriere]");
  if (sort == QLatin1String("De la depozit")) return QStringLiteral("CapTransF.[Descriere Depozit]");
  if (sort == QLatin1String("Catre depozit")) return QStringLiteral("CapTransF.[DesDepozitPrimit]");
  return kNumberOrder;
}

const QString kHeaders = QStringLiteral(
    " FROM dbo.TipuriBonConsum WITH (nolock) INNER JOIN dbo.CapTransF WITH (nolock)"
    " ON TipuriBonConsum.NumarBonConsum = CapTransF.TipTransfer");
// Inner joins: a transfer without product lines gives no row once these are added, and one with
// two lines gives two.
const QString kLines = QStringLiteral(
    " INNER JOIN dbo.LiniiTransfer WITH (nolock) ON CapTransF.IdTransfer = LiniiTransfer.Document"
    " INNER JOIN dbo.CoduriProdus WITH (nolock) ON LiniiTransfer.[Cod Produs] = CoduriProdus.[Cod Produs]");
const QString kDay = QStringLiteral("CAST(CapTransF.[Data] AS date)");

// WHERE is written unconditionally, so the list must hold at least one condition. An empty depot
// list adds none, which leaves that side of the transfer unrestricted.
QString where(const DocumentFilters& f, Statement& st) {
  QStringList w;
  frame::docs::addPeriod(w, st, QStringLiteral("CapTransF.[Data]"), f);
  if (!f.sourceDepots.isEmpty()) w << QStringLiteral("CapTransF.Depozit IN (%1)").arg(frame::docs::depotNumbers(f.sourceDepots));
  if (!f.depots.isEmpty()) w << QStringLiteral("CapTransF.CatreDepozit IN (%1)").arg(frame::docs::depotNumbers(f.depots));
  frame::docs::addKindConditions(w, st, f);
  return QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND "));
}

}  // namespace

const QStringList& criteria() {
  static const QStringList l = frame::docs::criterionNames(criterionTable());
  return l;
}

const QStringList& sorts() {
  static const QStringList l = {"Numar document", "Data transfer", "Tip Document", "De la depozit", "Catre depozit"};
  return l;
}

Statement transferStatement(const DocumentFilters& f) {
  const Criterion& c = frame::docs::criterionOf(criterionTable(), f.criterion);
  const bool day = c.name == QLatin1String("Zi");
  const bool product = c.name == QLatin1String("Produs");
  Statement st;
  // The value comes from the lines here, since one transfer can hold several products: quantities
  // 5, 4 and -3 at price 10 give 6 and 60.
  if (f.totals && product) {
    st.text = QStringLiteral("SELECT %1 AS Criteriu, SUM(LiniiTransfer.Cantitatea) AS Cantitate, "
                             "SUM(LiniiTransfer.Cantitatea * LiniiTransfer.Pret) AS Valoare")
                  .arg(c.value) +
              kHeaders + kLines;
    st.text += where(f, st) + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(c.value);
  } else if (f.totals) {
    // Only headers are read: with the lines joined, a transfer worth 100 with two lines would be
    // summed as 200.
    st.text = QStringLiteral("SELECT %1 AS Criteriu, SUM(CapTransF.Valoare) AS Valoare").arg(c.value) + kHeaders;
    // A day is the calendar day, whatever the hours of its transfers, in the calendar's order.
    st.text += where(f, st) + (day ? QStringLiteral(" GROUP BY %1, %2 ORDER BY %1").arg(kDay, c.value)
                                   : QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(c.value));
  } else {
    // By kind, the criterion column already holds the kind's description, so this column carries
    // the print form instead.
    const QString form = c.name == QLatin1String("Tip Document") ? QStringLiteral("TipuriBonConsum.[Forma Tiparire]")
                                                                 : QStringLiteral("TipuriBonConsum.Descriere");
    st.text = QStringLiteral("SELECT %1 AS Criteriu, CapTransF.IdTransfer AS NumarDoc, %2 AS DataDoc, CapTransF.Depozit AS DeLa, "
                             "LiniiTransfer.Cantitatea AS Cantitate, LiniiTransfer.Cantitatea * LiniiTransfer.Pret AS Valoare, "
                             "%3 AS Produs, %4 AS FormaTiparire, CapTransF.CatreDepozit AS La, %5 AS Ordine")
                  .arg(c.value, frame::docs::shortDate("CapTransF.[Data]"), kProduct, form,
                       day ? frame::docs::sortableDate("CapTransF.[Data]") : c.value) +
              kHeaders + kLines;
    // The criterion itself orders the rows only for days; otherwise the chosen sort leads. Number,
    // then line position settle ties, so a transfer's lines stay together in sequence.
    st.text += where(f, st) + QStringLiteral(" ORDER BY ") + (day ? kDay + QStringLiteral(", ") : QString()) + sortKey(f.sort) +
               QStringLiteral(", ") + kNumberOrder + QStringLiteral(", CapTransF.IdTransfer, LiniiTransfer.Crt");
  }
  return st;
}

frame::RunPlan runPlan(const DocumentFilters& f) {
  const Criterion& c = frame::docs::criterionOf(criterionTable(), f.criterion);
  frame::RunPlan p;
  p.statement = transferStatement(f);
  if (f.totals) {
    p.reportObject = c.name == QLatin1String("Produs") ? QStringLiteral("CRRaportTransferP") : QStringLiteral("CRRaportTransfer");
    p.texts << qMakePair(QStringLiteral("Text2"), c.heading);
  } else {
    p.reportObject = QStringLiteral("CRRaportTransferDet");
    p.texts << qMakePair(QStringLiteral("Text2"), c.heading + u':');
    // Matches the switch in transferStatement, where the column holds the print form for this
    // criterion alone.
    if (c.name == QLatin1String("Tip Document")) p.texts << qMakePair(QStringLiteral("Text3"), QStringLiteral("Forma de\r\nTiparire:"));
  }
  p.texts << qMakePair(QStringLiteral("Perioada"), frame::docs::periodLine(f.from, f.to))
          << qMakePair(QStringLiteral("Selectie"), frame::docs::selectionLine(f, true));
  return p;
}

}  // namespace relocations
