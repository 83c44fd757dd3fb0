#pragma once
// What the viewers change in the rows they print, before the layout sees them: free-text lines show
// no numbers, values computed from a quantity and a price, and the national currency named "lei".
#include "platform/report/rowsource.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace viewers {

// The rows with the number columns left empty on every free-text line (a line whose `textColumn`
// holds a text): such a line carries no quantity, price or value, though its record holds zeros.
report::RowSourcePtr blankNumbersOnTextLines(const report::RowSourcePtr& rows, const QString& textColumn,
                                             const QStringList& numberColumns);

// A column added to the rows: `quantity` x `price`, rounded to the cent (empty when either is).
struct ValueColumn {
  QString name, quantity, price;
};
report::RowSourcePtr withValues(const report::RowSourcePtr& rows, const QVector<ValueColumn>& values);

// The rows with the national currency's code "ROL" in `column` shown as "lei".
report::RowSourcePtr leiForRol(const report::RowSourcePtr& rows, const QString& column);

}  // namespace viewers
