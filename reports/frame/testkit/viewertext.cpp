#include "reports/frame/testkit/viewertext.h"

#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/reportwindow.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace frame::testkit {

bool waitIdle(ReportWindow* w) {
  return QTest::qWaitFor([w] { return !w->viewer()->busy() && !w->controls().visible(ctl::WaitFrame); }, 20000);
}

QString shownText(ReportWindow* w) {
  QString all;
  if (!w->viewer()->document()) return all;
  for (int p = 0; p < w->viewer()->document()->pageCount(); ++p) all += w->viewer()->document()->pageText(p);
  return all;
}

QString pdfText(ReportWindow* w) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
  w->viewer()->exportTo(pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace frame::testkit
