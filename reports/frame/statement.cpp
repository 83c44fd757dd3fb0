/*
 * Joins conditions unbracketed, so one containing OR needs its own parentheses.
 */
#include "reports/frame/statement.h"

namespace frame {

QString allOf(const QStringList& conditions) { return conditions.join(QStringLiteral(" AND ")); }

}  // namespace frame
