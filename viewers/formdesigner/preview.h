#pragma once
// What the template editor's preview binds to a report: a template has no data of its own. The
// templates of the viewers get a sample document of their record; any other definition gets one row
// in which every column it binds shows its own name. Either way every column a field, group, summary,
// chart or cross-tab names is there, so the preview never fails for a missing column.
#include <QString>

namespace report { class Report; }

namespace formdesigner {

// Binds sample data to the report (and its subreports); `fileName` is the template's file name
// ("FacturaA4.rpt"), empty for a report not saved yet.
void bindSample(report::Report& report, const QString& fileName);

}  // namespace formdesigner
