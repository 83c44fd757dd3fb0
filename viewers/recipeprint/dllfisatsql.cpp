#include "viewers/recipeprint/dllfisatsql.h"

#include "platform/com/singlewindow.h"
#include "viewers/recipeprint/rptfactura.h"

namespace recipeprint {

dllFisaTSQL::dllFisaTSQL(QObject* parent) : QObject(parent) {}

void dllFisaTSQL::AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, bool FCons) {
  com::SingleWindow<RptFactura>::open()->AvizView(DePrintat, myrs, AppPath, FCons);
}

RptFactura* dllFisaTSQL::window() { return com::SingleWindow<RptFactura>::current(); }

}  // namespace recipeprint
