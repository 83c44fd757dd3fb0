#pragma once
// clsAccountTotals: the entry of the trial balance.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace accounttotals {

class clsAccountTotals : public QObject {
  Q_OBJECT
public:
  explicit clsAccountTotals(QObject* parent = nullptr);

  // Opens (or loads again) the trial balance window on the host's connection, for the program date,
  // the company's name (printed) and its id.
  Q_INVOKABLE void Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc);
};

}  // namespace accounttotals
