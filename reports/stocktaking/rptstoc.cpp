#include "reports/stocktaking/rptstoc.h"

#include "platform/report/viewer.h"
#include "reports/frame/controller.h"
#include "reports/stocktaking/query.h"

namespace stocktaking {
namespace {

frame::docs::DocumentWindowConfig makeConfig() {
  frame::docs::DocumentWindowConfig c;
  c.caption = QStringLiteral("Inventar");
  c.criteria = criteria();
  c.sorts = sorts();
  c.totalsCaption = QStringLiteral("Totale ");
  c.printForms = {QString(), QStringLiteral("Aviz"), QStringLiteral("Nota Contabila"), QStringLiteral("Bon Consum")};
  c.depotsLabel = QStringLiteral("   Depozitul:         (implicit toate)");
  c.transferable = {QString(), QStringLiteral("Transferabil"), QStringLiteral("Netransferabil")};
  c.transferableLabel = QStringLiteral("Transferabil in contabilitate");
  c.listsDisabled = true;
  c.filtersWaitForViewer = false;
  // A register without groups worth a tree: the group tree and its button are off.
  using V = report::Viewer;
  c.viewerSettings = {{V::Toolbar, true},     {V::Navigation, true},     {V::ZoomControl, true},
                      {V::PageIndicator, true}, {V::PrintButton, true},  {V::ExportButton, true},
                      {V::GroupTree, false},   {V::GroupTreeButton, false}, {V::Progress, true},
                      {V::RefreshButton, false}};
  c.plan = runPlan;
  return c;
}

}  // namespace

const frame::docs::DocumentWindowTables& windowTables() {
  static const frame::docs::DocumentWindowTables t =
      frame::docs::documentWindowTables(makeConfig(), QStringLiteral(":/stocktaking/reports/"));
  return t;
}

RptStoc::RptStoc(QWidget* parent) : frame::docs::DocumentWindow(windowTables().descriptor, windowTables().layout, parent) {}

void RptStoc::Incarca(const QDate& DataProgram, const QString& nSoc) { ReportWindow::Incarca(QString(), DataProgram, nSoc); }

}  // namespace stocktaking
