#include "platform/ado/localdb.h"

#include <QDir>
#include <QProcessEnvironment>
#include <unistd.h>

namespace ado {

namespace {

QString localCluster(const QString& user) {
  const auto env = QProcessEnvironment::systemEnvironment();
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
  return QString("host=%1/run user=%2 dbname=catastif").arg(data, user);
}

}  // namespace

QString defaultConnectionString() {
  if (const QString db = qEnvironmentVariable("CATASTIF_DB"); !db.isEmpty()) return db;
  return localCluster(QString::fromLatin1(kApplicationRole));
}

QString adminConnectionString() {
  for (const char* name : {"CATASTIF_ADMIN_DB", "CATASTIF_DB"})
    if (const QString db = qEnvironmentVariable(name); !db.isEmpty()) return db;
  return localCluster(QStringLiteral("catastif"));
}

}  // namespace ado
