#include "entry/sundrypayments/clsapi.h"

#include "entry/sundrypayments/api.h"

clsApi::clsApi(QObject* parent) : QObject(parent) {}

void clsApi::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, int IdBic, quint8 Tipe, double Vali,
                        bool Inca, const QString& IdDoc, int IdUser) {
  QPointer<clsApi> self(this);
  window_ = entry::openDocument<Api>(aPriza, cursa, dtaB, IdBic, Tipe, Vali, Inca, IdDoc, IdUser, [self] {
    if (self) self->AnuntaIesirea();
  });
}
