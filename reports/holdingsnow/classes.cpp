#include "reports/holdingsnow/classes.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/holdingsnow/rptstoc.h"

namespace holdingsnow {
namespace {

template <class Window>
void open(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    Window* w = com::SingleWindow<Window>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace

clsHoldingsNow::clsHoldingsNow(QObject* parent) : QObject(parent) {}
void clsHoldingsNow::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<RptStocGrouped>(bConn, DataProgram, Soc, IdSoc);
}

clsHoldingsCosted::clsHoldingsCosted(QObject* parent) : QObject(parent) {}
void clsHoldingsCosted::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<RptStoc>(bConn, DataProgram, Soc, IdSoc);
}

}  // namespace holdingsnow
