// InvoicePrint as its callers reach it: created by ProgID, AvizView called late-bound, in the declared
// form and in the older form of the invoice reprints.
#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/form.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/templates.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/invoiceprint/dllfacturasql.h"
#include "viewers/invoiceprint/rptfactura.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;
using invoiceprint::RptFactura;

namespace {

QVariant arg(const ado::RecordsetPtr& rs) { return QVariant::fromValue(rs.get()); }
QVariant none() { return QVariant::fromValue<ado::Recordset*>(nullptr); }

// Keeps the recordsets a call is given alive, as their caller does.
struct Kept {
  std::vector<ado::RecordsetPtr> all;
  QVariant operator()(ado::RecordsetPtr rs) {
    all.push_back(rs);
    return arg(rs);
  }
};

// The component as a caller holds it; the window goes with it, so that every test starts afresh.
struct Invoice {
  QObject* obj = com::createObject(QStringLiteral("InvoicePrint.dllFacturaSQL"));
  ~Invoice() {
    delete obj;
    delete invoiceprint::dllFacturaSQL::window();
  }
  void call(QVariantList args) { com::invoke(obj, QStringLiteral("AvizView"), args); }
  RptFactura* window() const { return invoiceprint::dllFacturaSQL::window(); }
  QString shown() const {
    QString all;
    const auto doc = window()->viewer()->document();
    for (int p = 0; doc && p < doc->pageCount(); ++p) all += doc->pageText(p) + QLatin1Char('\n');
    return all;
  }
};

long errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const com::Error& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace

TEST(InvoicePrint, ChoosesTheTemplateBindsTheTablesAndSetsThePaper) {
  Kept keep;
  enum Receipt { NoReceipt, ReadToItsEnd, Usable };
  struct Case {
    const char* what;
    bool a4;
    Receipt receipt;
    int packaging;  // -1: both optional arguments left out
    QString tpl;
    int paper, orientation;
  };
  const Case cases[] = {
      {"A4 without the optional arguments", true, NoReceipt, -1, tpl::InvoiceA4, 9, 1},
      {"A4 with packaging", true, NoReceipt, 1, tpl::InvoicePackaging, 9, 1},
      {"a receipt read to its end leaves the packaging choice", true, ReadToItsEnd, 1, tpl::InvoicePackaging, 9, 1},
      {"a receipt read to its end, no packaging", true, ReadToItsEnd, 0, tpl::InvoiceA4, 9, 1},
      {"a usable receipt wins over packaging", true, Usable, 1, tpl::InvoiceReceipt, 9, 1},
      {"A5 whatever the receipt and packaging", false, Usable, 1, tpl::InvoiceA5, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice v;
    auto receipt = invoiceReceipt();
    if (c.receipt == ReadToItsEnd) {
      receipt->MoveLast();
      receipt->MoveNext();
    }
    QVariantList args{false, keep(invoiceHeader()), keep(invoiceLines(3)), true, c.a4, 1, appDir()};
    if (c.packaging >= 0) args << (c.receipt == NoReceipt ? none() : arg(receipt)) << bool(c.packaging);
    v.call(args);

    RptFactura* w = v.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(c.tpl, w->templateName());
    EXPECT_EQ("Factura", w->Caption());
    EXPECT_EQ(c.paper, w->report()->paperSize());
    EXPECT_EQ(c.orientation, w->report()->orientation());
    ASSERT_TRUE(w->report()->table(1) && w->report()->table(2));
    EXPECT_EQ(c.tpl == tpl::InvoiceReceipt, w->report()->table(3) != nullptr);
    // Preview: the window maximised, the report handed to the viewer with its export button on.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(forms::vbMaximized, w->WindowState());
    EXPECT_EQ(w->report(), w->viewer()->reportSource());
    EXPECT_TRUE(w->viewer()->option(report::Viewer::ExportButton));
    ASSERT_TRUE(waitLoaded(w->viewer()));
    EXPECT_TRUE(v.shown().contains("FCT 1021"));
    EXPECT_EQ(c.tpl == tpl::InvoiceReceipt, v.shown().contains("CH 55"));
    // The longest names and addresses the record allows print clean on every template.
    EXPECT_EQ("", layoutFaults(*w->viewer()->document()));
  }
}

TEST(InvoicePrint, PreviewShowsTheInvoiceFromItsFirstRecord) {
  Kept keep;
  Invoice v;
  auto header = invoiceHeader(3);
  header->MoveLast();
  header->MoveNext();  // the caller read it to its end
  v.call({false, arg(header), keep(invoiceLines(3)), false, true, 1, appDir()});
  EXPECT_EQ(1, header->AbsolutePosition());
  ASSERT_TRUE(waitLoaded(v.window()->viewer()));
  const QString page = v.shown();
  // The net total 18,76; the document's VAT 3,56 (the lines' VAT adds up to 3,57) and the amount to
  // pay made of it; amounts in lei say so.
  for (const QString& expected : {kSupplier, kPartner, kPartnerAddress, QString("FCT 1021"), QString("15/03/2026"),
                                  QString("Șurub autofiletant zincat 4,2×19 mm, cutie 1"),
                                  QString("Transport inclus în preț, conform contractului 3"), QString("14,56"),
                                  QString("18,76"), QString("3,56"), QString("22,32"), QString("-lei-"),
                                  QString("Ion Popescu"), QString("Pagina 1 din 1")})
    EXPECT_TRUE(page.contains(expected)) << expected.toStdString();
  for (const char* absent : {"3,57", "22,33", "ROL"}) EXPECT_FALSE(page.contains(absent)) << absent;
  const report::Document& doc = *v.window()->viewer()->document();
  EXPECT_EQ(doc.itemsOf("TotalValTVA").value(0)->text, "3,56");
  // The free-text line shows its text and no number.
  for (const char* column : {"Cantitatea", "Pret", "ValNet", "ValTVA"}) {
    const auto items = doc.itemsOf(QString::fromLatin1(column));
    ASSERT_EQ(3, items.size()) << column;
    EXPECT_FALSE(items[1]->text.isEmpty()) << column;
    EXPECT_TRUE(items[2]->text.isEmpty()) << column << " " << items[2]->text.toStdString();
  }
  EXPECT_EQ("", layoutFaults(doc));

  // An empty lines recordset is bound empty: the invoice prints without lines.
  v.call({false, keep(invoiceHeader(0)), keep(invoiceLines(0)), false, true, 1, appDir()});
  ASSERT_TRUE(waitLoaded(v.window()->viewer()));
  EXPECT_TRUE(v.shown().contains("FCT 1021"));
  EXPECT_FALSE(v.shown().contains("Șurub"));
}

TEST(InvoicePrint, OlderFormTakesOneRecordAndThePaperCodeOfItsSeries) {
  struct Case {
    QVariantList tail;  // after the print flag and the record
    QString tpl;
    int paper;
  };
  bool inCurrency = true;
  const Case cases[] = {
      {{11, 31, 1, appDir()}, tpl::InvoiceA4, 9},
      {{11, 6, 1, appDir()}, tpl::InvoiceA5, 11},  // the code of every other series
      {{11, 8, 1, appDir()}, tpl::InvoiceA5, 11},
      {{13, 31, 1, appDir(), inCurrency}, tpl::InvoiceA4, 9},
      {{13, 6, 1, appDir(), inCurrency}, tpl::InvoiceA5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail.size() + 2);
    SCOPED_TRACE(c.tail[1].toInt());
    Invoice v;
    auto record = invoiceRecord(3);
    v.call(QVariantList{false, arg(record)} + c.tail);
    ASSERT_TRUE(v.window());
    EXPECT_EQ(c.tpl, v.window()->templateName());
    EXPECT_EQ(c.paper, v.window()->report()->paperSize());
    ASSERT_TRUE(waitLoaded(v.window()->viewer()));
    const QString page = v.shown();
    EXPECT_TRUE(page.contains(kPartner));
    EXPECT_TRUE(page.contains("Adeziv poliuretanic bicomponent, bidon 2"));
    EXPECT_TRUE(page.contains("22,32"));
    EXPECT_EQ("", layoutFaults(*v.window()->viewer()->document()));
  }
}

TEST(InvoicePrint, PrintsAtOnceTheDataFieldsOnlyWithTheCopiesAsked) {
  Kept keep;
  PdfPrinter printer;
  Invoice v;
  v.call({true, keep(invoiceHeader()), keep(invoiceLines(3)), false, true, 3, appDir()});
  ASSERT_EQ(1, printer.files().size());
  EXPECT_EQ(3, pdfPages(printer.last()));
  const QString paper = pdfText(printer.last());
  for (const QString& data : {QString("O'NEILL"), QString("FCT 1021"), QString("bidon 2"), QString("14,56"), QString("22,32")})
    EXPECT_TRUE(paper.contains(data)) << data.toStdString();
  // The form is pre-printed: no captions, headings or totals' labels.
  for (const char* form : {"FACTURA", "Furnizor:", "Cumparator:", "TOTAL", "Denumirea produselor"})
    EXPECT_FALSE(paper.contains(form)) << form;
  for (int s = 1; s <= v.window()->report()->sectionCount(); ++s)
    for (const report::ObjectState& o : v.window()->report()->section(s).objects)
      EXPECT_EQ(o.Kind() != 1, o.suppress) << o.name().toStdString();
  EXPECT_FALSE(v.window()->isVisible());
}

TEST(InvoicePrint, FailuresReachTheCaller) {
  Kept keep;
  QTemporaryDir broken;
  QDir(broken.path()).mkdir("Rapoarte");
  QFile f(broken.filePath("Rapoarte/FacturaA4.rpt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x"}]}]})");
  f.close();
  QTemporaryDir empty;

  PdfPrinter printer;
  printer.withoutPrinter();
  struct Case {
    const char* what;
    QVariantList args;
    long number;
  };
  const Case cases[] = {
      {"no template in the folder",
       {false, keep(invoiceHeader()), keep(invoiceLines(1)), false, true, 1, empty.path()}, 53},
      {"a template that is not valid",
       {false, keep(invoiceHeader()), keep(invoiceLines(1)), false, true, 1, broken.path()}, 20520},
      {"no header", {false, none(), keep(invoiceLines(1)), false, true, 1, appDir()}, 91},
      {"no printer", {true, keep(invoiceHeader()), keep(invoiceLines(1)), false, true, 1, appDir()}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice v;
    EXPECT_EQ(c.number, errorOf([&] { v.call(c.args); }));
    EXPECT_EQ(forms::Screen::vbDefault, forms::Screen::MousePointer());
    EXPECT_FALSE(v.window() && v.window()->isVisible());
  }
  EXPECT_TRUE(printer.files().isEmpty());
}

// An invoice whose totals do not fit under its last line: the last line goes over with them, so no page
// holds the header and the totals alone. Every count of lines from one that fits on a page to one that
// fills it, on both papers.
TEST(InvoicePrint, ThePageOfTheTotalsCarriesALineToo) {
  Kept keep;
  for (bool a4 : {false, true}) {
    bool overflowed = false;
    for (int count = 1; count <= (a4 ? 40 : 14); ++count) {
      SCOPED_TRACE(QString("%1 lines on %2").arg(count).arg(a4 ? "A4" : "A5").toStdString());
      Invoice v;
      v.call({false, keep(invoiceHeader(count)), keep(invoiceLines(count)), false, a4, 1, appDir()});
      ASSERT_TRUE(waitLoaded(v.window()->viewer()));
      const auto doc = v.window()->viewer()->document();
      const QString last = doc->pageText(doc->pageCount() - 1);
      ASSERT_TRUE(last.contains("TOTAL"));
      if (doc->pageCount() == 1) continue;
      overflowed = true;
      // The page's line numbers: the line the totals carry over is the last one.
      QStringList numbers;
      for (const report::Item& item : doc->pages[doc->pageCount() - 1].items)
        if (item.object && item.object->name == QLatin1String("CRT")) numbers << item.text;
      EXPECT_EQ(numbers.join(",").toStdString(), QString::number(count).toStdString());
    }
    EXPECT_TRUE(overflowed);
  }
}

// The summary by rate of an invoice with lines at 21 % and 11 % stands clear above the TOTAL box on every layout:
// each of its texts (the rates, the bases, the VAT, one line a rate) ends at least half a millimetre above the
// box's top line, and the page lays out clean.
TEST(InvoicePrint, TheSummaryByRateStandsClearOfTheTotalBox) {
  Kept keep;
  ado::RecordsetPtr lines = records::make(records::InvoiceLines);
  records::addRow(*lines, {{"CRT", 1}, {"DenumireProdus", "Vin rosu demisec 3L"}, {"UnitV", "buc"}, {"Cantitatea", 2},
                           {"Pret", 178.38}, {"ValNet", 356.76}, {"ValTVA", 74.92}, {"CotaTVA", "21"}, {"Accize", 44.9}});
  records::addRow(*lines, {{"CRT", 2}, {"DenumireProdus", "Cafea macinata 500g"}, {"UnitV", "buc"}, {"Cantitatea", 2.5},
                           {"Pret", 12.35}, {"ValNet", 30.88}, {"ValTVA", 3.4}, {"CotaTVA", "11"}, {"Accize", 0.0}});
  struct Layout {
    const char* name;
    bool a4, packaging, receipt;
  };
  for (const Layout& l : {Layout{"A4", true, false, false}, Layout{"A5", false, false, false},
                          Layout{"ambalaje", true, true, false}, Layout{"chitanta", true, false, true}}) {
    SCOPED_TRACE(l.name);
    Invoice v;
    v.call({false, keep(invoiceHeader(0)), arg(lines), false, l.a4, 1, appDir(),
            l.receipt ? keep(invoiceReceipt()) : none(), l.packaging});
    ASSERT_TRUE(waitLoaded(v.window()->viewer()));
    const report::Document& doc = *v.window()->viewer()->document();
    const report::Page& page = doc.pages[doc.pageCount() - 1];
    double boxTop = 1e9;
    for (const report::Item& it : page.items)
      if (it.kind == report::Item::Line && it.sectionName() == QLatin1String("Totaluri") && it.rect.height() == 0)
        boxTop = std::min(boxTop, it.rect.top());
    ASSERT_LT(boxTop, 1e9);
    for (const char* name : {"CoteTVA", "BazeTVA", "SumeTVA"}) {
      const auto items = doc.itemsOf(QString::fromLatin1(name));
      ASSERT_EQ(items.size(), 1) << name;
      EXPECT_EQ(items[0]->text.count(u'\n'), 1) << name;  // 21 % and 11 %, one line each
      EXPECT_LE(items[0]->rect.bottom() + 0.5, boxTop) << name << " ends at " << items[0]->rect.bottom();
    }
    EXPECT_EQ("", layoutFaults(doc));
  }
}
