#pragma once
// clsDaybook: the entry of the journal register.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace daybook {

class clsDaybook : public QObject {
  Q_OBJECT
public:
  explicit clsDaybook(QObject* parent = nullptr);

  // Opens (or loads again) the journal register's window on the host's connection; argSocietate is
  // the company name the register prints, DataProgam the working date.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QString& argSocietate, const QDateTime& DataProgam);
};

}  // namespace daybook
