#pragma once
// pC.clspC: the production order entry. SetazaGrid shows the window frmPc modeless and returns at once;
// FaUnload is raised when the window closes, however it closes.
#include "entry/workorders/frmpc.h"
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace workorders {


class clspC : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clspC(QObject* parent = nullptr);
  ~clspC() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc);

  frmPc* window() const { return window_; }

signals:
  void FaUnload();

private:
  QPointer<frmPc> window_;
};

}  // namespace workorders
