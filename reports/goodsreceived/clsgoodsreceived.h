#pragma once
// clsGoodsReceived: the entry of the receipt notes report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace goodsreceived {

class clsGoodsReceived : public QObject {
  Q_OBJECT
public:
  explicit clsGoodsReceived(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc
  // is the company qualifier of its producer and type lists. A failure while the window loads is shown
  // in it.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc);
};

}  // namespace goodsreceived
