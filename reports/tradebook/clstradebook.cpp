#include "reports/tradebook/clstradebook.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/tradebook/rptstoc.h"

namespace tradebook {

clsTradeBook::clsTradeBook(QObject* parent) : QObject(parent) {}

void clsTradeBook::Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(argTipRaport, DataProgram.date(), Soc);
  });
}

}  // namespace tradebook
