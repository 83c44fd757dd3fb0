/*
 * Hands the host's connection and company to the frame's month window and keeps neither of them
 * itself.
 */
#include "reports/goodsworth/clsgoodsworth.h"

#include "reports/goodsworth/window.h"

namespace goodsworth {

ClsGoodsWorth::ClsGoodsWorth(QObject* parent) : QObject(parent) {}

void ClsGoodsWorth::DescarcaPUMP(ado::Connection* nConn, const QString& Soc, int IdSoc) {
  frame::openMonthWindow<frmDescPUMP>(nConn, Soc, IdSoc);
}

}  // namespace goodsworth
