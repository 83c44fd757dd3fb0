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
  c.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return runPlan(frame::docs::readDocumentFilters(fc, windowConfig()));
  };
  return c;
}

}  // namespace

const frame::docs::DocumentWindowConfig& windowConfig() {
  static const frame::docs::DocumentWindowConfig c = makeConfig();
  return c;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = frame::docs::documentWindowDescriptor(windowConfig());
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = frame::docs::documentWindowLayout(windowConfig(), QStringLiteral(":/relocations/reports/"));
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::docs::DocumentWindow(windowDescriptor(), windowLayout(), parent) {}

void RptStoc::Incarca(const QString& Soc, const QDate& DataProgram, int IdSoc, const QString& AplPath) {
  DocumentWindow::Incarca(QString(), DataProgram, Soc, IdSoc, AplPath);
}

}  // namespace relocations
