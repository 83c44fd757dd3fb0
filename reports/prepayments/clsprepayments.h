#pragma once
// clsPrepayments: the entry of the advance invoices report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace prepayments {

class clsPrepayments : public QObject {
  Q_OBJECT
public:
  explicit clsPrepayments(QObject* parent = nullptr);

  // Opens (or loads again) the module's one report window for the side ("Vanzari", "Achizitii") on
  // the host's connection, at the working date; Soc, the company's name, is accepted and not used.
  // A failure while the window loads is shown in the window, never passed to the host.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc);
};

}  // namespace prepayments
