/*
 * Configures the shared document window for the other receipts and issues. The tables are built on
 * first use, and each RptStoc passes their descriptor and layout to its base class. The report
 * kind given at load then decides, through ecOf, which document kinds are listed and which kind a
 * reprint uses.
 */
#include "reports/issuevouchers/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/issuevouchers/query.h"

namespace issuevouchers {
namespace {

frame::docs::DocumentWindowConfig makeConfig() {
  frame::docs::DocumentWindowConfig c;
  c.caption = QStringLiteral("Modul Rapoarte Vanzari");
  c.criteria = criteria();
  c.sorts = sorts();
  c.printForms = {QString(), QStringLiteral("Aviz"), QStringLiteral("Bon Consum")};
  c.depotsLabel = QStringLiteral("   Depozitul:         (implicit toate)");
  c.kindsCombo = frame::docs::KindList;
  c.kindsEc = ecOf;
  c.noKinds = QStringLiteral("Nu aveti creat nici un tip de document!");
  c.kindsLabel = QStringLiteral("Tip Document:");
  c.transferable = {QString(), QStringLiteral("DA"), QStringLiteral("NU")};
  c.transferableLabel = QStringLiteral("Cu conturile de cheltuiala ale produselor:");
  c.filtersNeedReport = true;
  // A report kind without a pair here keeps c.caption, so "Altele" opens under "Modul Rapoarte
  // Vanzari".
  c.kindCaptions = {{QStringLiteral("Intrari"), QStringLiteral("Alte Intrari"), {}},
                    {QStringLiteral("Iesiri"), QStringLiteral("Alte Iesiri"), {}}};
  c.plan = runPlan;
  return c;
}

}  // namespace

const frame::docs::DocumentWindowTables& windowTables() {
  // Built once and kept for the program's life, so the returned reference stays valid for later
  // windows.
  static const frame::docs::DocumentWindowTables t =
      frame::docs::documentWindowTables(makeConfig(), QStringLiteral(":/issuevouchers/reports/"));
  return t;
}

RptStoc::RptStoc(QWidget* parent) : frame::docs::DocumentWindow(windowTables().descriptor, windowTables().layout, parent) {}

void RptStoc::Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc, int IdSoc,
                      const QString& AplPath) {
  DocumentWindow::Incarca(argTipRaport, DataProgram, Soc, IdSoc, AplPath);
}

// Follows the loaded report kind: "Intrari" reprints as 2, any other as 3.
int RptStoc::reprintKind() { return ecOf(controller().reportKind()); }

}  // namespace issuevouchers
