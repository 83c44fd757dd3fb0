#include "reports/balancesheet/clsbalancesheet.h"

#include "reports/balancesheet/rptstoc.h"
#include "reports/frame/statementwindow.h"

namespace balancesheet {

clsBalanceSheet::clsBalanceSheet(QObject* parent) : QObject(parent) {}

void clsBalanceSheet::Apel(const QString& Soc, ado::Connection* bConn, const QDateTime& DataProgram) {
  Q_UNUSED(Soc);
  frame::statements::open<RptStoc>(bConn, DataProgram.date());
}

}  // namespace balancesheet
