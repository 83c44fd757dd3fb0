// FormDesigner as the host reaches it (created by ProgID, AvizView called late-bound), through its
// windows: opening, editing, previewing and saving a template, and the designer's round trip of every
// template and report object of the project.
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/convert.h"
#include "platform/forms/misc.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/designer/canvas.h"
#include "platform/report/designer/designer.h"
#include "platform/report/designer/model.h"
#include "platform/report/designer/properties.h"
#include "platform/report/designer/writer.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/formdesigner/clsformdesigner.h"
#include "viewers/formdesigner/frmmain.h"
#include "viewers/formdesigner/frmraport.h"
#include "viewers/formdesigner/preview.h"
#include "viewers/invoiceprint/dllfacturasql.h"
#include "viewers/invoiceprint/rptfactura.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace viewers::testkit;
using formdesigner::FrmMain;
using report::Definition;
namespace rd = report::designer;

namespace {

const QString kCaption = QStringLiteral("Configurare/Creare Rapoarte");

// A copy of the application folder's templates, and the editor opened on it as the host opens it.
struct Editor {
  QTemporaryDir app;
  QObject* obj = nullptr;
  Editor() {
    QDir().mkpath(app.filePath("Rapoarte"));
    for (const QString& f : QDir(appDir() + "/Rapoarte").entryList({"*.rpt"}))
      QFile::copy(appDir() + "/Rapoarte/" + f, app.filePath("Rapoarte/" + f));
    obj = com::createObject(QStringLiteral("FormDesigner.clsFormDesigner"));
    com::invoke(obj, QStringLiteral("AvizView"), {app.path()});
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
  }
  ~Editor() {
    if (FrmMain* w = window()) {
      w->designer()->clear();  // nothing left to ask about
      delete w;
    }
    delete obj;
  }
  FrmMain* window() const { return formdesigner::clsFormDesigner::window(); }
  rd::Designer* designer() const { return window()->designer(); }
  QString path(const QString& name) const { return app.filePath("Rapoarte/" + name); }
  void click(const char* button) { window()->button(QString::fromLatin1(button))->click(); }
  // Opens a file through the open dialog; what the dialog showed is kept.
  QString folderShown;
  QStringList filtersShown;
  void open(const QString& name) {
    // The file dialog is answered as a user does: the file's name typed, then OK.
    int answers = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++answers;
        folderShown = fd->directory().absolutePath();
        filtersShown = fd->nameFilters();
        // The name typed into the file name box (the dialog does not change a box that has the focus);
        // selectFile() drops what the list had selected.
        fd->selectFile(path(name));
        if (auto* box = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
        QMetaObject::invokeMethod(fd, "accept");  // the OK button
      }
    });
    timer.start(20);
    click("cmdOpen");
    EXPECT_GE(answers, 1);
  }
  QPoint at(int section, double x, double y) const { return designer()->canvas()->toPixels(section, QPointF(x, y)).toPoint(); }
};

// Every item of every page as one line: what the page shows and where.
QStringList items(const report::Document& doc) {
  QStringList out;
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const report::Item& it : doc.pages[p].items)
      out << QStringLiteral("%1 %2 %3.%4 [%5 %6 %7 %8] %9 %10 %11 %12")
                 .arg(p).arg(int(it.kind)).arg(it.sectionName(), it.objectName())
                 .arg(it.rect.x()).arg(it.rect.y()).arg(it.rect.width()).arg(it.rect.height())
                 .arg(it.text, doc.fonts.value(it.font).key()).arg(it.color).arg(it.back);
  return out;
}

std::shared_ptr<const report::Document> laidOut(const std::shared_ptr<const Definition>& d, const QString& file) {
  report::Report rpt(d);
  formdesigner::bindSample(rpt, file);
  return rpt.render();
}

}  // namespace

TEST(FormDesigner, EveryTemplateAndReportObjectRoundTripsUnchanged) {
  QStringList files;
  const QString src = QStringLiteral(CATASTIF_SOURCE_DIR);
  for (const QString& f : QDir(src + "/viewers/templates").entryList({"*.rpt"})) files << src + "/viewers/templates/" + f;
  for (const char* area : {"reports", "viewers"}) {
    QDirIterator it(src + "/" + QString::fromLatin1(area), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (QFileInfo(f).dir().dirName() == "reports") files << f;
    }
  }
  ASSERT_GE(files.size(), 18);
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    const auto first = Definition::load(f);
    const auto again = Definition::fromJson(rd::toJson(*first), f);
    EXPECT_EQ("", rd::differences(*first, *again).join(", ").toStdString());
    // The same pages: every item in its place with its text, font and colours.
    const QStringList a = items(*laidOut(first, f)), b = items(*laidOut(again, f));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a.join('\n').toStdString(), b.join('\n').toStdString());
  }
}

TEST(FormDesigner, TemplateEditedSavedAndReopenedShowsTheEditInPreviewAndViewer) {
  outside::FakeMessages messages;
  Editor e;
  FrmMain* w = e.window();
  EXPECT_EQ(kCaption, w->Caption());
  EXPECT_EQ(forms::vbMaximized, w->WindowState());
  e.open("FacturaA4.rpt");
  // The dialog starts in the Rapoarte folder of the application folder and lists only templates.
  EXPECT_EQ(QDir(e.app.filePath("Rapoarte")).absolutePath(), e.folderShown);
  EXPECT_EQ(QStringList({"Sabloane de raport (*.rpt)"}), e.filtersShown);
  const QString file = QDir(e.path("FacturaA4.rpt")).absolutePath();
  EXPECT_EQ(kCaption + " - " + file, w->Caption());
  const auto original = Definition::load(file);
  // Where the supplier's name lands once moved: on the page, past the left margin.
  const QRectF moved = original->sections[0].objects[1].rect.translated(10, 0);
  const double movedOnPage = original->page.margins.left() + moved.x();

  // The supplier's name 10 mm to the right, by the mouse; the first label's text through the grid.
  rd::Canvas* canvas = e.designer()->canvas();
  QTest::mousePress(canvas, Qt::LeftButton, {}, e.at(0, 30, 2));
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(canvas, e.at(0, 30 + 2.5 * i, 2));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, e.at(0, 40, 2));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, e.at(0, 5, 2));
  ASSERT_EQ(QStringList({"Text1"}), e.designer()->model()->selection());
  auto* text = qobject_cast<QLineEdit*>(e.designer()->properties()->editor("text"));
  ASSERT_TRUE(text);
  text->selectAll();
  text->insert(QStringLiteral("Vânzător (furnizor):"));
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(kCaption + " - " + file + " *", w->Caption());

  // The preview shows the edits before they are saved, on the invoice's sample document.
  e.click("cmdV");
  ASSERT_TRUE(w->preview());
  EXPECT_TRUE(w->preview()->isVisible());
  EXPECT_EQ(forms::vbMaximized, w->preview()->WindowState());
  EXPECT_TRUE(w->preview()->viewer()->option(report::Viewer::ExportButton));
  ASSERT_TRUE(waitLoaded(w->preview()->viewer()));
  auto doc = w->preview()->viewer()->document();
  ASSERT_FALSE(doc->itemsOf("DenSoc").isEmpty());
  EXPECT_DOUBLE_EQ(movedOnPage, doc->itemsOf("DenSoc").first()->rect.x());
  EXPECT_EQ(invoiceHeader()->fields().Item(QStringLiteral("DenSoc")).Value().toString(), doc->itemsOf("DenSoc").first()->text);
  EXPECT_EQ("Vânzător (furnizor):", doc->itemsOf("Text1").first()->text);

  // Saved and read again: exactly those two values differ from the template as it came.
  e.designer()->action("save")->trigger();
  EXPECT_EQ(kCaption + " - " + file, w->Caption());
  const auto saved = Definition::load(file);
  EXPECT_EQ(QStringList({"sections[0].objects[0].text", "sections[0].objects[1].rect"}), rd::differences(*original, *saved));
  EXPECT_EQ(moved, saved->sections[0].objects[1].rect);

  // The invoice viewer prints the template as saved.
  QObject* invoice = com::createObject(QStringLiteral("InvoicePrint.dllFacturaSQL"));
  auto header = invoiceHeader();
  auto lines = invoiceLines(2);
  com::invoke(invoice, QStringLiteral("AvizView"), {false, QVariant::fromValue(header.get()), QVariant::fromValue(lines.get()),
                                                    false, true, 1, e.app.path()});
  auto* viewer = invoiceprint::dllFacturaSQL::window()->viewer();
  ASSERT_TRUE(waitLoaded(viewer));
  EXPECT_DOUBLE_EQ(movedOnPage, viewer->document()->itemsOf("DenSoc").first()->rect.x());
  EXPECT_TRUE(viewer->document()->pageText(0).contains("Vânzător (furnizor):"));
  delete invoiceprint::dllFacturaSQL::window();
  delete invoice;
  EXPECT_TRUE(messages.calls().isEmpty());
}

TEST(FormDesigner, PreviewWithoutReportFailedOpenAndCancelledDialogChangeNothing) {
  outside::FakeMessages messages;
  Editor e;
  FrmMain* w = e.window();
  // The buttons in one row under the designer, 1935 x 405, Arial.
  for (const char* name : {"cmdNew", "cmdOpen", "cmdV", "cmdExit"}) {
    forms::CommandButton* b = w->button(name);
    EXPECT_NEAR(1935, b->Width(), 15) << name;
    EXPECT_NEAR(405, b->Height(), 15) << name;
    EXPECT_EQ(w->button("cmdNew")->y(), b->y()) << name;
    EXPECT_GT(b->y(), e.designer()->geometry().bottom()) << name;
    EXPECT_LE(b->geometry().bottom(), w->height()) << name;  // on the window, not under its edge
    EXPECT_EQ(forms::vbFont("Arial", 8.25).family(), b->font().family());
  }
  EXPECT_EQ(QStringList({"Raport Noua", "Deschide Raport", "Vizualizeaza", "Iesire"}),
            QStringList({w->button("cmdNew")->Caption(), w->button("cmdOpen")->Caption(), w->button("cmdV")->Caption(),
                         w->button("cmdExit")->Caption()}));

  // "Vizualizeaza" before any report: nothing.
  e.click("cmdV");
  EXPECT_FALSE(w->preview());
  EXPECT_TRUE(messages.calls().isEmpty());

  // A cancelled dialog: no message, nothing opened.
  auto answered = answerNextDialog(false);
  e.click("cmdOpen");
  EXPECT_TRUE(*answered);
  EXPECT_FALSE(e.designer()->hasReport());
  EXPECT_TRUE(messages.calls().isEmpty());

  // A file that is no report: the message titled with its source; the report opened before stays,
  // held and shown alike.
  e.open("AvizA5.rpt");
  const auto held = e.designer()->definition();
  const QString caption = w->Caption();
  QFile bad(e.path("Stricat.rpt"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("Acesta nu este un raport");
  bad.close();
  e.open("Stricat.rpt");
  ASSERT_EQ(1, messages.calls().size());
  EXPECT_TRUE(messages.last().prompt.startsWith("Error # 20520 Definitie de raport invalida (")) << messages.last().prompt.toStdString();
  EXPECT_EQ(16, messages.last().icon);
  EXPECT_EQ(outside::mb::OkOnly, messages.last().buttons);
  EXPECT_EQ("Raport", messages.last().title);
  EXPECT_EQ(messages.last().prompt, w->lastErrorText());
  EXPECT_EQ("Raport", w->lastErrorSource());
  EXPECT_EQ(caption, w->Caption());
  EXPECT_EQ(QDir(e.path("AvizA5.rpt")).absolutePath(), e.designer()->path());
  EXPECT_EQ("", rd::differences(held, e.designer()->definition()).join(", ").toStdString());
  // And the preview still shows it.
  e.click("cmdV");
  ASSERT_TRUE(waitLoaded(w->preview()->viewer()));
  EXPECT_TRUE(w->preview()->viewer()->document()->pageText(0).contains("AVZ 301"));
}

TEST(FormDesigner, UnsavedEditsAreAskedAboutBeforeNewOpenAndExit) {
  struct Case {
    const char* what;
    const char* button;
    int answer;
    bool edited;       // the edit is still in the designer
    bool savedToFile;  // the edit reached the file
    bool windowOpen;
  };
  const Case cases[] = {
      {"Anulare on new keeps everything", "cmdNew", outside::mb::Cancel, true, false, true},
      {"Anulare on exit keeps the window", "cmdExit", outside::mb::Cancel, true, false, true},
      {"Nu on new drops the edit", "cmdNew", outside::mb::No, false, false, true},
      {"Da on exit saves, then closes", "cmdExit", outside::mb::Yes, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outside::FakeMessages messages;
    Editor e;
    e.open("FisaTehnologica.rpt");
    const QString file = e.designer()->path();
    e.designer()->model()->select({"TitluFisa"});
    QTest::keyClick(e.designer()->canvas(), Qt::Key_Right);
    const auto edited = e.designer()->definition();
    ASSERT_TRUE(e.designer()->modified());
    messages.answer(c.answer);
    e.click(c.button);
    QCoreApplication::processEvents();
    ASSERT_EQ(1, messages.calls().size());
    EXPECT_EQ("Salvati modificarile?", messages.last().prompt);
    EXPECT_EQ(outside::mb::YesNoCancel, messages.last().buttons);
    EXPECT_EQ(c.windowOpen, e.window() != nullptr && e.window()->isVisible());
    if (c.windowOpen) {
      EXPECT_EQ(c.edited, rd::differences(edited, e.designer()->definition()).isEmpty());
    }
    EXPECT_EQ(c.savedToFile, rd::differences(edited, *Definition::load(file)).isEmpty());
  }
}
