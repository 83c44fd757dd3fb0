#pragma once
// What the viewers' tests share: sample records built with the record helpers, a printer that sends
// the viewers' prints to PDF files, reading those files back, waiting for a viewer, and answering the
// dialogs that a print or a printer set-up opens. A test binary that links it shows no real message
// box: the messages go to a FakeMessages for the whole run.
#include "platform/ado/ado.h"
#include "viewers/common/records.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>

class QDialog;

namespace report {
class Document;
class Report;
class Viewer;
}

namespace viewers::testkit {

// The application folder the build fills (its Rapoarte folder holds the templates).
QString appDir();

// ---- sample records: the issuer's and the partner's names and the partner's address as long as the
// records allow, with diacritics and an apostrophe (kSupplier, kPartner, kPartnerAddress)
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

// ---- clean printouts
// What is wrong with the laid-out pages: a text that does not fit its box (on one line, or wrapped
// for a growing field), two texts whose boxes overlap, an item outside the frame of the page's
// margins; one a line, empty when the pages are clean.
std::string layoutFaults(const report::Document& doc);

// ---- printing
// While it lives, every print of the viewers goes to a new PDF file of its own folder.
class PdfPrinter {
public:
  PdfPrinter();
  ~PdfPrinter();
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // From now on the printer has no file to print to: printing fails with error 5.
  void withoutPrinter(bool on = true) { noPrinter_ = on; }
  // Called with the report just before it prints, once its printer is set up (to see what the
  // report looks like then, or to change the printer).
  void onPrint(std::function<void(report::Report&)> hook) { hook_ = std::move(hook); }

  // The files printed so far (a print dialog that was cancelled printed none).
  QStringList files() const;
  QString last() const;

private:
  QTemporaryDir dir_;
  QStringList files_;
  bool noPrinter_ = false;
  std::function<void(report::Report&)> hook_;
};

// The text of a PDF (pdftotext -layout) and its number of pages.
QString pdfText(const QString& path);
int pdfPages(const QString& path);

// Waits until the viewer has loaded its report; false when it did not within 10 s.
bool waitLoaded(report::Viewer* viewer);

// Answers the next modal dialog (the print dialog, the printer set-up) once it is open: accept or
// reject. Returns a flag that turns true when a dialog was answered; once the caller lets go of the
// flag, no dialog is answered any more.
std::shared_ptr<bool> answerNextDialog(bool accept);
// The same after `fill` has set the dialog's fields.
std::shared_ptr<bool> answerNextDialog(std::function<void(QDialog&)> fill, bool accept);

}  // namespace viewers::testkit
