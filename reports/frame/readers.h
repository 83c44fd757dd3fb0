#pragma once
// The document readers of the reprint: a report window whose lines stand for stock documents (the
// stock card, the stock balance) hands a clicked line's kind and number to `reprint`, which reads the
// document from the company database into the record of its print viewer and calls the viewer by
// ProgID, showing (not printing) it. Nothing is written.
//
//   frame::ReprintContext ctx{Priza, soc, idSoc, appPath, dataProgram, windowHandle, caption};
//   frame::reprint(ctx, clickedKind, clickedNumber);
//
// A document that is gone, a missing print viewer, a statement that fails and a number outside every
// document series are told to the user through MessageService.
#include <QDate>
#include <QString>
#include <QVariantList>

namespace ado { class Connection; }

namespace frame {

struct ReprintContext {
  ado::Connection* connection = nullptr;
  QString soc;          // the company database's qualifier ("firma_2026.dbo.")
  int idSoc = 0;        // the company's row in AdmVarnel.dbo.Societati
  QString appPath;      // the application folder, handed to the viewers
  QDate dataProgram;    // the working date (the voucher's fill text)
  qint32 windowHandle = 0;
  QString caption;      // the window's caption (title of a shown value)
  // Invoices of the company's own series (sales, exports) on the paper and in the copies their series
  // names; off: A4 and one copy for every invoice.
  bool invoiceSeriesPaper = false;
  // The vouchers as the transfers and other receipts and issues reports book them: an other receipt
  // debits its kind's account and credits the product type's, an other issue the reverse. Off: the
  // stock card's accounts (a receipt debits the product type's account).
  bool receiptDebitsKindAccount = false;
  // A transfer or voucher that is gone, or whose type prints in a form that is neither "Aviz" nor
  // "Bon Consum", is told instead of opening nothing.
  bool tellsMissingDocument = false;
  // What a transfer or voucher whose type has no print form says; empty: "Acest document a fost sters
  // sau este anulat!".
  QString typeWithoutFormText = {};
};

// What a click leads to, by the document kind of the line and the print form of its type.
enum class Reader {
  Nothing,
  InventoryList,
  ReceiptNote,
  WorkOrder,
  HandoverNote,
  DeliveryNote,  // transfers, orders, vouchers, delivery notes and custody moves printed as "Aviz"
  Voucher,       // transfers and vouchers printed as "Bon Consum"
  Invoice,
  Deleted,       // a transfer or voucher whose type has no print form
};

// The ProgIDs of the print viewers.
namespace progid {
inline const QString Dispatch = QStringLiteral("DispatchPrint.dllAvizSQL");
inline const QString Voucher = QStringLiteral("VoucherPrint.clsVoucherPrint");
inline const QString Receipt = QStringLiteral("ReceiptPrint.dllnirSql");
inline const QString Count = QStringLiteral("CountPrint.clsCountPrint");
inline const QString WorkOrder = QStringLiteral("WorkOrderPrint.dllWorkOrderSQL");
inline const QString Handover = QStringLiteral("HandoverPrint.dllNotaPSQL");
inline const QString Invoice = QStringLiteral("InvoicePrint.dllFacturaSQL");
inline const QString Sheet = QStringLiteral("RecipePrint.dllFisaTSQL");
inline const QString Document = QStringLiteral("DocumentPrint.clsDocumentPrint");
}  // namespace progid

// The reader of a kind; for transfers (4) and vouchers (2, 3) it reads the print form of the
// document's type. Reader::Nothing for the opening line (0), the production note's material lines
// (above 255) and a transfer or voucher that is gone.
Reader readerFor(const ReprintContext& ctx, int kind, const QString& number);

// Reads and shows the document of a clicked line; false when nothing was shown (the user was told why,
// except for the lines that stand for no document).
bool reprint(const ReprintContext& ctx, int kind, const QString& number);

// The documents that no report line stands for, printed from their own windows by their key: the
// accounting note (its id), the technical sheet (the product it makes), the price list (its code).
// Each is read with its lines in their order and shown by its print viewer; one that is gone (or has
// no lines) is told. The cash receipt (its number in CapIncasari) prints its "Chitanta": the company, the
// receipt's series and number and date, the payer, the sum in figures and in words and what it settles; an other
// cash receipt (its number in CapApi) the same paper, its payer as named on it and what it is for its operation's.
enum class OwnDocument { AccountingNote, TechnicalSheet, PriceList, CashReceipt, SundryCashReceipt };
bool printOwn(const ReprintContext& ctx, OwnDocument document, const QString& key);

// The click on the document number of a detailed transfers or vouchers report: asks "Doriti vizualizarea
// documentului <number> ?" and, on Yes, reprints the transfer (4) or the other receipt or issue (2, 3).
// False when the user declined, so that the caller shows the clicked value instead.
bool askAndReprint(const ReprintContext& ctx, int kind, const QString& number);

// Reads an invoice, export or import (kinds 9-13, 59-63, 72-79, 82-89) into the invoice print record
// (viewers::records::Invoice) and shows it through InvoicePrint in the viewer's older call form.
// Foreign documents first ask whether the prices go in the document's currency. A document of
// another kind, or one that is gone, is told gone; a company missing from AdmVarnel is told too.
bool printInvoice(const ReprintContext& ctx, int kind, const QString& number);

// The value of `column` in the first SeriiDocumente row holding the number `number` ("SERIE 123": the
// series before the first blank, the number the rest begins with); invalid when no series holds it,
// an empty text when the row holds none.
QVariant seriesValue(ado::Connection* connection, const QString& soc, const QString& number, const QString& column);

// The lines per page of a delivery note numbered `number` ("SERIE 123"): 39 for a series on A4 paper,
// 8 for another; -1 when no series holds the number.
int linesPerPage(ado::Connection* connection, const QString& soc, const QString& number);

}  // namespace frame
