#pragma once
// clsHoldingsAtDate: the entry of the stock at a date.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace holdingsatdate {

class clsHoldingsAtDate : public QObject {
  Q_OBJECT
public:
  explicit clsHoldingsAtDate(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc
  // is the company qualifier of its statements, IdSoc the company whose valuation method the value
  // report names. A failure while the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace holdingsatdate
