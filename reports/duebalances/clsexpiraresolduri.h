#pragma once
// clsExpirareSolduriSQL: the entry of the due balances report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace duebalances {

class clsExpirareSolduriSQL : public QObject {
  Q_OBJECT
public:
  explicit clsExpirareSolduriSQL(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the caller's connection. With a partner code
  // (`myfield`: a client's Magazin, a supplier's Furnizor) the partner's unpaid invoices are shown at
  // once; without one the window waits on its filters. A code that names no partner is told and the
  // window waits on its filters.
  // The working date and the company may be left out: the window then takes the day the program offers
  // (today within the company's financial year) and the connection's own company.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram = QDateTime(),
                           const QString& Soc = QString(), const QString& myfield = QString());
};

}  // namespace duebalances
