#include "network/program/filterwindow.h"

#include "network/program/program.h"

namespace network {

frmFiltreaza::frmFiltreaza() {
  setCaption(QStringLiteral("Filtreaza Date"));
  setBorderStyle(forms::vbBSNone);
  setMinButton(false);
  setMaxButton(false);
  setBackColor(0x000000);
  setClientSize(11655, 7485);
  menus = new forms::MenuBar(this);
  menal = menus->add(QStringLiteral("menal"), QStringLiteral("O&rderNetwork"));
  sqs = menus->add(QStringLiteral("sqs"), QString());
  meis = menus->add(QStringLiteral("meis"), QStringLiteral("&Iesire"));
}

void frmFiltreaza::setDefaults(const QDate& D) {
  choice_ = OrderChoice();
  const QDate J(D.year(), 1, 1);
  const QDate later = D.addMonths(1);  // the same day, or the month's last when it has none
  choice_.deLaCCE = J;
  choice_.laCCE = D;
  choice_.deLaCCL = J;
  choice_.laCCL = later;
  choice_.deLaCP = J;
  choice_.laCP = D;
  choice_.delaCPL = J;
  choice_.laCPL = later;
  Program& p = Program::instance();
  p.ChosenProductCode.clear();
  p.ChosenClientCode.clear();
  p.ChosenAgentCode.clear();
  p.ChosenDepotCode.clear();
}

OrderChoice frmFiltreaza::choice() const {
  OrderChoice c = choice_;
  const Program& p = Program::instance();
  c.productCode = p.ChosenProductCode;
  c.clientCode = p.ChosenClientCode;
  c.agentCode = p.ChosenAgentCode;
  c.depotCode = p.ChosenDepotCode;
  return c;
}

}  // namespace network
