#include "viewers/invoiceprint/rptfactura.h"

#include "platform/ado/ado.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"
#include "viewers/common/templates.h"
#include "viewers/common/texts.h"

namespace invoiceprint {

namespace {

// A recordset the caller read to its end is printed from its first record; an empty one, or one
// standing on a record, stays where it is.
void rewind(ado::Recordset& rs) {
  if (!rs.BOF_() && rs.EOF_()) rs.MoveFirst();
}

double sum(const report::RowSource& rows, const QString& column) {
  const int c = rows.indexOf(column);
  double total = 0;
  if (c < 0) return total;
  for (long r = 0; r < rows.rowCount(); ++r) total += rows.value(r, c).toDouble();
  return total;
}

}  // namespace

RptFactura::RptFactura(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptFactura, parent) {
  setCaption(viewers::text::Invoice);
}

QString RptFactura::chooseTemplate(bool A4, ado::Recordset* rsChitanta, bool bolAmbalaje) {
  if (!A4) return viewers::tpl::InvoiceA5;
  if (rsChitanta && !rsChitanta->EOF_()) return viewers::tpl::InvoiceReceipt;
  return bolAmbalaje ? viewers::tpl::InvoicePackaging : viewers::tpl::InvoiceA4;
}

void RptFactura::AvizView(bool DePrintat, ado::Recordset* rsHeader, ado::Recordset* rsLinii, bool, bool A4,
                          int NrCopii, const QString& AppPath, ado::Recordset* rsChitanta, bool bolAmbalaje) {
  viewers::Hourglass hourglass;
  template_ = chooseTemplate(A4, rsChitanta, bolAmbalaje);
  report_ = viewers::openTemplate(AppPath, template_);
  report_->discardSavedData();

  ado::Recordset& header = viewers::required(rsHeader);
  ado::Recordset& lines = viewers::required(rsLinii);
  rewind(header);
  rewind(lines);
  const report::RowSourcePtr lineRows = report::fromRecordset(lines);
  report_->setDataSource(report::fromRecordset(header), 1);
  report_->setDataSource(lineRows, 2);
  if (template_ == viewers::tpl::InvoiceReceipt) report_->setDataSource(*rsChitanta, 3);
  // The amount to pay is the one total that the templates cannot add up themselves.
  if (report_->hasObject(QStringLiteral("TotalPlata")))
    report_->setFormula(QStringLiteral("TotalPlata"), sum(*lineRows, QStringLiteral("ValNet")) +
                                                          sum(*lineRows, QStringLiteral("ValTVA")));

  if (A4) {
    report_->setPaperSize(9);
    report_->setOrientation(1);
  } else {
    report_->setPaperSize(11);
    report_->setOrientation(2);
  }

  if (DePrintat) {
    // Pre-printed forms: only the data fields go onto the paper.
    viewers::suppressObjects(*report_, [](int kind, const QString&) { return kind != 1; });
    viewers::printAtOnce(*report_, NrCopii);
  } else {
    Show(forms::vbModeless);
    setWindowState(forms::vbMaximized);
    viewer()->setReportSource(report_);
    viewer()->setOption(report::Viewer::ExportButton, true);
    viewer()->viewReport();
  }
}

}  // namespace invoiceprint
