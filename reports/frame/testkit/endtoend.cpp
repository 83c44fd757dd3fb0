/*
 * Waits for a live report window to finish and reads an exported PDF back as text through the
 * external pdftotext program.
 */
#include "reports/frame/testkit/endtoend.h"

#include "platform/report/viewer.h"

#include <QProcess>
#include <QTest>

namespace frame::testkit {

bool waitIdle(ReportWindow* w) {
  return QTest::qWaitFor([w] { return !w->viewer()->busy() && !w->controls().visible(ctl::WaitFrame); }, 20000);
}

// The last "-" sends the text to standard output, read here as UTF-8.
QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace frame::testkit
