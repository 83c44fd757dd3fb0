// From the host's menu to the viewer and a PDF on the fixture company: the current client balances in
// euro at the latest rate, then a click on a partner code that opens the partner card up to 31 January
// of the next year.
#include "host/testkit/menu.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/positionsatdate/tests/fixture.h"
#include "reports/simplepositions/rptstoc.h"
#include "platform/testing/testdb.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;

class FakeCard : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  static inline QVariantList last;
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection*, const QDateTime& DataProgram, const QString& Soc,
                        const QString& CodTert = QString(), const QDateTime& LaData = QDateTime(), int = 0) {
    last = {argTipRaport, DataProgram.date(), Soc, CodTert, LaData.date()};
  }
};

}  // namespace

TEST(SimplePositionsEndToEnd, FromTheMenuInEuroToAPdfAndTheCard) {
  ado::Connection* c = positions_fixture::connection();
  // Rates: the latest above 0 is of 15 December; a later day holds 0. Every day with sales has its row.
  c->Execute("INSERT INTO [Curs Valutar] (Data, EUR, USD) SELECT DISTINCT CAST([Data Documentului] AS date), 4.9, 4.5 "
             "FROM Cap_IESIRI");
  c->Execute("INSERT INTO [Curs Valutar] (Data, EUR, USD) VALUES ('2026-12-15', 5, 4.6), ('2026-12-16', 0, 0)");
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Pozitii";
  session.workingDate = QDate(2026, 12, 17);
  session.connection = c;
  host::Launcher launcher(&session);

  simplepositions::RptStoc* w =
      host::testkit::openFromMenu<simplepositions::RptStoc>(launcher, "Solduri curente Clienti");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Balanta Curenta Clienti");
  auto* currency = w->as<forms::ComboBox>("CmbValuta");
  ASSERT_EQ(currency->List(1), "EUR");
  currency->setListIndex(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRBalantaS");
  const QString page = allPages(w);
  for (const QString& shown : QStringList{"Curenta", " = in EUR la cursul: 5 lei, din data: 15/12/2026 = ", "83,60", "100,00",
                                          "-16,40", "Export Ștefănești SRL", "-114,20"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  const QString pdf = pdfText(w);
  EXPECT_TRUE(pdf.contains("Curenta")) << pdf.toStdString();

  // The partner code of the first line: the card runs to 31 January after the working year.
  com::ScopedFactory card("PartnerAccounts.clsPartnerAccounts", [](QObject* p) { return new FakeCard(p); });
  const auto doc = w->viewer()->document();
  const auto codes = doc->itemsOf("Field7");
  ASSERT_FALSE(codes.isEmpty());
  const report::ClickInfo info = doc->hitTest(0, codes.first()->rect.center());
  ASSERT_EQ(info.hit, 5);
  bool useDefault = true;
  emit w->viewer()->FieldClicked(0, 0, info, useDefault);
  ASSERT_EQ(FakeCard::last.size(), 5);
  EXPECT_EQ(FakeCard::last[0], "Cartela Client");
  EXPECT_EQ(FakeCard::last[3], "CL-050");
  EXPECT_EQ(FakeCard::last[4], QDate(2027, 1, 31));
}

#include "e2e_test.moc"
