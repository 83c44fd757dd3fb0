// The program's usage, asked on a machine without a screen (over ssh: no DISPLAY, no Qt platform
// chosen, nothing else in the environment but PATH): printed, never an abort in the platform plugin.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(Usage, PrintedWithoutAScreen) {
  struct Case {
    QStringList args;
    int status;
    bool onStdout;  // the usage asked for goes to standard output, a wrong option's to standard error
    const char* text;
  };
  const Case cases[] = {
      {{"--help"}, 0, true, "Folosire: catastif [--user NUME --password-stdin]"},
      {{"-h"}, 0, true, "catastif run --help"},
      {{"run", "--help"}, 0, true, "Folosire: catastif run <ProgID> --user NUME --password-stdin"},
      {{"--user"}, 2, false, "Folosire: catastif [--user NUME --password-stdin]"},
      {{"--nimic"}, 2, false, "Folosire: catastif [--user NUME --password-stdin]"},
      {{"run"}, 2, false, "Folosire: catastif run <ProgID>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess p;
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CATASTIF_EXE), c.args);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
    EXPECT_TRUE((c.onStdout ? out : err).contains(QString::fromUtf8(c.text)))
        << "stdout: " << out.toStdString() << "\nstderr: " << err.toStdString();
  }
}

}  // namespace
