/*
 * Opens the module's single offer window, gives it the host's connection and only then loads it
 * with the working date, company qualifier and company id, all inside com::guard.
 */
#include "reports/quotations/clsquotations.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/quotations/rptstoc.h"

namespace quotations {

clsQuotations::clsQuotations(QObject* parent) : QObject(parent) {}

void clsQuotations::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    w->Priza = bConn;
    frame::LoadArgs args;
    args.date = DataProgram.date();
    args.company = Soc;
    args.companyId = IdSoc;
    w->Incarca(args);
  });
}

}  // namespace quotations
