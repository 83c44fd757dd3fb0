#pragma once
// SickLeave.clsCM: the medical-leave certificates of an employee's month. SetazaGrid shows the one window
// of the component (an open one is reused: a panel left open is closed unsaved first) and returns at
// once; FaUnload is raised, on the instance of the latest call, when the window closes.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace sickleave {

class CM;

class clsCM : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsCM(QObject* parent = nullptr);
  ~clsCM() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, const QString& Nume, const QString& Prenume, const QString& Marca,
                              short Luna, const QString& Grupa);

  // From the host's menu: the employee is chosen in the lookup grid ("Salariati"), then the window opens
  // on the working date's month for the employee's work group; Esc in the grid ends the entry (FaUnload).
  Q_INVOKABLE void Apel(ado::Connection* aPriza, const QDateTime& DataProgram);

  // The component's window while it is open.
  static CM* window();

signals:
  void FaUnload();

private:
  QPointer<QObject> grid_;
};

}  // namespace sickleave
