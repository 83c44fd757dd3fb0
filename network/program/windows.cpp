#include "network/program/filterwindow.h"
#include "network/program/windows.h"

#include "network/program/program.h"
#include "network/program/view.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/forms/convert.h"

#include <QCursor>
#include <QMdiSubWindow>
#include <exception>

namespace network {

MDIForm1::MDIForm1() {
  setCaption(QStringLiteral("OrderNetwork"));
  setWindowState(forms::vbMaximized);
}

frmAnalizeaza::frmAnalizeaza() {
  setCaption(QStringLiteral("Structura Productiei"));
  setBorderStyle(forms::vbBSNone);
  setShowInTaskbar(false);
  setBackColor(forms::vbMenuBar);
  setClientSize(12015, 6840);
  canvas = new forms::DrawingBox(QStringLiteral("Canvas"), this);
  canvas->setBackColor(forms::vbMenuBar);
  canvas->setFont(forms::vbFont(QStringLiteral("Times New Roman"), 6.75));
  canvas->setCanvasSize(12015, 6840);
  canvas->setDrawing([this](forms::Drawing& d) {
    Network& net = Program::instance().AllNetwork;
    if (net.AllNodes.size() == 0) return;
    if (!index_.built()) index_.build(net);  // after a load, before RefreshDisplay made it
    if (edit_)
      DrawEditView(d, net, net.SelectedNode, canvasWidth(), canvasHeight(), &index_);
    else
      DrawNetwork(d, net, &index_);
  });
  connect(canvas, &forms::PictureBox::MouseDown, this,
          [this](int button, int, double x, double y) { mouseDown(button, x, y); });
  connect(canvas, &forms::PictureBox::MouseMove, this,
          [this](int button, int, double x, double y) { mouseMove(button, x, y); });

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
  menTip = menus->add(QStringLiteral("menTip"), QStringLiteral("Ti&pareste Ecran"));
  // A print that fails is told (the window stays as it was).
  connect(menTip, &forms::Menu::Click, this, [this] {
    try {
      forms::PrintForm(this);
    } catch (...) {
      const com::Error e = com::toError(std::current_exception());
      Program::tell(QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description), 16);
    }
  });
  menies = menus->add(QStringLiteral("menies"), QStringLiteral("&Iesire"));
  MenPopUP = menus->add(QStringLiteral("MenPopUP"), QStringLiteral("Menoi"));
  MenPopUP->setVisible(false);
  const QString separator(30, QLatin1Char('-'));
  const QStringList captions{QStringLiteral("a"), separator, QStringLiteral("Rest Comenzi &Clienti"),
                             QStringLiteral("Rest Comenzi &Productie"), separator,
                             QStringLiteral("&Necesar Mat. Prime"), QStringLiteral("Timpi Totali Executie"), separator,
                             QStringLiteral("&Timpi Executie Segment"), QStringLiteral("&Necesar Produse (FT)"),
                             QStringLiteral("&Fisa Tehnologica"), separator};
  for (int i = 0; i < captions.size(); ++i) {
    forms::Menu* m = menPop.add(i, MenPopUP->add(QStringLiteral("menPop%1").arg(i), captions[i]));
    if (captions[i] == separator) m->setEnabled(false);
  }
}

double frmAnalizeaza::canvasWidth() const { return canvas->canvasWidth(); }
double frmAnalizeaza::canvasHeight() const { return canvas->canvasHeight(); }

void frmAnalizeaza::setCanvasSize(double width, double height) {
  if (width <= canvasWidth() && height <= canvasHeight()) return;
  const double w = std::max(width, canvasWidth()), h = std::max(height, canvasHeight());
  setClientSize(w, h);
  canvas->setCanvasSize(w, h);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->resize(size());
}

// One paint for a change, of what is in view (the loader's levels and each node no longer paint it all).
void frmAnalizeaza::repaintCanvas() {
  index_.clear();
  canvas->Refresh();
}

void frmAnalizeaza::RefreshDisplay() {
  ++refreshes_;
  Network& net = Program::instance().AllNetwork;
  edit_ = false;
  index_.clear();
  canvas->Refresh();
  if (net.AllNodes.size() == 0) return;
  if (net.DirtyWeb) net.AddDummyNodes(canvasWidth(), canvasHeight());
  const PathResult r = net.ComputeCriticalPath();
  index_.build(net);
  if (!r.ok()) Program::tell(r.message(), 64);
}

QString frmAnalizeaza::SelectNode(float& X, float& Y, int RG) {
  Network& net = Program::instance().AllNetwork;
  QString picked;
  for (const auto& [key, n] : net.AllNodes) {
    if (key == QLatin1String("St") || key == QLatin1String("Fn")) continue;
    const double dx = n->X - X, dy = n->Y - Y;
    if (dx * dx + dy * dy > 25600) continue;
    if (net.SelectedNode == n.get()) return key;  // already selected: nothing changes
    if (RG == 65280) {
      net.SelectedNode = n.get();
      picked = key;
      edit_ = true;
      canvas->Refresh();
    }
  }
  if (picked.isEmpty() && net.SelectedNode) {
    net.ClearSelection();
    RefreshDisplay();
  }
  return picked;
}

void frmAnalizeaza::mouseDown(int button, double x, double y) {
  try {
    float fx = float(x), fy = float(y);
    if (button == 1) {
      SnapToGrid(fx, fy);
      SelectNode(fx, fy, 65280);
    } else if (button == 2) {
      if (SelectNode(fx, fy, 65280).isEmpty()) return;
      showPopup();
    }
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    Program::tell(QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description), 16);
  }
}

void frmAnalizeaza::showPopup() {
  Program& p = Program::instance();
  const QString key = p.AllNetwork.SelectedNode->Key;
  ado::RecordsetPtr rs = p.NetworkConnection()->Execute(
      QStringLiteral("SELECT [Denumire Produs] FROM dbo.CoduriProdus WHERE [Cod Produs] = ?"), {key});
  if (rs->EOF_()) {  // the product was deleted meanwhile
    Program::tell(QStringLiteral("Acest cod de produs a fost sters!"), 64);
    return;
  }
  menPop(0)->setCaption(rs->fields()[0].Value().toString());
  menPop(1)->setEnabled(false);
  const bool chosen = p.ChosenProductCode.isEmpty() || p.ChosenProductCode == key;
  for (int i : {2, 3, 6}) menPop(i)->setEnabled(chosen);
  const QPoint at = QCursor::pos();
  emit popupAt(at);
  forms::PopupMenu(MenPopUP, at);
}

void frmAnalizeaza::mouseMove(int button, double x, double y) {
  Network& net = Program::instance().AllNetwork;
  if (button != 1 || !net.SelectedNode) return;
  float fx = float(x), fy = float(y);
  SnapToGrid(fx, fy);
  if (fx == net.SelectedNode->X && fy == net.SelectedNode->Y) return;
  net.SelectedNode->X = fx;
  net.SelectedNode->Y = fy;
  index_.moved(net.SelectedNode);
  edit_ = true;
  canvas->Refresh();
}

}  // namespace network
