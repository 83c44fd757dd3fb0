#include "entry/workorders/clspc.h"

#include "entry/workorders/frmpc.h"

namespace workorders {

clspC::clspC(QObject* parent) : QObject(parent) {}

clspC::~clspC() {
  if (window_) {
    window_->notifyClosed = nullptr;
    window_->close();
  }
}

void clspC::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc) {
  QPointer<clspC> self(this);
  window_ = entry::openDocument<frmPc>(aPriza, cursa, dtaB, 0, 0, 0, Inca, IdDoc, 0, [self] {
    if (self) emit self->FaUnload();
  });
}

}  // namespace workorders
