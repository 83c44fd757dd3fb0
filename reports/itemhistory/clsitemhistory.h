#pragma once
// clsItemHistory: the entry of the stock card.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace itemhistory {

class clsItemHistory : public QObject {
  Q_OBJECT
public:
  explicit clsItemHistory(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc
  // is the company qualifier of the window's statements, IdSoc the company id, strCale the application
  // folder the document reprints hand to the print viewers. The two dates are not used. Returns once
  // the window is shown; a failure while it loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc,
                        const QDateTime& argDeLaData = QDateTime(), const QDateTime& argLaData = QDateTime(),
                        const QString& strCale = QString());
};

}  // namespace itemhistory
