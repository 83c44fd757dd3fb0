/*
 * Hands the host's connection and the caller's choices to the pay slips' window, all inside one
 * guard.
 */
#include "reports/payslips/clspayslips.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/payslips/window.h"

namespace payslips {

clsPaySlips::clsPaySlips(QObject* parent) : QObject(parent) {}

void clsPaySlips::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                       const QString& strMarca, const QString& strFelRaport, const QString& strLuna) {
  com::guard([&] {
    RptPaySlips* w = com::SingleWindow<RptPaySlips>::open();
    // Set before the load, because Incarca is given no connection among its arguments.
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc, strMarca, strFelRaport, strLuna, QString());
  });
}

}  // namespace payslips
