// The viewer: busy events after the call returns, the first page early, refresh without reading,
// toolbar events with their flags, the click's fields, display options, headless export, the
// keys, the zoom fits and where an export went.
#include "platform/report/viewer.h"
#include "reporttest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace report;
using reporttest::rows;

namespace {

const char* kList = R"({"sections": [
  {"kind": "reportHeader", "objects": [{"type": "text", "name": "Text1", "text": "Lista", "rect": [0,0,60,8]},
                                       {"type": "box", "name": "Galben", "back": "&HBFFFFF", "rect": [60,0,20,8]}]},
  {"kind": "details", "name": "D", "height": 5, "objects": [
    {"type": "field", "field": "Cont", "rect": [0,0,30,5]},
    {"type": "field", "field": "Denumire", "rect": [30,0,80,5]},
    {"type": "field", "field": "Sold", "rect": [110,0,30,5], "format": "#,##0.00"}]}]})";

// Rows made on demand, counting how often the report reads them.
std::shared_ptr<Report> list(int n, int* reads) {
  auto r = reporttest::make(kList);
  r->setLoader([n, reads] {
    ++*reads;
    QVector<QVariantList> data;
    for (int i = 0; i < n; ++i) data.append({QString::number(401 + i), QStringLiteral("Furnizor %1").arg(i), 10.5 * i});
    return rows({"Cont", "Denumire", "Sold"}, data);
  });
  return r;
}

struct Events {
  QStringList seen;
  explicit Events(Viewer& v) {
    QObject::connect(&v, &Viewer::BusyStarted, [this](int) { seen << "start"; });
    QObject::connect(&v, &Viewer::BusyEnded, [this](int) { seen << "end"; });
    QObject::connect(&v, &Viewer::ReportError, [this](const QString& text, long number, bool& useDefault) {
      seen << QStringLiteral("error %1 %2").arg(number).arg(text);
      useDefault = false;
    });
  }
  bool waitEnd() {
    return QTest::qWaitFor([this] { return seen.contains("end"); }, 20000);
  }
};

}  // namespace

TEST(Viewer, BusyEventsComeAfterTheCallReturnsAlsoWhenTheDataFails) {
  int reads = 0;
  Viewer v;
  Events ev(v);
  v.setReportSource(list(10, &reads));
  v.viewReport();
  EXPECT_TRUE(ev.seen.isEmpty());  // nothing yet: the caller finishes its click first
  EXPECT_TRUE(v.busy());
  EXPECT_EQ(0, reads);
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(QStringList({"start", "end"}), ev.seen);
  EXPECT_FALSE(v.busy());
  EXPECT_EQ(1, reads);
  EXPECT_EQ(1, v.pageCount());
  EXPECT_EQ(10, v.document()->itemsOf("Cont").size());

  // The command fails: the error event, then the busy end, so that the window leaves its running state.
  auto failing = reporttest::make(kList);
  failing->setLoader([]() -> RowSourcePtr { throw ado::Error(-2147217900, "relatia \"cap_iesiri\" nu exista"); });
  v.setReportSource(failing);
  ev.seen.clear();
  v.viewReport();
  EXPECT_TRUE(ev.seen.isEmpty());
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(QStringList({"start", "error -2147217900 relatia \"cap_iesiri\" nu exista", "end"}), ev.seen);
  EXPECT_FALSE(v.busy());
  EXPECT_EQ(1, v.pageCount());  // the earlier report stays in view
  EXPECT_EQ(v.errorState(), "");  // no state of the server: a client-side failure

  // A division by zero on the server is known by its state; the next load forgets it.
  auto zeroRate = reporttest::make(kList);
  zeroRate->setLoader([]() -> RowSourcePtr { throw ado::Error(-2147217900, "impartire la zero", "22012"); });
  v.setReportSource(zeroRate);
  ev.seen.clear();
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(v.errorState(), "22012");
  v.setReportSource(list(2, &reads));
  ev.seen.clear();
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(v.errorState(), "");

  Viewer empty;
  Events ev2(empty);
  empty.viewReport();
  ASSERT_TRUE(ev2.waitEnd());
  EXPECT_EQ(3, ev2.seen.size());
  EXPECT_TRUE(ev2.seen[1].startsWith("error "));
}

TEST(Viewer, FirstPageShowsBeforeTheWholeReportIsLaidOut) {
  int reads = 0;
  Viewer v;
  Events ev(v);
  bool early = false;
  int pagesAtFirst = 0;
  QObject::connect(&v, &Viewer::FirstPageShown, [&] {
    early = v.busy() && v.document() && !v.document()->complete;
    pagesAtFirst = v.document()->pageCount();
  });
  v.setReportSource(list(20000, &reads));
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_TRUE(early);
  EXPECT_LT(pagesAtFirst, 5);
  EXPECT_GT(v.pageCount(), 300);
  EXPECT_TRUE(v.document()->complete);
  v.showPage(v.pageCount());
  EXPECT_EQ(v.pageCount(), v.currentPage());
}

TEST(Viewer, RefreshLaysOutAgainWithoutReadingTheData) {
  int reads = 0;
  Viewer v;
  Events ev(v);
  auto r = list(5, &reads);
  v.setReportSource(r);
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  r->setBackColor("Galben", Qt::white);  // what a printer set-up or a print does between two looks
  ev.seen.clear();
  v.refresh(false);
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(QStringList({"start", "end"}), ev.seen);
  EXPECT_EQ(1, reads);
  EXPECT_EQ(QColor(Qt::white).rgba(), v.document()->itemsOf("Galben")[0]->back);
  ev.seen.clear();
  v.refresh(true);
  ASSERT_TRUE(ev.waitEnd());
  EXPECT_EQ(2, reads);
}

TEST(Viewer, ToolbarButtonsRaiseEventsAndTheHandlerCanStopTheViewer) {
  int reads = 0;
  Viewer v;
  Events ev(v);
  v.setReportSource(list(3, &reads));
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  int prints = 0, exports = 0;
  QObject::connect(&v, &Viewer::PrintButtonClicked, [&](bool& useDefault) {
    ++prints;
    useDefault = false;  // the window prints itself
  });
  QObject::connect(&v, &Viewer::ExportButtonClicked, [&](bool& useDefault) {
    ++exports;
    useDefault = false;
  });
  bool dialogSeen = false;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogSeen = true;
      d->reject();
    }
  });
  v.printAction()->trigger();
  v.exportAction()->trigger();
  QTest::qWait(20);
  EXPECT_EQ(1, prints);
  EXPECT_EQ(1, exports);
  EXPECT_FALSE(dialogSeen);

  // Left to itself the export button opens the export options.
  QObject::disconnect(&v, &Viewer::ExportButtonClicked, nullptr, nullptr);
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogSeen = d->objectName() == "dlgExport";
      d->reject();
    }
  });
  v.exportAction()->trigger();
  EXPECT_TRUE(dialogSeen);
}

namespace {

// A viewer on screen with four lines of the list, recording its click events.
struct ClickedViewer {
  int reads = 0;
  Viewer v;
  QVector<ClickInfo> clicks;
  bool shown = false;
  ClickedViewer() {
    v.resize(900, 700);
    v.show();
    Events ev(v);
    v.setReportSource(list(4, &reads));
    v.viewReport();
    shown = ev.waitEnd();
    QObject::connect(&v, &Viewer::FieldClicked,
                     [this](double, double, const ClickInfo& info, bool&) { clicks.append(info); });
  }
};

}  // namespace

TEST(Viewer, ClickEventCarriesTheFieldsOfTheClickedLine) {
  ClickedViewer cv;
  ASSERT_TRUE(cv.shown);
  Viewer& v = cv.v;
  QVector<ClickInfo>& clicks = cv.clicks;
  const Item* name = v.document()->itemsOf("Denumire")[2];
  QTest::mouseClick(v.pageWidget(), Qt::LeftButton, {}, v.pagePoint(name->rect.center()));
  QTest::mouseClick(v.pageWidget(), Qt::LeftButton, {}, v.pagePoint(QPointF(100, 200)));
  ASSERT_EQ(2, clicks.size());
  ASSERT_EQ(3, clicks[0].fields.size());
  EXPECT_EQ(QVariantList({"403", "Furnizor 2", 21.0}), clicks[0].values());
  EXPECT_EQ(2, clicks[0].hit);
  EXPECT_EQ("Furnizor 2", clicks[0].clicked()->value);
  EXPECT_EQ(2, clicks[0].row);
  EXPECT_TRUE(clicks[1].empty());  // below the report
}

// Without a mouse: Ctrl+Down/Ctrl+Up walk the fields in reading order, Enter raises the click of the
// selected one; a field clicked with the mouse is the selected one for Enter too.
TEST(Viewer, EnterDrillsIntoTheFieldSelectedByKeysOrByAClick) {
  ClickedViewer cv;
  ASSERT_TRUE(cv.shown);
  Viewer& v = cv.v;
  QVector<ClickInfo>& clicks = cv.clicks;
  QWidget* page = v.pageWidget();
  QTest::keyClick(page, Qt::Key_Return);
  EXPECT_TRUE(clicks.isEmpty());  // nothing selected yet: Enter drills into nothing

  struct Case {
    QList<Qt::Key> moves;  // with Ctrl
    QVariant value;
    int hit;
    long row;
  };
  const Case cases[] = {
      {{Qt::Key_Down}, "401", 1, 0},
      {{Qt::Key_Down, Qt::Key_Down}, 0.0, 3, 0},                      // past "Furnizor 0" to its balance
      {{Qt::Key_Up}, "Furnizor 0", 2, 0},
      {{Qt::Key_Down, Qt::Key_Down}, "402", 1, 1},                    // on to the next line
      {QList<Qt::Key>(8, Qt::Key_Down), 31.5, 3, 3},
      {{Qt::Key_Down}, 31.5, 3, 3},                                   // the last field stays selected
  };
  for (const Case& c : cases) {
    for (Qt::Key k : c.moves) QTest::keyClick(page, k, Qt::ControlModifier);
    const qsizetype before = clicks.size();
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_EQ(before + 1, clicks.size());
    const ClickInfo& info = clicks.last();
    ASSERT_NE(nullptr, info.clicked());
    EXPECT_EQ(c.value, info.clicked()->value);
    EXPECT_EQ(c.hit, info.hit);
    EXPECT_EQ(c.row, info.row);
  }
  EXPECT_EQ(1, v.currentPage());

  const Item* name = v.document()->itemsOf("Denumire")[2];
  QTest::mouseClick(page, Qt::LeftButton, {}, v.pagePoint(name->rect.center()));
  QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_GE(clicks.size(), 2);
  EXPECT_EQ("Furnizor 2", clicks.last().clicked()->value);
  EXPECT_EQ(clicks[clicks.size() - 2].values(), clicks.last().values());
}

TEST(Viewer, DisplayOptionsByIdentifierAndHeadlessExport) {
  int reads = 0;
  Viewer v;
  v.show();
  auto* bar = v.findChild<QToolBar*>("bara");
  ASSERT_TRUE(bar);
  v.setOption(Viewer::Toolbar, false);
  EXPECT_FALSE(bar->isVisible());
  v.setOption(254, true);
  EXPECT_TRUE(bar->isVisible());
  v.setExportButton(false);
  EXPECT_FALSE(v.exportAction()->isVisible());
  EXPECT_TRUE(v.printAction()->isVisible());
  EXPECT_FALSE(v.option(340));  // no feature behind it: kept and read back
  v.setOption(340, true);
  EXPECT_TRUE(v.option(340));

  auto* exportable = qobject_cast<com::Exportable*>(&v);
  ASSERT_TRUE(exportable);
  EXPECT_FALSE(exportable->hasContent());
  EXPECT_EQ(err::ExportFailed, reporttest::errorNumber([&] { exportable->exportTo("/tmp/x.csv"); }));
  Events ev(v);
  v.setReportSource(list(3, &reads));
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  QTemporaryDir dir;
  exportable->exportTo(dir.filePath("lista.csv"));
  QFile f(dir.filePath("lista.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("Lista\r\n401,Furnizor 0,0.00"));
  EXPECT_EQ(err::FormatNotAvailable, reporttest::errorNumber([&] { exportable->exportTo(dir.filePath("lista.doc")); }));
}

namespace {

// A viewer on screen with four A5 pages of the list.
struct PagedViewer {
  int reads = 0;
  Viewer v;
  PagedViewer() {
    v.resize(900, 700);
    v.show();
    Events ev(v);
    auto r = list(150, &reads);
    r->setPaperSize(11);
    v.setReportSource(r);
    v.viewReport();
    EXPECT_TRUE(ev.waitEnd());
  }
  QScrollArea* area() const { return v.findChild<QScrollArea*>(); }
  QScrollBar* bar() const { return area()->verticalScrollBar(); }
};

}  // namespace

// The group tree by keys: the arrows choose a group, Enter drills into it as a double click does (by
// default its first page), a handler may take the drill-down over, and Esc goes back. The groups'
// names show whole.
TEST(Viewer, EnterInTheGroupTreeDrillsIntoTheGroup) {
  auto r = reporttest::make(R"({"groups": [{"column": "Criteriu", "sort": "asc"}], "sections": [
    {"kind": "groupHeader", "group": 1, "objects": [{"type": "field", "field": "Criteriu", "rect": [0,0,60,5]}]},
    {"kind": "details", "name": "D", "height": 5, "objects": [{"type": "field", "field": "Document", "rect": [0,0,30,5]}]}]})");
  QVector<QVariantList> data;
  for (int i = 0; i < 120; ++i)
    data.append({i % 3 == 0 ? QStringLiteral("Brânză Țărănească") : i % 3 == 1 ? QStringLiteral("Lapte")
                                                                   : QStringLiteral("Produse Finite în Consignație la Brașov"),
                 QStringLiteral("F%1").arg(i)});
  r->setDataSource(rows({"Criteriu", "Document"}, data));
  r->setPaperSize(11);
  Viewer v;
  v.resize(900, 700);
  v.show();
  Events ev(v);
  v.setReportSource(r);
  v.viewReport();
  ASSERT_TRUE(ev.waitEnd());
  auto* tree = v.findChild<QTreeWidget*>("arbore");
  ASSERT_TRUE(tree && tree->isVisible());
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  const int longest = tree->fontMetrics().horizontalAdvance(tree->topLevelItem(2)->text(0));
  EXPECT_GE(tree->columnWidth(0), longest);
  // The pane shows it without scrolling, once laid out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tree->viewport()->width() >= tree->columnWidth(0); }, 10000))
      << tree->viewport()->width() << " < " << tree->columnWidth(0);
  QStringList asked;
  bool takeOver = false;
  QObject::connect(&v, &Viewer::DrillDownRequested, [&](const QStringList& path, int level, bool& useDefault) {
    asked << QStringLiteral("%1 %2").arg(path.join('/')).arg(level);
    if (takeOver) useDefault = false;
  });
  int escapes = 0;
  QObject::connect(&v, &Viewer::EscapePressed, [&] { ++escapes; });
  const auto pageOf = [&](int group) { return tree->topLevelItem(group)->data(0, Qt::UserRole).toInt() + 1; };
  ASSERT_GT(pageOf(2), pageOf(1));
  ASSERT_GT(pageOf(1), 1);

  tree->setFocus();
  tree->setCurrentItem(tree->topLevelItem(0));
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(asked, QStringList{"Produse Finite în Consignație la Brașov 1"});
  EXPECT_EQ(v.currentPage(), pageOf(2));
  QTest::keyClick(tree, Qt::Key_Up);
  QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(asked.last(), "Lapte 1");
  EXPECT_EQ(v.currentPage(), pageOf(1));
  // A window that drills into the group itself keeps the page where it was.
  takeOver = true;
  QTest::keyClick(tree, Qt::Key_Home);
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(asked.last(), "Brânză Țărănească 1");
  EXPECT_EQ(v.currentPage(), pageOf(1));
  QTest::keyClick(tree, Qt::Key_Escape);
  EXPECT_EQ(escapes, 1);
  // Without the drill-down option Enter does nothing.
  v.setOption(Viewer::DrillDown, false);
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(asked.size(), 3);
}

TEST(Viewer, KeysMoveThroughThePages) {
  PagedViewer pv;
  Viewer& v = pv.v;
  ASSERT_GE(v.pageCount(), 4);
  v.setZoomFit(Viewer::Fit::WholePage);  // every key turns a page when the page fits the window
  struct Case {
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
  };
  const int last = v.pageCount();
  const Case cases[] = {
      {2, Qt::Key_PageDown, Qt::NoModifier, 3}, {2, Qt::Key_PageUp, Qt::NoModifier, 1},
      {2, Qt::Key_Down, Qt::NoModifier, 3},     {2, Qt::Key_Up, Qt::NoModifier, 1},
      {2, Qt::Key_Right, Qt::NoModifier, 3},    {2, Qt::Key_Left, Qt::NoModifier, 1},
      {2, Qt::Key_End, Qt::ControlModifier, last}, {3, Qt::Key_Home, Qt::ControlModifier, 1},
      {1, Qt::Key_PageUp, Qt::NoModifier, 1},   {last, Qt::Key_PageDown, Qt::NoModifier, last},
  };
  v.setFocus();
  for (const Case& c : cases) {
    v.showPage(c.from);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v.pageWidget(), c.key, c.modifiers);
    EXPECT_EQ(c.to, v.currentPage()) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(c.to, v.findChild<QLabel*>("lblPagina")->text().section(' ', 1, 1).toInt());
  }

  // A page taller than the window: PageDown scrolls down it first, then goes on to the top of the
  // next page; PageUp comes back to the bottom of the page before.
  v.setZoom(200);
  v.showPage(1);
  pv.bar()->setValue(0);
  ASSERT_GT(pv.bar()->maximum(), 0);
  int presses = 0;
  while (v.currentPage() == 1 && presses < 50) {
    QTest::keyClick(v.pageWidget(), Qt::Key_PageDown);
    ++presses;
  }
  EXPECT_GT(presses, 1);
  EXPECT_EQ(2, v.currentPage());
  EXPECT_EQ(pv.bar()->minimum(), pv.bar()->value());
  QTest::keyClick(v.pageWidget(), Qt::Key_PageUp);
  EXPECT_EQ(1, v.currentPage());
  EXPECT_EQ(pv.bar()->maximum(), pv.bar()->value());
}

TEST(Viewer, ZoomFitsThePageWidthOrTheWholePage) {
  PagedViewer pv;
  Viewer& v = pv.v;
  auto* zoom = v.findChild<QComboBox*>("cmbZoom");
  ASSERT_TRUE(zoom);
  auto choose = [&](const QString& caption) {
    const int i = zoom->findText(caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    zoom->setCurrentIndex(i);
    emit zoom->activated(i);
  };
  const QSize room = pv.area()->viewport()->size();
  choose("Latimea paginii");
  EXPECT_LE(v.pageWidget()->width(), room.width());
  EXPECT_GT(v.pageWidget()->width(), room.width() * 9 / 10);
  EXPECT_GT(v.pageWidget()->height(), room.height());  // an A5 page is taller than it is wide

  choose("Pagina intreaga");
  EXPECT_LE(v.pageWidget()->height(), pv.area()->viewport()->height());
  EXPECT_GT(v.pageWidget()->height(), pv.area()->viewport()->height() * 9 / 10);

  // The fit holds when the window changes size, until a percentage is chosen.
  v.resize(700, 500);
  QTest::qWait(20);
  EXPECT_LE(v.pageWidget()->height(), pv.area()->viewport()->height());
  EXPECT_GT(v.pageWidget()->height(), pv.area()->viewport()->height() * 9 / 10);
  choose("100%");
  EXPECT_EQ(100, v.zoom());
  EXPECT_EQ(Viewer::Fit::None, v.zoomFit());
}

TEST(Viewer, ExportButtonSaysWhereTheFileWent) {
  PagedViewer pv;
  QTemporaryDir dir;
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_TRUE(dlg);
    auto* box = dlg->findChild<QComboBox*>("cmbFormat");
    box->setCurrentIndex(box->findData(format::Pdf));
    dlg->findChild<QLineEdit*>("txtDestinatie")->setText(dir.filePath("solduri.csv"));
    dlg->findChild<QPushButton*>("cmdOK")->click();
  });
  pv.v.exportAction()->trigger();
  auto* said = pv.v.findChild<QMessageBox*>("msgExportat");
  ASSERT_TRUE(said);
  EXPECT_EQ("Exportat: " + dir.filePath("solduri.csv"), said->text());
  QFile f(dir.filePath("solduri.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("Lista\r\n401,Furnizor 0,0.00"));
  said->close();
}
