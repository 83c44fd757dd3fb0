#include "entry/workorders/clspc.h"

#include "entry/workorders/frmpc.h"

namespace workorders {

clspC::clspC(QObject* parent) : QObject(parent) {}

clspC::~clspC() {
  if (window_) {
    disconnect(window_, nullptr, this, nullptr);
    window_->close();
  }
}

void clspC::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc) {
  auto* w = new frmPc();
  window_ = w;
  connect(w, &recordentry::RecordWindow::closed, this, &clspC::FaUnload);
  w->Priza = aPriza;
  w->ExercitiuInCurs = cursa;
  w->DataProgram = dtaB;
  w->Incarcata = Inca;
  w->IdDocument = IdDoc;
  w->Incarca();
  w->Show(forms::vbModeless);
  if (Inca) w->ModificaDocumente();
}

}  // namespace workorders
