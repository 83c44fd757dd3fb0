#pragma once
// clsTradeBook: the entry of the sales and purchases report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace tradebook {

class clsTradeBook : public QObject {
  Q_OBJECT
public:
  explicit clsTradeBook(QObject* parent = nullptr);

  // Opens (or loads again) the module's one report window for the report kind ("Vanzari",
  // "Achizitii") on the host's connection, at the working date; Soc is the company database's
  // qualifier that some lookups write in front of their tables. Returns once the window is shown;
  // a failure while it loads is shown in the window, never passed to the host.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc);
};

}  // namespace tradebook
