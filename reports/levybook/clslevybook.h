#pragma once
// clsLevyBook: the entry of the income tax grid.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace levybook {

class clsLevyBook : public QObject {
  Q_OBJECT
public:
  explicit clsLevyBook(QObject* parent = nullptr);

  // Opens (or loads again) the module's month window on the host's connection, on the working date's
  // month, and returns at once. Soc (the company's name) is not used: the report prints the name that
  // the company register holds for IdSoc. A failure while the window loads is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace levybook
