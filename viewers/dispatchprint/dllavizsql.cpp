#include "viewers/dispatchprint/dllavizsql.h"

#include "platform/com/singlewindow.h"
#include "platform/report/rowsource.h"
#include "viewers/common/records.h"
#include "viewers/dispatchprint/rptaviz.h"

namespace dispatchprint {

dllAvizSQL::dllAvizSQL(QObject* parent) : QObject(parent) {}

void dllAvizSQL::AvizView(bool DePrintat, ado::Recordset* myrsh, ado::Recordset* myrsl, int EC, int NrLinii,
                          int NrCopii, const QString& AppPath, const QString& Valuta) {
  const report::RowSourcePtr header = myrsh ? report::fromRecordset(*myrsh) : nullptr;
  const report::RowSourcePtr lines = myrsl ? report::fromRecordset(*myrsl) : nullptr;
  com::SingleWindow<RptAviz>::open()->AvizView(DePrintat, header, lines, EC, NrLinii, NrCopii, AppPath, Valuta);
}

void dllAvizSQL::AvizView(bool DePrintat, ado::Recordset* myrs, int EC, int NrLinii, int NrCopii,
                          const QString& AppPath, const QString& Valuta) {
  report::RowSourcePtr rows;
  if (myrs) {
    try {
      rows = viewers::records::recordRows(*myrs, viewers::records::DeliveryNote);
    } catch (const std::exception&) {
      // A record shorter than the delivery note: the template names what it lacks when it is laid out.
      rows = report::fromRecordset(*myrs);
    }
  }
  com::SingleWindow<RptAviz>::open()->AvizView(DePrintat, rows, rows, EC, NrLinii, NrCopii, AppPath, Valuta);
}

RptAviz* dllAvizSQL::window() { return com::SingleWindow<RptAviz>::current(); }

}  // namespace dispatchprint
