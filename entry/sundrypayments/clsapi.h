#pragma once
// clsApi: opens the window of one other receipt (any Tipe but 1) or payment (Tipe 1), new or stored
// (Inca with IdDoc), editable or only shown (Vali not 0), and raises FaUnload when the window closes.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include "entry/sundrypayments/api.h"

class clsApi : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsApi(QObject* parent = nullptr);

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, int IdBic, quint8 Tipe,
                              double Vali, bool Inca, const QString& IdDoc, int IdUser);

  Api* window() const { return window_; }
  // Raises FaUnload (the window's unload handler calls it).
  void AnuntaIesirea() { emit FaUnload(); }

signals:
  void FaUnload();

private:
  QPointer<Api> window_;
};
