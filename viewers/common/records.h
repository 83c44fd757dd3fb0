#pragma once
// The records that the callers of the print viewers build and hand over: the field lists (a contract
// with the callers, written out in docs/records.md) and helpers that build each one as a fabricated
// recordset, so that a caller fills it instead of guessing its shape.
//
//   ado::RecordsetPtr header = viewers::records::make(viewers::records::InvoiceHeader);
//   viewers::records::addRow(*header, {{"DenSoc", "SC DEMO SRL"}, {"Document", "FCT 1021"}});
//   ado::RecordsetPtr lines = viewers::records::make(viewers::records::InvoiceLines);
//   viewers::records::addRow(*lines, {{"CRT", 1}, {"DenumireProdus", "Faina"}, {"Cantitatea", 10}});
//
// The viewers whose layouts read a record by position (the delivery note of the older call form,
// the technical sheet, the receipt note, the inventory list, the voucher and the accounting note)
// take the caller's columns in the record's order whatever their names: recordRows() gives them the
// record's names.
#include "platform/ado/ado.h"
#include "platform/report/rowsource.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

namespace viewers::records {

enum Record {
  Invoice,         // the invoice print record: document and line fields on every row (43 fields)
  InvoiceHeader,   // the document fields of Invoice (table 1 of the invoice templates)
  InvoiceLines,    // the line fields of Invoice (table 2)
  InvoiceReceipt,  // the cash receipt printed with the invoice (table 3 of "FacturaChitanta.rpt")
  DeliveryNote,    // the delivery or order note: header and line fields on every row (32 fields)
  DeliveryHeader,  // the header fields of DeliveryNote (table 1 of the delivery note templates)
  DeliveryLines,   // the line fields of DeliveryNote (table 2)
  TechnicalSheet,  // the technical sheet of a product (12 fields)
  ReceiptNote,     // the goods receipt note (24 fields)
  InventoryList,   // the inventory list of a count (14 fields)
  Voucher,         // the consumption or transfer voucher (17 fields)
  PostingSlip,     // the accounting note (7 fields)
  WorkOrder,       // the production order (9 fields, by name; WorkOrderPrint, outside the system)
  HandoverNote,    // the production handover note (19 fields, by name; HandoverPrint, outside the system)
};

struct FieldSpec {
  QString name;
  int type = ado::adVarWChar;  // ado::DataType
  int size = 0;                // the room the layout gives a text, in characters; 0 for numbers
};

// The record's fields, in order.
const QVector<FieldSpec>& fields(Record record);
// The record's field names, in order.
QStringList names(Record record);

// A fabricated recordset with the record's fields, open and empty.
ado::RecordsetPtr make(Record record);

// Appends a row: values by field name (any case; a name the recordset lacks is error 3265) or in
// field order. Fields left out stay empty (Null). The recordset is left on the new row.
void addRow(ado::Recordset& rs, const QVariantMap& values);
void addRow(ado::Recordset& rs, const QVariantList& values);

// The visible rows of a caller's recordset with its columns named by the record, by position:
// column n takes the name of the record's field n; further columns keep their names. A recordset
// with fewer columns than the record (or none: an unopened recordset) fails with the report engine's
// error 20530 naming the first field it lacks.
report::RowSourcePtr recordRows(const ado::Recordset& rs, Record record);

}  // namespace viewers::records
