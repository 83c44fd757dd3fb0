#pragma once
// Helpers of the tests that drive a real report window headless: the window the entry class opened,
// the wait for the viewer's end, and the text of an exported PDF.
#include "reports/frame/reportwindow.h"

#include <QApplication>
#include <QString>

namespace frame::testkit {

// The visible top-level window of type T (nullptr when none is open).
template <class T>
T* openWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<T*>(w); r && r->isVisible()) return r;
  return nullptr;
}

// Waits until the viewer is idle and the wait message hidden (a run's end); false after 20 seconds.
bool waitIdle(ReportWindow* w);

// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString& path);

}  // namespace frame::testkit
