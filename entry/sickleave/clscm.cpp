#include "entry/sickleave/clscm.h"

#include "entry/sickleave/cm.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"

#include <QPointer>
#include <functional>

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
  Q_UNUSED(DataProgram);
  // The employee first, then the month of the year (any month with salary parameters for the employee's group).
  auto end = [this](QObject* grid) {
    return [this, grid](QVariantList&) {
      grid->deleteLater();
      emit FaUnload();
    };
  };
  auto lookup = [this, aPriza, end](const QString& sql, const QVariantList& params, const QString& title,
                                    std::function<void(const QStringList&)> chosen) {
    QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
    grid_ = grid;
    com::connectEvent(grid, QStringLiteral("ApasaGrid"), this, [grid, chosen](QVariantList& a) {
      const QStringList cells = a.value(1).toString().split(QLatin1Char(';'));
      com::invoke(grid, QStringLiteral("FaUnload"));
      grid->deleteLater();
      chosen(cells);
    });
    for (const char* e : {"ApasaEscape", "CevaNou", "MesajDeEroare"}) com::connectEvent(grid, QString::fromLatin1(e), this, end(grid));
    com::invoke(grid, QStringLiteral("SeteazaGridParametri"),
                {sql, QVariant(params), title, QVariant::fromValue(static_cast<QObject*>(aPriza))});
  };
  lookup(QStringLiteral("SELECT Cod AS Marca, Nume, Prenume, GrupaMunca AS Grupa FROM Sal_Pers ORDER BY Nume, Prenume, Cod"), {},
         QStringLiteral("Salariati"), [this, aPriza, lookup](const QStringList& employee) {
           lookup(QStringLiteral("SELECT T AS Luna, ISNULL(LUNA, '') AS Denumire FROM sal_para WHERE Grupa = ? ORDER BY T"),
                  {employee.value(4)}, QStringLiteral("Luni"), [this, aPriza, employee](const QStringList& month) {
                    SetazaGrid(aPriza, employee.value(2), employee.value(3), employee.value(1), short(month.value(1).toInt()),
                               employee.value(4));
                  });
         });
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
