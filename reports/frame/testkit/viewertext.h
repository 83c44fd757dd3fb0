#pragma once
// What a report window shows, for the end-to-end tests of the modules: the viewer's work awaited, the
// text of every page, and the text of the report exported to PDF.
#include <QString>

namespace frame { class ReportWindow; }

namespace frame::testkit {

// True once the viewer is idle and the wait notice hidden (within 20 s).
bool waitIdle(ReportWindow* w);
// The text of every page the viewer laid out.
QString shownText(ReportWindow* w);
// The report exported to a PDF and read back as text (pdftotext -layout).
QString pdfText(ReportWindow* w);

}  // namespace frame::testkit
