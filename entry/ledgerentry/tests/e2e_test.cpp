// From the host's menu: the predefined entries open on the demo company, listing the demo's own entries, and
// the entry object is released when the window closes.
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
  // The demo's own entries, by number.
  QStringList listed;
  for (int r = 1; r < w->Grid->Rows(); ++r)
    listed << w->Grid->TextMatrix(r, w->Grid->Cols() - 2) + " " + w->Grid->TextMatrix(r, w->Grid->Cols() - 1);
  EXPECT_EQ(listed, QStringList({"1 Salarii lunare – statul de plată cu reținerile și contribuțiile",
                                 "2 Plata salariilor prin bancă",
                                 "3 Chirie spațiu comercial – factura lunară a proprietarului",
                                 "4 Amortizarea lunară a mijloacelor fixe – utilaje și mijloace de transport",
                                 "5 Comisioane bancare reținute din extras – „Banca Comercială”"}));
  EXPECT_EQ(ledgerentry::testing::storedEntry(2),
            "Plata salariilor prin bancă: 1 421 Personal - salarii datorate | "
            "Plata salariilor prin bancă: 2 5121.1 Banca Comerciala - lei");
  EXPECT_EQ(launcher.held(), 1);
  messages.answer(outside::mb::Yes);
  w->ConfirmLeaveForm();
  entry::testkit::settle();
  EXPECT_FALSE(alive);
  EXPECT_EQ(launcher.held(), 0);
}
