#pragma once
// clsBalanceSheet: the entry of the balance sheet.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace balancesheet {

class clsBalanceSheet : public QObject {
  Q_OBJECT
public:
  explicit clsBalanceSheet(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc,
  // the company's name, is not used further.
  Q_INVOKABLE void Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram);
};

}  // namespace balancesheet
