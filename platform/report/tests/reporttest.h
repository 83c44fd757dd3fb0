#pragma once
// Helpers of the report engine's tests: reports from JSON text, rows in memory, reading pages.
#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/report.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace reporttest {

inline std::shared_ptr<report::Report> make(const char* json) { return report::Report::fromJson(QByteArray(json)); }

inline report::RowSourcePtr rows(const QStringList& columns, const QVector<QVariantList>& data) {
  return std::make_shared<report::MemoryRows>(columns, data);
}

// The visible texts of one object, in page order.
inline QStringList texts(const report::Document& doc, const QString& object) {
  QStringList out;
  for (const report::Item* it : doc.itemsOf(object))
    if (!it->isHidden()) out << it->text;
  return out;
}

// Section names of the bands in print order, e.g. "GH1 D D GF1 ...".
inline QStringList bandSections(const report::Document& doc) {
  QStringList out;
  for (const report::Band& b : doc.bands) out << (b.section ? b.section->name : QString());
  return out;
}

// Runs `fn` and returns the number of the report error it throws (0 when none).
inline long errorNumber(const std::function<void()>& fn, QString* description = nullptr) {
  try {
    fn();
  } catch (const ado::Error& e) {
    if (description) *description = e.Description;
    return e.Number;
  }
  return 0;
}

}  // namespace reporttest
