#pragma once
// clsSimplePositions: the entry of the current partner balances.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace simplepositions {

class clsSimplePositions : public QObject {
  Q_OBJECT
public:
  explicit clsSimplePositions(QObject* parent = nullptr);

  // Opens (or loads again) the current balance window on the host's connection: suppliers when Tip,
  // else clients. Soc is written in front of the company's table names. A failure reaches the caller.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, bool Tip, const QDateTime& DataProgram, const QString& Soc);
};

}  // namespace simplepositions
