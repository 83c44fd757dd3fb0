/*
 * Joins the window's descriptor and layout into a frame window, loads it for suppliers or clients,
 * and turns a click in the report into a request for the partner's card, using the connection and
 * the arguments given at load.
 */
#include "reports/simplepositions/rptstoc.h"

#include "platform/report/document.h"
#include "reports/frame/balancewindow.h"
#include "reports/simplepositions/descriptor.h"

namespace simplepositions {

namespace {
const frame::WindowLayout& balanceWindowLayout() {
  static const frame::WindowLayout l = frame::balance::balanceLayout(false, QStringLiteral(":/simplepositions/reports/"));
  return l;
}
}  // namespace

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), balanceWindowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::Incarca(bool Tip1, const QDate& DataProgram, const QString& Soc) {
  // The flag becomes the report kind, which fieldClicked later turns back into supplier or client.
  frame::ReportWindow::Incarca(frame::balance::kindOf(Tip1), DataProgram, Soc);
}

void RptStoc::fieldClicked(const report::ClickInfo& info) {
  frame::FrameController& fc = controller();
  // The window has no date: the card runs to the end of January after the working date's year.
  const frame::balance::CardCaller caller{Priza, fc.workingDate(), fc.loadArgs().company,
                                           QDate(fc.workingDate().year() + 1, 1, 31)};
  frame::balance::openPartnerCard(*this, Caption(), frame::balance::suppliers(fc.reportKind()), caller, info);
}

}  // namespace simplepositions
