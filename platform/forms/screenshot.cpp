// Pictures of windows for reviews and docs (scripts/screenshot), in any program that links the forms
// kit: CATASTIF_SCREENSHOT=file.png writes a PNG of the first top-level window shown, or of the one
// whose objectName is CATASTIF_SCREENSHOT_WINDOW (a dialog, the host's main window, a component's
// window).
//
// The picture is written once the window has been quiet for a moment after it was shown or painted,
// and the program then ends. With CATASTIF_SCREENSHOT_STAY=1 the program goes on (a `catastif run`
// job that clicks and exports): the picture is written again after each repaint and a last time
// when the window closes, so it shows the window as the job left it.
#include "platform/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace forms {
namespace {

class ScreenshotWatcher : public QObject {
public:
  ScreenshotWatcher(QString path, QString wanted, bool stay)
      : QObject(qApp), path_(std::move(path)), wanted_(std::move(wanted)), stay_(stay) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(300);
    connect(&quiet_, &QTimer::timeout, this, [this] { save(); });
    qApp->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
      case QEvent::Show:
        if (!window_ && chosen(w)) {
          window_ = w;
          quiet_.start();
        }
        break;
      case QEvent::Paint:
        if (window_ && w->window() == window_ && (stay_ || !done_)) quiet_.start();
        break;
      case QEvent::Close:
      case QEvent::Hide:
        if (w == window_ && stay_ && w->isVisible()) save();
        break;
      default:
        break;
    }
    return false;
  }

private:
  bool chosen(QWidget* w) const {
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return false;
    return wanted_.isEmpty() || w->objectName() == wanted_;
  }

  void save() {
    if (!window_ || (done_ && !stay_)) return;
    const bool ok = window_->grab().save(path_, "PNG");
    if (!done_ || !ok)
      std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "scris" : "nu s-a putut scrie",
                   qPrintable(QDir::toNativeSeparators(path_)));
    std::fflush(ok ? stdout : stderr);
    done_ = true;
    if (!stay_) QCoreApplication::exit(ok ? 0 : 1);
  }

  QString path_, wanted_;
  bool stay_;
  bool done_ = false;
  QPointer<QWidget> window_;
  QTimer quiet_;
};

}  // namespace

void watchForScreenshot() {
  static bool watching = false;
  const QString path = qEnvironmentVariable("CATASTIF_SCREENSHOT");
  if (path.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (watching) return;
  watching = true;
  new ScreenshotWatcher(path, qEnvironmentVariable("CATASTIF_SCREENSHOT_WINDOW"),
                        qEnvironmentVariable("CATASTIF_SCREENSHOT_STAY") == QLatin1String("1"));
}

}  // namespace forms

namespace {
void startWatching() { forms::watchForScreenshot(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(startWatching)
