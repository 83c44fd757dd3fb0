// Report definitions (a print template or a compiled report's JSON) through the reader. Any text may
// be refused with the engine's error; anything else (a crash, a hang, a sanitizer's report) is a fault.
#include "platform/report/definition.h"
#include "platform/report/error.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts need the GUI application; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    report::Definition::fromJson(json, QStringLiteral("fuzz"));
  } catch (const ado::Error&) {
  }
  return 0;
}
