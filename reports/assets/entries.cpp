#include "reports/assets/entries.h"

#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/assets/window.h"

namespace assets {

namespace {

template <class W>
void open(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram.date(), Soc, IdSoc);
  });
}

}  // namespace

clsAssetRegister::clsAssetRegister(QObject* parent) : QObject(parent) {}
void clsAssetRegister::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<RegisterWindow>(bConn, DataProgram, Soc, IdSoc);
}

clsAssetEvents::clsAssetEvents(QObject* parent) : QObject(parent) {}
void clsAssetEvents::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<EventsWindow>(bConn, DataProgram, Soc, IdSoc);
}

clsDepreciation::clsDepreciation(QObject* parent) : QObject(parent) {}
void clsDepreciation::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<PlanWindow>(bConn, DataProgram, Soc, IdSoc);
}

clsAssetCount::clsAssetCount(QObject* parent) : QObject(parent) {}
void clsAssetCount::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  open<CountWindow>(bConn, DataProgram, Soc, IdSoc);
}

}  // namespace assets
