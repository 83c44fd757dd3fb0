#pragma once
// The entries of the four fixed-asset report modules: each opens its own window of the fixed-asset report
// window (window.h) on the caller's connection. Soc is only the qualifier of the window's own company.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace assets {

class clsAssetRegister : public QObject {
  Q_OBJECT
public:
  explicit clsAssetRegister(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

class clsAssetEvents : public QObject {
  Q_OBJECT
public:
  explicit clsAssetEvents(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

class clsDepreciation : public QObject {
  Q_OBJECT
public:
  explicit clsDepreciation(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

class clsAssetCount : public QObject {
  Q_OBJECT
public:
  explicit clsAssetCount(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace assets
