/*
 * Passes the outcome of one editor window on to whoever listens to this object.
 */
#include "entry/stageplan/clsfaze.h"

namespace stageplan {

clsFaze::clsFaze(QObject* parent) : QObject(parent) {}

clsFaze::~clsFaze() {
  if (window_) {
    // Cut before the close, so that closing cannot emit FaUnload from an object being destroyed.
    disconnect(window_, nullptr, this, nullptr);
    window_->close();
  }
}

void clsFaze::SetazaGrid(ado::Connection* aPriza, ColLiniiS* LiniiDeLuat, int IdUser, int IdSoc) {
  auto* w = new frmFaze();
  window_ = w;
  connect(w, &frmFaze::closed, this, &clsFaze::FaUnload);
  w->Priza = aPriza;
  w->IdSoc = IdSoc;
  w->IdUser = IdUser;
  w->Show(forms::vbModeless);
  w->IncarcaDoc(LiniiDeLuat);
}

}  // namespace stageplan
