#include "reports/partnerdirectory/rptstoc.h"

#include "platform/forms/textbox.h"
#include "platform/report/document.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/rptstoc.h"
#include "reports/partnerdirectory/directory.h"

namespace partnerdirectory {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = [] {
    frame::WindowLayout c = partneraccounts::windowLayout();
    c.reports = QStringLiteral(":/partnerdirectory/reports/");
    c.controls.removeIf([](const frame::ControlDef& d) { return d.name == "cmbValuta" || d.name == "Label4"; });
    // The locality field and its label stand where the card has its currency list.
    for (int i = 0; i < c.controls.size(); ++i) {
      if (c.controls[i].name != QLatin1String("txtCodProdus")) continue;
      c.controls.insert(i + 1, frame::ControlDef{frame::ControlKind::Label, "Label4", "frmProduse", "Localitatea:", 405, 2783,
                                                 1935, 315, 0x0000C000});
      c.controls.insert(i + 2, frame::ControlDef{frame::ControlKind::TextBox, "txtLocalitate", "frmProduse", {}, 2355, 2760, 3945,
                                                 360});
      break;
    }
    return c;
  }();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
  // The agent, partner and town fields hold whole names (50 characters in their tables).
  for (const char* name : {"txtCodAgent", "txtCodProdus", "txtLocalitate"})
    if (auto* t = as<forms::TextBox>(QString::fromLatin1(name))) t->setMaxLength(50);
}

void RptStoc::Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& /*Soc: not used*/,
                      const QString& CodTert, const QDate& LaData) {
  // The company name is no qualifier of the list's statements: none is handed to the frame.
  if (!controller().load(argTipRaport, DataProgram, QString())) return;
  partneraccounts::applyPreset(controller(), CodTert, LaData);
}

void RptStoc::ShowFieldValue(const report::ClickInfo& info) {
  try {
    const report::ClickedField* f = info.clicked();
    if (!f || info.hit == 4 || f->value.isNull()) return;
    message(f->value.toString(), frame::icon::Information, 0, Caption());
  } catch (...) {
  }
}

}  // namespace partnerdirectory
