#include "reports/partnersheets/clspartnersheets.h"

#include "platform/com/singlewindow.h"
#include "reports/partnersheets/rptstoc.h"

namespace partnersheets {

clsPartnerSheets::clsPartnerSheets(QObject* parent) : QObject(parent) {}

void clsPartnerSheets::Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                            const QString& Soc) {
  RptStoc* w = com::SingleWindow<RptStoc>::open();
  w->Priza = bConn;
  w->Incarca(argTipRaport, DataProgram.date(), Soc);
}

}  // namespace partnersheets
