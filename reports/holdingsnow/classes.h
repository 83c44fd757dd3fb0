#pragma once
// The entries of the current stock: clsHoldingsNow (grouped by a criterion) and clsHoldingsCosted
// (ungrouped). Each opens (or loads again) its module's one window on the host's connection; Soc is
// the company qualifier of the window's statements, IdSoc the company whose valuation method the value
// report names; the working date is not used. A failure while the window loads is shown in it.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace holdingsnow {

class clsHoldingsNow : public QObject {
  Q_OBJECT
public:
  explicit clsHoldingsNow(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

class clsHoldingsCosted : public QObject {
  Q_OBJECT
public:
  explicit clsHoldingsCosted(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace holdingsnow
