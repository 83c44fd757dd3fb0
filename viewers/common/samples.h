#pragma once
// Sample documents of the records the viewers print (the company "SC DEMO COMERT SRL" and a partner
// whose name has an apostrophe): what the viewers' tests print, and what the template editor's
// preview shows in a template that has no data of its own.
#include "platform/ado/ado.h"
#include "viewers/common/records.h"

#include <QVariantList>
#include <QVector>

namespace viewers::samples {

ado::RecordsetPtr invoiceHeader();
ado::RecordsetPtr invoiceLines(int count);  // line i: i x 10 units of "Produs i" at 12.50, VAT 19%
ado::RecordsetPtr invoiceReceipt();
ado::RecordsetPtr invoiceRecord(int count);  // the same document as one record (records::Invoice)
ado::RecordsetPtr deliveryHeader();
ado::RecordsetPtr deliveryLines(int count);
// Rows of a record whose columns carry other names than the record's (as a statement's unnamed
// columns do): only their order tells what they are.
ado::RecordsetPtr positional(records::Record record, const QVector<QVariantList>& rows);
QVector<QVariantList> deliveryRows(int count);
QVector<QVariantList> technicalSheetRows(int count);
QVector<QVariantList> receiptNoteRows(int count);
QVector<QVariantList> inventoryRows(int count);
QVector<QVariantList> voucherRows(int count);
QVector<QVariantList> postingRows(int count);
// A fabricated recordset of the record filled with the rows.
ado::RecordsetPtr filled(records::Record record, const QVector<QVariantList>& rows);

}  // namespace viewers::samples
