#pragma once
// clsCostPivot: the entry of the CostPivot report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace costpivot {

class clsCostPivot : public QObject {
  Q_OBJECT
public:
  explicit clsCostPivot(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Nsoc is
  // the company's qualifier written before the centre tables (only the connection's own company). A
  // failure while it loads is shown in the window.
  Q_INVOKABLE void Incarca(ado::Connection* Bconn, const QDateTime& DataProgram, const QString& Nsoc);
};

}  // namespace costpivot
