#include "reports/issuevouchers/query.h"

namespace issuevouchers {
namespace {

using frame::Statement;
using frame::docs::Criterion;
using frame::docs::DocumentFilters;

const QString kProduct = QStringLiteral("CoduriProdus.[Cod Produs] + ', ' + COALESCE(CoduriProdus.[Denumire Produs], '')");
const QString kDay = QStringLiteral("CAST(CapBonConsum.[Data] AS date)");

const QList<Criterion>& criterionTable() {
  static const QList<Criterion> t = {
      {"Depozit", "CapBonConsum.[Descriere Depozit]", "Depozit:"},
      {"Forma Tiparire", "TipuriBonConsum.[Forma Tiparire]", "Forma Tiparire:"},
      {"Zi", frame::docs::shortDate("CapBonConsum.[Data]"), "Ziua:"},
      {"Tip Document", "TipuriBonConsum.Descriere", "Tip Document:"},
      {"Cont Contabil", "TipuriBonConsum.Cont", "Cont Contabil:"},
      {"Produs", kProduct, "Produs:"},
  };
  return t;
}

// Numbers as people read them: by series, then by number ("BC 3" before "BC 10").
const QString kNumberOrder = QStringLiteral("compat.document_key(CapBonConsum.IdBonConsum)");

QString sortKey(const QString& sort) {
  if (sort == QLatin1String("Data document")) return QStringLiteral("CapBonConsum.[Data]");
  if (sort == QLatin1String("Tip Document")) return QStringLiteral("TipuriBonConsum.[Descriere]");
  if (sort == QLatin1String("Depozit")) return QStringLiteral("CapBonConsum.[Descriere Depozit]");
  return kNumberOrder;
}

QString from(bool lines) {
  QString s = QStringLiteral(" FROM TipuriBonConsum INNER JOIN CapBonConsum ON TipuriBonConsum.NumarBonConsum = CapBonConsum.[Tip Bon Consum]");
  if (lines)
    s += QStringLiteral(" INNER JOIN LiniiBonC ON CapBonConsum.IdBonConsum = LiniiBonC.Document"
                        " INNER JOIN CoduriProdus ON LiniiBonC.[Cod Produs] = CoduriProdus.[Cod Produs]");
  return s;
}

QString where(const DocumentFilters& f, Statement& st) {
  QStringList w;
  w << QStringLiteral("CapBonConsum.EC = %1").arg(ecOf(f.reportKind));
  frame::docs::addPeriod(w, st, QStringLiteral("CapBonConsum.[Data]"), f);
  if (!f.depots.isEmpty()) w << QStringLiteral("CapBonConsum.Depozit IN (%1)").arg(frame::docs::depotNumbers(f.depots));
  frame::docs::addKindConditions(w, st, f);
  return QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND "));
}

}  // namespace

const QStringList& criteria() {
  static const QStringList l = frame::docs::criterionNames(criterionTable());
  return l;
}

const QStringList& sorts() {
  static const QStringList l = {"Numar document", "Data document", "Tip Document", "Depozit"};
  return l;
}

int ecOf(const QString& reportKind) { return reportKind == QLatin1String("Intrari") ? 2 : 3; }

Statement voucherStatement(const DocumentFilters& f) {
  const Criterion& c = frame::docs::criterionOf(criterionTable(), f.criterion);
  const bool day = c.name == QLatin1String("Zi");
  const bool product = c.name == QLatin1String("Produs");
  const QString value = product ? QStringLiteral("LiniiBonC.Cantitatea * LiniiBonC.Pret") : QStringLiteral("CapBonConsum.Valoare");
  Statement st;
  if (f.totals) {
    st.text = QStringLiteral("SELECT %1 AS Criteriu, SUM(%2) AS Valoare").arg(c.value, value) + from(product);
    // A day is the calendar day, whatever the hours of its documents, in the calendar's order.
    st.text += where(f, st) + (day ? QStringLiteral(" GROUP BY %1, %2 ORDER BY %1").arg(kDay, c.value)
                                   : QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(c.value));
    return st;
  }
  const QString form = c.name == QLatin1String("Tip Document") ? QStringLiteral("TipuriBonConsum.[Forma Tiparire]")
                                                               : QStringLiteral("TipuriBonConsum.Descriere");
  st.text = QStringLiteral("SELECT %1 AS Criteriu, CapBonConsum.IdBonConsum AS NumarDoc, %2 AS DataDoc, %3 AS FormaTiparire, "
                           "CapBonConsum.[Descriere Depozit] AS La, %4 AS Valoare, %5 AS Ordine")
                .arg(c.value, frame::docs::shortDate("CapBonConsum.[Data]"), form, value,
                     day ? frame::docs::sortableDate("CapBonConsum.[Data]") : c.value) +
            from(product);
  st.text += where(f, st) + QStringLiteral(" ORDER BY ") + sortKey(f.sort) + QStringLiteral(", ") + kNumberOrder +
             QStringLiteral(", CapBonConsum.IdBonConsum") + (product ? QStringLiteral(", LiniiBonC.Crt") : QString());
  return st;
}

frame::RunPlan runPlan(const DocumentFilters& f) {
  const Criterion& c = frame::docs::criterionOf(criterionTable(), f.criterion);
  frame::RunPlan p;
  p.statement = voucherStatement(f);
  p.reportObject = f.totals ? QStringLiteral("CRRaportAltele") : QStringLiteral("CRRaportAlteleDet");
  p.texts << qMakePair(QStringLiteral("Text2"), c.heading);
  if (!f.totals && c.name == QLatin1String("Tip Document"))
    p.texts << qMakePair(QStringLiteral("Text3"), QStringLiteral("Forma de\r\nTiparire"));
  p.texts << qMakePair(QStringLiteral("Text1"), ecOf(f.reportKind) == 2 ? QStringLiteral("RAPORT ALTE INTRARI")
                                                                         : QStringLiteral("RAPORT ALTE IESIRI"));
  p.texts << qMakePair(QStringLiteral("Perioada"), frame::docs::periodLine(f.from, f.to))
          << qMakePair(QStringLiteral("Selectie"), frame::docs::selectionLine(f, false));
  return p;
}

}  // namespace issuevouchers
