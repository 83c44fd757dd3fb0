// The program as the host runs it: a process of its own started from the menu row, the company-year
// of the host's connection reaching it through the pipe, and the host letting go of it when it ends.
#include "fixture.h"

#include "host/launcher.h"
#include "host/menu.h"
#include "host/session.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/com/remote.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace {

void usePrograms() {
  static bool done = false;
  if (!done) {
    com::Registry::instance().scan(QStringLiteral(CATASTIF_PLUGIN_DIR));
    done = true;
  }
}

// The order network programs this test started that are still running.
QList<qint64> programs() {
  QList<qint64> out;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
    if (stat.contains("(catastif-ordern") && rest.size() > 1 && rest[0] != "Z" && rest[1].toLongLong() == ::getpid())
      out << pid;
  }
  return out;
}

// Runs the event loop until `done` holds or 30 s passed (a loaded machine).
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return done();
}

// DDL goes around the translator.
void renameSchema(const QString& from, const QString& to) {
  PQclear(PQexec(testing_db::connection()->raw(), ("ALTER SCHEMA " + from + " RENAME TO " + to).toUtf8().constData()));
}

struct Host {
  host::Session s;
  std::unique_ptr<ado::Connection> conn = std::make_unique<ado::Connection>();
  explicit Host(const QString& schema, int year) {
    usePrograms();
    fixture::cakes();
    conn->Open(testing_db::applicationConnectionString());
    conn->SetCompany(schema);
    s.connection = conn.get();
    s.company = {7, schema.section('_', 0, 0), "Cofetăria „Ștefăniță”", year, "CUMP"};
    s.workingDate = QDate(year, 3, 31);
    s.appFolder = QDir::tempPath();
  }
};

}  // namespace

TEST(OrderNetworkProcess, TheMenuRowStartsTheProgramAndTheHostDropsItWhenItEnds) {
  outside::FakeMessages messages;
  Host h(fixture::schema(), fixture::year());
  host::Launcher l(&h.s);
  const host::MenuEntry* e = host::findEntry("OrderNetwork.clsOptExe");
  ASSERT_TRUE(e);
  ASSERT_TRUE(l.launch(*e)) << messages.last().prompt.toStdString();
  EXPECT_EQ(l.held(), 1);
  ASSERT_EQ(programs().size(), 1);

  // Killed: the host goes on and lets go of it.
  ::kill(pid_t(programs().first()), SIGKILL);
  EXPECT_TRUE(waitFor([&] { return l.held() == 0; }));
  EXPECT_TRUE(messages.calls().isEmpty());

  // A host on a company-year that went away meanwhile: the program's entry fails with the server's
  // word, nothing is held and the program, released without a window, ends.
  Host gone(fixture::otherSchema(), fixture::year() - 1);
  renameSchema(fixture::otherSchema(), "zeta_mutata");
  host::Launcher l2(&gone.s);
  EXPECT_FALSE(l2.launch(*e));
  renameSchema("zeta_mutata", fixture::otherSchema());
  EXPECT_EQ(messages.last().prompt,
            QStringLiteral("-2147217865 - Baza de date \"%1\" nu exista.").arg(fixture::otherSchema()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(l2.held(), 0);
  EXPECT_TRUE(waitFor([] { return programs().isEmpty(); }));
}

TEST(OrderNetworkProcess, ACallOnAProgramThatEndedFailsAsTheRemoteCallDoes) {
  Host h(fixture::schema(), fixture::year());
  std::unique_ptr<QObject> o(com::createObject("OrderNetwork.clsOptExe"));
  auto* remote = qobject_cast<com::RemoteObject*>(o.get());
  ASSERT_TRUE(remote);
  com::invoke(o.get(), "Incarca", {h.conn->ConnectionString(), QDateTime(h.s.workingDate, QTime()), "Retea", 7, ""});
  // A connection text with quotes and a NUL stays a value: refused by the server, never run.
  try {
    com::invoke(o.get(), "Incarca", {QStringLiteral("dbname='x'; DROP TABLE pft; --' \u0000"), QDateTime(), "", 0, ""});
    ADD_FAILURE() << "opened";
  } catch (const com::Error& err) {
    EXPECT_NE(err.Number, 0);
  }
  EXPECT_EQ(testing_db::connection(fixture::schema())->Execute("SELECT count(*) FROM pft")->fields()[0].Value().toInt(), 12);
  ::kill(pid_t(remote->processId()), SIGKILL);
  EXPECT_TRUE(waitFor([&] { return !remote->running(); }));
  try {
    com::invoke(o.get(), "Incarca", {h.conn->ConnectionString(), QDateTime(), "", 0, ""});
    ADD_FAILURE() << "called";
  } catch (const com::Error& err) {
    EXPECT_EQ(err.Number, -2147023170);
  }
}
