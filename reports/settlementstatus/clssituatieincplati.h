#pragma once
// clsSituatieIncPlati: the entry of the settlement report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace settlementstatus {

class clsSituatieIncPlati : public QObject {
  Q_OBJECT
public:
  explicit clsSituatieIncPlati(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: the client receipts for
  // "Clienti", the supplier payments for any other kind, at the working date; Soc is the company
  // database's qualifier written in front of the lookups' tables. Returns once the window is shown; a
  // failure while it loads is shown in the window.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                           const QString& Soc);
};

}  // namespace settlementstatus
