#pragma once
// clsPartnerDirectory: the entry of the client and supplier lists.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace partnerdirectory {

class clsPartnerDirectory : public QObject {
  Q_OBJECT
public:
  explicit clsPartnerDirectory(QObject* parent = nullptr);

  // Opens (or loads again) the module's one list window, "Lista Clienti" or "Liste furnizori", on the
  // caller's connection. With CodTert the list of that partner shows at once (LaData is then the end
  // date shown). Soc, Id and strPath (by reference, never written) are taken and not used.
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                        const QString& Soc, const QString& CodTert = QString(), const QDateTime& LaData = QDateTime(),
                        int Id = 0);
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                        const QString& Soc, const QString& CodTert, const QDateTime& LaData, int Id, QString& strPath);
};

}  // namespace partnerdirectory
