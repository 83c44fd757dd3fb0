/*
 * Runs one fixed query without parameters and shows its result in a report viewer window. The
 * constructor builds the window with its buttons disabled; Incarca then shows it, ties the command
 * to the report and hands the report to the viewer. From there the viewer's two busy signals drive
 * the window, and busyEnded gives the buttons back. Priza has to be set before Incarca, which
 * reads it for the command.
 */
#include "reports/workcentrecharges/rptstoc.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/forms/buttons.h"
#include "platform/forms/decor.h"
#include "platform/outside/messageservice.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/texts.h"

namespace workcentrecharges {

const QString kStatement = QStringLiteral(" SELECT Tip1,Tip2,Valoare FROM dbo.ProdCostCentre() ");

namespace {
const QString kCaption = QStringLiteral("Centre de Productie: cost pe minut");
const QString kRunning = QStringLiteral("Asteptati va rog ! Raportul este in executie ...");
}  // namespace

RptStoc::RptStoc(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptStoc, parent) {
  setCaption(kCaption);
  setBorderStyle(forms::vbFixedSingle);
  wait_ = new forms::Frame(this);
  wait_->setObjectName(QStringLiteral("fraMesaj"));
  wait_->Move(2520, 1920, 6315, 735);
  waitLabel_ = new forms::Label(wait_);
  waitLabel_->setObjectName(QStringLiteral("Label2"));
  waitLabel_->Move(120, 270, 6000, 285);
  waitLabel_->setCaption(frame::text::Querying);
  wait_->setVisible(false);
  // The window's load: both buttons wait for the viewer's first end of work.
  printerButton()->setEnabled(false);
  closeButton()->setEnabled(false);
  handleFieldClicks();
  handleExportButton();
  connect(viewer(), &report::Viewer::BusyStarted, this, com::guarded([this] { busyStarted(); }));
  connect(viewer(), &report::Viewer::BusyEnded, this, com::guarded([this] { busyEnded(); }));
}

void RptStoc::Incarca(const QDate& /*DataProgam*/, const QString& /*argSocietate*/) {
  // Stays false until viewReport has returned, so a failed load does not keep the flag of an
  // earlier report.
  reportShown_ = false;
  Show(forms::vbModeless);
  setWindowState(forms::vbMaximized);
  newMessageService();
  // Does the part of busyEnded that a failed load still needs: if loading throws, the viewer may
  // never signal its end, and the buttons would stay disabled.
  auto failed = [this](long number, const QString& description) {
    forms::Screen::setMousePointer(forms::Screen::vbDefault);
    message(QString::number(number) + description, outside::mb::Critical, outside::mb::OkOnly, Caption());
    printerButton()->setEnabled(true);
    closeButton()->setEnabled(true);
  };
  try {
    auto cmd = std::make_shared<ado::Command>();
    cmd->ActiveConnection = Priza;
    // An ADO command does not take over its connection's timeout, so it is copied; the test keeps
    // a null Priza from being dereferenced.
    if (Priza) cmd->CommandTimeout = Priza->CommandTimeout;
    cmd->CommandType = ado::adCmdText;
    cmd->CommandText = kStatement;
    report_ = report::Report::fromResource(QStringLiteral(":/workcentrecharges/reports/CRCentreTotal.json"));
    report_->setCommand(Priza, cmd);
    viewer()->setReportSource(report_);
    viewer()->setOption(report::Viewer::GroupTree, false);
    viewer()->setOption(report::Viewer::PrintButton, true);
    viewer()->setOption(report::Viewer::ExportButton, true);
    // A second call can find the buttons enabled by an earlier run, so they are disabled again
    // before the viewer starts.
    printerButton()->setEnabled(false);
    closeButton()->setEnabled(false);
    viewer()->viewReport();
    reportShown_ = true;
  } catch (const ado::Error& e) {
    failed(e.Number, e.Description);
  } catch (const com::Error& e) {
    failed(e.Number, e.Description);
  } catch (const std::exception& e) {
    // A std::exception has no error number, so 440 is supplied to fit the common message.
    failed(440, QString::fromUtf8(e.what()));
  }
}

void RptStoc::released() {
  // The connection is borrowed, so the pointer is dropped, not closed, before the base class does
  // its own release.
  Priza = nullptr;
  PrintWindow::released();
}

void RptStoc::busyStarted() {
  waitLabel_->setCaption(kRunning);
  Refresh();
}

void RptStoc::busyEnded() {
  forms::Screen::setMousePointer(forms::Screen::vbDefault);
  wait_->setVisible(false);
  waitLabel_->setCaption(frame::text::Querying);
  printerButton()->setEnabled(true);
  closeButton()->setEnabled(true);
  Refresh();
  viewer()->setFocus();
}

}  // namespace workcentrecharges
