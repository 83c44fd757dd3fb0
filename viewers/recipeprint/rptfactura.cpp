#include "viewers/recipeprint/rptfactura.h"

#include "platform/ado/ado.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"
#include "viewers/common/records.h"
#include "viewers/common/templates.h"
#include "viewers/common/texts.h"

namespace recipeprint {

namespace {
constexpr qint64 kWhite = 0xFFFFFF;  // &H00FFFFFF
}

RptFactura::RptFactura(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptFactura, parent) {
  setCaption(viewers::text::TechnicalSheet);
  setPrintHandler(PrintHandler::WhiteSection6);
}

void RptFactura::AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, bool FCons) {
  viewers::Hourglass hourglass;
  template_ = FCons ? viewers::tpl::SheetConsumption : viewers::tpl::Sheet;
  report_ = viewers::openTemplate(AppPath, template_);
  report_->discardSavedData();
  ado::Recordset& rs = viewers::required(myrs);
  rs.MoveFirst();
  // The template reads the sheet's twelve columns in their order, whatever they are called.
  report_->setDataSource(viewers::records::recordRows(rs, viewers::records::TechnicalSheet));

  if (DePrintat) {
    report::SectionState& section6 = report_->section(6);
    const QColor remembered = section6.back;
    section6.back = report::vbColor(kWhite);
    try {
      viewers::printAtOnce(*report_, 1);
    } catch (...) {
      section6.back = remembered;
      throw;
    }
    section6.back = remembered;
  } else {
    showReport();
  }
}

}  // namespace recipeprint
