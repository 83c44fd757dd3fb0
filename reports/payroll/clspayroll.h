#pragma once
// clsPayroll: the entry of the payroll statement.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace payroll {

class clsPayroll : public QObject {
  Q_OBJECT
public:
  explicit clsPayroll(QObject* parent = nullptr);

  // Opens (or loads again) the statement's window on the host's connection and returns at once. Soc and
  // IdSoc are kept with the window; strSocietate is the company name the month's computation is given.
  // A failure while the window loads is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        const QString& strSocietate = QString());
};

}  // namespace payroll
