#pragma once
// clsOrderBook: the entry of the client and supplier orders report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace orderbook {

class clsOrderBook : public QObject {
  Q_OBJECT
public:
  explicit clsOrderBook(QObject* parent = nullptr);

  // Opens (or loads again) the module's one report window for the report kind ("Vanzari": client
  // orders, "Achizitii": supplier orders) on the host's connection, at the working date; Soc is the
  // company database's qualifier that some lookups write in front of their tables. Returns once the
  // window is shown; a failure while it loads is shown in the window, never passed to the host.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc);
};

}  // namespace orderbook
