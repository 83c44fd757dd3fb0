// From the entry class created by ProgID to the stock valuation of March in the viewer, a PDF and a
// printout: the months the depots' closing dates allow, each depot's stock at its own weighted average
// price, and a window that only says why when a depot has not validated its documents.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/decor.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/goodsworth/months.h"
#include "reports/goodsworth/window.h"

#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString soc() { return QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()); }

// The depots' closing dates back to none, so that a case may set earlier ones.
void openDepots(ado::Connection* c) {
  for (const char* code : {"vdf", "vdc", "vos"}) testing_db::reopenValidatedPeriods(*c, QString::fromLatin1(code));
}

goodsworth::frmDescPUMP* open(ado::Connection* c) {
  QObject* entry = com::createObject("GoodsWorth.ClsGoodsWorth");
  com::invoke(entry, "DescarcaPUMP", QVariantList{QVariant::fromValue(c), soc(), stockfixture::companyId()});
  delete entry;
  return frame::testkit::openedWindow<goodsworth::frmDescPUMP>();
}

QVariant day(int month, int d) { return QDateTime(stockfixture::day(month, d), QTime()); }

}  // namespace

TEST(GoodsWorthEndToEnd, MarchValuedPerDepotFromTheEntryToAPdfAndThePrinter) {
  outside::FakeMessages messages;
  ado::Connection* c = stockfixture::connection();
  // Three products of the shop and the central depot at the end of March.
  testing_db::insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "Unitate De Vanzare"},
                         {{"EV-ULEI-01", "Ulei floarea-soarelui presat la rece Ţara Bârsei 1", "MARFURI", "ALIM-FAINA", "l"},
                          {"EV-ZAHAR-02", "Zahăr tos", "MARFURI", "ALIM-FAINA", "kg"},
                          {"EV-OTET-03", "Oţet de mere", "MARFURI", "ALIM-FAINA", "l"}});
  testing_db::insertRows(c, "StatisticaProduse", {"Cod Produs", "IdDepozit", "Luna", "Stoc Cantitativ", "PUMP"},
                         {{"EV-ULEI-01", 1, 3, 10, 2}, {"EV-ULEI-01", 2, 3, 30, 4},
                          {"EV-ZAHAR-02", 1, 3, 5, 3.1}, {"EV-ZAHAR-02", 2, 3, -5, 3.1},
                          {"EV-OTET-03", 1, 3, -3, 5}});
  // The suppliers' latest closing date is 31 May, the clients' 31 March, the others' 30 April.
  openDepots(c);
  c->Execute(QStringLiteral("UPDATE Depozite SET Furnizori = CASE Depozit WHEN 1 THEN ? WHEN 2 THEN ? ELSE ? END, "
                            "Clienti = ?, Altele = ?"),
             {day(5, 31), day(3, 31), day(4, 30), day(3, 31), day(4, 30)});

  auto* w = open(c);
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Evaluare Stoc");
  auto* months = w->as<forms::ComboBox>("cmbLuna");
  ASSERT_EQ(months->ListCount(), 3);
  EXPECT_EQ(months->List(2), "Martie");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();

  months->setListIndex(2);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  // 10 at 2,00 and 30 at 4,00: 40 worth 140,00 at 3,5000; a stock of -3 is listed; +5 and -5 is none.
  for (const QString& shown : {QString("EVALUAREA STOCURILOR"), QString("Martie"), QString("CUMP"),
                               QString("Ulei floarea-soarelui presat la rece Ţara Bârsei 1"), QString("40,000"),
                               QString("3,5000"), QString("140,00"), QString("-3,000"), QString("-15,00")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("EV-ZAHAR-02"));
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("EVALUAREA STOCURILOR"));

  // Printing: both bands white on paper, their colours back on the screen.
  auto rpt = w->currentReport();
  QList<QColor> printed;
  rpt->onFormat("Section4", [&](report::FormatContext& f) { printed << f.object("Verde").back; });
  QTemporaryDir dir;
  rpt->printer().setOutputFormat(QPrinter::PdfFormat);
  rpt->printer().setOutputFileName(dir.filePath("evaluare.pdf"));
  QTimer::singleShot(100, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  bool useDefault = true;
  w->PrintReport(useDefault);
  EXPECT_FALSE(useDefault);
  ASSERT_FALSE(printed.isEmpty());
  EXPECT_EQ(printed.last(), QColor(Qt::white));
  EXPECT_EQ(rpt->object("Verde").back, report::vbColor(0x00C1D7B0));
  EXPECT_EQ(rpt->object("Galben").back, report::vbColor(0x00BFFFFF));
}

TEST(GoodsWorthEndToEnd, ADepotWithoutClosingDateBlocksTheWindowWithItsReason) {
  outside::FakeMessages messages;
  ado::Connection* c = stockfixture::connection();
  openDepots(c);
  c->Execute(QStringLiteral("UPDATE Depozite SET Furnizori = ?, Clienti = ?, Altele = CASE WHEN Depozit = 7 THEN NULL ELSE ? END"),
             {day(3, 31), day(3, 31), day(3, 31)});
  EXPECT_EQ(stockfixture::rows(c, goodsworth::closingDateStatement("Altele", QString()).text).substr(0, 10), "2050-01-01");
  auto* w = open(c);
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  auto* line = w->as<forms::Label>("lblMesaj");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->Caption(), "Nu ati validat inventarele si/sau bonurile de consum !");
  EXPECT_FALSE(w->as<forms::CommandButton>("Raport")->isEnabled());
  EXPECT_FALSE(w->as<forms::ComboBox>("cmbLuna")->isEnabled());
  EXPECT_TRUE(w->as<forms::CommandButton>("cmdExit")->isEnabled());
}
