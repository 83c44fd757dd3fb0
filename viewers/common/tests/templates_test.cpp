// The print templates shipped in the Rapoarte folder of the application folder: each one lays out
// a document from the records its viewer binds, on its paper, with the objects its viewer addresses.
#include "platform/report/report.h"
#include "viewers/common/records.h"
#include "viewers/common/templates.h"
#include "viewers/common/testkit/testkit.h"

#include <QPageSize>
#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;

namespace {

QString allText(const report::Document& doc) {
  QString all;
  for (int p = 0; p < doc.pageCount(); ++p) all += doc.pageText(p) + QLatin1Char('\n');
  return all;
}

int kindOf(report::Report& r, const char* name) { return r.object(QString::fromLatin1(name)).Kind(); }

}  // namespace

TEST(Templates, InvoicesLayOutTheHeaderTheLinesAndTheReceipt) {
  struct Case {
    QString file;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    bool receipt;
    const char* own;  // a text of this template only
  };
  const Case cases[] = {
      {tpl::InvoiceA4, QPageSize::A4, QPageLayout::Portrait, false, "FACTURA"},
      {tpl::InvoiceA5, QPageSize::A5, QPageLayout::Landscape, false, "FACTURA"},
      {tpl::InvoiceReceipt, QPageSize::A4, QPageLayout::Portrait, true, "CHITANTA"},
      {tpl::InvoicePackaging, QPageSize::A4, QPageLayout::Portrait, false, "AMBALAJE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    for (bool oneRecord : {false, true}) {
      auto r = openTemplate(appDir(), c.file);
      EXPECT_EQ(c.paper, r->pageLayout().pageSize().id());
      EXPECT_EQ(c.orientation, r->pageLayout().orientation());
      if (oneRecord) {  // the invoice record of the reprints, as header and lines at once
        auto rs = invoiceRecord(3);
        r->setDataSource(*rs, 1);
        r->setDataSource(*rs, 2);
      } else {
        r->setDataSource(*invoiceHeader(), 1);
        r->setDataSource(*invoiceLines(3), 2);
      }
      if (c.receipt) r->setDataSource(*invoiceReceipt(), 3);
      // The two totals the viewer sets.
      EXPECT_EQ(1, kindOf(*r, "TotalPlata"));
      EXPECT_EQ(1, kindOf(*r, "TotalValTVA"));
      r->setFormula("TotalValTVA", 3.56);
      r->setFormula("TotalPlata", 22.32);
      const auto doc = r->render();
      const QString text = allText(*doc);
      for (const QString& expected : {QString(c.own), kSupplier, kSupplierAddress, kPartner, kPartnerAddress,
                                      QString("RO7654321"), QString("FCT 1021"), QString("14/04/2026"),
                                      QString("bidon 2"), QString("14,56"), QString("18,76"), QString("3,56"),
                                      QString("22,32"), QString("BV-10-ABC")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
      EXPECT_EQ(c.receipt, text.contains("douăzecișidoi lei și 32 bani"));
      // The longest names and addresses wrap in their boxes, clear of the title and of each other.
      EXPECT_EQ("", layoutFaults(*doc)) << oneRecord;
    }
  }
}

TEST(Templates, DeliveryNotesCarryTheObjectsTheViewerSets) {
  struct Case {
    QString file;
    int lines;  // the form's lines per page
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
  };
  const Case cases[] = {{tpl::DeliveryA4, 39, QPageSize::A4, QPageLayout::Portrait},
                        {tpl::DeliveryA5, 8, QPageSize::A5, QPageLayout::Landscape}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    auto r = openTemplate(appDir(), c.file);
    EXPECT_EQ(c.paper, r->pageLayout().pageSize().id());
    EXPECT_EQ(c.orientation, r->pageLayout().orientation());
    for (const char* text : {"Aviz", "Text7", "Text9"}) EXPECT_EQ(2, kindOf(*r, text)) << text;
    for (const char* field : {"r1", "Aut", "AutT", "SeriaNr", "UnboundNumber2"})
      EXPECT_EQ(1, kindOf(*r, field)) << field;
    EXPECT_EQ(4, kindOf(*r, "Box1"));
    // Boxes other than the frame would stay on a pre-printed form.
    int boxes = 0;
    for (int s = 1; s <= r->sectionCount(); ++s)
      for (const report::ObjectState& o : r->section(s).objects) boxes += o.Kind() == 4;
    EXPECT_EQ(1, boxes);

    // A full page of the form holds the document with its totals.
    r->setDataSource(*deliveryHeader(), 1);
    r->setDataSource(*deliveryLines(c.lines), 2);
    r->setFormula("UnboundNumber2", c.lines);
    const auto doc = r->render();
    EXPECT_EQ(1, doc->pageCount());
    const QString text = allText(*doc);
    for (const QString& expected : {QString("AVIZ DE INSOTIRE"), kPartner, kPartnerAddress, kSupplier,
                                    QString("AVZ 301"), QString("AUT-ISSUER-7"), QString("bidon 2"), QString("contractului 3"),
                                    QString("TOTAL")})
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_EQ("", layoutFaults(*doc));
  }
}

TEST(Templates, TechnicalSheetsReadTwelveColumnsAndShadeSection6) {
  for (const QString& file : {tpl::Sheet, tpl::SheetConsumption}) {
    SCOPED_TRACE(file.toStdString());
    auto r = openTemplate(appDir(), file);
    EXPECT_TRUE(r->section(6).back.isValid());
    EXPECT_NE(QColor(Qt::white), r->section(6).back);
    auto rs = positional(records::TechnicalSheet, technicalSheetRows(6));
    r->setDataSource(records::recordRows(*rs, records::TechnicalSheet));
    const QString text = allText(*r->render());
    for (const char* expected : {"FISA TEHNOLOGICA", "PF01", "Masă extensibilă din stejar masiv", "Ing. Pop", "Faza 3",
                                 "Component 5", "Adeziv poliuretanic 6", "84,84"})
      EXPECT_TRUE(text.contains(expected)) << expected;
    // Pieces and litres never add up to a quantity total.
    EXPECT_FALSE(text.contains("2,400")) << text.toStdString();  // 2 pieces and 0,4 l of phase 1
  }
}
