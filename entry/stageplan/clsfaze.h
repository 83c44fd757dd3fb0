#pragma once
// faze.clsFaze: the production phase editor. SetazaGrid shows the window frmFaze modeless over the
// caller's line collection (or a new list) and returns at once; FaUnload hands the lines back, or
// Nothing, when the window closes.
#include "entry/stageplan/frmfaze.h"

#include <QObject>
#include <QPointer>

namespace stageplan {

class clsFaze : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsFaze(QObject* parent = nullptr);
  ~clsFaze() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, ColLiniiS* LiniiDeLuat, int IdUser, int IdSoc);
  frmFaze* window() const { return window_; }

signals:
  void FaUnload(ColLiniiS* LiniiCV);

private:
  QPointer<frmFaze> window_;
};

}  // namespace stageplan
