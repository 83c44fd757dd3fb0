#pragma once
// clsCapacityLoad: the entry of the production centres' occupation.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace capacityload {

class clsCapacityLoad : public QObject {
  Q_OBJECT
public:
  explicit clsCapacityLoad(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date.
  // Soc and IdSoc are taken and not used. A failure while the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace capacityload
