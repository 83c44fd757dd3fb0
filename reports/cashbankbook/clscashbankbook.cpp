#include "reports/cashbankbook/clscashbankbook.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/cashbankbook/rptstoc.h"

namespace cashbankbook {

clsCashBankBook::clsCashBankBook(QObject* parent) : QObject(parent) {}

void clsCashBankBook::Apel(ado::Connection* nConn, const QDateTime& DataProgram, const QString& soc, int IdSoc, bool Rc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = nConn;
    w->Incarca(DataProgram.date(), soc, IdSoc, Rc);
  });
}

}  // namespace cashbankbook
