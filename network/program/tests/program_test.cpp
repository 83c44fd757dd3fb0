// The program inside the test's process: its entry on the host's connection text, moving between the
// filter and the analysis windows, and every way it ends.
#include "fixture.h"
#include "session.h"

#include "network/program/clsoptexe.h"
#include "network/program/program.h"
#include "network/program/filterwindow.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QThread>
#include <gtest/gtest.h>

using namespace network;

namespace {

qint64 backend(ado::Connection* c) { return c->Execute("SELECT pg_backend_pid()")->fields()[0].Value().toLongLong(); }

// Whether the server still has the session (it leaves a moment after its client closed it).
bool backendAlive(qint64 pid) {
  for (int i = 0; i < 50; ++i) {
    if (testing_db::connection()
            ->Execute("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", {pid})
            ->fields()[0].Value().toInt() == 0)
      return false;
    QThread::msleep(100);
  }
  return true;
}

}  // namespace

TEST(OrderNetworkProgram, WorksInTheHostsCompanyYearAndASecondEntryReplacesTheConnection) {
  ProgramUnderTest t;
  t.start(fixture::schema(), QDate(fixture::year(), 1, 31));
  ASSERT_TRUE(t.p.NetworkConnection());
  EXPECT_EQ(t.p.NetworkConnection()->Company(), fixture::schema());
  EXPECT_EQ(t.p.WorkingDate, QDate(fixture::year(), 1, 31));
  EXPECT_EQ(t.p.AppFolder, "/opt/catastif");
  // The frame with the filter window, its defaults from the working date (31 January: deliveries to
  // the end of February).
  EXPECT_TRUE(t.p.frame()->isVisible());
  EXPECT_EQ(t.p.frame()->Caption(), "OrderNetwork");
  EXPECT_TRUE(t.p.filter()->isVisible());
  EXPECT_EQ(t.shownMenus(), "O&rderNetwork |  | &Iesire");
  const OrderChoice d = t.p.filter()->choice();
  EXPECT_EQ(d.deLaCCE, QDate(fixture::year(), 1, 1));
  EXPECT_EQ(d.laCCE, QDate(fixture::year(), 1, 31));
  EXPECT_EQ(d.laCCL, QDate(fixture::year(), 2, 1).addMonths(1).addDays(-1));
  EXPECT_EQ(d.laCPL, d.laCCL);

  const qint64 first = backend(t.p.NetworkConnection());
  t.start(fixture::otherSchema());  // a company of last year
  EXPECT_EQ(t.p.NetworkConnection()->Company(), fixture::otherSchema());
  EXPECT_FALSE(backendAlive(first));
  EXPECT_TRUE(t.ends.isEmpty());

  // A company-year that is not there: the entry fails, the connection in use stays.
  clsOptExe entry;
  try {
    entry.Incarca(t.hostText(fixture::schema()).replace(fixture::schema(), "nu_este_1999"), QDateTime(), "", 0, "");
    ADD_FAILURE() << "opened";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.Description, "Baza de date \"nu_este_1999\" nu exista.");
  }
  EXPECT_EQ(t.p.NetworkConnection()->Company(), fixture::otherSchema());
}

TEST(OrderNetworkProgram, TheAnalysisNeedsAProductAndNothingFoundBringsTheFilterBack) {
  outside::FakeMessages messages;
  ProgramUnderTest t;
  t.start();
  t.choose("O&rderNetwork");
  EXPECT_EQ(messages.last().prompt, "Alegeti un produs!");
  EXPECT_EQ(messages.last().title, "Atentie!");
  EXPECT_TRUE(t.p.filter()->isVisible());
  EXPECT_FALSE(t.p.analysisLoaded());

  t.p.ChosenProductCode = fixture::kTort;
  t.choose("O&rderNetwork");
  EXPECT_FALSE(t.p.filter()->isVisible());
  EXPECT_TRUE(t.p.analysis()->isVisible());
  EXPECT_EQ(t.shownMenus(), "Filtreaza &Date | &Analiza | Ti&pareste Ecran | &Iesire");
  // The frame nodes and the critical path: the eggs' 0.5 days of sponge and the cake's 1 day.
  EXPECT_EQ(t.p.AllNetwork.AllNodes.size(), 12);
  EXPECT_EQ(t.p.AllNetwork.node("Fn")->Distance, 1.5);
  EXPECT_TRUE(t.p.AllNetwork.link("BLAT-TORT-ȘĂ")->Critical);
  EXPECT_FALSE(t.p.AllNetwork.link("CREMĂ-TORT-ȘĂ")->Critical);
  EXPECT_EQ(messages.calls().size(), 1);

  // Back to the filter: the network stays until the next build.
  t.choose("Filtreaza &Date");
  EXPECT_TRUE(t.p.filter()->isVisible());
  EXPECT_FALSE(t.p.analysis()->isVisible());
  EXPECT_EQ(t.p.AllNetwork.AllNodes.size(), 12);

  t.p.filter()->controls().setText("txtCP", "CP 9");  // no such order
  t.choose("O&rderNetwork");
  EXPECT_EQ(messages.last().prompt,
            "Toate comenzile selectate au fost realizate sau nu aveti create fisele tehnologice aferente acestor "
            "comenzi!");
  EXPECT_TRUE(t.p.filter()->isVisible());
  EXPECT_FALSE(t.p.analysis()->isVisible());
  EXPECT_EQ(t.p.AllNetwork.AllNodes.size(), 0);
  EXPECT_TRUE(t.ends.isEmpty());
}

TEST(OrderNetworkProgram, EveryWayOfEndingEndsTheProgramOnceWithCodeZero) {
  outside::FakeMessages messages;
  struct Case {
    const char* what;
    std::function<void(ProgramUnderTest&)> act;
  };
  const Case cases[] = {
      {"Iesire in fereastra de analiza",
       [](ProgramUnderTest& t) {
         t.p.ChosenProductCode = fixture::kTort;
         t.choose("O&rderNetwork");
         t.choose("&Iesire");
       }},
      {"Iesire in filtru dupa o analiza",
       [](ProgramUnderTest& t) {
         t.p.ChosenProductCode = fixture::kTort;
         t.choose("O&rderNetwork");
         t.choose("Filtreaza &Date");
         t.choose("&Iesire");
       }},
      {"Iesire in filtru inainte de orice analiza", [](ProgramUnderTest& t) { t.choose("&Iesire"); }},
      {"cadrul inchis inainte de orice analiza", [](ProgramUnderTest& t) { t.p.frame()->close(); }},
      {"cadrul inchis cu analiza deschisa",
       [](ProgramUnderTest& t) {
         t.p.ChosenProductCode = fixture::kTort;
         t.choose("O&rderNetwork");
         t.p.frame()->close();
       }},
      {"societate fara fise tehnologice",
       [](ProgramUnderTest& t) {
         t.start(fixture::otherSchema());
         t.p.ChosenProductCode = fixture::kTort;
         t.choose("O&rderNetwork");
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ProgramUnderTest t;
    t.start();
    const qint64 pid = backend(t.p.NetworkConnection());
    k.act(t);
    QApplication::processEvents();
    EXPECT_EQ(t.ends, QList<int>{0});
    EXPECT_EQ(t.p.NetworkConnection(), nullptr);
    EXPECT_FALSE(backendAlive(pid));
    EXPECT_EQ(t.p.AllNetwork.AllNodes.size(), 0);
  }
  EXPECT_EQ(messages.last().prompt, "Nu exista nici o fisa tehnologica!");
}
