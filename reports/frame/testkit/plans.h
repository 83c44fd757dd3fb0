#pragma once
// What a module's test reads of a run plan: the rows its statement gives on a fixture company, and the
// texts it writes into its report object.
#include "reports/frame/descriptor.h"

namespace ado { class Connection; }

namespace frame::testkit {

// The named columns of every row the statement reads, fields separated by " " and rows by " | "
// (numbers without trailing zeros).
QString statementRows(ado::Connection* c, const Statement& st, const QStringList& columns);
// The text the plan writes into a text object; "<none>" when it writes none.
QString planText(const RunPlan& plan, const QString& object);

}  // namespace frame::testkit
