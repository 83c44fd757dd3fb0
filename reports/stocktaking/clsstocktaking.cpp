#include "reports/stocktaking/clsstocktaking.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/stocktaking/rptstoc.h"

namespace stocktaking {

clsStocktaking::clsStocktaking(QObject* parent) : QObject(parent) {}

void clsStocktaking::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& nSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), nSoc);
  });
}

}  // namespace stocktaking
