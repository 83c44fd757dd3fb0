#pragma once
// What a module's end-to-end test does with its report window: find the window the host opened, wait
// for the viewer, read the pages it laid out and the text of an exported PDF, close the window however
// the test ends.
#include "platform/forms/buttons.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/layoutcheck.h"
#include "reports/frame/reportwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace frame::testkit {

template <class Window>
Window* openedWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<Window*>(w); r && r->isVisible()) return r;
  return nullptr;
}

inline bool waitIdle(ReportWindow* w) {
  return QTest::qWaitFor([w] { return !w->viewer()->busy() && !w->controls().visible(ctl::WaitFrame); }, 20000);
}

// The report run with the totals box as given; true once the viewer is idle again.
inline bool runWithTotals(ReportWindow* w, bool totals) {
  w->controls().setValue(QStringLiteral("chkTotale"), totals ? 1 : 0);
  w->as<forms::CommandButton>(ctl::Run)->click();
  return waitIdle(w);
}

// The report the viewer shows reads well (layoutFaults): every fault is one line of the failure.
inline std::string layoutFaultsShown(ReportWindow* w) {
  if (!w->viewer()->document()) return "no report shown";
  return layoutFaults(*w->viewer()->document()).join(QLatin1Char('\n')).toStdString();
}

// The labels of a window whose caption runs under another control (a combo, a field) beside it: one
// line each, "label: caption"; empty when every caption is whole.
inline std::string labelsCut(QWidget* window) {
  QStringList cut;
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(window) || l->text().isEmpty() || !l->parentWidget()) continue;
    // A label that wraps its words keeps its text within its own width (its height is clippedCaptions').
    const int width = l->wordWrap() ? l->width() : l->fontMetrics().horizontalAdvance(l->text());
    const QRect text(l->pos(), QSize(width, l->height()));
    for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (other == l || !other->isVisibleTo(window) || qobject_cast<QLabel*>(other)) continue;
      if (text.intersects(other->geometry())) cut << l->objectName() + QStringLiteral(": ") + l->text();
    }
  }
  return cut.join(QLatin1Char('\n')).toStdString();
}

inline QString allPages(ReportWindow* w) {
  QString all;
  if (!w->viewer()->document()) return all;
  for (int p = 0; p < w->viewer()->document()->pageCount(); ++p) all += w->viewer()->document()->pageText(p);
  return all;
}

inline QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The report on screen exported to a PDF and read back as text.
inline QString pdfText(ReportWindow* w) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
  w->viewer()->exportTo(pdf);
  return pdfText(pdf);
}

// The check boxes and labels of a window whose caption does not fit their laid-out width ("Totaluri subcla"),
// or, for a label that wraps its words, whose lines do not fit its height ("(implicit" with "toate)" cut off):
// their names and captions.
inline QStringList clippedCaptions(QWidget* w) {
  QStringList out;
  for (QCheckBox* b : w->findChildren<QCheckBox*>())
    if (b->isVisibleTo(w) && b->sizeHint().width() > b->width()) out << b->objectName() + QStringLiteral(": ") + b->text();
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->isVisibleTo(w) && !l->text().isEmpty() &&
        (l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : l->sizeHint().width() > l->width()))
      out << l->objectName() + QStringLiteral(": ") + l->text();
  return out;
}

// The program (the build's `catastif`) run as a script runs it, on the test's database without a screen,
// `input` on its standard input: its exit code (-1 when it crashed or did not end within two minutes) and
// everything it wrote.
struct ProgramRun {
  int status = -1;
  QString out;
};
inline ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CATASTIF_DB"), testing_db::applicationConnectionString());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.write(input);
  p.closeWriteChannel();
  ProgramRun r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Prints the shown report through the window's print button into the PDF `path` (the print dialog
// accepted), and gives the background colours `object` of `section` had on paper, one per instance.
inline QList<QColor> printToPdf(ReportWindow* w, const QString& path, const QString& section, const QString& object) {
  auto rpt = w->currentReport();
  QList<QColor> printed;
  if (!rpt) return printed;
  rpt->onFormat(section, [&](report::FormatContext& f) { printed << f.object(object).back; });
  rpt->printer().setOutputFormat(QPrinter::PdfFormat);
  rpt->printer().setOutputFileName(path);
  QTimer::singleShot(100, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  bool useDefault = true;
  w->PrintReport(useDefault);
  rpt->onFormat(section, {});
  return printed;
}

// Closes the window when the test ends, however it ends.
struct Closing {
  QPointer<ReportWindow> w;
  ~Closing() {
    if (w) w->CloseForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace frame::testkit
