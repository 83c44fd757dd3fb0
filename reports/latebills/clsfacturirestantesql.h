#pragma once
// clsFacturiRestanteSQL: the entry of the overdue invoices report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace latebills {

class clsFacturiRestanteSQL : public QObject {
  Q_OBJECT
public:
  explicit clsFacturiRestanteSQL(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: the clients' unpaid
  // invoices for "Clienti", the suppliers' for "Furnizori", as at the working date; Soc is the company
  // database's qualifier written in front of the lookups' tables. A failure while it loads is shown in
  // the window.
  // The working date and the company may be left out: the window then takes the day the program offers
  // (today within the company's financial year) and the connection's own company.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& argDataProgram = QDateTime(),
                           const QString& Soc = QString());
};

}  // namespace latebills
