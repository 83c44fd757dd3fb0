#include "reports/partnersheets/rptstoc.h"

#include "platform/forms/textbox.h"
#include "platform/report/document.h"
#include "reports/frame/texts.h"
#include "reports/partneraccounts/rptstoc.h"
#include "reports/partnersheets/sheet.h"

namespace partnersheets {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = [] {
    frame::WindowLayout c = partneraccounts::windowLayout();
    c.reports = QStringLiteral(":/partnersheets/reports/");
    c.controls.removeIf([](const frame::ControlDef& d) { return d.name == "cmbValuta" || d.name == "Label4"; });
    return c;
  }();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // The dates take no part in the sheet, which covers every month of the statistics.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj", "DeLaData", "LaData", "Label1_2", "Label1_0"})
    controls().setVisible(hidden, false);
  for (const char* name : {"txtCodAgent", "txtCodProdus"})
    if (auto* t = as<forms::TextBox>(QString::fromLatin1(name))) t->setMaxLength(50);
}

void RptStoc::Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& /*Soc: not used*/) {
  // The company name is no qualifier of the sheet's statement: none is handed to the frame.
  frame::ReportWindow::Incarca(argTipRaport, DataProgram, QString());
}

void RptStoc::ShowFieldValue(const report::ClickInfo& info) {
  try {
    const report::ClickedField* f = info.clicked();
    if (!f) return;
    message(fieldDetails(f->name, f->value), frame::icon::Information, 0, Caption());
  } catch (...) {
  }
}

}  // namespace partnersheets
