#pragma once
// clsForeignPurchases: the entry of the import and export invoices report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace foreignpurchases {

class clsForeignPurchases : public QObject {
  Q_OBJECT
public:
  explicit clsForeignPurchases(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window for the report kind ("Import": the suppliers'
  // invoices, "Export": the clients') on the host's connection at the working date; Soc is the company
  // qualifier of its lookups. Returns once the window is shown; a failure while it loads is shown in
  // the window, never passed to the host.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc);
};

}  // namespace foreignpurchases
