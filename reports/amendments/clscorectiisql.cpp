/*
 * Opens the module's single report window, hands it the host's connection and only then loads it
 * with the report kind, the calendar day of the working date and the company name.
 */
#include "reports/amendments/clscorectiisql.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/amendments/rptstoc.h"

namespace amendments {

clsCorectiiSQL::clsCorectiiSQL(QObject* parent) : QObject(parent) {}

void clsCorectiiSQL::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                             const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc);
  });
}

}  // namespace amendments
