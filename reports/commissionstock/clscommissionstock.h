#pragma once
// clsCommissionStock: the entry of the consignment report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace commissionstock {

class clsCommissionStock : public QObject {
  Q_OBJECT
public:
  explicit clsCommissionStock(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection; the working date is the
  // date of its figures when it lies in the financial year, Soc the company qualifier of its lookups. A
  // failure while the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace commissionstock
