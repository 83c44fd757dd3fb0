#include "reports/staffroll/clsstaffroll.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/staffroll/window.h"

namespace staffroll {

clsStaffRoll::clsStaffRoll(QObject* parent) : QObject(parent) {}

void clsStaffRoll::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  QString none;
  Apel(bConn, DataProgram, Soc, IdSoc, none);
}

void clsStaffRoll::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        QString& myField) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc, myField);
  });
}

}  // namespace staffroll
