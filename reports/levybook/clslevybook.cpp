#include "reports/levybook/clslevybook.h"

#include "reports/levybook/window.h"

namespace levybook {

clsLevyBook::clsLevyBook(QObject* parent) : QObject(parent) {}

void clsLevyBook::Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc) {
  frame::openMonthWindow<RptStoc>(bConn, DataProgram.date(), Soc, IdSoc);
}

}  // namespace levybook
