#pragma once
// clsPositionsAtDate: the entry of the partner balances at a date.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace positionsatdate {

class clsPositionsAtDate : public QObject {
  Q_OBJECT
public:
  explicit clsPositionsAtDate(QObject* parent = nullptr);

  // Opens (or loads again) the balance window on the host's connection: suppliers when Tip, else
  // clients. Soc is written in front of the company's table names. A failure reaches the caller.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, bool Tip, const QDateTime& DataProgram, const QString& Soc);
};

}  // namespace positionsatdate
