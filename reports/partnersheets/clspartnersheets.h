#pragma once
// clsPartnerSheets: the entry of the partner sheets.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace partnersheets {

class clsPartnerSheets : public QObject {
  Q_OBJECT
public:
  explicit clsPartnerSheets(QObject* parent = nullptr);
  // Opens (or loads again) the module's one window, "Fisa Client" or "Fisa Furnizor", on the host's
  // connection; a failure while it opens goes back to the caller.
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram,
                        const QString& Soc);
};

}  // namespace partnersheets
