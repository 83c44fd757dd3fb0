// From the entry class created by ProgID to March's discharge justification in the viewer and a PDF,
// with the line whose depot has no discharge price in red and the lines after it in their own colour.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/stockrelief/window.h"

#include <gtest/gtest.h>

TEST(StockReliefEndToEnd, MarchFromTheEntryToAPdfWithTheUnpricedLineInRed) {
  outside::FakeMessages messages;
  ado::Connection* c = stockfixture::connection();
  // The accounts of a real chart: goods 371 against 607, materials 302 against 602, the voucher kind 6028.
  c->Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '371', [Cont Cheltuiala] = '607' WHERE [Tip Produs] = 'MARFURI'"));
  c->Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '302', [Cont Cheltuiala] = '602' WHERE [Tip Produs] = 'MATERIALE FN'"));
  c->Execute(QStringLiteral("UPDATE TipuriBonConsum SET Cont = '6028' WHERE NumarBonConsum = 2"));
  // The central depot lost the material's statistics of March: its voucher BC 2 has no discharge price.
  c->Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = 1 AND Luna = 3"),
             {stockfixture::Material});

  QObject* entry = com::createObject("StockRelief.ClsStockRelief");
  com::invoke(entry, "DescarcaPUMP",
              QVariantList{QVariant::fromValue(c), QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId()});
  delete entry;
  auto* w = frame::testkit::openedWindow<stockrelief::frmDescPUMP>();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Descarcare Gestiune");
  EXPECT_EQ(w->objectName(), "frmDescPUMP");

  w->as<forms::ComboBox>("cmbLuna")->setListIndex(2);  // "Martie"
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_FALSE(w->controls().visible("frmEnable"));

  const QString page = frame::testkit::allPages(w);
  // The sales, their credit return, the export and its return, the return to the supplier (5 at 10,50), the
  // production materials; the unpriced voucher counts 0, so the note totals 79,13 + 52,50 = 131,63 instead of
  // 134,13.
  for (const QString& shown : {QString("Justificare Note Contabile Descarcare Gestiune Luna Martie"), QString("F 100R"),
                               QString("-21,00"), QString("EXP 1R"), QString("BC 2"), QString("Consum productie"),
                               QString("Retururi la furnizori"), QString("131,63"), QString("607 = 371"), QString("6028 = 302")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("134,13"));

  // Per line: the document and the colour of its price.
  QMap<QString, QRgb> priceColour;
  const auto doc = w->viewer()->document();
  ASSERT_TRUE(doc);
  for (const report::Page& p : doc->pages) {
    QHash<int, QString> documents;
    QHash<int, QRgb> prices;
    for (const report::Item& it : p.items) {
      if (it.objectName() == "Document") documents[it.band] = it.text;
      if (it.objectName() == "PretU") prices[it.band] = it.color;
    }
    for (auto b = documents.cbegin(); b != documents.cend(); ++b) priceColour[b.value()] = prices.value(b.key());
  }
  ASSERT_TRUE(priceColour.contains("BC 2"));
  EXPECT_EQ(QColor(priceColour["BC 2"]), QColor(Qt::red));
  for (const QString& priced : {QString("F 100"), QString("F 100R"), QString("AV 7"), QString("EXP 1")})
    EXPECT_EQ(QColor(priceColour.value(priced)), QColor(Qt::black)) << priced.toStdString();

  EXPECT_TRUE(frame::testkit::pdfText(w).contains("Descarcare Gestiune Luna Martie"));
}
