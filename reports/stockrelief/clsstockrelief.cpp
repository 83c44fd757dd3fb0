#include "reports/stockrelief/clsstockrelief.h"

#include "reports/stockrelief/window.h"

namespace stockrelief {

ClsStockRelief::ClsStockRelief(QObject* parent) : QObject(parent) {}

void ClsStockRelief::DescarcaPUMP(ado::Connection* nConn, const QString& Soc, int IdSoc) {
  frame::openMonthWindow<frmDescPUMP>(nConn, Soc, IdSoc);
}

}  // namespace stockrelief
