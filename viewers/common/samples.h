#pragma once
// Sample documents of the records the viewers print: what the viewers' tests print, and what the
// template editor's preview shows in a template that has no data of its own.
#include "platform/ado/ado.h"
#include "viewers/common/records.h"

#include <QString>
#include <QVariantList>
#include <QVector>

namespace viewers::samples {

// The issuer's and the partner's names and the partner's address as long as the records allow, with
// diacritics and an apostrophe
extern const QString kSupplier;        // 50 characters
extern const QString kPartner;         // 50 characters, "O'NEILL" in it
extern const QString kPartnerAddress;  // 65 characters
extern const QString kSupplierAddress; // 50 characters

// The document's VAT (TotTVA) is 19% of the net total of `lines` sample lines, rounded once: with 3
// lines 3.56, a cent below the lines' rounded 0.80 + 2.77.
ado::RecordsetPtr invoiceHeader(int lines = 3);
// Lines of differing values, VAT 19% rounded per line: line i is 12 x i screws at 0.35 a piece when
// i % 3 == 1, 0.4 x i litres of glue at 18.20 when i % 3 == 2, and a free-text line (no product, its
// numbers 0 as the callers fill them) when i % 3 == 0. Three lines: 4.20 + 14.56 net.
ado::RecordsetPtr invoiceLines(int count);
ado::RecordsetPtr invoiceReceipt();
ado::RecordsetPtr invoiceRecord(int count);  // the same document as one record (records::Invoice)
// The delivery note: the same names and lines (sales delivery note AVZ 301, authorisations
// AUT-ISSUER-7 and AUT-RECEIVER-9).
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
