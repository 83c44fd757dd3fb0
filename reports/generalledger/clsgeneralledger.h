#pragma once
// clsGeneralLedger: the entry of the general ledger.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace generalledger {

class clsGeneralLedger : public QObject {
  Q_OBJECT
public:
  explicit clsGeneralLedger(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection. With an account the
  // report runs at once for the given period, currency row and journal row, the filter panel hidden;
  // presets the window cannot hold are refused with a message and the window waits on its filters.
  Q_INVOKABLE void Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc,
                        bool Tip = false, const QString& Cont = QString(), const QDateTime& argDeLaData = QDateTime(),
                        const QDateTime& argLaData = QDateTime(), short Valuta = 0, uchar Registru = 0);
};

}  // namespace generalledger
