#pragma once
// clsVatReturn: the entry of the VAT return.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace vatreturn {

class clsVatReturn : public QObject {
  Q_OBJECT
public:
  explicit clsVatReturn(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection for the company IdSoc of
  // AdmVarnel; soc, the company's name, and the working date are not used by the return.
  Q_INVOKABLE void Apel(const QString& soc, ado::Connection* bConn, const QDateTime& DataProgram, qint32 IdSoc);
};

}  // namespace vatreturn
