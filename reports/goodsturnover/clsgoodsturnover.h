#pragma once
// clsGoodsTurnover: the entry of the stock balance of a month.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace goodsturnover {

class clsGoodsTurnover : public QObject {
  Q_OBJECT
public:
  explicit clsGoodsTurnover(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection; Soc is the company
  // qualifier of its statements, IdSoc the company whose name heads the report. The month list starts
  // at January whatever the working date; the two dates are accepted and not used. A failure while
  // the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        const QDateTime& argDeLaData = QDateTime(), const QDateTime& argLaData = QDateTime());
};

}  // namespace goodsturnover
