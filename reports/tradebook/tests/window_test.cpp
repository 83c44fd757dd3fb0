// RptStoc through its real controls, keys and report viewer, with the data of its lookups and runs
// held in memory (the statements themselves run on the database in report_db_test.cpp).
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/harness.h"
#include "reports/frame/texts.h"
#include "reports/tradebook/rptstoc.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace frame;

namespace {

class TestWindow : public tradebook::RptStoc {
public:
  TestWindow() { Priza = &connection; }
  ado::Connection connection;  // never opened: the window's reads are answered below
  QStringList depots = {"1 - Central", "7 - Magazin"};
  QList<QStringList> lookupRows;
  QVector<QVariantList> reportRows;  // the run's rows, in the columns of its statement
  bool dataFails = false;
  QList<Statement> runs;

  int readYear() override { return 2026; }
  QStringList readDepots() override { return depots; }
  ado::RecordsetPtr openRecordset(const Statement&) override { return testkit::rows(lookupRows); }

protected:
  void bindData(report::Report& r, const Statement& st) override {
    runs << st;
    const bool fails = dataFails;
    const QVector<QVariantList> rows = reportRows;
    const QStringList columns = columnsOf(st.text);
    r.setLoader([fails, rows, columns]() -> report::RowSourcePtr {
      if (fails) throw ado::Error(ado::err::SqlError, "impartire la zero");
      return std::make_shared<report::MemoryRows>(columns, rows);
    });
  }

  static QStringList columnsOf(const QString& sql) {
    QStringList names;
    static const QRegularExpression re(R"( AS (\w+)(?:,|\n))");
    for (auto it = re.globalMatch(sql.section("\nFROM", 0, 0) + "\n"); it.hasNext();) names << it.next().captured(1);
    return names;
  }
};

struct Opened {
  explicit Opened(const QString& kind, const QDate& working = QDate(2026, 3, 15)) {
    w = new TestWindow;
    w->Incarca(kind, working, QString());
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }
  ~Opened() { delete w.data(); }
  template <class T>
  T* at(const QString& name) {
    return w->as<T>(name);
  }
  QString focus() { return w->controls().focused(); }
  bool waitIdle() {
    return QTest::qWaitFor([this] { return !w->viewer()->busy() && !w->controls().visible(ctl::WaitFrame); }, 30000);
  }
  outside::FakeMessages messages;
  QPointer<TestWindow> w;
};

// Acts on the next modal dialog once it is open.
void onDialog(std::function<void(QDialog*)> act) {
  QTimer::singleShot(50, [act] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(d);
    else onDialog(act);
  });
}

// A shown report for the printing and export tests.
void runTotals(Opened& o) {
  o.at<forms::CheckBox>("chkTotale")->setValue(1);
  o.w->reportRows = {{"Categoria A", 1.0, 10.0, 1.9, 11.9}};
  o.at<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(o.waitIdle());
}

}  // namespace

TEST(TradeBookRptStoc, OpensAtTheDesignGeometryWithTheKindsCaptions) {
  Opened o("Achizitii", QDate(2026, 3, 15));
  EXPECT_EQ(o.w->Caption(), "Raport Achizitii");
  EXPECT_TRUE(o.w->isMaximized());
  EXPECT_EQ(o.at<forms::Frame>("frmClient")->Caption(), "Filtrare Furnizori");
  EXPECT_EQ(o.at<forms::Label>("lblCodClient")->Caption(), "Denumire Furnizor");
  EXPECT_EQ(o.at<forms::CheckBox>("chkLohn")->Caption(), "Inclusiv importuri temporare");
  auto* producer = o.at<forms::TextBox>("txtProducator");
  EXPECT_EQ(producer->Left(), 2160);
  EXPECT_EQ(producer->Top(), 300);
  EXPECT_EQ(producer->Width(), 3615);
  EXPECT_EQ(producer->MaxLength(), 30);
  EXPECT_EQ(producer->parentWidget()->objectName(), "frmProduse");
  EXPECT_EQ(o.at<forms::DatePicker>("Deladata")->Value(), QDate(2026, 3, 1));
  EXPECT_EQ(o.at<forms::DatePicker>("Ladata")->MaxDate(), QDate(2027, 1, 31));
  EXPECT_EQ(o.at<forms::ComboBox>("cmbTipRaport")->List(7), "Furnizori");
  EXPECT_EQ(o.at<forms::ListBox>("cmbDepozit")->ListCount(), 2);
  EXPECT_FALSE(o.at<forms::Frame>("fraGrid")->isVisible());
  EXPECT_EQ(o.focus(), "cmbTipRaport");
}

TEST(TradeBookRptStoc, KeysChooseAndRefuseThroughTheRealControls) {
  Opened o("Vanzari");
  QTest::keyClick(o.at<forms::ComboBox>("cmbTipRaport"), Qt::Key_Tab);
  EXPECT_EQ(o.focus(), "chkTotale");
  QTest::keyClick(o.at<forms::CheckBox>("chkTotale"), Qt::Key_Left);
  EXPECT_EQ(o.focus(), "cmbTipRaport");

  auto* partner = o.at<forms::TextBox>("txtCodClient");
  partner->SetFocus();
  EXPECT_EQ(partner->BackColor(), 0x00404040u);
  QTest::keyClicks(partner, "a b'c");
  EXPECT_EQ(partner->Text(), "a bc");  // the blank of a two-word name kept, the apostrophe refused
  EXPECT_TRUE(partner->DataChanged);

  o.w->lookupRows = {{"Cod Client", "Denumire Client"}, {"C1", "ABC Trading"}, {"C2", "ABD Impex"}};
  QTest::keyClick(partner, Qt::Key_Return);
  auto* grid = o.at<forms::FlexGrid>("Grid");
  EXPECT_TRUE(o.at<forms::Frame>("fraGrid")->isVisible());
  EXPECT_FALSE(o.at<forms::Frame>("frmEnable")->isEnabled());
  EXPECT_EQ(o.focus(), "Grid");
  EXPECT_EQ(partner->BackColor(), 0u);
  grid->setCol(2);
  QTest::keyClicks(grid, "ABD");
  EXPECT_EQ(o.at<forms::Frame>("fraGrid")->Caption(), "Clienti - ABD");
  EXPECT_EQ(grid->Rows(), 2);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(partner->Text(), "ABD Impex");
  EXPECT_FALSE(partner->DataChanged);
  EXPECT_EQ(o.w->controller().chosen("ChosenPartnerCode"), "C2");
  EXPECT_EQ(o.focus(), "cmbDepozit");
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isEnabled());

  // Edited after its choice: Tab empties the field instead of leaving it, and the run is refused.
  partner->SetFocus();
  QTest::keyClick(partner, Qt::Key_End);
  QTest::keyClicks(partner, "x");
  o.at<forms::CommandButton>("Raport")->click();
  ASSERT_EQ(o.messages.calls().size(), 1);
  EXPECT_EQ(o.messages.last().title, "ATENTIE!");
  EXPECT_TRUE(o.messages.last().prompt.contains(" - Denumire Client\r\n"));
  QTest::keyClick(partner, Qt::Key_Tab);
  EXPECT_EQ(partner->Text(), QString());
  EXPECT_EQ(o.focus(), "txtCodClient");
  QTest::keyClick(partner, Qt::Key_Tab);
  EXPECT_EQ(o.focus(), "cmbDepozit");

  QTest::keyClick(o.at<forms::ListBox>("cmbDepozit"), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !o.w->isVisible(); }));
}

TEST(TradeBookRptStoc, RunShowsTheReportThenFiltersComeBack) {
  Opened o("Achizitii");
  o.at<forms::ComboBox>("cmbTipRaport")->setListIndex(4);  // "Produse"
  o.at<forms::CheckBox>("chkTotale")->setValue(1);
  o.w->reportRows = {{"P1 Paine", 12.5, 100.0, 9.0, 109.0}, {"P2 Lapte", -2.0, -20.0, -1.8, -21.8}};
  o.at<forms::CommandButton>("Raport")->click();
  EXPECT_FALSE(o.at<forms::CommandButton>("Raport")->isEnabled());
  ASSERT_TRUE(o.waitIdle());
  EXPECT_FALSE(o.at<forms::Frame>("frmEnable")->isVisible());
  EXPECT_TRUE(o.at<forms::CommandButton>("Raport")->isEnabled());
  EXPECT_EQ(o.at<forms::Label>("Label2")->Caption(), "Asteptati va rog ! Se interogheaza baza de date ...");
  EXPECT_EQ(o.w->currentReport()->definition().name, "CRRaportVanzari");
  const auto doc = o.w->viewer()->document();
  ASSERT_TRUE(doc);
  const QString page = doc->pageText(0);
  for (const QString& shown : QStringList{"RAPORT DE ACHIZITII", "Denumire", "Produs", "Valoare Neta", "P1 Paine", "109"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  // A click on a value shows it, titled with the window's caption.
  const report::Item* item = nullptr;
  for (const report::Item* it : doc->itemsOf("ValoareaBruta")) item = item ? item : it;
  ASSERT_NE(item, nullptr);
  const report::ClickInfo info = doc->hitTest(0, item->rect.center());
  o.w->ShowFieldValue(info);
  EXPECT_EQ(o.messages.last().prompt, "109");  // the value under the click, P1's gross value
  EXPECT_EQ(o.messages.last().title, "Raport Achizitii");
  EXPECT_EQ(o.messages.last().icon, 64);

  // Back to the filters with cmdViz; the viewer keeps its report.
  o.at<forms::CommandButton>("cmdViz")->click();
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isVisible());
  EXPECT_EQ(o.focus(), "cmbTipRaport");

  // The report exports as the viewer shows it.
  QTemporaryDir dir;
  o.w->viewer()->exportTo(dir.filePath("raport.csv"));
  QFile csv(dir.filePath("raport.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains("P2 Lapte"));
}

TEST(TradeBookRptStoc, AFailedRunReturnsToTheFiltersWithTheError) {
  Opened o("Vanzari");
  o.w->dataFails = true;
  o.at<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(o.waitIdle());
  ASSERT_FALSE(o.messages.calls().isEmpty());
  EXPECT_EQ(o.messages.last().prompt, QString::number(ado::err::SqlError) + "impartire la zero");
  EXPECT_EQ(o.messages.last().icon, 16);
  EXPECT_EQ(o.messages.last().title, "Raport Vanzari");
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isVisible());
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isEnabled());
  EXPECT_TRUE(o.at<forms::CommandButton>("cmdExit")->isEnabled());
  EXPECT_FALSE(o.at<forms::Frame>("fraMesaj")->isVisible());
}

TEST(TradeBookRptStoc, ViewerFillsTheWindowWithItsButtonsAtTheRight) {
  Opened o("Vanzari");
  o.w->showNormal();
  o.w->resize(900, 600);
  QTest::qWait(20);
  o.w->FitViewerToForm();
  auto* viz = o.at<forms::CommandButton>("cmdViz");
  auto* setup = o.at<forms::CommandButton>("Command1");
  EXPECT_EQ(o.w->viewer()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(o.w->viewer()->size(), o.w->size());
  EXPECT_NEAR(viz->Left(), forms::pixelsToTwipsX(o.w->viewer()->width()) - viz->Width() - 500, 15);
  EXPECT_EQ(viz->Top(), 75);
  EXPECT_NEAR(setup->Left(), viz->Left() - setup->Width(), 15);
}

TEST(TradeBookRptStoc, PrintingWhitensTheShadedPartsOnlyWhileItPrints) {
  Opened o("Vanzari");
  runTotals(o);
  auto rpt = o.w->currentReport();
  QList<QColor> printed;
  rpt->onFormat("Galben", [&](report::FormatContext& f) { printed << f.sectionState().back; });
  QTemporaryDir dir;
  rpt->printer().setOutputFormat(QPrinter::PdfFormat);
  rpt->printer().setOutputFileName(dir.filePath("tiparit.pdf"));
  onDialog([](QDialog* d) { d->accept(); });
  bool useDefault = true;
  o.w->PrintReport(useDefault);
  EXPECT_FALSE(useDefault);
  ASSERT_FALSE(printed.isEmpty());
  EXPECT_EQ(printed.first(), QColor(Qt::white));
  EXPECT_TRUE(QFile::exists(dir.filePath("tiparit.pdf")));
  EXPECT_EQ(rpt->backColor("Galben"), report::vbColor(0x00BFFFFF));
  EXPECT_EQ(rpt->backColor("Verde"), report::vbColor(0x00C1D7B0));

  // No usable printer (error 5): the colours come back; with no printer installed at all the user is
  // told so (there is nothing to set up), otherwise the printer set-up opens.
  rpt->printer().setOutputFileName(QString());
  if (report::printersInstalled()) {
    bool setupShown = false;
    onDialog([&](QDialog* d) {
      setupShown = true;
      d->reject();
    });
    o.w->PrintReport(useDefault);
    EXPECT_TRUE(setupShown);
    EXPECT_TRUE(o.messages.calls().isEmpty());
  } else {
    o.w->PrintReport(useDefault);
    ASSERT_EQ(o.messages.calls().size(), 1);
    EXPECT_TRUE(o.messages.last().prompt.startsWith("Nu este instalata nicio imprimanta")) << o.messages.last().prompt.toStdString();
  }
  EXPECT_EQ(rpt->backColor("Galben"), report::vbColor(0x00BFFFFF));
}

TEST(TradeBookRptStoc, ExportThroughTheOptionsDialog) {
  Opened o("Vanzari");
  runTotals(o);
  QTemporaryDir dir;
  auto fill = [](const QString& format, const QString& path) {
    return [format, path](QDialog* d) {
      auto* box = d->findChild<QComboBox*>("cmbFormat");
      box->setCurrentIndex(box->findText(format, Qt::MatchContains));
      d->findChild<QLineEdit*>("txtDestinatie")->setText(path);
      d->findChild<QPushButton*>("cmdOK")->click();
    };
  };
  bool useDefault = true;
  onDialog(fill("PDF", dir.filePath("raport.pdf")));
  o.w->ExportReport(useDefault);
  EXPECT_FALSE(useDefault);
  EXPECT_TRUE(QFile::exists(dir.filePath("raport.pdf")));
  EXPECT_TRUE(o.messages.calls().isEmpty());
  auto* said = o.w->viewer()->findChild<QMessageBox*>("msgExportat");
  ASSERT_NE(said, nullptr);
  EXPECT_EQ(said->text(), "Exportat: " + QDir::toNativeSeparators(dir.filePath("raport.pdf")));
  delete said;

  // Cancelled: nothing is written.
  onDialog([](QDialog* d) { d->reject(); });
  o.w->ExportReport(useDefault);
  EXPECT_TRUE(o.messages.calls().isEmpty());

  // A destination that cannot be written.
  onDialog(fill("PDF", "/proc/nu/exista/raport.pdf"));
  o.w->ExportReport(useDefault);
  ASSERT_EQ(o.messages.calls().size(), 1);
  EXPECT_TRUE(o.messages.last().prompt.startsWith("Export esuat. Contactati departamentul tehnic!\r\n75,"))
      << o.messages.last().prompt.toStdString();
  EXPECT_EQ(o.messages.last().icon, 16);
  EXPECT_EQ(o.messages.last().title, "EROARE!");
}

TEST(TradeBookRptStoc, AnInvertedRangeIsRefusedAndAReportWithoutRowsSaysNothingMatched) {
  Opened o("Vanzari");
  o.at<forms::DatePicker>("Deladata")->setValue(QDate(2026, 3, 31));
  o.at<forms::DatePicker>("Ladata")->setValue(QDate(2026, 3, 1));
  o.at<forms::CommandButton>("Raport")->click();
  ASSERT_EQ(o.messages.calls().size(), 1);
  EXPECT_TRUE(o.messages.last().prompt.contains("este dupa data de sfarsit")) << o.messages.last().prompt.toStdString();
  EXPECT_EQ(o.messages.last().title, "Raport Vanzari");
  EXPECT_TRUE(o.w->runs.isEmpty());
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isVisible());
  EXPECT_EQ(o.focus(), "Deladata");

  // One day is a range; no rows for it: the filters come back with the reason.
  o.at<forms::DatePicker>("Ladata")->setValue(QDate(2026, 3, 31));
  o.at<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(o.waitIdle());
  EXPECT_EQ(o.w->runs.size(), 1);
  ASSERT_EQ(o.messages.calls().size(), 2);
  EXPECT_EQ(o.messages.last().prompt, text::NoDataForFilters);
  EXPECT_TRUE(o.at<forms::Frame>("frmEnable")->isVisible());
  EXPECT_TRUE(o.at<forms::CommandButton>("Raport")->isEnabled());
}

TEST(TradeBookRptStoc, EscOnAnOpenListClosesTheListAndKeepsTheWindow) {
  Opened o("Vanzari");
  auto* kinds = o.at<forms::ComboBox>("cmbTipRaport");
  kinds->SetFocus();
  static_cast<QComboBox*>(kinds)->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kinds->view()->isVisible(); }));
  QTest::keyClick(kinds, Qt::Key_Escape);
  EXPECT_FALSE(kinds->view()->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(o.w->isVisible());
  QTest::keyClick(kinds, Qt::Key_Escape);  // the list closed: Esc closes the window as before
  EXPECT_TRUE(QTest::qWaitFor([&] { return !o.w->isVisible(); }));
}
