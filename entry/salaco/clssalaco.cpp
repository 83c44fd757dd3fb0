#include "entry/salaco/clssalaco.h"

#include "entry/salaco/salaco.h"

namespace piecework {

clsSalAco::clsSalAco(QObject* parent) : QObject(parent) {}

clsSalAco::~clsSalAco() {
  if (window_) {
    disconnect(window_, nullptr, this, nullptr);
    window_->close();
  }
}

void clsSalAco::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc,
                           int IdSoci) {
  auto* w = new Salaco();
  window_ = w;
  connect(w, &recordentry::RecordWindow::closed, this, &clsSalAco::FaUnload);
  w->Priza = aPriza;
  w->ExercitiuInCurs = cursa;
  w->DataProgram = dtaB;
  w->Incarcata = Inca;
  w->IdDocument = IdDoc;
  w->IdSoc = IdSoci;
  w->Incarca();
  w->Show(forms::vbModeless);
  if (Inca) w->ModificaDocumente();
}

}  // namespace piecework
