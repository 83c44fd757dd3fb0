/*
 * Opens the single balance window inside com::guard and hands it the host's connection before
 * Incarca, so that the load finds it in place; only the date part of DataProgram is passed on.
 */
#include "reports/goodsturnover/clsgoodsturnover.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/goodsturnover/rptstoc.h"

namespace goodsturnover {

clsGoodsTurnover::clsGoodsTurnover(QObject* parent) : QObject(parent) {}

void clsGoodsTurnover::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                            const QDateTime& /*argDeLaData*/, const QDateTime& /*argLaData*/) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace goodsturnover
