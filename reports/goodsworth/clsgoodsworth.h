#pragma once
// ClsGoodsWorth: the entry of the stock valuation.
#include "platform/ado/ado.h"

#include <QObject>

namespace goodsworth {

class ClsGoodsWorth : public QObject {
  Q_OBJECT
public:
  explicit ClsGoodsWorth(QObject* parent = nullptr);

  // Opens (or loads again) the module's month window on the host's connection and returns at once;
  // Soc is the company qualifier, IdSoc the company. A failure while the window loads is shown in it.
  Q_INVOKABLE void DescarcaPUMP(ado::Connection* nConn, const QString& Soc, int IdSoc);
};

}  // namespace goodsworth
