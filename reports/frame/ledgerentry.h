#pragma once
// The entry of the ledger windows: Apel hands the host's connection to the module's one window and
// asks it to load itself with the entry's arguments.
#include "platform/ado/ado.h"
#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/frame/descriptor.h"

#include <QDateTime>

namespace frame::ledger {

// The arguments of the ten-argument Apel (`nConn` apart). A left-out optional argument comes as its
// type's empty value; the dates then stand on 30 December 1899 and are read only with an account.
inline LoadArgs tenArguments(const QDateTime& DataPro, const QString& nSoc, int IdSoc, bool Tip, const QString& Cont,
                             const QDateTime& argDeLaData, const QDateTime& argLaData, int Valuta, int Registru) {
  LoadArgs a;
  a.date = DataPro.date();
  a.company = nSoc;
  a.companyId = IdSoc;
  a.tip = Tip;
  a.account = Cont;
  a.from = argDeLaData.date();
  a.to = argLaData.date();
  a.currencyRow = Valuta;
  a.journalRow = Registru;
  return a;
}

// Opens (or loads again) the module's window `W` on the connection.
template <class W>
void openWindow(ado::Connection* nConn, const LoadArgs& args) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = nConn;
    w->Incarca(args);
  });
}

}  // namespace frame::ledger
