#include "reports/stocktaking/query.h"

namespace stocktaking {
namespace {

using frame::Statement;
using frame::docs::DocumentFilters;

const QString kDay = QStringLiteral("CAST(CapInventar.[Data Inventar] AS date)");
const QString kSums = QStringLiteral("SUM(CapInventar.[Total Stoc]) AS TotalStoc, SUM(CapInventar.[Diferente Plus]) AS Plus, "
                                     "SUM(CapInventar.[Diferente Minus]) AS Minus");
const QString kValues = QStringLiteral("CapInventar.[Total Stoc] AS TotalStoc, CapInventar.[Diferente Plus] AS Plus, "
                                       "CapInventar.[Diferente Minus] AS Minus");

QString where(const DocumentFilters& f, Statement& st) {
  QStringList w;
  frame::docs::addPeriod(w, st, QStringLiteral("CapInventar.[Data Inventar]"), f);
  if (!f.depots.isEmpty()) w << QStringLiteral("CapInventar.Depozit IN (%1)").arg(frame::docs::depotNumbers(f.depots));
  return QStringLiteral(" FROM CapInventar WHERE ") + w.join(QStringLiteral(" AND "));
}

bool byDay(const DocumentFilters& f) { return f.criterion == QLatin1String("Zi"); }

}  // namespace

const QStringList& criteria() {
  static const QStringList l = {"Depozit", "Zi"};
  return l;
}

const QStringList& sorts() {
  static const QStringList l = {"Numar document", "Data inventar"};
  return l;
}

Statement inventoryStatement(const DocumentFilters& f) {
  const QString day = frame::docs::shortDate("CapInventar.[Data Inventar]");
  const QString depot = QStringLiteral("CapInventar.[Denumire Depozit]");
  Statement st;
  if (f.totals) {
    st.text = QStringLiteral("SELECT %1 AS Criteriu, ").arg(byDay(f) ? day : depot) + kSums;
    // A day is the calendar day, whatever the hours of its counts, in the calendar's order.
    st.text += where(f, st) + (byDay(f) ? QStringLiteral(" GROUP BY %1, %2 ORDER BY %1").arg(kDay, day)
                                        : QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(depot));
    return st;
  }
  const QString key = f.sort == QLatin1String("Data inventar") ? QStringLiteral("CapInventar.[Data Inventar]")
                                                                : QStringLiteral("CapInventar.IdInventar");
  if (byDay(f)) {
    st.text = QStringLiteral("SELECT %1 AS Criteriu, CapInventar.IdInventar AS NumarDoc, CapInventar.Depozit AS Criteriu2, ").arg(day) +
              kValues + QStringLiteral(", %1 AS Ordine").arg(frame::docs::sortableDate("CapInventar.[Data Inventar]"));
    st.text += where(f, st) + QStringLiteral(" ORDER BY %1, %2").arg(kDay, key);
  } else {
    st.text = QStringLiteral("SELECT %1 AS Criteriu, CapInventar.IdInventar AS NumarDoc, %2 AS Criteriu2, ").arg(depot, day) + kValues +
              QStringLiteral(", %1 AS Ordine").arg(depot);
    st.text += where(f, st) + QStringLiteral(" ORDER BY ") + key;
  }
  return st;
}

frame::RunPlan runPlan(const DocumentFilters& f) {
  frame::RunPlan p;
  p.statement = inventoryStatement(f);
  if (f.totals) {
    p.reportObject = QStringLiteral("CRRaportInventar");
    p.texts << qMakePair(QStringLiteral("Text2"), byDay(f) ? QStringLiteral("Ziua") : QStringLiteral("Denumire Depozit"));
  } else {
    p.reportObject = QStringLiteral("CRRaportInventarDet");
    p.texts << qMakePair(QStringLiteral("Text2"), byDay(f) ? QStringLiteral("Ziua:") : QStringLiteral("Denumire Depozit:"))
            << qMakePair(QStringLiteral("Text10"), byDay(f) ? QStringLiteral("Depozit") : QStringLiteral("Data"));
  }
  p.texts << qMakePair(QStringLiteral("Perioada"), frame::docs::periodLine(f.from, f.to))
          << qMakePair(QStringLiteral("Selectie"), frame::docs::selectionLine(f, false));
  return p;
}

}  // namespace stocktaking
