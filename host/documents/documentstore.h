#pragma once
// Saving and loading one document of a kind: its header and its lines in one transaction. A sales
// document gets its number from its series (the series row locked, no number past the series'
// last); a saved document is locked while it is written, so a second save of it waits and then
// writes whole; a validated document is not written again.
#include "editors/template/linestore.h"
#include "host/documents/documentkinds.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QString>
#include <functional>
#include <stdexcept>

namespace ado {
class Connection;
class Error;
}

namespace documents {

struct Document {
  QString number;  // the document number (sales and imports: the key)
  int id = 0;      // the key the database gives (receipt notes, inventories); 0: not saved yet
  QDateTime date;
  QDateTime entryDate;  // a receipt's day of entry into the depot (invalid: the document's date)
  QDateTime deferred;   // an import's VAT deferred to this day (invalid: paid at the customs)
  // An invoice's due date (invalid: the partner's payment term after its date) and its agent (null: the partner's).
  QDateTime dueDate;
  QVariant agent;
  QString agentName;
  int ec = 0;           // the stored document code (0: a new document, which takes its kind's)
  QString journal;      // the stored journal of an accounting entry
  QString partner;
  QString partnerName;
  int depot = 0;
  int series = 0;  // IdSerie of a sales document
  QString currency;
  double rate = 1;
  double quantity = 0;  // a sheet's reference quantity, a note's quantity made
  QString remarks;
  // A storno: the number of the document it corrects ("DMF 346"), kept in RelatedF as the storno's
  // link; "" names none.
  QString corrected;
  // A receipt: the number of the purchase document that invoices its goods; "" while it has not come.
  QString invoice;
  // A supplier's invoice: the numbers of the receipt notes whose goods it invoices (their `Factura`).
  QStringList receipts;
  // An invoice of delivery notes: the client's notes (and returns on notes) it invoices, kept in RelatedF.
  QStringList notes;
  // A receipt: the supplier's document its goods came with, "F" an invoice or "A" a delivery note, its
  // number and its date (invalid: the receipt's date).
  QString supplierDocType = QStringLiteral("F");
  QString supplierDoc;
  QDateTime supplierDocDate;
  bool validated = false;
  // Totals as the editor reported them.
  double net = 0, vat = 0, excise = 0, taxes = 0, plus = 0, minus = 0;
  // Goods lines (and free-text lines, `text` not empty, where the kind has no text column) in order.
  QList<lines::LineRecord> lines;
  bool saved = false;              // loaded from, or written to, the database
  // Every column of each line as it was loaded (names in lower case), in load order: a save writes
  // over them only the columns the kind's editor carries.
  QList<QVariantMap> storedRows;
  // Per line of `lines`: the stored row it came from (-1: a new line); empty: line i is row i.
  QList<int> origin;
  // Per line of `lines`: not changed since it was loaded, so its stored row is written as it stands.
  QList<bool> untouched;
  // False: the lines were saved as loaded, and the header's totals stayed as stored (set by a save).
  bool linesEdited = true;
  // The header's columns as they were loaded: a save writes only those whose value changed.
  QVariantMap storedHeader;
  // Every stored column of the document as it was loaded or last saved: a save that finds it
  // otherwise (another user saved the document meanwhile) is refused.
  QString snapshot;
};

// A refusal the user reads: what is wrong, in Romanian.
class DocumentError : public std::runtime_error {
public:
  explicit DocumentError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
  QString text;
};

// Refuses (DocumentError) a document whose field `field` holds a day of another year than the company's books
// (the server's MesajAnDocument, which every writer of the year's documents asks).
void checkBooksYear(ado::Connection* c, const QDateTime& day, const QString& field);

class DocumentStore {
public:
  DocumentStore(ado::Connection* connection, const DocumentKind& kind) : c_(connection), kind_(kind) {}

  const DocumentKind& kind() const { return kind_; }
  // The document with that number (or key); DocumentError when there is none.
  Document load(const QString& numberOrId);
  // Writes `doc` whole (a new one gets its number, or its key, here) or nothing.
  void save(Document& doc);
  // Texts checked before anything is written: too long for their column, or holding NUL.
  void check(const Document& doc) const;

  // Runs between the header and the lines of a save (tests stop a save there).
  std::function<void()> afterHeader;

  // The totals a save of `doc` would store (sales and imports): net, VAT and excise as the header
  // takes them from the rows, and the discount the lines give.
  struct Figures {
    double net = 0, vat = 0, excise = 0, discount = 0;
  };
  Figures figures(const Document& doc);

  // The number a new document of `series` gets: the series' current number plus one, written as the
  // series' documents are ("DMF 78"), numbers in use passed over; an empty current number starts after
  // the highest of the series. The series row stays locked until the transaction ends.
  QString nextNumber(int series);
  // The date a document of `series` numbered `number` must not precede: the latest date of the series' lower
  // numbers (of all its documents for a new one, `number` empty); null when there is none. Numbers follow
  // their dates within a series.
  QDateTime seriesFloor(int series, const QString& number = {});

  // What a saved receipt note brings beyond its invoice, as the server says it (`ReceptiePesteFactura`: its note
  // books that on 408); empty when nothing is beyond it.
  QString receiptBeyondInvoice(int id);
  // What a supplier's invoice without VAT from a supplier established abroad that bills services should be instead
  // (ServiciiDinStrainatateFaraTva: an acquisition charged in reverse, 87); empty for any other document.
  QString serviceAbroadWithoutVat(const QString& document);

  // The client's delivery notes (and returns on notes) that no invoice names yet, oldest first, up to `until`.
  QStringList openNotes(const QString& client, const QDate& until);
  // The lines of the notes, in their order: each note's goods, a return's taken back (a negative quantity).
  QList<lines::LineRecord> notesLines(const QStringList& notes);

private:
  QString counterNumber();
  // The partner and the depot of the header are in their catalogs.
  void checkParties(const Document& doc);
  // A due date and an agent not given are the partner's: its payment term after the date, its agent.
  void partnerTerms(Document& doc);
  // The kind's date and code rules, read from the database inside the save's transaction.
  void checkEntry(const Document& doc);
  // No line of a note on a cash desk's or a bank's account, save the notes their registers read.
  void checkRegisterAccounts(const Document& doc);
  // A storno's link to the document it corrects: the document of the same partner it names, written
  // as the storno's RelatedF pair.
  bool linksCorrected() const;
  void checkCorrected(const Document& doc);
  void checkInvoice(const Document& doc);
  void writeCorrected(const Document& doc);
  // The receipt notes an invoice names: each of its supplier, not invoiced by another document; their keys.
  QList<int> checkReceipts(const Document& doc);
  void writeReceipts(const Document& doc, const QList<int>& ids);
  // The notes an invoice of notes names: each the client's, dated on or before the invoice, invoiced by no other.
  QStringList checkNotes(const Document& doc);
  void writeNotes(const Document& doc, const QStringList& notes);
  void writeHeader(Document& doc, bool isNew);
  // The rows a save writes: each line's stored row with the editor's columns over it.
  QList<QVariantMap> lineRows(const Document& doc);
  // A row written differs from the row it was loaded as, or lines came or went.
  bool linesChanged(const Document& doc, const QList<QVariantMap>& rows) const;
  // The header's totals made from the rows (sales and imports): VAT of each rate rounded once.
  void totalsFromRows(Document& doc, const QList<QVariantMap>& rows) const;
  void writeLines(const Document& doc, const QList<QVariantMap>& rows);
  // The other family of documents holds this number too: the shared text lines are not this one's.
  bool numberShared(const QString& number);
  // Every column of the stored header and lines (and text lines) of the document with key `k`.
  QString snapshot(const QVariant& k);
  QVariant key(const Document& doc) const;

  ado::Connection* c_;
  const DocumentKind& kind_;
};

// Debit (the lines' price) equals credit (their quantity) to the ban.
bool isBalanced(const QList<lines::LineRecord>& lines);

// Runs `write` in one transaction on `c`: committed when it returns, rolled back (and the failure passed on) when it
// throws.
void inTransaction(ado::Connection* c, const std::function<void()>& write);

// A failure of the database as the user reads it: its number and what it means, in Romanian.
QString failureText(const ado::Error& e);

// A name as the data layer's statements quote it.
QString quoted(const QString& name);

}  // namespace documents
