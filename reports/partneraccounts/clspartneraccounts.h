#pragma once
// clsPartnerAccounts: the entry of the partner account card.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace partneraccounts {

class clsPartnerAccounts : public QObject {
  Q_OBJECT
public:
  explicit clsPartnerAccounts(QObject* parent = nullptr);

  // Opens (or loads again) the module's one card window, "Cartela Client" or "Cartela Furnizor", on
  // the caller's connection. With CodTert the card of that partner up to LaData shows at once. Id and
  // strPath (by reference, never written) are the company and the application folder for the
  // reprints; the partner balance reports call with the first six only.
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                        const QString& Soc, const QString& CodTert = QString(), const QDateTime& LaData = QDateTime(),
                        int Id = 0);
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                        const QString& Soc, const QString& CodTert, const QDateTime& LaData, int Id, QString& strPath);
};

}  // namespace partneraccounts
