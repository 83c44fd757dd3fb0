#pragma once
// clsPaySlips: the entry of the pay slips.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace payslips {

class clsPaySlips : public QObject {
  Q_OBJECT
public:
  explicit clsPaySlips(QObject* parent = nullptr);

  // Opens (or loads again) the pay slips' window on the host's connection and returns at once. A staff code
  // in strMarca runs the slips at once for that employee; strFelRaport ("Avans" or "Lichidare") and strLuna
  // ("Ianuarie" to "Decembrie") set the kind and month combos at the load (another text leaves "Avans" and
  // "Ianuarie"). A failure while the window loads is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        const QString& strMarca = QString(), const QString& strFelRaport = QString(),
                        const QString& strLuna = QString());
};

}  // namespace payslips
