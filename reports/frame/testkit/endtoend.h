#pragma once
// What the end-to-end tests of a window built on the frame share: the window the host opened, the end
// of a run, the window closed however the test ends, and the text of an exported PDF.
#include "platform/report/viewer.h"
#include "reports/frame/reportwindow.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>

namespace frame::testkit {

// The visible window of type W, or null.
template <class W>
W* openedWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<W*>(w); r && r->isVisible()) return r;
  return nullptr;
}

// Waits until the viewer is idle and the busy banner hidden; false after 20 seconds.
inline bool waitIdle(ReportWindow* w) {
  return QTest::qWaitFor([w] { return !w->viewer()->busy() && !w->controls().visible(ctl::WaitFrame); }, 20000);
}

// The text of a PDF, laid out as on the page.
inline QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Closes the window however the test ends.
struct Closing {
  QPointer<ReportWindow> w;
  ~Closing() {
    if (w) w->CloseForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace frame::testkit
