#pragma once
// ClsStockRelief: the entry of the stock discharge justification.
#include "platform/ado/ado.h"

#include <QObject>

namespace stockrelief {

class ClsStockRelief : public QObject {
  Q_OBJECT
public:
  explicit ClsStockRelief(QObject* parent = nullptr);

  // Opens (or loads again) the module's month window on the host's connection and returns at once;
  // Soc is the company qualifier, IdSoc the company. A failure while the window loads is shown in it.
  Q_INVOKABLE void DescarcaPUMP(ado::Connection* nConn, const QString& Soc, int IdSoc);
};

}  // namespace stockrelief
