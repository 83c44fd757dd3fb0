#pragma once
// What the viewers' tests share: sample records built with the record helpers, a printer that sends
// the viewers' prints to PDF files, reading those files back, waiting for a viewer, and answering the
// dialogs that a print or a printer set-up opens. A test binary that links it shows no real message
// box: the messages go to a FakeMessages for the whole run.
#include "platform/ado/ado.h"
#include "viewers/common/records.h"
#include "viewers/common/samples.h"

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

// ---- sample records: viewers/common/samples.h
using samples::kSupplier;
using samples::kPartner;
using samples::kPartnerAddress;
using samples::kSupplierAddress;
using samples::invoiceHeader;
using samples::invoiceLines;
using samples::invoiceReceipt;
using samples::invoiceRecord;
using samples::deliveryHeader;
using samples::deliveryLines;
using samples::positional;
using samples::deliveryRows;
using samples::technicalSheetRows;
using samples::receiptNoteRows;
using samples::inventoryRows;
using samples::voucherRows;
using samples::postingRows;
using samples::filled;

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
