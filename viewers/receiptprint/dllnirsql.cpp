#include "viewers/receiptprint/dllnirsql.h"

#include "platform/com/singlewindow.h"
#include "viewers/receiptprint/rptnir.h"

namespace receiptprint {

dllnirSQL::dllnirSQL(QObject* parent) : QObject(parent) {}

void dllnirSQL::NrView(bool DePrintat, ado::Recordset* myrs, int x) {
  com::SingleWindow<RptNir>::open()->NrView(DePrintat, myrs, x);
}

RptNir* dllnirSQL::window() { return com::SingleWindow<RptNir>::current(); }

}  // namespace receiptprint
