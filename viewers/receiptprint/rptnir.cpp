#include "viewers/receiptprint/rptnir.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/forms/buttons.h"
#include "platform/outside/messageservice.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"
#include "viewers/common/records.h"
#include "viewers/common/templates.h"
#include "viewers/common/texts.h"

namespace receiptprint {

namespace {
const QString kLayout = QStringLiteral(":/viewers/receiptprint/CRNIRRecordset.json");
}

RptNir::RptNir(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptNir, parent) {
  setCaption(viewers::text::ReceiptNote);
  handleExportButton();
  connect(viewer(), &report::Viewer::ReportError, this,
          com::guarded([this](const QString& text, long number, bool& useDefault) {
            ReportSourceError(text, number, useDefault);
          }));
}

void RptNir::reportFailure(long number, const QString& description) {
  message(viewers::failureText(number, description), outside::mb::Critical, outside::mb::OkOnly, Caption());
}

void RptNir::NrView(bool DePrintat, ado::Recordset* myrs, int) {
  viewers::Hourglass hourglass;
  try {
    if (!report_) report_ = report::Report::fromResource(kLayout);
    // The layout reads the note's 24 columns in their order, whatever they are called.
    report_->setDataSource(viewers::records::recordRows(viewers::required(myrs), viewers::records::ReceiptNote));
    if (DePrintat) {
      viewers::printAtOnce(*report_, 1);
      return;
    }
  } catch (const ado::Error& e) {
    reportFailure(e.Number, e.Description);
    return;
  } catch (const com::Error& e) {
    reportFailure(e.Number, e.Description);
    return;
  } catch (const std::exception& e) {
    reportFailure(440, QString::fromUtf8(e.what()));
    return;
  }
  Show(forms::vbModeless);
  setWindowState(forms::vbMaximized);
  printerButton()->setEnabled(false);
  closeButton()->setEnabled(false);
  viewer()->setReportSource(report_);
  viewer()->setOption(report::Viewer::PrintButton, true);
  viewer()->setOption(report::Viewer::ExportButton, true);
  viewer()->viewReport();
}

void RptNir::ReportSourceError(const QString& text, long number, bool& UseDefault) {
  UseDefault = false;
  printerButton()->setEnabled(true);
  closeButton()->setEnabled(true);
  reportFailure(number, text);
}

}  // namespace receiptprint
