#pragma once
// clsCorectiiSQL: the entry of the balance corrections report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace amendments {

class clsCorectiiSQL : public QObject {
  Q_OBJECT
public:
  explicit clsCorectiiSQL(QObject* parent = nullptr);

  // Opens (or loads again) the module's one report window for "Corectii Clienti" or "Corectii
  // Furnizori" on the host's connection, at the working date; Soc, the company's name, is accepted
  // and not used. A failure while the window loads is shown in the window, never passed to the host.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc);
};

}  // namespace amendments
