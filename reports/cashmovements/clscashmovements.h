#pragma once
// clsCashMovements: the entry of the receipts and payments report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace cashmovements {

class clsCashMovements : public QObject {
  Q_OBJECT
public:
  explicit clsCashMovements(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: the client receipts for
  // "Incasari", the supplier payments otherwise, at the working date; Soc is the company database's
  // qualifier written in front of the statements' tables. A failure while it loads is shown in the window.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                           const QString& Soc);
};

}  // namespace cashmovements
