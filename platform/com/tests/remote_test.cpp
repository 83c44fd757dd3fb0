#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/com/remote.h"
#include "sample_env.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace {

QByteArray procFile(qint64 pid, const char* name) {
  QFile f(QString("/proc/%1/%2").arg(pid).arg(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where a descriptor's link points ("pipe:[1234]", "/dev/pts/0").
QString link(const QString& path) {
  char target[256] = {};
  const ssize_t n = ::readlink(path.toLocal8Bit().constData(), target, sizeof target - 1);
  return n > 0 ? QString::fromLocal8Bit(target, int(n)) : QString();
}

bool alive(qint64 pid) {
  // a finished child that nobody reaped yet still has an entry: look at its state
  const QByteArray stat = procFile(pid, "stat");
  return !stat.isEmpty() && !stat.contains(") Z");
}

TEST(ProgramServer, TheConnectionStringReachesTheProgramThroughThePipeOnly) {
  useSampleComponents();
  const QString secret = "host=/tmp/x user=catastif password=Secret-42 dbname=catastif";
  std::unique_ptr<QObject> o(com::createObject("sampleserver.CLSPROGRAM"));
  auto* remote = qobject_cast<com::RemoteObject*>(o.get());
  ASSERT_TRUE(remote);
  const qint64 pid = remote->processId();
  ASSERT_GT(pid, 0);

  com::invoke(o.get(), "Incarca", {secret, QDateTime(QDate(2026, 3, 31), QTime()), "Demo"});
  EXPECT_EQ(com::invoke(o.get(), "Conexiune").toString(), secret);
  EXPECT_EQ(com::invoke(o.get(), "Data").toString(), "31/03/2026");
  EXPECT_EQ(com::invoke(o.get(), "Pid").toLongLong(), pid);
  EXPECT_FALSE(procFile(pid, "cmdline").contains("Secret-42"));
  EXPECT_FALSE(procFile(pid, "environ").contains("Secret-42"));
  // The program holds none of the caller's standard channels: each is a pipe of the host's own (a program left up
  // with its windows had held the caller's error output, and a script reading it waited for ever).
  for (int fd : {0, 1, 2}) {
    SCOPED_TRACE(fd);
    const QString mine = link(QString("/proc/self/fd/%1").arg(fd));
    const QString its = link(QString("/proc/%1/fd/%2").arg(pid).arg(fd));
    EXPECT_TRUE(its.startsWith("pipe:")) << its.toStdString();
    EXPECT_NE(its, mine);
  }

  QVariantList args{4.25};
  com::invoke(o.get(), "Dubleaza", args);
  EXPECT_DOUBLE_EQ(args[0].toDouble(), 8.5);

  try {
    com::invoke(o.get(), "Esueaza", {3021});
    ADD_FAILURE();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Number, 3021);
    EXPECT_EQ(e.Description, "Eroare in program");
  }
  EXPECT_EQ(errorNumber([&] { com::invoke(o.get(), "NuExista"); }), 438);
  // objects cannot cross into another process
  EXPECT_EQ(errorNumber([&] { com::invoke(o.get(), "Incarca", {QVariant::fromValue(o.get()), QDateTime(), ""}); }), 13);

  // Released with no window open, the program ends.
  o.reset();
  QElapsedTimer t;
  t.start();
  while (alive(pid) && t.elapsed() < 30000) QThread::msleep(20);
  EXPECT_FALSE(alive(pid));
}

TEST(ProgramServer, AClassTheProgramDoesNotServeOrAProgramThatIsMissingIs429) {
  useSampleComponents();
  const auto info = com::Registry::instance().find("SampleServer.clsProgram");
  ASSERT_TRUE(info);
  EXPECT_EQ(errorNumber([&] { com::RemoteObject r(info->file, "clsNimic"); }), 429);
  EXPECT_EQ(errorNumber([&] { com::RemoteObject r(info->file + "-lipsa", "clsProgram"); }), 429);
}

}  // namespace
