#include "reports/incomestatement/clsincomestatement.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/incomestatement/rptstoc.h"

namespace incomestatement {

clsIncomeStatement::clsIncomeStatement(QObject* parent) : QObject(parent) {}

void clsIncomeStatement::Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram) {
  Q_UNUSED(Soc);
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(QString(), DataProgram.date(), QString());
  });
}

}  // namespace incomestatement
