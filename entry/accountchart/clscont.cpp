#include "entry/accountchart/clscont.h"

clsCont::clsCont(QObject* parent) : QObject(parent) {}

void clsCont::SetazaGrid(ado::Connection* aPriza, const QDateTime& dtaB, bool Inca, int Idsoce, int IdUser,
                         const QString& Clasa, const QString& SubClasa, const QString& Contul, const QString& Titlu,
                         const QString& Observatii, bool Activ, const QDateTime& Deta) {
  auto* w = new Cont;
  window_ = w;
  QPointer<clsCont> self(this);
  w->notifyClosed = [self] {
    if (self) self->AnuntaIesirea();
  };
  w->connection = aPriza;
  w->DataProgram = dtaB;
  w->Incarcata = Inca;
  w->IdSocul = Idsoce;
  w->IdUser = IdUser;
  w->load();
  w->Show();
  if (Inca) w->ShowAccount(Clasa, SubClasa, Contul, Titlu, Observatii, Activ, Deta);
  w->txtC[0]->setFocus();
}
