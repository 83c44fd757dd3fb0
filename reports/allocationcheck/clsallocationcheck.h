#pragma once
// clsAllocationCheck: the entry of the AllocationCheck report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace allocationcheck {

class clsAllocationCheck : public QObject {
  Q_OBJECT
public:
  explicit clsAllocationCheck(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc is
  // the company's qualifier written before the centre tables (only the connection's own company). A
  // failure while it loads is shown in the window.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& argDataProgram, const QString& Soc);
};

}  // namespace allocationcheck
