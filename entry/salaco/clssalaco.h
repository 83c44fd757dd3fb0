#pragma once
// Piecework.clsSalAco: the piecework entry. SetazaGrid shows the window Salaco modeless and returns at
// once; FaUnload is raised when it closes.
#include "entry/salaco/salaco.h"
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace piecework {


class clsSalAco : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsSalAco(QObject* parent = nullptr);
  ~clsSalAco() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, bool Inca, const QString& IdDoc,
                              int IdSoci);
  Salaco* window() const { return window_; }

signals:
  void FaUnload();

private:
  QPointer<Salaco> window_;
};

}  // namespace piecework
