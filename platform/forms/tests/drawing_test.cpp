// Drawing in twips from the window's data, only what lies in view; popups of menu arrays; the window's
// image to the printer.
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/mdi.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QPageLayout>
#include <QPageSize>
#include <gtest/gtest.h>

using namespace forms;

namespace {
constexpr quint32 kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000;

QColor at(const QImage& img, double xTwips, double yTwips) {
  return img.pixelColor(int(xTwips / twipsPerPixelX()), int(yTwips / twipsPerPixelY()));
}
}  // namespace

TEST(DrawingBox, LinesDiscsAndTextLandWhereTheirTwipsSay) {
  DrawingBox box;
  box.setBackColor(kWhite);
  box.setCanvasSize(4500, 3000);
  double width = 0, height = 0;
  box.setDrawing([&](Drawing& d) {
    d.Line(0, 750, 4500, 750, kRed);
    d.FillStyle = 0;
    d.FillColor = kBlue;
    d.Circle(1500, 1800, 450, kWhite);
    d.FillColor = d.BackColor();
    d.Circle(3750, 1800, 300, kBlack);
    d.CurrentX = 3000;
    d.CurrentY = 150;
    d.ForeColor = kBlack;
    d.Print(QStringLiteral("Fn 12,35"));
    width = d.TextWidth(QStringLiteral("Fn 12,35"));
    height = d.TextHeight(QStringLiteral("Fn 12,35"));
    EXPECT_EQ(d.CurrentX, 0);
    EXPECT_NEAR(d.CurrentY, 150 + height, 1e-9);
  });
  const QImage img = box.grab().toImage();
  EXPECT_EQ(at(img, 300, 750), QColor(Qt::red));
  EXPECT_EQ(at(img, 1500, 1800), QColor(Qt::blue));             // filled
  EXPECT_EQ(at(img, 1500, 1800 + 450 * 2), QColor(Qt::white));  // outside: the background
  EXPECT_EQ(at(img, 3750, 1800), QColor(Qt::white));            // filled with the background
  EXPECT_EQ(at(img, 3750 + 300, 1800), QColor(Qt::black));      // its outline
  EXPECT_GT(width, 600);
  EXPECT_GT(height, 100);
  bool ink = false;  // the text is there, black, right of x 3000 and under y 150
  for (int x = int(3000 / twipsPerPixelX()); x < int((3000 + width) / twipsPerPixelX()); ++x)
    for (int y = int(150 / twipsPerPixelY()); y < int((150 + height) / twipsPerPixelY()); ++y)
      ink = ink || img.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_TRUE(ink);
}

TEST(DrawingBox, ASurfaceLargerThanAnyImagePaintsOnlyWhatIsInView) {
  QScrollArea area;
  area.resize(400, 300);
  auto* box = new DrawingBox;
  box->setBackColor(kWhite);
  box->setCanvasSize(2000.0 * 100 + 4000, 1500.0 * 10000 + 1500);  // 15 million twips high
  area.setWidget(box);
  area.show();
  QList<QRectF> views;
  int drawn = 0;
  box->setDrawing([&](Drawing& d) {
    views << d.View();
    // 10,000 rows of discs: only those in view are drawn.
    for (int i = 0; i < 10000; ++i) {
      const QRectF disc(2000 - 160, 1500.0 * (i + 1) - 160, 320, 320);
      if (!d.sees(disc)) continue;
      ++drawn;
      d.Circle(2000, 1500.0 * (i + 1), 160, kBlack);
    }
  });
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
  const QImage img = area.viewport()->grab().toImage();
  ASSERT_FALSE(views.isEmpty());
  const QRectF v = views.last();
  EXPECT_LE(v.height(), 300 * twipsPerPixelY() + 1);
  EXPECT_GT(v.top(), 7000000);
  EXPECT_LT(drawn, 10);
  EXPECT_FALSE(img.isNull());
}

TEST(MenuPopup, AnArrayOfEntriesShownAtTheMouseWithTheirStates) {
  Form window;
  auto* menus = new MenuBar(&window);
  Menu* popup = menus->add("MenPopUP", "Menoi");
  popup->setVisible(false);
  ControlArray<Menu> menPop;
  const QStringList captions{"a", "-", "Rest Comenzi &Clienti", "Rest Comenzi &Productie", "-", "&Necesar Mat. Prime"};
  for (int i = 0; i < captions.size(); ++i) menPop.add(i, popup->add(QStringLiteral("menPop%1").arg(i), captions[i]));
  int opened = 0;
  QList<int> chosen;
  QObject::connect(popup, &Menu::Click, [&] {
    ++opened;
    menPop(0)->setCaption("Tort „Ștefăniță”");
    menPop(2)->setEnabled(false);
  });
  menPop.on(&Menu::Click, [&](int Index) { chosen << Index; });
  QStringList seen;
  QTimer::singleShot(50, [&] {
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    for (QAction* a : shown->actions())
      seen << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (inactiv)"));
    shown->actions().at(5)->trigger();
    shown->close();
  });
  PopupMenu(popup, QPoint(100, 100));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(seen.join(" | "),
            "Tort „Ștefăniță” | - | Rest Comenzi &Clienti (inactiv) | Rest Comenzi &Productie | - | &Necesar Mat. Prime");
  EXPECT_EQ(chosen, QList<int>{5});
}

// A drawing printed again on the paper, band by band: 700 x 4000 screen pixels (96 a inch) at the printer's 1200
// a inch are 12.5 printer pixels each; an A4 page without margins is 14.031 high, some 13.400 once headed, so 1.070
// pixels of the surface a page and 4 pages. Wider than the page (2000 x 1000), the drawing is narrowed to its width
// (9.921 / 2000 = 4.96 a pixel): 1000 pixels fit on one page, all 30.000 twips across. 100.000 pixels down take 93
// pages at the size of the screen (a network of 10.000 items had been narrowed to 50 pages of a strip of dots).
// 40.000 pixels across would be narrowed below a legible size (its text under 3 points): it goes across pages too.
TEST(PrintForm, ADrawingGoesOverAsManyPagesAsItNeeds) {
  struct Case {
    int width, height, pages;
  };
  for (const Case& k : {Case{700, 4000, 4}, Case{2000, 1000, 1}, Case{700, 100000, 93}}) {
    DrawingBox box;
    box.setCanvasSize(k.width * twipsPerPixelX(), k.height * twipsPerPixelY());
    QList<QRectF> views;
    box.setDrawing([&](Drawing& d) {
      views << d.View();
      d.Line(0, 0, k.width * twipsPerPixelX(), k.height * twipsPerPixelY());
      d.CurrentX = 100;
      d.CurrentY = d.View().top() + 100;
      d.Print(QStringLiteral("Nod „Ștefăniță”"));
    });
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("retea.pdf"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    EXPECT_EQ(PrintDrawing(&box, "Structura Productiei", "Legenda", &pdf), k.pages) << k.width;
    ASSERT_EQ(views.size(), k.pages);
    EXPECT_EQ(views.first().top(), 0);
    EXPECT_EQ(views.first().width(), k.width * twipsPerPixelX());
    for (int i = 1; i < views.size(); ++i) EXPECT_NEAR(views[i].top(), views[i - 1].bottom(), 0.01) << i;
    EXPECT_GE(views.last().bottom(), k.height * twipsPerPixelY());
    EXPECT_GT(QFile(dir.filePath("retea.pdf")).size(), 500);
  }
}

// A drawing too wide to narrow to the page at a legible size goes across pages: every page's part of the surface is
// a page's width at that size, side by side, and together they hold the whole drawing.
TEST(PrintForm, AWideDrawingGoesAcrossPagesAtALegibleSize) {
  const int wide = 40000, high = 1000;
  DrawingBox box;
  box.setCanvasSize(wide * twipsPerPixelX(), high * twipsPerPixelY());
  QList<QRectF> views;
  box.setDrawing([&](Drawing& d) { views << d.View(); });
  QTemporaryDir dir;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir.filePath("lata.pdf"));
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  const int pages = PrintDrawing(&box, "Structura Productiei", "Legenda", &pdf);
  ASSERT_EQ(views.size(), pages);
  ASSERT_GT(pages, 1);
  double across = 0;
  for (const QRectF& v : views)
    if (v.top() == 0) {
      EXPECT_NEAR(v.left(), across, 0.01);
      across = v.right();
      EXPECT_LT(v.width(), wide * twipsPerPixelX());
    }
  EXPECT_GE(across, wide * twipsPerPixelX());
}

TEST(PrintForm, TheWindowsImageGoesToThePrinterAndWithoutOneErrorFive) {
  Form window;
  window.setClientSize(3000, 2000);
  window.setBackColor(kBlue);
  QTemporaryDir dir;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir.filePath("fereastra.pdf"));
  PrintForm(&window, &pdf);
  EXPECT_GT(QFile(dir.filePath("fereastra.pdf")).size(), 500);
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  try {
    PrintForm(&window);
    ADD_FAILURE() << "printed";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number, 5);
    EXPECT_EQ(e.Description, "Nu este instalata nicio imprimanta: fereastra nu poate fi tiparita.");
  }
}
