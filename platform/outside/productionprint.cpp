/*
 * Turns the rows of a recordset into an HTML document, then prints it or shows it in a window.
 * AvizView copies the rows first, so an open window no longer depends on the recordset. The copies
 * are keyed by field name in lower case, and the helpers that read them lower the name they are
 * given. The same HTML feeds the view, the printer and the PDF export, and failures are told
 * through the message service.
 */
#include "platform/outside/productionprint.h"

#include "platform/ado/ado.h"
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

namespace outside {
namespace {

// Gives a field ready to be placed in HTML. A missing or null field becomes an empty string, and
// other text is escaped, so a name holding "<tip 000>" is shown and not read as a tag.
QString text(const QVariantMap& row, const char* name) {
  const QVariant v = row.value(QString::fromLatin1(name).toLower());
  if (!v.isValid() || v.isNull()) return {};
  // Dates as every window shows them.
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return v.toString().trimmed().toHtmlEscaped();
}

// A missing, null or non-numeric field counts as 0, so it adds nothing to a total.
double number(const QVariantMap& row, const char* name) { return row.value(QString::fromLatin1(name).toLower()).toDouble(); }
QString amount(double v, int decimals = 2) { return LabelNumar::format(v, decimals); }

// Both strings are inserted as HTML, so a value from a record has to be escaped beforehand, as
// text() does.
QString field(const QString& label, const QString& value) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(label, value);
}

QString page(const QString& title, const QString& body) {
  return QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 10pt\"><h2 align=\"center\">%1</h2>%2</body></html>")
      .arg(title, body);
}

QString workOrder(const QVariantMap& r) {
  QString t = QStringLiteral("<table cellpadding=\"3\">");
  t += field(QStringLiteral("Comanda nr.:"), text(r, "Comanda"));
  t += field(QStringLiteral("Produs:"), text(r, "CodP") + QStringLiteral(" - ") + text(r, "DenP"));
  t += field(QStringLiteral("Cantitate:"), amount(number(r, "Cantitate"), 3));
  t += field(QStringLiteral("Data emiterii:"), text(r, "DataE"));
  t += field(QStringLiteral("Termen de executie:"), text(r, "DataL"));
  t += field(QStringLiteral("Comanda client:"), text(r, "ComSup").isEmpty() ? QStringLiteral("-") : text(r, "ComSup"));
  t += field(QStringLiteral("Destinatie:"), text(r, "ProdusFinit"));
  t += field(QStringLiteral("Intocmit:"), text(r, "Intocmit"));
  return page(QStringLiteral("COMANDA DE PRODUCTIE"), t + QStringLiteral("</table>"));
}

// The first row supplies the heading and every row supplies one line of the table. `rows` must not
// be empty, which productionDocumentHtml checks before it calls this.
QString handoverNote(const QVector<QVariantMap>& rows) {
  const QVariantMap& h = rows.first();
  QString t = QStringLiteral("<table cellpadding=\"3\">");
  t += field(QStringLiteral("Nota nr.:"), text(h, "NrDoc"));
  t += field(QStringLiteral("Data:"), text(h, "Data"));
  t += field(QStringLiteral("Comanda de productie:"), text(h, "Comanda").isEmpty() ? QStringLiteral("-") : text(h, "Comanda"));
  t += field(QStringLiteral("Produs predat:"), text(h, "CodP") + QStringLiteral(" - ") + text(h, "DenP"));
  t += field(QStringLiteral("Cantitate:"), amount(number(h, "Cantitate"), 3));
  t += field(QStringLiteral("Depozit:"), text(h, "Depozit"));
  const QVariant regie = h.value(QStringLiteral("regie"));  // the keys are the field names in lower case
  // Read as a variant because number() would turn a null into 0. A real 0 prints as 0,00 with its
  // month, while a null prints the words for no overhead.
  t += field(QStringLiteral("Regie:"), regie.isValid() && !regie.isNull()
                                          ? amount(regie.toDouble()) + QStringLiteral(" (") + text(h, "luna") + QStringLiteral(")")
                                          : QStringLiteral("fara regie in luna notei"));
  t += QStringLiteral("</table><br><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
  for (const char* head : {"Tip", "Cod", "Denumire", "Cant. FT", "Pret FT", "Valoare FT", "Cant. NP", "Pret NP", "Valoare NP"})
    t += QStringLiteral("<th>%1</th>").arg(QString::fromLatin1(head));
  t += QStringLiteral("</tr>");
  double totalFT = 0, totalNP = 0;
  for (const QVariantMap& r : rows) {
    // The totals add the unrounded values, so they can differ from the sum of the printed lines:
    // three lines of 0.004 each print as 0,00 but total 0,01.
    totalFT += number(r, "ValoareFT");
    totalNP += number(r, "ValoareNP");
    // All nine values go into one arg() call, which fills the markers in a single pass. With
    // chained calls, a product name holding "%5" would have that part replaced by a later value.
    t += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=\"right\">%4</td><td align=\"right\">%5</td>"
                        "<td align=\"right\">%6</td><td align=\"right\">%7</td><td align=\"right\">%8</td><td align=\"right\">%9</td></tr>")
             .arg(text(r, "Tip"), text(r, "Cod"), text(r, "Denumire"), amount(number(r, "TimpFT"), 3), amount(number(r, "PretFT"), 4),
                  amount(number(r, "ValoareFT")), amount(number(r, "TimpNP"), 3), amount(number(r, "PretNP"), 4),
                  amount(number(r, "ValoareNP")));
  }
  // The spans 5 + 1 + 2 + 1 cover the nine columns of the heading and put each total under its own
  // value column. They must change together with the list of headings.
  t += QStringLiteral("<tr><td colspan=\"5\"><b>Total</b></td><td align=\"right\"><b>%1</b></td><td colspan=\"2\"></td>"
                      "<td align=\"right\"><b>%2</b></td></tr></table>")
           .arg(amount(totalFT), amount(totalNP));
  t += QStringLiteral("<p>Intocmit: %1</p>").arg(text(h, "Intocmit"));
  return page(QStringLiteral("NOTA DE PREDARE DIN PRODUCTIE"), t);
}

const QString kNoPrinter = QStringLiteral("Nu este instalata nicio imprimanta: documentul nu poate fi tiparit.");

// A failure told through the suite's message box (icon 16).
void tell(const QString& prompt, const QString& title) {
  // Created by ProgID so that a factory put over it, such as the one of FakeMessages, receives the
  // message too. The object has no parent, so the unique_ptr frees it. If none can be created the
  // message is dropped.
  std::unique_ptr<MessageService> box(com::createObject<MessageService>(QString::fromLatin1(com::kMessageServiceProgId)));
  if (box) box->Mesaj(prompt, 16, 0, title);
}

// False when no printer is installed.
bool printOnDefaultPrinter(const QString& html) {
  // Checked first because QTextDocument::print returns nothing. True therefore means that a
  // printer exists and the document was sent to it, not that the job succeeded.
  if (QPrinterInfo::availablePrinters().isEmpty()) return false;
  // No printer is named, so Qt takes the system's default one.
  QPrinter printer(QPrinter::HighResolution);
  QTextDocument doc;
  doc.setHtml(html);
  doc.print(&printer);
  return true;
}

// Copies all records out of the recordset. A null, closed or empty one gives an empty vector,
// which the title and HTML functions accept.
QVector<QVariantMap> copyRows(ado::Recordset* rs) {
  QVector<QVariantMap> rows;
  if (!rs || rs->State() == 0) return rows;
  ado::Fields f = rs->fields();
  if (rs->RecordCount() == 0) return rows;
  // Starts at the first record wherever the caller's cursor stood.
  for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
    QVariantMap row;
    // Fields by name without regard to case.
    for (int i = 0; i < f.Count(); ++i) row.insert(f.Item(i).Name().toLower(), f.Item(i).Value());
    rows << row;
  }
  // The loop leaves the cursor past the end. It is put back on the first record, not on the one it
  // had before the call, so the same recordset can be read again.
  rs->MoveFirst();
  return rows;
}

}  // namespace

QString productionDocumentHtml(ProductionDocument kind, const QVector<QVariantMap>& rows) {
  // Must come before the choice below, since both layouts read rows.first().
  if (rows.isEmpty()) return page(QString(), QStringLiteral("<p>Documentul nu are nicio linie.</p>"));
  return kind == ProductionDocument::WorkOrder ? workOrder(rows.first()) : handoverNote(rows);
}

QString productionDocumentTitle(ProductionDocument kind, const QVector<QVariantMap>& rows) {
  // value(0) gives an empty map when there are no rows, so the title is then just its fixed words.
  const QVariantMap row = rows.value(0);
  return kind == ProductionDocument::WorkOrder
             ? QStringLiteral("Comanda de productie ") + row.value(QStringLiteral("comanda")).toString()
             : QStringLiteral("Nota de predare ") + row.value(QStringLiteral("nrdoc")).toString();
}

ProductionPrintWindow::ProductionPrintWindow(ProductionDocument kind, const QVector<QVariantMap>& rows, QWidget* parent)
    : QDialog(parent), html_(productionDocumentHtml(kind, rows)) {
  setWindowTitle(productionDocumentTitle(kind, rows));
  // Closing the window deletes it, so it has to be created with new and no pointer to it may be
  // used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  auto* view = new QTextBrowser(this);
  view->setHtml(html_);
  auto* printButton = new QPushButton(QStringLiteral("&Tipareste"), this);
  auto* pdfButton = new QPushButton(QStringLiteral("Export &PDF"), this);
  auto* closeButton = new QPushButton(QStringLiteral("&Inchide"), this);
  connect(printButton, &QPushButton::clicked, this, &ProductionPrintWindow::print);
  connect(pdfButton, &QPushButton::clicked, this, [this] {
    // A document number may hold a slash: the suggested name never names a folder.
    QString suggested = windowTitle() + QStringLiteral(".pdf");
    suggested.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, which is no failure and gives no message.
    if (path.isEmpty()) return;
    QString error;
    if (!exportPdf(path, &error))
      tell(QStringLiteral("Documentul nu s-a putut salva in %1:\n%2").arg(QDir::toNativeSeparators(path), error), windowTitle());
  });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(printButton);
  buttons->addWidget(pdfButton);
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(view);
  resize(900, 650);
}

void ProductionPrintWindow::print() {
  if (!printOnDefaultPrinter(html_)) tell(kNoPrinter, windowTitle());
}

bool ProductionPrintWindow::exportPdf(const QString& path, QString* error) const {
  // Written beside the target and put in its place only once whole: a failure leaves no part of a
  // document, and an older file of that name stays as it was.
  QSaveFile file(path);
  // Fails here, for instance, when the folder does not exist or the path names a folder.
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  {
    // The block ends the life of the PDF writer before commit(), so nothing can write to the file
    // once it is being put in place.
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("Catastif"));
    pdf.setTitle(windowTitle());
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument doc;
    doc.setHtml(html_);
    doc.print(&pdf);
  }
  // Printing to the PDF returns no status, so an error met on the way, such as a full disk, shows
  // only in the file. commit() can fail as well, and it must not run after a write error.
  if (file.error() != QFileDevice::NoError || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

// The third argument is part of the call's signature but is not read.
void ProductionPrint::AvizView(bool DePrintat, ado::Recordset* record, const QString&) {
  const QVector<QVariantMap> rows = copyRows(record);
  if (DePrintat) {
    // Printing builds the HTML straight from the rows and opens no document window.
    if (!printOnDefaultPrinter(productionDocumentHtml(kind_, rows))) tell(kNoPrinter, productionDocumentTitle(kind_, rows));
    return;
  }
  // Without a parent the window outlives this object; it frees itself when closed.
  auto* w = new ProductionPrintWindow(kind_, rows);
  w->show();
}

}  // namespace outside
