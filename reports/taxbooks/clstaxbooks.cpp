#include "reports/taxbooks/clstaxbooks.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/taxbooks/rptstoc.h"

namespace taxbooks {

clsTaxBooks::clsTaxBooks(QObject* parent) : QObject(parent) {}

void clsTaxBooks::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram, qint32 IdSoc,
                       const QString& Soc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, argTipRaport, IdSoc);
  });
}

}  // namespace taxbooks
