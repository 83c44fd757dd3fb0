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
  // The working date and the company may be left out: the window then takes the day the program offers
  // (today within the company's financial year) and the connection's own company.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram = QDateTime(),
                           const QString& Soc = QString());
};

}  // namespace agingbalances
