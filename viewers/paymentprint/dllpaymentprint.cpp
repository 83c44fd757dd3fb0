#include "viewers/paymentprint/dllpaymentprint.h"

#include "platform/com/singlewindow.h"
#include "viewers/paymentprint/rptplata.h"

namespace paymentprint {

dllPaymentPrint::dllPaymentPrint(QObject* parent) : QObject(parent) {}

void dllPaymentPrint::AvizView(bool& DePrintat, ado::Recordset* record, QString& AppPath) {
  com::SingleWindow<RptPlata>::open()->AvizView(DePrintat, record, AppPath);
}

RptPlata* dllPaymentPrint::window() { return com::SingleWindow<RptPlata>::current(); }

}  // namespace paymentprint
