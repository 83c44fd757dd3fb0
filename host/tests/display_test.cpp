// Journeys on a real X display, as a new user makes them: an X server (Xvfb) with a window manager
// (openbox), the program started as a user starts it, and only keys and clicks sent through the X
// server (xdotool). Each step waits, bounded, for what the user would see (which window is active,
// its title, a file written); nothing waits a fixed time.
#include "host/menu.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;  // the longest a step may take on a loaded machine
const char kPassword[] = "Parola-Ecran7";

QString output(const QString& program, const QStringList& args, const QString& display, int* status = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  p.setProcessEnvironment(env);
  p.start(program, args);
  const bool done = p.waitForFinished(10000);
  if (!done) p.kill();
  if (status) *status = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Waits until `ready` holds, polling; false after the bound.
bool waitUntil(const std::function<bool()>& ready, int ms = kWaitMs) {
  QElapsedTimer t;
  t.start();
  while (!ready()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(50);
  }
  return true;
}

// The access key the main window gives a menu of the menu table (the same rule, the same order).
QChar menuKey(const QString& section) {
  QSet<QChar> used{QChar('f')};
  QStringList seen;
  for (const host::MenuEntry& e : host::menuTable()) {
    if (seen.contains(e.section)) continue;
    seen << e.section;
    const QString caption = host::withAccessKey(e.section, used);
    if (e.section == section) return caption[caption.indexOf('&') + 1].toLower();
  }
  return {};
}

// Down presses from the first entry of a menu to `caption` (every entry enabled).
int menuPosition(const QString& section, const QString& caption) {
  int i = 0;
  for (const host::MenuEntry& e : host::menuTable()) {
    if (e.section != section) continue;
    if (e.caption == caption) return i;
    ++i;
  }
  return -1;
}

class Display : public ::testing::Test {
protected:
  void SetUp() override {
    for (int n = 60 + (QCoreApplication::applicationPid() % 30); n < 140; ++n) {
      if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)) || QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
        continue;
      display_ = QString(":%1").arg(n);
      break;
    }
    ASSERT_FALSE(display_.isEmpty());
    xvfb_.start("Xvfb", {display_, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb_.waitForStarted()) << "Xvfb nu porneste";
    ASSERT_TRUE(waitUntil([&] {
      int status = -1;
      output("xdpyinfo", {}, display_, &status);
      return status == 0;
    })) << "ecranul " << display_.toStdString() << " nu raspunde";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    wm_.setProcessEnvironment(env);
    wm_.start("openbox", {});
    ASSERT_TRUE(wm_.waitForStarted());
    ASSERT_TRUE(waitUntil([&] {
      return output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, display_).contains("window id");
    })) << "openbox nu a pornit";

    // The test user's password is one the journey types.
    testing_db::connection()->Execute("UPDATE AdmVarnel.dbo.Utilizatori SET Parola = crypt(?, gen_salt('bf')) WHERE Nume = 'test'",
                                      QVariantList{kPassword});
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("CATASTIF_DB", testing_db::applicationConnectionString());
    env.insert("HOME", home_.path());
    env.insert("LANG", "ro_RO.UTF-8");
    app_.setProcessEnvironment(env);
    app_.setProcessChannelMode(QProcess::MergedChannels);
    app_.start(QStringLiteral(CATASTIF_EXE), {});
    ASSERT_TRUE(app_.waitForStarted());
  }

  void TearDown() override {
    for (QProcess* p : {&app_, &wm_, &xvfb_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
      p->waitForFinished(2000);
    }
  }

  QString active() { return output("xdotool", {"getactivewindow", "getwindowname"}, display_); }
  // Waits until the active window's title satisfies `wanted`; the failure names what was active.
  ::testing::AssertionResult activeBecomes(const std::function<bool(const QString&)>& wanted, const char* what) {
    QString last;
    if (waitUntil([&] { return wanted(last = active()); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fereastra activa trebuia sa fie " << what << ", este \""
                                         << last.toStdString() << "\"; programul a scris:\n"
                                         << QString::fromUtf8(app_.readAll()).toStdString();
  }
  ::testing::AssertionResult activeIs(const QString& title) {
    return activeBecomes([&](const QString& t) { return t == title; }, title.toUtf8().constData());
  }
  // The sign-in typed into its window; true when the company dialog is active after it.
  ::testing::AssertionResult signIn() {
    if (auto r = activeIs("Conectare"); !r) return r;
    type("test");
    key("Tab");
    type(kPassword);
    key("Return");
    return activeIs("Societate si data de lucru");
  }
  void key(const QString& keys) { output("xdotool", {"key", "--delay", "40", keys}, display_); }
  void keys(const QStringList& sequence) { output("xdotool", QStringList{"key", "--delay", "40"} + sequence, display_); }
  void type(const QString& text) { output("xdotool", {"type", "--delay", "40", text}, display_); }

  QString display_;
  QTemporaryDir home_;
  QProcess xvfb_, wm_, app_;
};

TEST_F(Display, SignInCompanyWithATypedDateReportPagedExportedAndClosedByKeys) {
  ASSERT_TRUE(signIn());

  // The working date typed the usual way opens the company on that very day.
  key("Tab");
  type("15/11/2026");
  key("Return");
  ASSERT_TRUE(activeBecomes([](const QString& t) { return t.startsWith("Catastif - ") && t.endsWith(" - 15/11/2026"); },
                            "fereastra principala pe 15/11/2026"));
  const QString main = active();

  // Rapoarte comerciale -> Raport Vanzari, by keys only.
  keys({QString("alt+") + menuKey("Rapoarte comerciale"), "Return"});
  ASSERT_TRUE(activeBecomes([&](const QString& t) { return !t.isEmpty() && t != main; }, "fereastra raportului"));
  const QString reportWindow = active();
  key("alt+r");  // Raporteaza
  // Paged by keys, then exported: the export dialog is active above the report window.
  keys({"Next", "Next", "Prior", "End", "Home"});
  ASSERT_TRUE(waitUntil([&] {
    key("ctrl+e");
    return waitUntil([&] { return active() == "Export"; }, 3000);
  })) << active().toStdString();
  const QString file = home_.filePath("vanzari.pdf");
  keys({"Tab", "ctrl+a"});
  type(file);
  key("Return");
  ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() > 0; })) << "raportul nu a fost exportat in " << file.toStdString();
  ASSERT_TRUE(activeIs("Raport"));  // "Exportat: ..." above the report
  key("Return");
  ASSERT_TRUE(activeIs(reportWindow));

  // Esc goes back to the filters, Esc again closes the window: the main window is active again.
  key("Escape");
  key("Escape");
  ASSERT_TRUE(activeIs(main));
}

TEST_F(Display, ASettingsWindowAndItsDialogOpenActiveAboveTheirParent) {
  ASSERT_TRUE(signIn());
  key("Return");
  ASSERT_TRUE(activeBecomes([](const QString& t) { return t.startsWith("Catastif - "); }, "fereastra principala"));
  const QString main = active();

  // Setari -> Rate TVA: the list window opens active.
  QStringList sequence{QString("alt+") + menuKey("Setari")};
  for (int i = menuPosition("Setari", "Rate TVA"); i > 0; --i) sequence << "Down";
  keys(sequence + QStringList{"Return"});
  ASSERT_TRUE(activeIs("Rate TVA"));

  // Its add dialog opens active above it; Esc closes it and gives the list window the focus back.
  key("alt+a");
  ASSERT_TRUE(activeBecomes([](const QString& t) { return !t.isEmpty() && t != "Rate TVA"; }, "dialogul de adaugare"));
  key("Escape");
  ASSERT_TRUE(activeIs("Rate TVA"));
}

}  // namespace
