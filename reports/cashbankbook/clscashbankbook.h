#pragma once
// clsCashBankBook: the entry of the cash register and the bank register.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace cashbankbook {

class clsCashBankBook : public QObject {
  Q_OBJECT
public:
  explicit clsCashBankBook(QObject* parent = nullptr);

  // Opens (or loads again) the register window on the host's connection at the working date: the
  // cash register when Rc, else the bank register, of the company IdSoc. soc is not used: the report
  // reads the company's name by its id. A failure while the window loads is shown in the window.
  Q_INVOKABLE void Apel(ado::Connection* nConn, const QDateTime& DataProgram, const QString& soc, int IdSoc, bool Rc);
};

}  // namespace cashbankbook
