#pragma once
// The program inside the test's process, its end recorded instead of leaving the process.
#include "fixture.h"

#include "network/program/clsoptexe.h"
#include "network/program/program.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// The program with its end recorded instead of leaving the process; its windows go after each test.
struct ProgramUnderTest {
  network::Program& p = network::Program::instance();
  QList<int> ends;
  ProgramUnderTest() {
    fixture::cakes();
    p.ender = [this](int code) { ends << code; };
  }
  ~ProgramUnderTest() {
    delete p.frame();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The host's connection text for a company-year, as the menu row passes it.
  static QString hostText(const QString& schema) {
    ado::Connection host;
    host.Open(testing_db::applicationConnectionString());
    host.SetCompany(schema);
    return host.ConnectionString();
  }
  // The orders are of March: a working date at its end reaches them.
  void start(const QString& schema = fixture::schema(), const QDate& day = QDate(fixture::year(), 3, 31)) {
    network::clsOptExe entry;
    entry.Incarca(hostText(schema), QDateTime(day, QTime()), "Retea", 7, "/opt/catastif");
  }
  // Chooses an entry of the frame's menu bar as the user does.
  void choose(const QString& caption) {
    for (QAction* a : p.frame()->shownMenuBar()->actions())
      if (a->text() == caption) {
        a->trigger();
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no menu " << caption.toStdString();
  }
  QString shownMenus() {
    QStringList out;
    for (QAction* a : p.frame()->shownMenuBar()->actions())
      if (a->isVisible()) out << a->text();
    return out.join(" | ");
  }
};

}  // namespace
