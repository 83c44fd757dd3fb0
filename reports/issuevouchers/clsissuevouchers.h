#pragma once
// clsIssueVouchers: the entry of the other receipts and other issues registers.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace issuevouchers {

class clsIssueVouchers : public QObject {
  Q_OBJECT
public:
  explicit clsIssueVouchers(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection: the other receipts for
  // "Intrari", the other issues for "Iesiri", at the working date; Soc is the company qualifier, IdSoc
  // the company id and AplPath the application folder a reprinted document hands to the print viewers.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                           const QString& Soc, int IdSoc, const QString& AplPath);
};

}  // namespace issuevouchers
