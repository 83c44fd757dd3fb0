#include "reports/partneraccounts/clspartneraccounts.h"

#include "platform/com/singlewindow.h"
#include "reports/partneraccounts/rptstoc.h"

namespace partneraccounts {

clsPartnerAccounts::clsPartnerAccounts(QObject* parent) : QObject(parent) {}

void clsPartnerAccounts::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                              const QString& Soc, const QString& CodTert, const QDateTime& LaData, int Id) {
  QString none;
  Apel(argTipRaport, bConn, DataProgram, Soc, CodTert, LaData, Id, none);
}

// A failure while the window opens goes back to the caller.
void clsPartnerAccounts::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                              const QString& Soc, const QString& CodTert, const QDateTime& LaData, int Id,
                              QString& strPath) {
  RptStoc* w = com::SingleWindow<RptStoc>::open();
  w->Priza = bConn;
  w->Incarca(argTipRaport, DataProgram.date(), Soc, CodTert, LaData.date(), Id, strPath);
}

}  // namespace partneraccounts
