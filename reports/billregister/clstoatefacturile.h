#pragma once
// clsToateFacturile: the entry of the invoice balance report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace billregister {

class clsToateFacturile : public QObject {
  Q_OBJECT
public:
  explicit clsToateFacturile(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: every invoice of the
  // clients for "Clienti", of the suppliers for any other kind, as it stands at the working date; Soc
  // is the company database's qualifier written in front of the lookups' tables. A failure while it
  // loads is shown in the window.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                           const QString& Soc);
};

}  // namespace billregister
