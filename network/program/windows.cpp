#include "network/program/windows.h"

#include "network/program/program.h"
#include "platform/forms/convert.h"

#include <QMdiSubWindow>

namespace network {

MDIForm1::MDIForm1() {
  setCaption(QStringLiteral("OrderNetwork"));
  setWindowState(forms::vbMaximized);
}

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

frmAnalizeaza::frmAnalizeaza() {
  setCaption(QStringLiteral("Structura Productiei"));
  setBorderStyle(forms::vbBSNone);
  setShowInTaskbar(false);
  setBackColor(forms::vbMenuBar);
  setClientSize(12015, 6840);
  menus = new forms::MenuBar(this);
  menfd = menus->add(QStringLiteral("menfd"), QStringLiteral("Filtreaza &Date"));
  mnuAnalyse = menus->add(QStringLiteral("mnuAnalyse"), QStringLiteral("&Analiza"));
  mnuAnalyseCriticalTree =
      mnuAnalyse->add(QStringLiteral("mnuAnalyseCriticalTree"), QStringLiteral("Analiza &Drumului Critic"));
  mnuAnalyseCriticalTree->setChecked(true);
  connect(mnuAnalyseCriticalTree, &forms::Menu::Click, this, [this] {
    mnuAnalyseCriticalTree->setChecked(true);
    RefreshDisplay();
  });
  menies = menus->add(QStringLiteral("menies"), QStringLiteral("&Iesire"));
}

double frmAnalizeaza::canvasWidth() const { return ScaleWidth(); }
double frmAnalizeaza::canvasHeight() const { return ScaleHeight(); }

void frmAnalizeaza::setCanvasSize(double width, double height) {
  if (width <= canvasWidth() && height <= canvasHeight()) return;
  setClientSize(std::max(width, canvasWidth()), std::max(height, canvasHeight()));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->resize(size());
  repaintCanvas();
}

void frmAnalizeaza::repaintCanvas() { update(); }

void frmAnalizeaza::RefreshDisplay() {
  ++refreshes_;
  Network& net = Program::instance().AllNetwork;
  update();
  if (net.AllNodes.size() == 0) return;
  if (net.DirtyWeb) net.AddDummyNodes(canvasWidth(), canvasHeight());
  const PathResult r = net.ComputeCriticalPath();
  if (!r.ok()) Program::tell(r.message(), 64);
}

}  // namespace network
