#pragma once
// clsCont: opens the account editor for a new account, or (Inca) for the account given by the optional
// arguments, and raises FaUnload when the window closes.
#include "entry/accountchart/cont.h"
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class clsCont : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsCont(QObject* parent = nullptr);

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, const QDateTime& dtaB, bool Inca, int Idsoce, int IdUser,
                              const QString& Clasa = {}, const QString& SubClasa = {}, const QString& Contul = {},
                              const QString& Titlu = {}, const QString& Observatii = {}, bool Activ = false,
                              const QDateTime& Deta = {});

  Cont* window() const { return window_; }
  void AnuntaIesirea() { emit FaUnload(); }

signals:
  void FaUnload();

private:
  QPointer<Cont> window_;
};
