#include "reports/daybook/clsdaybook.h"

#include "reports/daybook/window.h"
#include "reports/frame/ledgerentry.h"

namespace daybook {

clsDaybook::clsDaybook(QObject* parent) : QObject(parent) {}

void clsDaybook::Apel(ado::Connection* bConn, const QString& argSocietate, const QDateTime& DataProgam) {
  frame::LoadArgs a;
  a.date = DataProgam.date();
  a.company = argSocietate;
  frame::ledger::openWindow<RptStoc>(bConn, a);
}

}  // namespace daybook
