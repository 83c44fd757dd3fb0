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
  // The working date and the company may be left out: the window then takes the day the program offers
  // (today within the company's financial year) and the connection's own company.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram = QDateTime(),
                           const QString& Soc = QString());
};

}  // namespace billregister
