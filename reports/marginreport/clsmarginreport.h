#pragma once
// clsMarginReport: the entry of the gross profit report.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace marginreport {

class clsMarginReport : public QObject {
  Q_OBJECT
public:
  explicit clsMarginReport(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date; Soc
  // is the company qualifier of its statements. A failure while the window loads is shown in it.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc);
};

}  // namespace marginreport
