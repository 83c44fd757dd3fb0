#pragma once
// clsWorkCentreCharges: the entry of the production centres' cost per minute.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace workcentrecharges {

class clsWorkCentreCharges : public QObject {
  Q_OBJECT
public:
  explicit clsWorkCentreCharges(QObject* parent = nullptr);

  // Opens the module's one window on the host's connection with the report requested at once. The working
  // date, the company name and its id are taken and not used.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgam, const QString& argSocietate, int Idsoc);
};

}  // namespace workcentrecharges
