/*
 * Packs the host's arguments into the frame's LoadArgs, dropping the time of day from DataPro; the
 * preset fields keep their defaults.
 */
#include "reports/accounttotals/clsaccounttotals.h"

#include "reports/accounttotals/window.h"
#include "reports/frame/ledgerentry.h"

namespace accounttotals {

clsAccountTotals::clsAccountTotals(QObject* parent) : QObject(parent) {}

void clsAccountTotals::Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc) {
  frame::LoadArgs a;
  a.date = DataPro.date();
  a.company = nSoc;
  a.companyId = IdSoc;
  frame::ledger::openWindow<RptStoc>(nConn, a);
}

}  // namespace accounttotals
