#pragma once
// clsIncomeStatement: the entry of the profit and loss account.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace incomestatement {

class clsIncomeStatement : public QObject {
  Q_OBJECT
public:
  explicit clsIncomeStatement(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection at the working date. Soc,
  // the company's name, is not printed: the statement shows no company name.
  Q_INVOKABLE void Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram);
};

}  // namespace incomestatement
