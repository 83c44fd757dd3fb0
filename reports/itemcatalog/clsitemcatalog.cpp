/*
 * Hands the host's connection, date and company to the module's single window and loads it, all
 * inside com::guard.
 */
#include "reports/itemcatalog/clsitemcatalog.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/itemcatalog/rptstoc.h"

namespace itemcatalog {

clsItemCatalog::clsItemCatalog(QObject* parent) : QObject(parent) {}

void clsItemCatalog::Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    RptStoc* w = com::SingleWindow<RptStoc>::open();
    // Set before Incarca so that the load already has its connection.
    w->Priza = bConn;
    frame::LoadArgs args;
    args.date = DataProgram.date();
    args.company = Soc;
    args.companyId = IdSoc;
    w->Incarca(args);
  });
}

}  // namespace itemcatalog
