#include "entry/sickleave/clscm.h"

#include "entry/sickleave/cm.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"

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

void clsCM::Apel(ado::Connection* aPriza, const QDateTime& DataProgram) {
  QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
  grid_ = grid;
  const short luna = short(DataProgram.date().month());
  com::connectEvent(grid, QStringLiteral("ApasaGrid"), this, [this, grid, aPriza, luna](QVariantList& a) {
    const QStringList cells = a.value(1).toString().split(QLatin1Char(';'));
    com::invoke(grid, QStringLiteral("FaUnload"));
    grid->deleteLater();
    SetazaGrid(aPriza, cells.value(2), cells.value(3), cells.value(1), luna, cells.value(4));
  });
  auto end = [this, grid](QVariantList&) {
    grid->deleteLater();
    emit FaUnload();
  };
  com::connectEvent(grid, QStringLiteral("ApasaEscape"), this, end);
  com::connectEvent(grid, QStringLiteral("CevaNou"), this, end);
  com::connectEvent(grid, QStringLiteral("MesajDeEroare"), this, end);
  com::invoke(grid, QStringLiteral("SeteazaGridParametri"),
              {QStringLiteral("SELECT Cod AS Marca, Nume, Prenume, GrupaMunca AS Grupa FROM Sal_Pers ORDER BY Nume, Prenume, Cod"),
               QVariant(QVariantList()), QStringLiteral("Salariati"), QVariant::fromValue(static_cast<QObject*>(aPriza))});
}

void clsCM::SetazaGrid(ado::Connection* aPriza, const QString& Nume, const QString& Prenume, const QString& Marca, short Luna,
                       const QString& Grupa) {
  latest() = this;
  CM* w = theWindow();
  if (!w || w->unloaded()) {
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
