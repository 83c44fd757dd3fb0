#include "reports/balancesheet/clsbalancesheet.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/balancesheet/rptstoc.h"

namespace balancesheet {

clsBalanceSheet::clsBalanceSheet(QObject* parent) : QObject(parent) {}

void clsBalanceSheet::Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram) {
  Q_UNUSED(Soc);
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(QString(), DataProgram.date(), QString());
  });
}

}  // namespace balancesheet
