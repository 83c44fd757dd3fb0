#include "reports/daybooksummary/clsregjurnalssql.h"

#include "reports/frame/ledgerentry.h"
#include "reports/daybooksummary/window.h"

namespace daybooksummary {

clsRegJurnalSSQL::clsRegJurnalSSQL(QObject* parent) : QObject(parent) {}

void clsRegJurnalSSQL::Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc, bool Tip,
                  const QString& Cont, const QDateTime& argDeLaData, const QDateTime& argLaData, short Valuta,
                  uchar Registru) {
  frame::ledger::openWindow<RptStoc>(
      nConn, frame::ledger::tenArguments(DataPro, nSoc, IdSoc, Tip, Cont, argDeLaData, argLaData, Valuta, Registru));
}

}  // namespace daybooksummary
