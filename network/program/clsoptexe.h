#pragma once
// OrderNetwork.clsOptExe: the entry the host creates (in the program's own process).
#include <QDateTime>
#include <QObject>
#include <QString>

namespace network {

class clsOptExe : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // Opens the program's connection from `bconn` (it names the host's company-year), keeps the
  // working date and the application folder and shows the filter window. `soc` and `IdSoc` are taken
  // and not used.
  Q_INVOKABLE void Incarca(const QString& bconn, const QDateTime& DataP, const QString& soc, qint64 IdSoc,
                           const QString& AppCale);
};

}  // namespace network
