// Export in every format, the export options and their codes, and printing to a PDF printer.
#include "platform/report/render.h"
#include "reporttest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace report;
using reporttest::errorNumber;
using reporttest::rows;

namespace {

std::shared_ptr<Report> exportedSales() {
  auto r = reporttest::make(R"({
    "name": "Vanzari",
    "groups": [{"column": "Criteriu", "sort": "asc"}],
    "sections": [
      {"kind": "reportHeader", "objects": [{"type": "text", "name": "Text1", "text": "Raport Vanzari", "rect": [0,0,100,8], "font": {"bold": true}}]},
      {"kind": "groupHeader", "group": 1, "objects": [{"type": "field", "field": "Criteriu", "rect": [0,0,60,5]}]},
      {"kind": "details", "objects": [
        {"type": "field", "field": "Document", "rect": [0,0,30,5]},
        {"type": "field", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00", "align": "right"}]},
      {"kind": "groupFooter", "group": 1, "objects": [{"type": "summary", "name": "TotGrup", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00"}]},
      {"kind": "reportFooter", "objects": [{"type": "summary", "name": "TotGeneral", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00"}]},
      {"kind": "pageFooter", "objects": [{"type": "special", "name": "Pagina", "text": "Pagina {page} din {pages}", "rect": [0,0,60,5]}]}
    ]})");
  r->setDataSource(rows({"Criteriu", "Document", "Valoarea"},
                        {{"Lapte", "F1", 1000.5}, {"Branza", "F2", 20}, {"Lapte", "F3", 250}, {"Branza", "F4", 30.25}}));
  return r;
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int pdfPages(const QString& path) {
  const QString info = run("pdfinfo", {path});
  const QRegularExpressionMatch m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(Export, EveryFormatCarriesTheReportAsAReaderSeesIt) {
  QTemporaryDir dir;
  auto r = exportedSales();

  r->exportTo(dir.filePath("v.pdf"));
  const QString pdf = run("pdftotext", {"-layout", dir.filePath("v.pdf"), "-"});
  for (const char* s : {"Raport Vanzari", "Branza", "F4", "30,25", "50,25", "1.300,75", "Pagina 1 din 1"})
    EXPECT_TRUE(pdf.contains(s)) << s << "\n" << pdf.toStdString();

  // Grid formats: one row per line of the report, one column per left edge; no page footers.
  r->exportTo(dir.filePath("v.csv"));
  const QStringList csv = readFile(dir.filePath("v.csv")).split("\r\n");
  EXPECT_EQ("Raport Vanzari", csv.value(0));
  EXPECT_EQ("Branza", csv.value(1));
  EXPECT_EQ("F2,\"20,00\"", csv.value(2));
  EXPECT_EQ(",\"50,25\"", csv.value(4));
  EXPECT_EQ(",\"1.300,75\"", csv.value(9));
  EXPECT_FALSE(readFile(dir.filePath("v.csv")).contains("Pagina"));

  r->exportTo(dir.filePath("v.html"));
  const QString html = readFile(dir.filePath("v.html"));
  EXPECT_TRUE(html.contains("<td style=\"font-weight:bold\">Raport Vanzari</td>")) << html.toStdString();
  EXPECT_TRUE(html.contains("<td>F2</td><td class=\"n\">20,00</td>")) << html.toStdString();

  r->exportTo(dir.filePath("v.txt"));
  const QStringList txt = readFile(dir.filePath("v.txt")).split('\n');
  EXPECT_EQ(QStringLiteral("     F2             20,00"), txt.value(2));

  r->exportTo(dir.filePath("v.xlsx"));
  const QString strings = run("unzip", {"-p", dir.filePath("v.xlsx"), "xl/sharedStrings.xml"});
  const QString sheet = run("unzip", {"-p", dir.filePath("v.xlsx"), "xl/worksheets/sheet1.xml"});
  EXPECT_TRUE(strings.contains("Raport Vanzari")) << strings.toStdString();
  EXPECT_TRUE(strings.contains("Branza"));
  EXPECT_TRUE(sheet.contains("<v>1300.75</v>")) << sheet.toStdString();  // numbers stay numbers
}

TEST(Export, FormatCodesOneAndThirtyThreeExportNothingAndUnknownCodesFail) {
  QTemporaryDir dir;
  auto r = exportedSales();
  for (int code : {format::Nothing, format::Nothing2}) {
    r->exportOptions() = ExportOptions{code, dir.filePath("nimic.pdf")};
    EXPECT_EQ(0, errorNumber([&] { r->exportReport(false); }));
    EXPECT_FALSE(QFile::exists(dir.filePath("nimic.pdf")));
  }
  r->exportOptions() = ExportOptions{7, dir.filePath("x.doc")};
  EXPECT_EQ(err::FormatNotAvailable, errorNumber([&] { r->exportReport(false); }));
  EXPECT_EQ(-2147190548L, err::FormatNotAvailable);
  EXPECT_EQ(err::FormatNotAvailable, errorNumber([&] { r->exportTo(dir.filePath("x.doc")); }));
  r->exportOptions() = ExportOptions{format::Csv, ""};
  EXPECT_EQ(err::ExportFailed, errorNumber([&] { r->exportReport(false); }));
  EXPECT_EQ(err::FileAccess, errorNumber([&] { r->exportTo("/nu/exista/v.csv"); }));
  EXPECT_EQ(err::FileAccess, errorNumber([&] { r->exportTo("/nu/exista/v.pdf"); }));
  r->exportOptions() = ExportOptions{format::Html, dir.filePath("v.html")};
  r->exportReport(false);
  EXPECT_TRUE(QFile::exists(dir.filePath("v.html")));
}

TEST(Export, OptionsDialogReturnsFormatAndDestinationAndCancelMeansNothing) {
  QTemporaryDir dir;
  auto r = exportedSales();
  // Chosen: CSV to a name without an ending; the ending is added.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    auto* box = dlg->findChild<QComboBox*>("cmbFormat");
    box->setCurrentIndex(box->findData(format::Csv));
    dlg->findChild<QLineEdit*>("txtDestinatie")->setText(dir.filePath("lista"));
    dlg->findChild<QPushButton*>("cmdOK")->click();
  });
  r->exportReport(true);
  EXPECT_EQ(format::Csv, r->exportOptions().formatCode);
  EXPECT_EQ(dir.filePath("lista.csv"), r->exportOptions().destination);
  EXPECT_TRUE(QFile::exists(dir.filePath("lista.csv")));

  QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->findChild<QPushButton*>("cmdRenunta")->click(); });
  EXPECT_FALSE(r->promptExportOptions());
  EXPECT_EQ(format::Nothing, r->exportOptions().formatCode);
}

TEST(Print, ToAPdfPrinterWithCopiesAndPageRange) {
  QTemporaryDir dir;
  auto r = reporttest::make(R"({"page": {"size": "A5"}, "sections": [
      {"kind": "details", "height": 10, "objects": [{"type": "field", "field": "Nr", "rect": [0,0,20,5]}]},
      {"kind": "pageFooter", "height": 5, "objects": [{"type": "special", "text": "Pagina {page}", "rect": [0,0,40,5]}]}]})");
  QVector<QVariantList> data;
  for (int i = 1; i <= 50; ++i) data.append(QVariantList{i});
  r->setDataSource(rows({"Nr"}, data));
  const int pages = r->render()->pageCount();
  ASSERT_GE(pages, 3);

  r->printer().setOutputFileName(dir.filePath("toate.pdf"));
  r->printOut(false, 2);
  EXPECT_EQ(2 * pages, pdfPages(dir.filePath("toate.pdf")));

  r->printer().setOutputFileName(dir.filePath("doua.pdf"));
  r->printOut(false, 1, true, 2, 3);
  EXPECT_EQ(2, pdfPages(dir.filePath("doua.pdf")));
  EXPECT_TRUE(run("pdftotext", {dir.filePath("doua.pdf"), "-"}).contains("Pagina 2"));

  // A cancelled print dialog prints nothing and is no error.
  r->printer().setOutputFileName(dir.filePath("renuntat.pdf"));
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->reject();
  });
  EXPECT_EQ(0, errorNumber([&] { r->printOut(true); }));
  EXPECT_FALSE(QFile::exists(dir.filePath("renuntat.pdf")));
}

TEST(Print, WithoutAUsablePrinterFailsWithErrorFive) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  auto r = reporttest::make(R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "rect": [0,0,10,5]}]}]})");
  EXPECT_EQ(err::NoPrinter, errorNumber([&] { r->printOut(false); }));
  EXPECT_EQ(err::NoPrinter, errorNumber([&] { r->printOut(true); }));
}

TEST(Print, PageImageShowsTheColoursOfTheRun) {
  auto r = reporttest::make(R"({"page": {"size": [50, 30], "margins": 0}, "sections": [{"kind": "reportHeader", "objects": [
      {"type": "box", "name": "Galben", "back": "&HBFFFFF", "width": 0, "rect": [0,0,50,30]}]}]})");
  EXPECT_EQ(QColor(255, 255, 191), renderImage(*r->render(), 0).pixelColor(20, 20));
  r->setBackColor("Galben", Qt::white);
  EXPECT_EQ(QColor(Qt::white), renderImage(*r->render(), 0).pixelColor(20, 20));
  r->setBackColor("Galben", vbColor(0xBFFFFF));
  EXPECT_EQ(QColor(255, 255, 191), renderImage(*r->render(), 0).pixelColor(20, 20));
}

TEST(Print, PrinterSetUpChoosesThePaperOfTheReportObject) {
  auto r = reporttest::make(R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "rect": [0,0,10,5]}]}]})");
  QTemporaryDir dir;
  r->printer().setOutputFileName(dir.filePath("p.pdf"));  // a PDF printer: the engine's own dialog
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("cmdRenunta")->click(); });
  EXPECT_FALSE(r->printerSetup(nullptr));
  EXPECT_EQ(9, r->paperSize());
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    auto* paper = dlg->findChild<QComboBox*>("cmbHartie");
    paper->setCurrentIndex(paper->findData(11));
    dlg->findChild<QComboBox*>("cmbOrientare")->setCurrentIndex(1);
    dlg->findChild<QPushButton*>("cmdOK")->click();
  });
  EXPECT_TRUE(r->printerSetup(nullptr));
  EXPECT_EQ(11, r->paperSize());
  EXPECT_EQ(2, r->orientation());
  const auto doc = r->render();  // what a viewer refresh lays out
  EXPECT_NEAR(210, doc->pageSize.width(), 0.5);
  EXPECT_NEAR(148, doc->pageSize.height(), 0.5);
}
