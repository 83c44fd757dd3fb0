#pragma once
// clsItemSheet: the entry of the product sheet.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace itemsheet {

class clsItemSheet : public QObject {
  Q_OBJECT
public:
  explicit clsItemSheet(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc
  // is the company qualifier of its statements. A failure while the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace itemsheet
