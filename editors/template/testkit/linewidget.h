#pragma once
// A one-line control on a shown window, with a listener that records what the line hands its
// owner ("key <line> <code> <shift> <field>", "lookup <filter>"), and the shown, active window
// a public editor control is tested on.
#include "editors/template/linecontrol.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

namespace lines::testkit {

struct RecordingListener : LineListener {
  QStringList seen;
  void lineKeyDown(int i, int& k, int s, int f, bool&) override {
    seen << QStringLiteral("key %1 %2 %3 %4").arg(i).arg(k).arg(s).arg(f);
  }
  void lineProductRequest(int, int, int, const QString& f) override { seen << "lookup " + f; }
  void lineFocused(int) override {}
};

// `window` shown at the given size and made the active window; false when it never became active.
inline bool showActive(QWidget* window, int width, int height) {
  window->resize(width, height);
  window->show();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

template <class Line>
struct LineOnWindow {
  std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
  RecordingListener listener;
  Line* line = new Line(1, &listener, w.get());
  LineOnWindow() { showActive(w.get(), 900, 40); }
  void focus(int field) {
    line->txt[field]->setFocus();
    QApplication::processEvents();
  }
};

}  // namespace lines::testkit
