#pragma once
// clsStaffRoll: the entry of the staff list.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace staffroll {

class clsStaffRoll : public QObject {
  Q_OBJECT
public:
  explicit clsStaffRoll(QObject* parent = nullptr);

  // Opens (or loads again) the module's staff-filter window on the host's connection and returns at once.
  // A staff code in myField (only read) runs the list at once for that employee. Soc and IdSoc are kept with
  // the window. A failure while the window loads is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        QString& myField);
};

}  // namespace staffroll
