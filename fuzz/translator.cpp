// Statements in SQL Server's dialect, as a component could write them, through the translator. Any
// input may be refused with ado::Error; anything else (a crash, a hang, a sanitizer's report) is a fault.
#include "platform/ado/error.h"
#include "platform/ado/translator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The schemas and spellings of the demo company, without a server.
  static const auto catalog = ado::Catalog::offline(
      {"admvarnel", "demo_2026"},
      {{"cod produs", "Cod Produs"}, {"denumire produs", "Denumire Produs"}, {"data documentului", "Data Documentului"}});
  static const ado::Translator translator(catalog.get(), QStringLiteral("demo_2026"));

  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  for (bool inTransaction : {false, true}) {
    try {
      const ado::Translation t = translator.translate(text, inTransaction);
      // Every position the server could report maps back into the statement (or to 0).
      for (int p = 0; p <= t.sql.size() + 1; p += 7) {
        const int source = t.sourcePosition(p);
        if (source < 0 || source > text.size() + 1) __builtin_trap();
      }
    } catch (const ado::Error&) {
    }
  }
  return 0;
}
