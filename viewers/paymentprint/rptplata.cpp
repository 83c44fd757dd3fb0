#include "viewers/paymentprint/rptplata.h"

#include "platform/ado/ado.h"
#include "platform/report/report.h"
#include "platform/report/rowsource.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"
#include "viewers/common/templates.h"

namespace paymentprint {

RptPlata::RptPlata(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptFactura, parent) {
  setCaption(QStringLiteral("Document de plata"));
}

void RptPlata::AvizView(bool DePrintat, ado::Recordset* record, const QString& AppPath) {
  viewers::Hourglass hourglass;
  ado::Recordset& rs = viewers::required(record);
  rs.MoveFirst();  // an empty record fails here, before anything is opened
  auto rpt = viewers::openTemplate(AppPath, kTemplate);
  rpt->discardSavedData();
  // The template reads the record's columns by name.
  rpt->setDataSource(report::fromRecordset(rs));
  report_ = rpt;
  if (DePrintat) {
    viewers::printAtOnce(*report_, 1);
    return;
  }
  showReport();
}

}  // namespace paymentprint
