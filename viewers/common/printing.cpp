#include "viewers/common/printing.h"

#include "platform/report/report.h"

#include <QPrinter>

namespace viewers {

namespace {
PrinterHook& hook() {
  static PrinterHook h;
  return h;
}

void prepare(report::Report& report) {
  if (hook()) hook()(report, report.printer());
}
}  // namespace

PrinterHook setPrinterHook(PrinterHook h) {
  PrinterHook old = std::move(hook());
  hook() = std::move(h);
  return old;
}

void printAtOnce(report::Report& report, int copies) {
  prepare(report);
  report.printOut(false, qMax(1, copies));
}

void printAsking(report::Report& report, QWidget* parent) {
  prepare(report);
  report.printOut(true, 1, true, 0, 0, parent);
}

QString failureText(long number, const QString& description) {
  return QString::number(number) + QStringLiteral(" - ") + description;
}

}  // namespace viewers
