/*
 * Passes the payment print call, reference arguments included, to the RptPlata window obtained
 * from com::SingleWindow, and keeps no state of its own.
 */
#include "platform/outside/paymentprint/dllpaymentprint.h"

#include "platform/com/singlewindow.h"
#include "platform/outside/paymentprint/rptplata.h"

namespace paymentprint {

dllPaymentPrint::dllPaymentPrint(QObject* parent) : QObject(parent) {}

void dllPaymentPrint::AvizView(bool& DePrintat, ado::Recordset* record, QString& AppPath) {
  com::SingleWindow<RptPlata>::open()->AvizView(DePrintat, record, AppPath);
}

// Asks for the current window, without the open() that AvizView uses.
RptPlata* dllPaymentPrint::window() { return com::SingleWindow<RptPlata>::current(); }

}  // namespace paymentprint
