/*
 * Passes a caller's request on to the one RptStoc window: the short Apel forwards to the long one,
 * which opens the window and loads it with dates only, the times of day dropped.
 */
#include "reports/partnerdirectory/clspartnerdirectory.h"

#include "platform/com/singlewindow.h"
#include "reports/partnerdirectory/rptstoc.h"

namespace partnerdirectory {

clsPartnerDirectory::clsPartnerDirectory(QObject* parent) : QObject(parent) {}

void clsPartnerDirectory::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                               const QString& Soc, const QString& CodTert, const QDateTime& LaData, int Id) {
  // strPath is a non-const reference, so it needs a named variable; a temporary would not bind.
  QString none;
  Apel(argTipRaport, bConn, DataProgram, Soc, CodTert, LaData, Id, none);
}

// A failure while the window opens goes back to the caller.
void clsPartnerDirectory::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                               const QString& Soc, const QString& CodTert, const QDateTime& LaData, int /*Id*/,
                               QString& /*strPath*/) {
  RptStoc* w = com::SingleWindow<RptStoc>::open();
  // Set before Incarca, so that loading already has the caller's connection.
  w->Priza = bConn;
  w->Incarca(argTipRaport, DataProgram.date(), Soc, CodTert, LaData.date());
}

}  // namespace partnerdirectory
