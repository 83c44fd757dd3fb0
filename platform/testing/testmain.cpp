// Main of every test binary: a QApplication on the offscreen platform (windows are exercised through
// their controls without a display), then GoogleTest.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without TZ the C library reads the zone file again for every local date it builds.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  // The statements of failed operations are logged in a folder of this run, not in the developer's own log.
  QTemporaryDir logs;
  if (qEnvironmentVariableIsEmpty("CATASTIF_ERROR_LOG")) qputenv("CATASTIF_ERROR_LOG", (logs.path() + "/erori-sql.log").toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
