#pragma once
// clsStocktaking: the entry of the inventory counts register.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace stocktaking {

class clsStocktaking : public QObject {
  Q_OBJECT
public:
  explicit clsStocktaking(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date.
  // Returns once the window is shown; a failure while it loads is shown in the window.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& nSoc);
};

}  // namespace stocktaking
