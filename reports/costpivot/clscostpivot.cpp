/*
 * Passes the host's connection, working date and company qualifier to the frame, which opens the
 * CostPivot window with them.
 */
#include "reports/costpivot/clscostpivot.h"

#include "reports/frame/productchain.h"
#include "reports/costpivot/rptstoc.h"

namespace costpivot {

clsCostPivot::clsCostPivot(QObject* parent) : QObject(parent) {}

void clsCostPivot::Incarca(ado::Connection* Bconn, const QDateTime& DataProgram, const QString& Nsoc) {
  frame::openAtWorkingDate<RptStoc>(Bconn, DataProgram, Nsoc);
}

}  // namespace costpivot
