#pragma once
// The cells of a column as a test reads them: "row=figure" in row order.
#include "reports/incomestatement/computation.h"

#include <QStringList>

inline QString shown(const QMap<int, qint64>& c) {
  QStringList out;
  for (auto it = c.cbegin(); it != c.cend(); ++it)
    out << QStringLiteral("%1=%2").arg(it.key()).arg(incomestatement::cellText(it.value()));
  return out.join(' ');
}
