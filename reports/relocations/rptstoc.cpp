/*
 * Configures the shared document window for transfers and opens it. The tables built here bring
 * together the criteria, sorts and runPlan from the query code; the constructor hands their
 * descriptor and layout to the base window, and Incarca passes on the load.
 */
#include "reports/relocations/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/relocations/query.h"

namespace relocations {
namespace {

frame::docs::DocumentWindowConfig makeConfig() {
  frame::docs::DocumentWindowConfig c;
  c.caption = QStringLiteral("Transfer intre depozite");
  c.criteria = criteria();
  c.sorts = sorts();
  c.printForms = {QString(), QStringLiteral("Aviz"), QStringLiteral("Bon Consum")};
  c.depotsLabel = QStringLiteral("Catre Depozit:");
  c.sourceDepots = true;
  c.kindsCombo = frame::docs::Transferable;
  c.kindsEc = [](const QString&) { return 4; };
  c.noKinds = QStringLiteral("Nu aveti creat nici un tip de transfer!");
  c.kindsLabel = QStringLiteral("Tip Document:");
  c.plan = runPlan;
  return c;
}

}  // namespace

const frame::docs::DocumentWindowTables& windowTables() {
  // Built once, on first use, and kept until the program ends, so later windows reuse them.
  static const frame::docs::DocumentWindowTables t =
      frame::docs::documentWindowTables(makeConfig(), QStringLiteral(":/relocations/reports/"));
  return t;
}

RptStoc::RptStoc(QWidget* parent) : frame::docs::DocumentWindow(windowTables().descriptor, windowTables().layout, parent) {}

void RptStoc::Incarca(const QString& Soc, const QDate& DataProgram, int IdSoc, const QString& AplPath) {
  // The base takes the date ahead of the company, unlike this method.
  DocumentWindow::Incarca(QString(), DataProgram, Soc, IdSoc, AplPath);
}

}  // namespace relocations
