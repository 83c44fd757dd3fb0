#include "reports/partnerdirectory/rptstoc.h"

#include "platform/forms/textbox.h"
#include "platform/report/document.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/rptstoc.h"
#include "reports/partnerdirectory/directory.h"

#include <tuple>

namespace partnerdirectory {

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = [] {
    frame::WindowLayout c = partneraccounts::windowLayout();
    c.reports = QStringLiteral(":/partnerdirectory/reports/");
    c.controls.removeIf([](const frame::ControlDef& d) { return d.name == "cmbValuta" || d.name == "Label4"; });
    // The locality field and its label stand where the card has its currency list.
    for (int i = 0; i < c.controls.size(); ++i) {
      if (c.controls[i].name != QLatin1String("txtCodProdus")) continue;
      c.controls.insert(i + 1, frame::ControlDef{frame::ControlKind::Label, "Label4", "frmProduse", "Localitatea:", 285, 2760,
                                                 1695, 315, 0x0000C000});
      c.controls.insert(i + 2, frame::ControlDef{frame::ControlKind::TextBox, "txtLocalitate", "frmProduse", {}, 2355, 2760, 3945,
                                                 360});
      break;
    }
    // The list's own places: name, left, top, width (-1: as on the card).
    const QList<std::tuple<QString, int, int, int>> places = {
        {"frmEnable", 0, 480, -1},       {"fraGrid", 0, 5160, -1},          {"DeLaData", 1560, 255, -1},
        {"LaData", 4860, 255, -1},       {"Label1_2", 420, 285, -1},        {"Label1_0", 3990, 300, -1},
        {"lblTip", 285, 560, 1455},      {"lblCategorie", 285, 1118, 1695}, {"Label3", 285, 1676, 1695},
        {"lblCLient", 285, 2234, 1695},  {"txtGrupaProdus", 2355, 525, -1}, {"txtSubGrupaProdus", 2355, 1083, -1},
        {"txtCodAgent", 2355, 1641, -1}, {"txtCodProdus", 2355, 2199, -1}};
    for (frame::ControlDef& d : c.controls)
      for (const auto& [name, left, top, width] : places)
        if (d.name == name) {
          d.left = left;
          d.top = top;
          if (width > 0) d.width = width;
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
