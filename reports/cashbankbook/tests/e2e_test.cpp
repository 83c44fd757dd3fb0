// From the host's menu to the viewer and a PDF, on the fixture company: the bank register in EUR,
// then the cash register in lei on the same window.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/cashbankbook/rptstoc.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;

// Types a name into txtCont, looks it up and takes the first row.
void choose(cashbankbook::RptStoc* w, const QString& name) {
  frame::FrameController& fc = w->controller();
  w->controls().setText("txtCont", name);
  int enter = frame::key::Enter;
  fc.keyDown("txtCont", enter, 0);
  ASSERT_TRUE(w->controls().visible("fraGrid"));
  int pick = frame::key::Enter;
  fc.keyPress("Grid", pick);
}

}  // namespace

TEST(CashBankBookEndToEnd, FromTheMenuThroughTheViewerToAPdf) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Cbb";
  session.company.id = cashbankbook_fixture::companyId();
  session.workingDate = QDate(2026, 3, 31);
  session.connection = cashbankbook_fixture::connection();
  host::Launcher launcher(&session);

  cashbankbook::RptStoc* w = host::testkit::openFromMenu<cashbankbook::RptStoc>(launcher, "Registru de Banca");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Registru de Banca");
  EXPECT_EQ(w->as<forms::ComboBox>("cmbValuta")->List(1), "EUR");
  EXPECT_EQ(w->as<forms::DatePicker>("LaData")->Value(), QDate(2026, 3, 31));

  // Without a choice the report button asks for a bank.
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_EQ(messages.prompts(), QStringList{"Alegeti o banca!"});
  messages.clear();

  w->as<forms::DatePicker>("DeLaData")->setValue(QDate(2026, 3, 1));
  w->as<forms::ComboBox>("cmbValuta")->setListIndex(1);
  choose(w, "Banca/valut/");
  // The field holds at most 30 characters of the name.
  EXPECT_EQ(w->controls().text("txtCont"), "Banca Transilvania – cont valu");
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRCValuta");
  const QString page = allPages(w);
  for (const QString& shown : QStringList{"REGISTRU DE BANCA pentru valuta:", "EUR", "SC Țara Bârsei Comerț SRL", "5124.01",
                                          "1.195,00", "6.023,00", "Furnizorul Ștefănescu", "252,00", "Reevaluare martie"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  // The closing balance of each day and of the period: the last day's is the period's; the lei of the receipts and
  // of the payments stand apart.
  const auto printed = [&w](const QString& object) {
    QStringList out;
    const auto doc = w->viewer()->document();
    for (int p = 0; p < doc->pageCount(); ++p)
      for (const report::Item& it : doc->pages[p].items)
        if (it.objectName() == object) out << it.text;
    return out;
  };
  const auto expectClosings = [&] {
    const QStringList days = printed("SoldZi"), end = printed("SFD") + printed("SFC");
    ASSERT_FALSE(days.isEmpty());
    ASSERT_EQ(end.size(), 2);
    EXPECT_TRUE(end.contains(days.last().startsWith(u'-') ? days.last().mid(1) : days.last())) << days.join(u'|').toStdString();
    EXPECT_TRUE(allPages(w).contains("SOLD FINAL"));
  };
  expectClosings();
  EXPECT_EQ(printed("TotalLEI").size(), 1);
  EXPECT_EQ(printed("TotalLEIPl").size(), 1);
  EXPECT_NE(printed("TotalLEI"), printed("TotalLEIPl"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath("registru.pdf");
  w->viewer()->exportTo(pdf);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("REGISTRU DE BANCA")) << text.toStdString();
  EXPECT_TRUE(text.contains("Furnizorul")) << text.toStdString();

  // The cash register on the same window, cumulated, in lei.
  ASSERT_EQ(host::testkit::openFromMenu<cashbankbook::RptStoc>(launcher, "Registru de Casa"), w);
  EXPECT_EQ(w->Caption(), "Registru de Casa");
  w->as<forms::DatePicker>("DeLaData")->setValue(QDate(2026, 3, 1));
  w->as<forms::ComboBox>("txtGrupaProdus")->setListIndex(1);
  choose(w, "Casieria");
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRCLeiCumulat");
  const QString cumulated = allPages(w);
  for (const QString& shown : QStringList{"REGISTRU DE CASA", "01/03/2026 - 31/03/2026", "1.369,00", "Diverse", "-23,80",
                                          "Client fără categorie"})
    EXPECT_TRUE(cumulated.contains(shown)) << shown.toStdString() << "\n" << cumulated.toStdString();
  expectClosings();
}
