/*
 * Opens a Salaco window for each SetazaGrid call and passes its closing on as FaUnload while this
 * object still lives.
 */
#include "entry/salaco/clssalaco.h"

#include "entry/salaco/salaco.h"

namespace piecework {

clsSalAco::clsSalAco(QObject* parent) : QObject(parent) {}

clsSalAco::~clsSalAco() {
  if (window_) {
    // Silenced first, so closing the window here raises no FaUnload from an object being
    // destroyed.
    window_->notifyClosed = nullptr;
    window_->close();
  }
}

void clsSalAco::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc,
                           int IdSoci) {
  QPointer<clsSalAco> self(this);
  window_ = entry::openDocument<Salaco>(aPriza, cursa, dtaB, IdSoci, 0, 0, Inca, IdDoc, 0, [self] {
    if (self) emit self->FaUnload();
  });
}

}  // namespace piecework
