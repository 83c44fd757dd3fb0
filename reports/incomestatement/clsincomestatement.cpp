/*
 * Opens the profit and loss window through the shared statement opener, passing on the connection
 * and only the date part of DataProgram.
 */
#include "reports/incomestatement/clsincomestatement.h"

#include "reports/incomestatement/rptstoc.h"
#include "reports/frame/statementwindow.h"

namespace incomestatement {

clsIncomeStatement::clsIncomeStatement(QObject* parent) : QObject(parent) {}

void clsIncomeStatement::Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram) {
  Q_UNUSED(Soc);
  frame::statements::open<RptStoc>(bConn, DataProgram.date());
}

}  // namespace incomestatement
