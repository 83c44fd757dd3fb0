/*
 * Opens the report window, lends it the caller's connection and starts the report; the connection
 * is set before the load because the load builds its command on it.
 */
#include "reports/workcentrecharges/clsworkcentrecharges.h"

#include "platform/com/singlewindow.h"
#include "reports/workcentrecharges/rptstoc.h"

namespace workcentrecharges {

clsWorkCentreCharges::clsWorkCentreCharges(QObject* parent) : QObject(parent) {}

void clsWorkCentreCharges::Apel(ado::Connection* bConn, const QDateTime& DataProgam, const QString& argSocietate,
                                int /*Idsoc*/) {
  RptStoc* w = com::SingleWindow<RptStoc>::open();
  w->Priza = bConn;
  w->Incarca(DataProgam.date(), argSocietate);
}

}  // namespace workcentrecharges
