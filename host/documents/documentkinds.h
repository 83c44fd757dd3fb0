#pragma once
// The document kinds the host's document window edits: for each, its header and line tables, the
// line editor that shows its lines and how the editor's line fields map onto the table's columns.
#include "reports/frame/readers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ado { class Connection; }

namespace documents {

// What a header column holds.
enum class HeaderField {
  Number,
  Ec,
  Date,
  EntryDate,  // the day the goods entered the depot (a receipt's), apart from the document's own date
  Invoice,    // the purchase document that invoices a receipt's goods ("" while it has not come)
  Deferred,   // an import's day its VAT is deferred to under a deferment certificate (empty: paid at the customs)
  SupplierDocType,  // a receipt: the kind of document its goods came with, "F" an invoice, "A" a delivery note
  SupplierDoc,      // a receipt: that document's number, as the supplier wrote it
  SupplierDocDate,  // a receipt: that document's date
  Partner,
  PartnerName,
  Depot,
  Series,
  Net,
  Vat,
  Excise,
  Taxes,
  Currency,
  Rate,
  Remarks,
  Validated,
  BookTotal,
  Plus,
  Minus,
  Journal,  // the kind's journal ("OD"), written as it stands
  Entered,  // a purchase's `Transferat`: "D", its goods came into the depot (through its receipt notes)
  DueDate,    // an invoice's due date: the partner's payment term after the document's date unless typed
  Agent,      // the partner's sales agent, by code and name, taken from the partner when the document has none
  AgentName,
  Quantity,  // the quantity the document is for (a sheet's reference quantity, a note's quantity made)
  UnitCost   // a production note's cost of one piece made: materials used ("P") and operations ("O")
             // less materials returned ("R"), over the quantity made, to four decimals
};
// What a line column holds: a field of the editor's line (`lines::LineRecord`), or a figure made of them.
enum class LineField { Code, Name, Quantity, Price, Discount, Vat, Excise, Customs, Difference, Mark, Text, Phase, Net };
// Mark: a bit column set when the line's `vat` is not 0 (an order line's mark).
// Text: the line's `text` as a column of its own (a line type "P", "R", "O", or a price's currency);
// a kind with such a column has no free-text lines. Phase: the line's phase, kept in `customsCode`.
// Net: the line's value as typed (the discount is read back from it, so a typed value holds).

// The kind's document code (`Ec`) and its journal (`Journal`) are written when a document is made and
// never again: a save keeps what the stored document is.
struct HeaderColumn {
  QString column;
  HeaderField field;
  int maxLength = 0;  // texts: the most characters the column holds
};

// One column of the kind's lines, read from the table into the line and written back from it. A
// column the kind's line editor does not carry is `kept`: a saved line keeps its stored value, and a
// new line takes the value of `fromProduct` in the product's row (or the column's default).
struct LineColumn {
  QString column;
  LineField field;
  int maxLength = 0;
  bool kept = false;
  QString fromProduct{};
};

// A catalog the line codes must come from: the code's row, active, and the name shown beside it.
struct CodeCatalog {
  QString table;  // "" : codes are not checked
  QString codeColumn;
  QString nameColumn;
  QString inactiveColumn;  // a bit column; rows with it set are not offered nor accepted
  QString what;            // "Contul", as the refusal names a code
};

// Where a header's partner code must come from: the catalog's table, its code and name columns, and
// what a refusal calls it ("clientul").
struct PartnerCatalog {
  QString table;
  QString codeColumn;
  QString nameColumn;
  QString what;
  // The pick list's captions of the code and the name ("Cod Client"); empty: the columns' own names.
  QString codeCaption;
  QString nameCaption;
  // The code and the name as a pick list's statement selects them, under those captions.
  QString pickColumns() const;
};

// What a storno or a return names as the document it corrects, kept in RelatedF (the storno DocT, the document DocP):
// a document of `table` (lines in `linesTable`) of the same partner (`partnerColumn`), of a kind `kinds` allows (a
// condition on its EC), asked in the field `caption`; `check` is the server's function that refuses it beyond what the
// document sold or billed, run on the save so that the window shows its refusal.
struct CorrectedCatalog {
  QString table;  // "" : the kind names none
  QString linesTable;
  QString partnerColumn;
  QString kinds;
  QString caption;      // "Storno la:"
  QString placeholder;  // "de exemplu DMF 346"
  QString notFound;     // the refusal of a number that is none of those documents, "%1" the number
  QString partnerWhat;  // "clientului", as the refusal of another partner's document names him
  QString check;        // "VerificaStorno"
};

struct DocumentKind {
  QString name;          // "Factura", shown in the menu and the window's caption
  int ec = 0;            // the document kind code of the header (0: the table has none)
  QString editorProgId;  // the line editor placed on the window
  QString headerTable;
  QString keyColumn;         // the header's key
  bool identityKey = false;  // the key is a number the database gives; else the document number
  QString linesTable;
  QString lineKeyColumn;        // the lines' column holding the header's key
  QString textTable{};          // free-text lines ("" : the kind has none)
  QString textFamily{};         // the other header table whose documents may hold the same numbers
  QString seriesType{};         // the number comes from a series of SeriiDocumente of this `Tip`
  bool customs = false;         // the import: one customs line per goods line, taxes in lei
  bool storno = false;          // a return (storno, credit note): its goods go back into the depot
  bool namesReceipts = false;   // a supplier's invoice names the receipt notes whose goods it invoices
  bool namesNotes = false;      // an invoice of delivery notes: it names the client's notes and takes their lines
  CorrectedCatalog corrects{};  // a storno or return: the document it corrects
  QList<HeaderColumn> header;
  QList<LineColumn> lineColumns;
  // Accounting entries (off by default):
  QString journal{};         // the header's journal
  QString counter{};         // a new document's number comes from this counter (`UrmatorulNumar`)
  bool balanced = false;     // debit (the line's price) equals credit (its quantity), else refused
  QString closedJournal{};   // a date on or before this journal's closing day of the company is refused
                             // (the journal's validated period: JV sales, JC purchases, OD notes)
  CodeCatalog codes{};       // where the line codes come from
  bool registerAccounts = true;  // a line may be on a cash desk's or a bank's account (false: only where the
                                 // register reads the note, see DocumentStore::checkRegisterAccounts)
  QString numberPrefix{};    // a counter's number written as prefix + the value, zero-padded to numberWidth
  int numberWidth = 0;
  // The window's captions of the number, partner and remarks fields ("" : the usual ones; the remarks
  // field is shown only with a caption of its own).
  QString numberCaption{};
  QString partnerCaption{};
  QString partnerNameCaption{};
  QString remarksCaption{};
  PartnerCatalog partners{};  // "" table: the partner is not checked
  // How the reprint reads the document: the kind code it takes (0: the document's own EC), and
  // whether it takes the database's key instead of the number; -1: no print form.
  int printKind = -1;
  bool printsKey = false;
  // A document no report line stands for prints by its own reader, by its key (the database's for a
  // kind whose key it gives, else the number).
  std::optional<frame::OwnDocument> ownPrint{};
};

// What a document code names ("Factura", "Retur aviz"), for a refusal that names a document's kind.
QString ecName(int ec);

// The kind has a column of `field` in its header.
bool hasHeaderField(const DocumentKind& kind, HeaderField field);
// The kind has a column of `field` in its lines.
bool hasLineField(const DocumentKind& kind, LineField field);
// The kind's lines carry `text` as data (a type or a currency), not as free-text lines.
inline bool textIsData(const DocumentKind& kind) { return hasLineField(kind, LineField::Text); }

// The caption the window shows beside a header field, without its colon ("Număr", "Partener",
// "Explicație"); "" for a field the window does not show.
QString headerCaption(const DocumentKind& kind, HeaderField field);
// What a message calls a column: the caption the user sees over its field (the header's beside the
// field, the lines' over their column), else the column's name.
QString shownName(const DocumentKind& kind, const HeaderColumn& column);
QString shownName(const DocumentKind& kind, const LineColumn& column);

// Every kind, in menu order.
const QList<DocumentKind>& documentKinds();
// The kind named `name` (letter case ignored); null when none is.
const DocumentKind* findKind(const QString& name);
// Where a row of a catalogue the documents name is added: " Se adaugă din „Setari” → ... ." for the clients, the
// suppliers, the products and the chart of accounts (by their tables), empty for any other table.
QString addedFrom(const QString& table);
// The kind a company's new or opened document of `kind` takes: an invoice ("Factura") of a VAT payer on VAT on
// collection on the day `at` (AdmVarnel's Societati.TvaLaIncasare, within TvaLaIncasareDeLa .. TvaLaIncasarePanaLa;
// invalid: today) is "Factura cu TVA la incasare" (EC 74); any other kind is itself.
const DocumentKind& kindForCompany(const DocumentKind& kind, ado::Connection* connection, const QDate& at = QDate());
// Whether the company is a VAT payer (Societati.PlatitorTva, the server's SocietatePlatitoareTva).
bool companyPaysVat(ado::Connection* connection);
// Whether the company sells `kind` without VAT: a sales document (Cap_IESIRI) of a company that is no VAT payer
// (Societati.PlatitorTva unticked; the server's SocietatePlatitoareTva), whose new lines take 0 % (Fiscal Code art.
// 310, 316); the server refuses VAT on them from every writer.
bool sellsWithoutVat(const DocumentKind& kind, ado::Connection* connection);

}  // namespace documents
