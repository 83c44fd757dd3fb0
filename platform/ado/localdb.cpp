#include "platform/ado/localdb.h"

#include <QDir>
#include <QProcessEnvironment>
#include <unistd.h>

namespace ado {

QString defaultConnectionString() {
  const auto env = QProcessEnvironment::systemEnvironment();
  if (const QString db = env.value("CATASTIF_DB"); !db.isEmpty()) return db;
  QString data = env.value("CATASTIF_DATA");
  if (data.isEmpty()) {
    if (::geteuid() == 0) {
      data = "/var/lib/catastif/pg";
    } else {
      QString base = env.value("XDG_DATA_HOME");
      if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
      data = base + "/catastif/pg";
    }
  }
  return QString("host=%1/run user=catastif dbname=catastif").arg(data);
}

}  // namespace ado
