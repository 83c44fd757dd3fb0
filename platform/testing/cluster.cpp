#include "platform/testing/cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace testing_db {

OwnCluster::OwnCluster(Kind kind) : dir_(QDir::tempPath() + "/catastif-cluster-XXXXXX") {
  if (!dir_.isValid()) return;
  // The server's own user (postgres, when the tests run as root) must be able to enter the folder.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                         QFile::ExeOther);
  data_ = dir_.path() + "/pg";
  ok_ = db(kind == Test ? QStringList{"start", "--test"} : QStringList{"start"}) == 0;
}

OwnCluster::~OwnCluster() {
  if (!data_.isEmpty() && QFile::exists(data_ + "/cluster/PG_VERSION")) db({"stop"});
}

int OwnCluster::db(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("CATASTIF_DB");
  env.remove("CATASTIF_ADMIN_DB");
  env.remove("CATASTIF_LOCAL_DB");
  env.insert("CATASTIF_DATA", data_);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(CATASTIF_SOURCE_DIR "/scripts/db"), args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    output_ = "scripts/db did not finish";
    return -1;
  }
  output_ = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString OwnCluster::adminConnectionString() const { return connectionString("catastif"); }

QString OwnCluster::connectionString(const QString& user) const {
  return QString("host=%1/run user=%2 dbname=catastif").arg(data_, user);
}

}  // namespace testing_db
