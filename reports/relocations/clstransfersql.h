#pragma once
// clsTransferSQL: the entry of the transfers register.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace relocations {

class clsTransferSQL : public QObject {
  Q_OBJECT
public:
  explicit clsTransferSQL(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: Soc is the company
  // qualifier, DataProgram the working date, IdSoc the company id and AplPath the application folder
  // that a reprinted transfer hands to the print viewers. Returns once the window is shown.
  Q_INVOKABLE void Incarca(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram, int IdSoc,
                           const QString& AplPath);
};

}  // namespace relocations
