#include "entry/sickleave/clscm.h"

#include "entry/sickleave/cm.h"

#include <QPointer>

namespace sickleave {

namespace {
QPointer<CM>& theWindow() {
  static QPointer<CM> w;
  return w;
}
QPointer<clsCM>& latest() {
  static QPointer<clsCM> c;
  return c;
}
}  // namespace

clsCM::clsCM(QObject* parent) : QObject(parent) {}

clsCM::~clsCM() {
  if (latest() == this && theWindow()) theWindow()->close();
}

CM* clsCM::window() { return theWindow(); }

void clsCM::SetazaGrid(ado::Connection* aPriza, const QString& Nume, const QString& Prenume, const QString& Marca, short Luna,
                       const QString& Grupa) {
  latest() = this;
  CM* w = theWindow();
  if (!w) {
    w = new CM();
    theWindow() = w;
    connect(w, &CM::closed, w, [] {
      if (latest()) emit latest()->FaUnload();
    });
  } else if (w->panelOpen()) {
    w->closePanel();  // what the panel held belongs to the previous employee or month: never saved onto the new list
  }
  w->Priza = aPriza;
  w->Marca = Marca;
  w->T = Luna;
  w->Grupa = Grupa;
  w->lblNume->setCaption(Nume);
  w->lblPrenume->setCaption(Prenume);
  if (!w->Incarca()) w->UnloadForm();
}

}  // namespace sickleave
