#pragma once
// A PostgreSQL cluster of a test's own, made and driven by scripts/db in a temporary folder: for the
// tests that stop, restart or inspect the server itself, which the shared cluster must never see.
#include <QString>
#include <QTemporaryDir>

namespace testing_db {

class OwnCluster {
public:
  enum Kind { Working, Test };  // scripts/db start, scripts/db start --test
  explicit OwnCluster(Kind kind = Test);
  ~OwnCluster();  // stops the server; the folder goes with the object
  OwnCluster(const OwnCluster&) = delete;
  OwnCluster& operator=(const OwnCluster&) = delete;

  bool ok() const { return ok_; }
  QString output() const { return output_; }  // what the last scripts/db command printed

  // Runs scripts/db with these arguments on this cluster; its exit status.
  int db(const QStringList& args);
  // The superuser's connection string to the database `catastif` of this cluster.
  QString adminConnectionString() const;
  // The same server as role `user`.
  QString connectionString(const QString& user) const;
  QString dataFolder() const { return data_; }

private:
  QTemporaryDir dir_;
  QString data_;
  QString output_;
  bool ok_ = false;
};

}  // namespace testing_db
