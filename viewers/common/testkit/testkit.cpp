#include "viewers/common/testkit/testkit.h"

#include "platform/outside/fakemessages.h"
#include "platform/report/definition.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace viewers::testkit {

using namespace viewers::records;

namespace {
// No real message box can stop a test run: a message nobody expected is recorded here. A test that
// looks at the messages puts its own FakeMessages over this one.
class QuietMessages : public ::testing::Environment {
public:
  void SetUp() override { messages_ = std::make_unique<outside::FakeMessages>(); }
  void TearDown() override { messages_.reset(); }

private:
  std::unique_ptr<outside::FakeMessages> messages_;
};
[[maybe_unused]] ::testing::Environment* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietMessages);
}  // namespace

QString appDir() {
  const QString dir = qEnvironmentVariable("CATASTIF_APP_DIR");
  return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir;
}

// ------------------------------------------------------------------------------------------ clean printouts

std::string layoutFaults(const report::Document& doc) {
  // Texts are measured as the engine measures them: at 1200 dots an inch.
  constexpr double kDpi = 1200, kPxPerMm = kDpi / 25.4, kSlack = 0.15;  // mm
  QImage device(1, 1, QImage::Format_Mono);
  device.setDotsPerMeterX(int(kDpi / 0.0254));
  device.setDotsPerMeterY(int(kDpi / 0.0254));
  const QMarginsF m = doc.definition ? doc.definition->page.margins : QMarginsF();
  const QRectF paper(QPointF(0, 0), doc.pageSize);
  const QRectF frame = paper.marginsRemoved(m);
  QStringList faults;
  auto name = [](const report::Item& it) {
    return QStringLiteral("%1 \"%2\"").arg(it.objectName().isEmpty() ? it.sectionName() : it.objectName(), it.text);
  };
  for (int p = 0; p < doc.pageCount(); ++p) {
    QVector<const report::Item*> texts;
    for (const report::Item& it : doc.pages[p].items) {
      if (it.kind == report::Item::Text && !it.isHidden() && !it.text.trimmed().isEmpty()) {
        if (!frame.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(it.rect))
          faults << QStringLiteral("page %1: %2 leaves the frame").arg(p + 1).arg(name(it));
        const QFontMetricsF fm(doc.fonts.value(it.font), &device);
        const bool wrap = (it.object && it.object->canGrow) || it.text.contains(QLatin1Char('\n'));
        const QRectF need = fm.boundingRect(QRectF(0, 0, wrap ? it.rect.width() * kPxPerMm : 1e7, 1e7),
                                            wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine), it.text);
        if (need.width() / kPxPerMm > it.rect.width() + kSlack || need.height() / kPxPerMm > it.rect.height() + kSlack)
          faults << QStringLiteral("page %1: %2 needs %3 x %4 mm, has %5 x %6")
                        .arg(p + 1)
                        .arg(name(it))
                        .arg(need.width() / kPxPerMm, 0, 'f', 1)
                        .arg(need.height() / kPxPerMm, 0, 'f', 1)
                        .arg(it.rect.width(), 0, 'f', 1)
                        .arg(it.rect.height(), 0, 'f', 1);
        texts << &it;
      } else if (it.kind != report::Item::Text &&
                 !(paper.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(it.rect.topLeft()) &&
                   paper.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(it.rect.bottomRight()))) {
        faults << QStringLiteral("page %1: %2 leaves the paper").arg(p + 1).arg(name(it));
      }
    }
    for (int a = 0; a < texts.size(); ++a)
      for (int b = a + 1; b < texts.size(); ++b) {
        const QRectF both = texts[a]->rect.intersected(texts[b]->rect);
        if (both.width() > kSlack && both.height() > kSlack)
          faults << QStringLiteral("page %1: %2 overlaps %3").arg(p + 1).arg(name(*texts[a]), name(*texts[b]));
      }
  }
  return faults.join(QLatin1Char('\n')).toStdString();
}

// ------------------------------------------------------------------------------------------ printing

PdfPrinter::PdfPrinter() {
  setPrinterHook([this](report::Report& report, QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (noPrinter_) {
      printer.setOutputFileName(QString());
    } else {
      const QString file = dir_.filePath(QStringLiteral("tiparire-%1.pdf").arg(files_.size() + 1));
      printer.setOutputFileName(file);
      files_ << file;
    }
    if (hook_) hook_(report);
  });
}

PdfPrinter::~PdfPrinter() { setPrinterHook({}); }

QStringList PdfPrinter::files() const {
  QStringList out;
  for (const QString& f : files_)
    if (QFileInfo::exists(f)) out << f;
  return out;
}

QString PdfPrinter::last() const {
  const QStringList printed = files();
  return printed.isEmpty() ? QString() : printed.last();
}

QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {path});
  p.waitForFinished(30000);
  const QString info = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool waitLoaded(report::Viewer* viewer) {
  return QTest::qWaitFor([viewer] { return !viewer->busy(); }, 30000);
}

std::shared_ptr<bool> answerNextDialog(bool accept) { return answerNextDialog({}, accept); }

std::shared_ptr<bool> answerNextDialog(std::function<void(QDialog&)> fill, bool accept) {
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> flag = answered;
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, flag, accept, clock, fill] {
    const std::shared_ptr<bool> answered = flag.lock();
    // The test let go of the flag: it waits for this dialog no longer.
    if (answered) {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *answered = true;
        if (fill) fill(*dialog);
        if (accept) dialog->accept();
        else dialog->reject();
      }
    }
    if (!answered || *answered || clock->elapsed() > 10000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(20);
  return answered;
}

}  // namespace viewers::testkit
