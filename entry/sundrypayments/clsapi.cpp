#include "entry/sundrypayments/clsapi.h"

#include "entry/sundrypayments/api.h"

clsApi::clsApi(QObject* parent) : QObject(parent) {}

void clsApi::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, int IdBic, quint8 Tipe, double Vali,
                        bool Inca, const QString& IdDoc, int IdUser) {
  auto* w = new Api;
  window_ = w;
  QPointer<clsApi> self(this);
  w->notifyClosed = [self] {
    if (self) self->AnuntaIesirea();
  };
  w->connection = aPriza;
  w->ExercitiuInCurs = cursa;
  w->DataProgram = dtaB;
  w->IdSoc = IdBic;
  w->IdUser = IdUser;
  w->TipGrid = Tipe == 1 ? 1 : 2;
  w->Vizualizeaza = Vali != 0;
  w->Incarcata = Inca;
  w->IdDocument = IdDoc;
  w->load();
  w->Show();
  if (Inca) w->ModificaDocumente();
}
