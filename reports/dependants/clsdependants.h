#pragma once
// clsDependants: the entry of the insured persons list.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace dependants {

class clsDependants : public QObject {
  Q_OBJECT
public:
  explicit clsDependants(QObject* parent = nullptr);

  // Opens (or loads again) the module's month window on the host's connection, on the working date's
  // month, and returns at once. Soc (the company's name) is not used: the report prints the name that
  // the company register holds for IdSoc. A failure while the window loads is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace dependants
