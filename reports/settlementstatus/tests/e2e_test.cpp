// From the host's menu to the viewer and a PDF, on the fixture company: the client receipts split over
// their invoices for one client chosen by name, then the supplier payments in lei on the same window.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/settlementstatus/rptstoc.h"

#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;

// Types a text into a lookup field, lists it and takes the first row.
void choose(settlementstatus::RptStoc* w, const QString& field, const QString& text) {
  frame::FrameController& fc = w->controller();
  w->controls().setText(field, text);
  int enter = frame::key::Enter;
  fc.keyDown(field, enter, 0);
  ASSERT_TRUE(w->controls().visible("fraGrid")) << field.toStdString();
  int pick = frame::key::Enter;
  fc.keyPress("Grid", pick);
}

}  // namespace

TEST(SettlementEndToEnd, FromTheMenuThroughTheViewerToAPdf) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Sit";
  session.company.id = settlement_fixture::companyId();
  session.workingDate = QDate(2026, 3, 31);
  session.connection = settlement_fixture::connection();
  host::Launcher launcher(&session);

  settlementstatus::RptStoc* w = host::testkit::openFromMenu<settlementstatus::RptStoc>(launcher, "Situatie Incasari");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "CLIENTI: Incasari Clienti");
  EXPECT_EQ(w->as<forms::DatePicker>("LaData")->Value(), QDate(2026, 3, 31));

  // The client by a part of its name; the cash-register client is never offered.
  choose(w, "txtCodClient", "/Ţăranu/");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->controller().chosen("CodClientAles"), settlement_fixture::kClient);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRIncPlati");
  const QString page = allPages(w);
  for (const QString& shown : QStringList{"Incasari Defalcate", "31/03/2026", "Client:", settlement_fixture::kClientName,
                                          "F 102", "595,00", "NEREPARTIZAT", "CH 11", "1.869,00"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("F 201")) << page.toStdString();
  const QString text = pdfText(w);
  EXPECT_TRUE(text.contains("Incasari Defalcate")) << text.toStdString();
  EXPECT_TRUE(text.contains("NEREPARTIZAT")) << text.toStdString();

  // The supplier payments in lei on the same window.
  ASSERT_EQ(host::testkit::openFromMenu<settlementstatus::RptStoc>(launcher, "Situatie Plati"), w);
  EXPECT_EQ(w->Caption(), "FURNIZORI: Plati furnizori");
  w->as<forms::ComboBox>("CmbValuta")->setListIndex(1);
  w->as<forms::ComboBox>("cmbTipPlata")->setListIndex(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRIncPlatiRol");
  const QString lei = allPages(w);
  for (const QString& shown : QStringList{"Plati Defalcate - Echivalent Lei", "Furnizor:", settlement_fixture::kSupplierName,
                                          "A 1", "1.000,00", "A 3", "357,00", "1.357,00"})
    EXPECT_TRUE(lei.contains(shown)) << shown.toStdString() << "\n" << lei.toStdString();
}
