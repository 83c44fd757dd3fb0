#include "reports/accountsheet/clsaccountsheet.h"

#include "reports/frame/ledgerentry.h"
#include "reports/accountsheet/window.h"

namespace accountsheet {

clsAccountSheet::clsAccountSheet(QObject* parent) : QObject(parent) {}

void clsAccountSheet::Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc, bool Tip,
                  const QString& Cont, const QDateTime& argDeLaData, const QDateTime& argLaData, short Valuta,
                  uchar Registru) {
  frame::ledger::openWindow<RptStoc>(
      nConn, frame::ledger::tenArguments(DataPro, nSoc, IdSoc, Tip, Cont, argDeLaData, argLaData, Valuta, Registru));
}

}  // namespace accountsheet
