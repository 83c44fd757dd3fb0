#pragma once
// What the windows of the financial statements (the balance sheet, the profit and loss account) share:
// a small filter panel over the viewer with the dates of the financial year, the report, view, export
// and exit controls and their keys, and the viewer's settings of a run.
#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

namespace frame::statements {

inline const QString From = QStringLiteral("Deladata");
inline const QString To = QStringLiteral("Ladata");
inline const QString Export = QStringLiteral("ckkExport");

// The descriptor every statement window starts from: no depot list, the dates of the financial year
// (the start fixed on 1 January when `fixedStart`), cmdViz back to the start date, and the keys of the
// dates and of the four controls at the bottom. `afterTo` follows the end date, `beforeRun` precedes
// Raport.
WindowDescriptor descriptor(bool fixedStart, const QString& afterTo, const QString& beforeRun);

// The panel's controls in the layout: the viewer, the filter frame of `width` x `height` twips, the
// buttons and the export check box on its bottom line, the busy banner and the viewer's buttons. The
// window adds its own fields between `open` and `close`.
void openLayout(WindowLayout& l, int width, int height);
void closeLayout(WindowLayout& l, int width, int height);

// A run's plan for `reportObject`: the company's name and fiscal code (texts Societate and CodFiscal), the
// viewer's export button following "Export Date", its group tree hidden. Throws ado::Error when the
// connection's company is not in the register.
RunPlan plan(FrameController& fc, const QString& reportObject);

// The entry of a statement module: opens (or loads again) its one window W on the host's connection at the
// working date. The statements print the company of the connection (plan), not the name the host passes.
template <class W>
void open(ado::Connection* connection, const QDate& workingDate) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = connection;
    w->Incarca(QString(), workingDate, QString());
  });
}

}  // namespace frame::statements
