// RecipePrint as its callers reach it: created by ProgID, AvizView called late-bound; and the
// window's print button, which prints the sheet's section 6 on white.
#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/templates.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/recipeprint/dllfisatsql.h"
#include "viewers/recipeprint/rptfactura.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;
using recipeprint::RptFactura;

namespace {

const QColor kWhite(255, 255, 255);

struct Recipe {
  QObject* obj = com::createObject(QStringLiteral("RecipePrint.dllFisaTSQL"));
  std::vector<ado::RecordsetPtr> kept;
  ~Recipe() {
    delete obj;
    delete recipeprint::dllFisaTSQL::window();
  }
  // The sheet as the network program reads it: twelve columns whose names say nothing.
  ado::RecordsetPtr sheet(int rows = 5) {
    kept.push_back(positional(records::TechnicalSheet, technicalSheetRows(rows)));
    return kept.back();
  }
  void call(QVariantList args) { com::invoke(obj, QStringLiteral("AvizView"), args); }
  RptFactura* window() const { return recipeprint::dllFisaTSQL::window(); }
  QString shown() const {
    QString all;
    const auto doc = window()->viewer()->document();
    for (int p = 0; doc && p < doc->pageCount(); ++p) all += doc->pageText(p) + QLatin1Char('\n');
    return all;
  }
};

QVariant arg(const ado::RecordsetPtr& rs) { return QVariant::fromValue(rs.get()); }

long errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const com::Error& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace

TEST(RecipePrint, PreviewShowsThePlainSheetOrTheSheetWithConsumption) {
  struct Case {
    QVariantList more;  // after the flag, the recordset and the folder
    QString tpl, title;
  };
  const Case cases[] = {{{}, tpl::Sheet, "FISA TEHNOLOGICA"},
                        {{false}, tpl::Sheet, "FISA TEHNOLOGICA"},
                        {{true}, tpl::SheetConsumption, "FISA TEHNOLOGICA - CONSUMURI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tpl.toStdString());
    Recipe r;
    auto sheet = r.sheet();
    sheet->MoveLast();
    sheet->MoveNext();  // read to its end by the caller
    r.call(QVariantList{false, arg(sheet), appDir()} + c.more);
    EXPECT_EQ(1, sheet->AbsolutePosition());
    RptFactura* w = r.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(c.tpl, w->templateName());
    EXPECT_EQ("Fisa Tehnologica", w->Caption());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(forms::vbMaximized, w->WindowState());
    EXPECT_TRUE(w->viewer()->option(report::Viewer::PrintButton));
    EXPECT_TRUE(w->viewer()->option(report::Viewer::ExportButton));
    ASSERT_TRUE(waitLoaded(w->viewer()));
    const QString page = r.shown();
    // Pieces of three components and litres of glue of two: 63,00 + 14,56 lei.
    for (const QString& expected : {c.title, QString("Masă extensibilă din stejar masiv"), QString("Faza 3"),
                                    QString("Component 5"), QString("Adeziv poliuretanic 4"), QString("77,56")})
      EXPECT_TRUE(page.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(page.contains("2,400")) << page.toStdString();  // 2 pieces and 0,4 l of phase 1 never add up
    EXPECT_EQ("", layoutFaults(*w->viewer()->document()));
  }
}

TEST(RecipePrint, FailuresReachTheCallerAndShowNoWindow) {
  Recipe r;
  QTemporaryDir empty;
  auto nothing = positional(records::TechnicalSheet, {});
  auto sheet = r.sheet();
  EXPECT_EQ(3021, errorOf([&] { r.call({false, arg(nothing), appDir()}); }));
  EXPECT_EQ(53, errorOf([&] { r.call({false, arg(sheet), empty.path()}); }));
  EXPECT_FALSE(r.window()->isVisible());
  EXPECT_EQ(forms::Screen::vbDefault, forms::Screen::MousePointer());
}

TEST(RecipePrint, PrintsAtOnceOneCopyWithSection6OnWhite) {
  for (bool consumption : {false, true}) {
    SCOPED_TRACE(consumption);
    PdfPrinter printer;
    QList<QColor> atPrint;
    printer.onPrint([&](report::Report& rpt) { atPrint << rpt.section(6).back; });
    Recipe r;
    auto sheet = r.sheet();
    r.call({true, arg(sheet), appDir(), consumption});
    r.call({true, arg(sheet), appDir(), consumption});
    ASSERT_EQ(2, printer.files().size());
    EXPECT_EQ(1, pdfPages(printer.last()));
    EXPECT_TRUE(pdfText(printer.last()).contains("Component 5"));
    EXPECT_EQ(QList<QColor>({kWhite, kWhite}), atPrint);
    // The template's own shade again after each print.
    EXPECT_EQ(report::vbColor(0xE6E6E6), r.window()->report()->section(6).back);
    EXPECT_FALSE(r.window()->isVisible());
  }
}

TEST(RecipePrint, PrintButtonPrintsSection6OnWhiteAndShowsFailures) {
  outside::FakeMessages messages;
  PdfPrinter printer;
  QList<QColor> atPrint;
  bool unwritable = false;
  printer.onPrint([&](report::Report& rpt) {
    atPrint << rpt.section(6).back;
    if (unwritable) rpt.printer().setOutputFileName("/nu/exista/dosarul/fisa.pdf");
  });
  Recipe r;
  auto sheet = r.sheet();
  r.call({false, arg(sheet), appDir()});
  RptFactura* w = r.window();
  ASSERT_TRUE(waitLoaded(w->viewer()));
  const QColor shade = w->report()->section(6).back;

  // Through the print dialog.
  auto answered = answerNextDialog(true);
  w->viewer()->printAction()->trigger();
  EXPECT_TRUE(*answered);
  ASSERT_EQ(1, printer.files().size());
  EXPECT_TRUE(pdfText(printer.last()).contains("Masă extensibilă din stejar masiv"));
  EXPECT_EQ(QList<QColor>({kWhite}), atPrint);
  EXPECT_EQ(shade, w->report()->section(6).back);
  EXPECT_TRUE(messages.calls().isEmpty());

  // A print that fails is shown with its number and description; the colour comes back.
  unwritable = true;
  answered = answerNextDialog(true);
  w->viewer()->printAction()->trigger();
  ASSERT_EQ(1, messages.calls().size());
  EXPECT_TRUE(messages.last().prompt.startsWith("75 - ")) << messages.last().prompt.toStdString();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), messages.last().title);
  EXPECT_EQ(shade, w->report()->section(6).back);

  // Without a printer the printer set-up opens instead of a message.
  unwritable = false;
  printer.withoutPrinter();
  answered = answerNextDialog(false);
  w->viewer()->printAction()->trigger();
  EXPECT_TRUE(*answered);
  EXPECT_EQ(1, messages.calls().size());
  EXPECT_EQ(shade, w->report()->section(6).back);
}
