#include "viewers/dispatchprint/dllavizsql.h"

#include "platform/com/singlewindow.h"
#include "platform/report/rowsource.h"
#include "viewers/common/lines.h"
#include "viewers/common/records.h"
#include "viewers/dispatchprint/rptaviz.h"

namespace dispatchprint {

namespace {

// Free-text lines show no quantity, price or value.
report::RowSourcePtr printedLines(const report::RowSourcePtr& lines) {
  return viewers::blankNumbersOnTextLines(lines, QStringLiteral("Text"),
                                          {QStringLiteral("CantElib"), QStringLiteral("Pret"), QStringLiteral("Valoare")});
}

}  // namespace

dllAvizSQL::dllAvizSQL(QObject* parent) : QObject(parent) {}

void dllAvizSQL::AvizView(bool DePrintat, ado::Recordset* myrsh, ado::Recordset* myrsl, int EC, int NrLinii,
                          int NrCopii, const QString& AppPath, const QString& Valuta) {
  const report::RowSourcePtr header = myrsh ? report::fromRecordset(*myrsh) : nullptr;
  const report::RowSourcePtr lines = myrsl ? printedLines(report::fromRecordset(*myrsl)) : nullptr;
  com::SingleWindow<RptAviz>::open()->AvizView(DePrintat, header, lines, EC, NrLinii, NrCopii, AppPath, Valuta);
}

void dllAvizSQL::AvizView(bool DePrintat, ado::Recordset* myrs, const QVariant& EC, int NrLinii, int NrCopii,
                          const QString& AppPath, const QString& Valuta) {
  // A text (an order's number) is no kind: kind 0.
  const int kind = EC.typeId() == QMetaType::QString ? 0 : EC.toInt();
  report::RowSourcePtr rows;
  if (myrs) {
    try {
      rows = viewers::records::recordRows(*myrs, viewers::records::DeliveryNote);
    } catch (const std::exception&) {
      // A record shorter than the delivery note: the template names what it lacks when it is laid out.
      rows = report::fromRecordset(*myrs);
    }
  }
  com::SingleWindow<RptAviz>::open()->AvizView(DePrintat, rows, printedLines(rows), kind, NrLinii, NrCopii, AppPath,
                                              Valuta);
}

RptAviz* dllAvizSQL::window() { return com::SingleWindow<RptAviz>::current(); }

}  // namespace dispatchprint
