#pragma once
// clsCost: opens the allocation window on an amount and the caller's line collection (edited in place; a
// collection of one empty line when the caller gives none) and raises FaUnload with the collection, or
// with none when the user leaves without allocating.
#include "platform/ado/ado.h"

#include <QObject>
#include <QPointer>

class ColLiniiS;
class frmCost;

class clsCost : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsCost(QObject* parent = nullptr);
  ~clsCost() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, QObject* LiniiDeLuat, double Vali, bool Viza, int IdUser,
                              int IdSoc);

  frmCost* window() const;
  // Raises FaUnload with the window's collection (none when it was dropped), then lets it go.
  void RaiseFaUnload();

signals:
  void FaUnload(ColLiniiS* LiniiCV);

private:
  QPointer<frmCost> window_;
  QPointer<ColLiniiS> own_;  // the collection made here when the caller gave none
};
