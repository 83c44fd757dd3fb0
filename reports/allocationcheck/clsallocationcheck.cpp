/*
 * Passes the host's connection, working date and company qualifier on unchanged to the frame's
 * opening routine, with RptStoc as the window type.
 */
#include "reports/allocationcheck/clsallocationcheck.h"

#include "reports/frame/productchain.h"
#include "reports/allocationcheck/rptstoc.h"

namespace allocationcheck {

clsAllocationCheck::clsAllocationCheck(QObject* parent) : QObject(parent) {}

void clsAllocationCheck::Incarca(ado::Connection* bConn, const QDateTime& argDataProgram, const QString& Soc) {
  frame::openAtWorkingDate<RptStoc>(bConn, argDataProgram, Soc);
}

}  // namespace allocationcheck
