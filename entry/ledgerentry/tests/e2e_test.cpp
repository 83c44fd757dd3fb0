// From the host's menu: the predefined entries open on the demo company and the entry object is released
// when the window closes.
#include "entry/common/testkit/doubles.h"
#include "entry/ledgerentry/inrgcont.h"
#include "entry/ledgerentry/tests/fixture.h"
#include "host/launcher.h"
#include "host/menu.h"
#include "host/session.h"
#include "platform/forms/flexgrid.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(LedgerEntryEndToEnd, TheMenuRowOpensTheEntriesAndLetsGoOnClose) {
  ado::Connection* c = ledgerentry::testing::company();
  c->Execute("DELETE FROM zConta_LiniiDef");
  c->Execute("DELETE FROM zConta_IDef");
  c->Execute("INSERT INTO zConta_IDef (IdInregistrare, Descriere) VALUES (3, 'Închidere TVA lunară')");
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Demo";
  session.company.id = 1;
  session.userId = 1;
  session.workingDate = QDate(QDate::currentDate().year(), 12, 15);
  session.connection = c;
  host::Launcher launcher(&session);
  const host::MenuEntry* row = nullptr;
  for (const host::MenuEntry& e : host::menuTable())
    if (e.caption == QLatin1String("Inregistrari Contabile Predefinite")) row = &e;
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(launcher.launch(*row)) << messages.prompts().join("|").toStdString();
  ledgerentry::InrgCont* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<ledgerentry::InrgCont*>(t); e && e->isVisible()) w = e;
  ASSERT_NE(w, nullptr);
  QPointer<ledgerentry::InrgCont> alive(w);
  EXPECT_EQ(w->Caption(), "Inregistrari Contabile Predefinite");
  EXPECT_EQ(w->Grid->TextMatrix(1, w->Grid->Cols() - 1), "Închidere TVA lunară");
  EXPECT_EQ(launcher.held(), 1);
  messages.answer(outside::mb::Yes);
  w->ConfirmLeaveForm();
  entry::testkit::settle();
  EXPECT_FALSE(alive);
  EXPECT_EQ(launcher.held(), 0);
}
