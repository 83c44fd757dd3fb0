#include "reports/dependants/clsdependants.h"

#include "reports/dependants/window.h"

namespace dependants {

clsDependants::clsDependants(QObject* parent) : QObject(parent) {}

void clsDependants::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  frame::openMonthWindow<RptStoc>(bConn, DataProgram.date(), Soc, IdSoc);
}

}  // namespace dependants
