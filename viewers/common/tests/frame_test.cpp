// The print viewer window's frame: the layout on resize, the printer set-up refused while the viewer
// loads, and what closing the window releases.
#include "platform/forms/buttons.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printwindow.h"
#include "viewers/common/testkit/testkit.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;

namespace {

// The frame with a report of its own, as a viewer's call leaves it.
class Window : public PrintWindow {
public:
  using PrintWindow::PrintWindow;
  void show(std::shared_ptr<report::Report> r, bool shownFlag = true) {
    report_ = std::move(r);
    reportShown_ = shownFlag;
    viewer()->setReportSource(report_);
    viewer()->viewReport();
  }
};

std::shared_ptr<report::Report> sample() {
  auto r = report::Report::fromJson(R"({"sections": [{"kind": "details", "objects": [
      {"type": "field", "field": "Nume", "rect": [0, 0, 40, 5]}]}]})");
  r->setDataSource(std::make_shared<report::MemoryRows>(QStringList{"Nume"}, QVector<QVariantList>{{"Ana"}, {"Ion"}}));
  return r;
}

}  // namespace

TEST(PrintWindow, FitsTheViewerAndPlacesTheButtonsOverItsTopRightCorner) {
  struct Case {
    FrameKind kind;
    const char *viewer, *setup, *close;
    int buttonWidth, top, closeMargin;
    bool fixedGap;  // the printer button 1770 twips left of the close button, whatever its width
  };
  const Case cases[] = {
      {FrameKind::RptStoc, "CRW", "Command1", "Command2", 1770, 75, 500, false},
      {FrameKind::RptFactura, "CRViewer1", "Command1", "cmdViz", 1770, 75, 1000, true},
      {FrameKind::RptAviz, "CRViewer1", "Command1", "cmdExit", 1770, 75, 1000, true},
      {FrameKind::RptNir, "CRViewer1", "CmdSetupP", "cmdExit", 1920, 20, 500, false},
  };
  const int twip = 15;  // one pixel
  for (const Case& c : cases) {
    SCOPED_TRACE(c.close);
    for (int width : {12000, 2400}) {
      Window w(c.kind);
      w.setClientSize(width, 6000);
      w.FitViewerToForm();
      EXPECT_EQ(c.viewer, w.viewer()->objectName());
      EXPECT_EQ(c.setup, w.printerButton()->objectName());
      EXPECT_EQ(c.close, w.closeButton()->objectName());
      EXPECT_EQ(QPoint(0, 0), w.viewer()->pos());
      EXPECT_EQ(w.rect().size(), w.viewer()->size());
      EXPECT_NEAR(c.buttonWidth, w.closeButton()->Width(), twip);
      EXPECT_NEAR(c.top, w.closeButton()->Top(), twip);
      EXPECT_NEAR(c.top, w.printerButton()->Top(), twip);
      const int closeLeft = w.ScaleWidth() - w.closeButton()->Width() - c.closeMargin;
      EXPECT_NEAR(closeLeft, w.closeButton()->Left(), twip);  // negative in a narrow window
      const int gap = c.fixedGap ? 1770 : w.printerButton()->Width();
      EXPECT_NEAR(w.closeButton()->Left() - gap, w.printerButton()->Left(), twip);
    }
  }
}

TEST(PrintWindow, PrinterSetupOnlyForAReportShownAndLoaded) {
  struct Case {
    FrameKind kind;
    bool shownFlag;
    bool opensWhenLoaded;
  };
  const Case cases[] = {{FrameKind::RptStoc, false, false}, {FrameKind::RptStoc, true, true},
                        {FrameKind::RptFactura, false, true}, {FrameKind::RptAviz, false, true},
                        {FrameKind::RptNir, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    Window w(c.kind);
    w.show(sample(), c.shownFlag);
    ASSERT_TRUE(w.viewer()->busy());
    auto answered = answerNextDialog(false);
    w.printerButton()->click();  // while loading: nothing
    QTest::qWait(60);
    EXPECT_FALSE(*answered);
    ASSERT_TRUE(waitLoaded(w.viewer()));
    w.printerButton()->click();
    QTest::qWait(60);
    EXPECT_EQ(c.opensWhenLoaded, *answered);
  }
}

TEST(PrintWindow, ClosingReleasesTheReport) {
  outside::FakeMessages messages;
  QPointer<Window> w = new Window(FrameKind::RptStoc);
  w->setAttribute(Qt::WA_DeleteOnClose);
  auto r = sample();
  std::weak_ptr<report::Report> held = r;
  w->show(std::move(r));
  w->Show();
  ASSERT_TRUE(waitLoaded(w->viewer()));
  EXPECT_FALSE(held.expired());
  w->closeButton()->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 5000));
  EXPECT_TRUE(held.expired());
}
