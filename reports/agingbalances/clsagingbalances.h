#pragma once
// clsAgingBalances: the entry of the ageing report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace agingbalances {

class clsAgingBalances : public QObject {
  Q_OBJECT
public:
  explicit clsAgingBalances(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: the clients' open invoices
  // for "Clienti", the suppliers' for "Furnizori", spread over three bands of days; Soc is the company
  // database's qualifier written in front of the lookups' tables, handed on to the due balances report.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram,
                           const QString& Soc);
};

}  // namespace agingbalances
