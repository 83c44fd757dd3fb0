/*
 * Builds the window's descriptor and layout from the shared catalogue ones and adds what belongs
 * to the product sheet. Each is built on the first call and kept, so later calls return the same
 * object. A run goes through the plan callback, which reads the filters, turns them into the
 * statement and names the report object.
 */
#include "reports/itemsheet/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/itemsheet/sheet.h"

namespace itemsheet {
namespace {

frame::WindowDescriptor make() {
  // The empty label placed before the product kinds is the choice that restricts nothing.
  frame::WindowDescriptor d = frame::catalogueWindowDescriptor(QStringList{QString()} + frame::productKindLabels());
  d.designCaption = QStringLiteral("Fisa Produs");
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Fisa de Produs "), {}}};
  d.onLoad = [](frame::FrameController& fc) {
    for (const QString& hidden : {QStringLiteral("chkStoc"), QStringLiteral("cmbTip"), QStringLiteral("lblTip")})
      fc.controls().setVisible(hidden, false);
  };
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::RunPlan plan;
    plan.statement = sheetStatement(readSheet(fc), fc.soc());
    plan.reportObject = QStringLiteral("CRFisaProd");
    plan.exportButton = fc.controls().value(QStringLiteral("ckkExport")) == 1;
    return plan;
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::catalogueWindowLayout(QStringLiteral(":/itemsheet/reports/"));
  return l;
}

}  // namespace itemsheet
