// Export in every format, failed writes, the export options and their codes, printing to a PDF
// printer and what a page shows.
#include "platform/report/pdfdeflate.h"
#include "platform/report/render.h"
#include "reporttest.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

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
  EXPECT_EQ("F2,20.00", csv.value(2));  // numbers as a spreadsheet reads them
  EXPECT_EQ(",50.25", csv.value(4));
  EXPECT_EQ(",1300.75", csv.value(9));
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

// A text cell that a spreadsheet would compute (it begins with =, +, -, @) opens as the text it is: an
// apostrophe before it; numbers, negative ones too, stay numbers.
TEST(Export, ACsvCellThatReadsAsAFormulaIsWrittenAsText) {
  QTemporaryDir dir;
  auto r = reporttest::make(R"({"sections": [{"kind": "details", "objects": [
      {"type": "field", "field": "Denumire", "rect": [0,0,60,5]},
      {"type": "field", "field": "Valoare", "rect": [60,0,30,5], "format": "#,##0.00"}]}]})");
  r->setDataSource(rows({"Denumire", "Valoare"}, {{R"(=HYPERLINK("http://x.invalid";"Ceai"))", -12.5},
                                                  {"+40722111222", 1},
                                                  {"-10% reducere", 2},
                                                  {"@SUM(A1)", 3},
                                                  {"= 01/03/2026 - 31/03/2026 =", 4},
                                                  {"Ceai verde, 50 g", 5},
                                                  {"Șerban - Brăila", 6}}));
  r->exportTo(dir.filePath("f.csv"));
  const QStringList csv = readFile(dir.filePath("f.csv")).split("\r\n");
  const QStringList expected = {R"x("'=HYPERLINK(""http://x.invalid"";""Ceai"")",-12.50)x",
                                "'+40722111222,1.00",
                                "'-10% reducere,2.00",
                                "'@SUM(A1),3.00",
                                "'= 01/03/2026 - 31/03/2026 =,4.00",
                                R"("Ceai verde, 50 g",5.00)",
                                "Șerban - Brăila,6.00"};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(expected.at(i), csv.value(i)) << i;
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

// A destination typed into the dialog that names an existing file is replaced only after a question:
// No keeps the file and the dialog, Yes exports over it.
TEST(Export, TheDialogAsksBeforeReplacingAFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("lista.csv");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vechi");
  }
  auto r = exportedSales();
  QString question;
  bool openAfterNo = false;
  QString keptAfterNo;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    auto* box = dlg->findChild<QComboBox*>("cmbFormat");
    box->setCurrentIndex(box->findData(format::Csv));
    dlg->findChild<QLineEdit*>("txtDestinatie")->setText(dir.filePath("lista"));
    auto answer = [&](const char* button) {
      QTimer::singleShot(0, [&question, button] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_TRUE(ask);
        ASSERT_EQ("dlgInlocuire", ask->objectName());
        question = ask->findChild<QLabel*>("qt_msgbox_label")->text();
        ask->findChild<QPushButton*>(button)->click();
      });
      dlg->findChild<QPushButton*>("cmdOK")->click();
    };
    answer("cmdNu");
    openAfterNo = dlg->isVisible();
    keptAfterNo = readFile(target);
    answer("cmdDa");
  });
  r->exportReport(true);
  EXPECT_EQ(QStringLiteral("Fisierul %1 exista deja. Il inlocuiti?").arg(QDir::toNativeSeparators(target)), question);
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ("vechi", keptAfterNo);
  EXPECT_TRUE(readFile(target).startsWith("Raport Vanzari"));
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

// A total kept with the band before it never starts a page alone: where it does not fit, the line it closes
// goes to the next page with it; a group's total kept so goes along with the report's total under it, and a group
// header with its only line. A page of 100 x 60 mm with 5 mm margins and a 5 mm page footer leaves 45 mm: the
// page header and eight 5 mm bands. Line n is of n x 10 lei, so that a total of lines 1 to n is 5 n (n + 1) lei.
TEST(Export, AKeptTotalTakesTheLineItClosesToTheNextPage) {
  QTemporaryDir dir;
  const struct {
    const char* what;
    QVector<QVariantList> lines;  // group, number, amount
    QStringList pages;           // each page's lines as pdftotext reads them, blanks folded
  } cases[] = {
      {"the group's total after a full page: line 7 goes with it",
       {{"A", 1, 10}, {"A", 2, 20}, {"A", 3, 30}, {"A", 4, 40}, {"A", 5, 50}, {"A", 6, 60}, {"A", 7, 70}},
       {"Nr. Valoare | A | 1 10,00 | 2 20,00 | 3 30,00 | 4 40,00 | 5 50,00 | 6 60,00 | Pagina 1",
        "Nr. Valoare | 7 70,00 | Total grupă 280,00 | Total general 280,00 | Pagina 2"}},
      {"the report's total after a full page: the group's total and line 6 go with it",
       {{"A", 1, 10}, {"A", 2, 20}, {"A", 3, 30}, {"A", 4, 40}, {"A", 5, 50}, {"A", 6, 60}},
       {"Nr. Valoare | A | 1 10,00 | 2 20,00 | 3 30,00 | 4 40,00 | 5 50,00 | Pagina 1",
        "Nr. Valoare | 6 60,00 | Total grupă 210,00 | Total general 210,00 | Pagina 2"}},
      {"the totals fill the page to its end: nothing moves",
       {{"A", 1, 10}, {"A", 2, 20}, {"A", 3, 30}, {"A", 4, 40}, {"A", 5, 50}},
       {"Nr. Valoare | A | 1 10,00 | 2 20,00 | 3 30,00 | 4 40,00 | 5 50,00 | Total grupă 150,00 | Total general 150,00 | "
        "Pagina 1"}},
      {"a group of one line at the page's end: its header goes with the line",
       {{"A", 1, 10}, {"A", 2, 20}, {"A", 3, 30}, {"A", 4, 40}, {"B", 5, 50}},
       {"Nr. Valoare | A | 1 10,00 | 2 20,00 | 3 30,00 | 4 40,00 | Total grupă 100,00 | Pagina 1",
        "Nr. Valoare | B | 5 50,00 | Total grupă 50,00 | Total general 150,00 | Pagina 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = reporttest::make(R"({"page": {"size": [100, 60], "margins": 5}, "groups": [{"column": "G"}], "sections": [
        {"kind": "pageHeader", "height": 5, "objects": [{"type": "text", "text": "Nr. Valoare", "rect": [0,0,60,5]}]},
        {"kind": "groupHeader", "group": 1, "height": 5, "objects": [{"type": "field", "field": "G", "rect": [0,0,20,5]}]},
        {"kind": "details", "height": 5, "objects": [
          {"type": "field", "field": "Nr", "rect": [0,0,20,5]},
          {"type": "field", "field": "Suma", "rect": [30,0,30,5], "format": "#,##0.00", "align": "right"}]},
        {"kind": "groupFooter", "group": 1, "height": 5, "keepWithPrevious": true, "objects": [
          {"type": "text", "text": "Total grupă", "rect": [0,0,30,5]},
          {"type": "summary", "field": "Suma", "rect": [30,0,30,5], "format": "#,##0.00", "align": "right"}]},
        {"kind": "reportFooter", "height": 5, "keepWithPrevious": true, "objects": [
          {"type": "text", "text": "Total general", "rect": [0,0,30,5]},
          {"type": "summary", "field": "Suma", "rect": [30,0,30,5], "format": "#,##0.00", "align": "right"}]},
        {"kind": "pageFooter", "height": 5, "objects": [{"type": "special", "text": "Pagina {page}", "rect": [0,0,60,5]}]}]})");
    r->setDataSource(rows({"G", "Nr", "Suma"}, c.lines));
    const QString pdf = dir.filePath("totaluri.pdf");
    r->exportTo(pdf);
    QStringList pages;
    for (int p = 1; p <= pdfPages(pdf); ++p) {
      QStringList lines;
      for (const QString& l : run("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"}).split('\n'))
        if (!l.simplified().isEmpty()) lines << l.simplified();
      pages << lines.join(" | ");
    }
    EXPECT_EQ(pages.join("\n").toStdString(), c.pages.join("\n").toStdString());
  }
}

namespace {

// The words of a PDF page as pdftotext places them: text -> "xMin xMax" (points, 2 decimals).
QMultiMap<QString, QString> pdfWords(const QString& path, int page) {
  QMultiMap<QString, QString> words;
  const QString xml = run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-bbox", path, "-"});
  static const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  for (auto m = word.globalMatch(xml); m.hasNext();) {
    const auto w = m.next();
    words.insert(w.captured(3), QStringLiteral("%1 %2").arg(w.captured(1).toDouble(), 0, 'f', 2).arg(w.captured(2).toDouble(), 0, 'f', 2));
  }
  return words;
}

double pdfWidth(const QMultiMap<QString, QString>& words, const QString& text) {
  const QStringList x = words.value(text).split(' ');
  return x.size() == 2 ? x[1].toDouble() - x[0].toDouble() : -1;
}

}  // namespace

// A long report written to PDF: every line of a later page stands where the same line stands on the
// first, the font's kerning kept (what the page writer learns of a font on one page it reuses on the
// next), the diacritics readable, the writer's streams compressed through the report's own level.
TEST(Export, PdfPagesPlaceTheSameLineAlikeWithTheFontsKerning) {
  QTemporaryDir dir;
  auto r = reporttest::make(R"({"page": {"size": "A5"}, "sections": [
      {"kind": "pageHeader", "height": 8, "objects": [{"type": "text", "text": "Fișă AVAVAV AAAVVV", "rect": [0,0,100,6], "font": {"size": 12}}]},
      {"kind": "details", "height": 6, "objects": [
        {"type": "field", "field": "Nume", "rect": [0,0,60,5]},
        {"type": "field", "field": "Suma", "rect": [60,0,30,5], "format": "#,##0.00", "align": "right"},
        {"type": "field", "field": "Loc", "rect": [90,0,30,5], "align": "center"}]}]})");
  QVector<QVariantList> data;
  const QStringList names = {"Țară WAVE Tânăr", "Ștefan Vâlcea", "AVATAR Toyota", "ăâîșț ĂÂÎȘȚ"};
  for (int i = 0; i < 120; ++i) data.append(QVariantList{names[i % names.size()], (i % 7) * 1234.5, i % 2 ? "To Wy" : "Yo Av"});
  r->setDataSource(rows({"Nume", "Suma", "Loc"}, data));
  ASSERT_GE(r->render()->pageCount(), 3);

  const long before = FastPdfCompression::streamsSeen();
  r->exportTo(dir.filePath("lung.pdf"));
  EXPECT_GT(FastPdfCompression::streamsSeen(), before) << "the PDF writer's compression did not reach the report's entry point";

  const auto first = pdfWords(dir.filePath("lung.pdf"), 1);
  for (const char* w : {"Fișă", "Țară", "Tânăr", "Ștefan", "Vâlcea", "ăâîșț", "ĂÂÎȘȚ", "AVATAR", "Wy", "Av", "1.234,50", "7.407,00"})
    EXPECT_TRUE(first.contains(w)) << w;
  // Kerning pulls A and V together: five such pairs make the first word narrower than the second.
  EXPECT_LT(pdfWidth(first, "AVAVAV") + 1, pdfWidth(first, "AAAVVV"));
  for (int page : {2, 3}) {
    const auto later = pdfWords(dir.filePath("lung.pdf"), page);
    for (const char* w : {"Fișă", "AVAVAV", "AAAVVV", "Țară", "WAVE", "Ștefan", "AVATAR", "Toyota", "ĂÂÎȘȚ", "To", "Wy", "Yo", "Av", "1.234,50"})
      EXPECT_EQ(first.values(w).value(0), later.values(w).value(0)) << w << " on page " << page;
  }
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
  int titleRoom = 0;  // what the dialog leaves its title beyond twice its text: the title bar's buttons
  QTimer::singleShot(0, [&titleRoom] {
    QWidget* dlg = QApplication::activeModalWidget();
    EXPECT_EQ(dlg->windowTitle(), "Seteaza Imprimanta");
    titleRoom = dlg->width() - 2 * dlg->fontMetrics().horizontalAdvance(dlg->windowTitle());
    dlg->findChild<QPushButton*>("cmdRenunta")->click();
  });
  EXPECT_FALSE(r->printerSetup(nullptr));
  EXPECT_GE(titleRoom, 150);  // the title is never cut to "Seteaz… imanta"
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

namespace {

// Sales lines long enough that every format writes more than a few kilobytes.
std::shared_ptr<Report> longSales() {
  auto r = reporttest::make(R"({"name": "Vanzari", "sections": [
      {"kind": "details", "objects": [
        {"type": "field", "field": "Produs", "rect": [0,0,120,5]},
        {"type": "field", "field": "Valoarea", "rect": [120,0,40,5], "format": "#,##0.00"}]}]})");
  QVector<QVariantList> data;
  for (int i = 0; i < 80; ++i)
    data.append({QStringLiteral("Îngrășământ complex NPK 15-15-15 ambalat în saci de 50 kg, lotul %1 - ștampilat").arg(i),
                 i % 7 ? 2146.67 * i : -1250.5});
  r->setDataSource(rows({"Produs", "Valoarea"}, data));
  return r;
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Exports in every format into `dir`, where every write fails past the first kilobytes, and checks
// that each fails with error 75 and leaves the earlier file and nothing else.
void expectFailedExportsKeepTheEarlierFiles(Report& r, const QString& dir, const QString& how) {
  for (const char* ending : {"pdf", "xlsx", "csv", "html", "txt"}) {
    const QString path = dir + QStringLiteral("/raport.") + QLatin1String(ending);
    const QByteArray before = bytesOf(path);
    ASSERT_FALSE(before.isEmpty()) << path.toStdString();
    QString description;
    EXPECT_EQ(err::FileAccess, errorNumber([&] { r.exportTo(path); }, &description)) << how.toStdString() << " " << ending;
    EXPECT_TRUE(description.contains(path)) << description.toStdString();
    EXPECT_EQ(before, bytesOf(path)) << how.toStdString() << " " << ending << ": the earlier file changed";
  }
}

}  // namespace

TEST(Export, AFailedWriteReportsErrorSeventyFiveAndKeepsTheEarlierFileByteForByte) {
  auto r = longSales();
  auto earlier = [](const QString& dir) {
    QStringList made;
    for (const char* ending : {"pdf", "xlsx", "csv", "html", "txt"}) {
      QFile f(dir + QStringLiteral("/raport.") + QLatin1String(ending));
      if (!f.open(QIODevice::WriteOnly)) return QStringList();
      f.write(QByteArray("raportul de ieri, ") + ending + "\n");
      made << f.fileName();
    }
    return made;
  };

  {  // Files may not grow past 2 KiB (a disk that fills up under the export).
    QTemporaryDir dir;
    ASSERT_EQ(5, earlier(dir.path()).size());
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 2048;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    expectFailedExportsKeepTheEarlierFiles(*r, dir.path(), "limita de marime");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(names, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) << "no temporary file is left behind";
    // With room again the same exports succeed.
    r->exportTo(dir.filePath("raport.csv"));
    EXPECT_TRUE(bytesOf(dir.filePath("raport.csv")).contains("\"Îngrășământ complex NPK 15-15-15"));
  }

  // A full disk and a read-only folder: a small file system of our own, where the machine lets us.
  QTemporaryDir mountPoint;
  if (mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no file system of its own can be mounted here: " << strerror(errno);
  struct Unmount {
    QByteArray at;
    ~Unmount() { umount(at.constData()); }
  } unmount{QFile::encodeName(mountPoint.path())};
  ASSERT_EQ(5, earlier(mountPoint.path()).size());
  {
    QFile filler(mountPoint.filePath("umplutura"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  expectFailedExportsKeepTheEarlierFiles(*r, mountPoint.path(), "disc plin");
  QFile::remove(mountPoint.filePath("umplutura"));
  ASSERT_EQ(0, mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"));
  expectFailedExportsKeepTheEarlierFiles(*r, mountPoint.path(), "dosar numai pentru citire");
}

TEST(Export, SpreadsheetsGetNumbersAndDatesTheyCanCountWith) {
  QTemporaryDir dir;
  auto r = reporttest::make(R"({"sections": [
    {"kind": "pageHeader", "objects": [
      {"type": "text", "text": "Data", "rect": [0,0,25,8]},
      {"type": "text", "name": "Titlu", "text": "Valoare\r\nfara TVA", "rect": [25,0,30,8]},
      {"type": "text", "text": "Explicatii", "rect": [55,0,60,8]}]},
    {"kind": "details", "objects": [
      {"type": "field", "field": "Data", "rect": [0,0,25,5]},
      {"type": "field", "field": "Valoare", "rect": [25,0,30,5], "format": "#,##0.00", "align": "right"},
      {"type": "field", "field": "Explicatii", "rect": [55,0,60,5]},
      {"type": "field", "field": "Scadenta", "rect": [115,0,25,5]}]}]})");
  // The due date comes as text in dd/mm/yyyy, as a statement that converts its dates gives it.
  r->setDataSource(rows({"Data", "Valoare", "Explicatii", "Scadenta"},
                        {{QDate(2026, 3, 12), 2146.67, "Factura 12, achitata partial", "15/04/2026"},
                         {QDate(2026, 3, 12), -1250.5, "Storno \"retur\"", "31/02/2026"}}));

  r->exportTo(dir.filePath("v.csv"));
  const QString csv = readFile(dir.filePath("v.csv"));
  EXPECT_TRUE(csv.startsWith("Data,\"Valoare\r\nfara TVA\",Explicatii\r\n")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\r\n2026-03-12,2146.67,\"Factura 12, achitata partial\",2026-04-15\r\n")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\r\n2026-03-12,-1250.50,\"Storno \"\"retur\"\"\",31/02/2026\r\n")) << csv.toStdString();

  r->exportTo(dir.filePath("v.xlsx"));
  const QString strings = run("unzip", {"-p", dir.filePath("v.xlsx"), "xl/sharedStrings.xml"});
  const QString sheet = run("unzip", {"-p", dir.filePath("v.xlsx"), "xl/worksheets/sheet1.xml"});
  const QString styles = run("unzip", {"-p", dir.filePath("v.xlsx"), "xl/styles.xml"});
  EXPECT_TRUE(strings.contains("Valoare\nfara TVA")) << strings.toStdString();  // a line break, not a code
  EXPECT_FALSE(strings.contains("_x000D_")) << strings.toStdString();
  EXPECT_TRUE(strings.contains("Factura 12, achitata partial"));
  const int serial = int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 12)));  // the spreadsheet's day number
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(serial))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("<v>-1250.5</v>")) << sheet.toStdString();
  const int due = int(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 15)));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(due))) << sheet.toStdString();  // a date cell
  EXPECT_FALSE(strings.contains("15/04/2026")) << strings.toStdString();
  EXPECT_TRUE(strings.contains("31/02/2026")) << strings.toStdString();  // no such day: kept as text
  EXPECT_TRUE(styles.contains("dd.mm.yyyy")) << styles.toStdString();
  EXPECT_TRUE(styles.contains("wrapText=\"1\"")) << styles.toStdString();
}

TEST(Export, TheNameTypedChoosesTheFormatAndABareNameGoesToTheDocuments) {
  QTemporaryDir dir;
  auto r = sales();
  auto answer = [](int format, const QString& name) {
    QTimer::singleShot(0, [=] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_TRUE(dlg);
      auto* box = dlg->findChild<QComboBox*>("cmbFormat");
      box->setCurrentIndex(box->findData(format));
      dlg->findChild<QLineEdit*>("txtDestinatie")->setText(name);
      dlg->findChild<QPushButton*>("cmdOK")->click();
    });
  };
  // PDF shown in the list, a workbook named: the name wins, no "x.xlsx.pdf".
  answer(format::Pdf, dir.filePath("x.xlsx"));
  EXPECT_EQ(dir.filePath("x.xlsx"), r->exportReport(true));
  EXPECT_EQ(format::Xlsx, r->exportOptions().formatCode);
  EXPECT_TRUE(bytesOf(dir.filePath("x.xlsx")).startsWith("PK"));
  EXPECT_FALSE(QFile::exists(dir.filePath("x.xlsx.pdf")));

  // A bare name lands in the user's documents (the home folder without one), never in the folder
  // the program happened to start in; the path returned is the full one.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(dir.path()));
  QDir(dir.path()).mkdir("Documents");
  answer(format::Csv, "vanzari martie");
  const QString written = r->exportReport(true);
  qputenv("HOME", home);
  EXPECT_TRUE(QFileInfo(written).isAbsolute()) << written.toStdString();
  EXPECT_TRUE(written.startsWith(dir.path() + "/")) << written.toStdString();
  EXPECT_TRUE(written.endsWith("/vanzari martie.csv")) << written.toStdString();
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("vanzari martie.csv")));
}

TEST(Print, TextsStayInsideTheirBoxes) {
  // A long company name beside the invoice title: not growing, it is cut at its box's edge; growing,
  // it wraps inside its width (a word longer than the width too) and its box grows. An amount is
  // never cut: the digits left would read as another amount.
  for (const bool grows : {false, true}) {
    auto r = Report::fromJson(QStringLiteral(R"({"page": {"size": [120, 60], "margins": 0}, "sections": [
      {"kind": "details", "objects": [
        {"type": "field", "field": "Client", "rect": [5,5,40,5], "canGrow": %1},
        {"type": "text", "name": "Titlu", "text": "FACTURA", "rect": [80,5,35,5]},
        {"type": "field", "field": "Suma", "format": "#,##0.00", "align": "right", "rect": [30,40,8,5]}]}]})")
                                  .arg(grows ? "true" : "false")
                                  .toUtf8());
    r->setDataSource(rows({"Client", "Suma"}, {{"Societatea Agricolă Îngrășăminte și Semințe Bărăganul SRL "
                                                "Consultanță-Agro-Tehnică-Zootehnică-Veterinară-Integrată",
                                                -1234567.89}}));
    const auto doc = r->render();
    const QImage img = renderImage(*doc, 0, 300);
    const double k = 300 / 25.4;
    int inside = 0, beside = 0;
    for (int y = int(4 * k); y < int(30 * k); ++y) {
      for (int x = int(5 * k); x < int(45 * k) - 1; ++x) inside += img.pixelColor(x, y) != Qt::white;
      for (int x = int(45.2 * k); x < int(79.5 * k); ++x) beside += img.pixelColor(x, y) != Qt::white;
    }
    EXPECT_GT(inside, 0) << "grows: " << grows;
    EXPECT_EQ(0, beside) << "grows: " << grows << ": the name prints beside its box";
    int amountOutside = 0;
    for (int y = int(40 * k); y < int(45 * k); ++y)
      for (int x = int(5 * k); x < int(29.8 * k); ++x) amountOutside += img.pixelColor(x, y) != Qt::white;
    EXPECT_GT(amountOutside, 0) << "the amount is whole, past its box";
    const double height = doc->itemsOf("Client").value(0)->rect.height();
    if (grows) EXPECT_GT(height, 10) << "the growing name takes several lines";
    else EXPECT_DOUBLE_EQ(5, height);
  }
}
