#pragma once
// clsManufacturing: the entry of the production realised in a period.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace manufacturing {

class clsManufacturing : public QObject {
  Q_OBJECT
public:
  explicit clsManufacturing(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date.
  // Soc and IdSoc are taken and not used. A failure while the window loads is shown in the window.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace manufacturing
