#include "host/documents/documentkinds.h"
#include "host/documents/documentstore.h"

#include "host/documents/editorprofiles.h"
#include "platform/ado/ado.h"

#include <QHash>
#include <QRegularExpression>

namespace documents {

namespace {
using H = HeaderField;
using L = LineField;

const PartnerCatalog kClients{"Magazine", "Magazin", "Denumire Magazin", "clientul", "Cod Client", "Denumire Client"};
const PartnerCatalog kSuppliers{"Furnizori", "Furnizor", "Denumire Furnizor", "furnizorul", "Cod Furnizor", "Denumire Furnizor"};
const PartnerCatalog kProducts{"CoduriProdus", "Cod Produs", "Denumire Produs", "produsul", {}, {}};

// The sales documents: delivery note and invoice share their tables; prices in lei, discount and
// VAT in per cent, excise per unit.
QList<HeaderColumn> salesHeader() {
  return {{"Document", H::Number, 20},
          {"EC", H::Ec},
          {"Data Documentului", H::Date},
          {"Data Platii", H::DueDate},
          {"Client", H::Partner, 12},
          {"Denumire Client", H::PartnerName, 50},
          {"Agent", H::Agent},
          {"Denumire Agent", H::AgentName, 50},
          {"Depozit", H::Depot},
          {"IdSerie", H::Series},
          {"Valoare Neta", H::Net},
          {"Valoare TVA", H::Vat},
          {"Accize", H::Excise},
          {"Observatii", H::Remarks, 255},
          {"Validat", H::Validated}};
}
// The delivery note's editor carries code, name, quantity and price; discount, VAT and excise stay as
// stored (a new line takes the product's VAT rate).
QList<LineColumn> dispatchLines() {
  return {{"Cod Produs", L::Code, 20},
          {"Denumire Produs", L::Name, 50},
          {"Cantitatea", L::Quantity},
          {"Pret", L::Price},
          {"Discount", L::Discount, 0, true},
          {"TVA", L::Vat, 0, true, "TVA"},
          {"Accize", L::Excise, 0, true}};
}
// The invoice's editor carries every column, and the line's value as typed.
QList<LineColumn> invoiceLines() {
  return {{"Cod Produs", L::Code, 20}, {"Denumire Produs", L::Name, 50}, {"Cantitatea", L::Quantity},
          {"Pret", L::Price},          {"Discount", L::Discount},        {"TVA", L::Vat},
          {"Accize", L::Excise},       {"Valoare Linie", L::Net}};
}
// A sales storno names a sales document of its client that is no storno itself.
const CorrectedCatalog kSalesCorrected{"Cap_IESIRI",
                                       "Linii_IESIRI",
                                       "Client",
                                       "NOT IN (6, 8, 10, 12, 73, 76, 78)",
                                       "Storno la:",
                                       "de exemplu DMF 346",
                                       "Câmpul „Storno la”: documentul „%1” nu există sau este el însuși un storno.",
                                       "clientului",
                                       "VerificaStorno"};
// A return of goods to a supplier names the supplier's invoice it takes them back from: an ordinary one (59) or one
// with VAT on collection (84), whose return takes its VAT off 4428 (Fiscal Code art. 287 b), 297 (2)).
const CorrectedCatalog kPurchaseCorrected{"CapDocInt",
                                          "Linii DocInt",
                                          "Furnizor",
                                          "IN (59, 84)",
                                          "Retur la factura:",
                                          "Enter: facturile furnizorului",
                                          "Câmpul „Retur la factura”: documentul „%1” nu există sau nu este o factură de la furnizor.",
                                          "furnizorului",
                                          "VerificaReturFurnizor"};
// A sales document of Cap_IESIRI, numbered by a series of type `seriesType`.
DocumentKind salesKind(const char* name, int ec, const char* editor, const char* seriesType, QList<LineColumn> lines,
                       bool storno = false) {
  return {.name = name,
          .ec = ec,
          .editorProgId = editor,
          .headerTable = "Cap_IESIRI",
          .keyColumn = "Document",
          .linesTable = "Linii_IESIRI",
          .lineKeyColumn = "Document",
          .textTable = "Linii_Text",
          .textFamily = "CapDocIntE",
          .seriesType = seriesType,
          .storno = storno,
          .corrects = storno ? kSalesCorrected : CorrectedCatalog{},
          .header = salesHeader(),
          .lineColumns = std::move(lines),
          .closedJournal = "JV",
          .partners = kClients,
          .printKind = 0};
}
DocumentKind notesInvoice() {
  DocumentKind k = salesKind("Factura de avize", 11, "InvoiceLines.multiline", "F", invoiceLines());
  k.namesNotes = true;
  return k;
}
// The receipt note: purchase price in Pret, sale price in Accize, markup in Discount. The editor
// only moves through the lines: the VAT rate stays as stored.
DocumentKind receiptNote() {
  return {.name = "Nota de receptie",
          .editorProgId = "ReceiptLines.multilineNir",
          .headerTable = "Cap INTRARI",
          .keyColumn = "IdDocument",
          .identityKey = true,
          .linesTable = "Linii Intrari",
          .lineKeyColumn = "IdDocument",
          .header = {{"Document", H::Number, 20},
                     {"Data Intrare Gestiune", H::EntryDate},
                     {"Data Document", H::Date},
                     {"Furnizor", H::Partner, 12},
                     {"Denumire Furnizor", H::PartnerName, 50},
                     {"Depozit", H::Depot},
                     {"Tip Document", H::SupplierDocType, 20},
                     {"Document Furnizor", H::SupplierDoc, 20},
                     {"Data Documentului", H::SupplierDocDate},
                     {"Factura", H::Invoice, 20},
                     {"Validat", H::Validated}},
          .lineColumns = {{"Cod Produs", L::Code, 20},
                          {"Denumire Produs", L::Name, 50},
                          {"Cantitatea", L::Quantity},
                          {"Pret Achizitie", L::Price},
                          {"Adaos", L::Discount},
                          {"PretV", L::Excise},
                          {"TVA", L::Vat, 0, true, "TVA"}},
          .closedJournal = "JC",
          .partners = kSuppliers,
          .printKind = 64,
          .printsKey = true};
}
// The inventory: book quantity in Cantitate, counted quantity in Pret, price in Accize, the mark of a justified
// shortage (Justificat) in Tva.
DocumentKind inventory() {
  return {.name = "Inventar",
          .editorProgId = "CountLines.multilineINV",
          .headerTable = "CapInventar",
          .keyColumn = "IdInventar",
          .identityKey = true,
          .linesTable = "LiniiInv",
          .lineKeyColumn = "Document",
          .header = {{"Data Inventar", H::Date},
                     {"Depozit", H::Depot},
                     {"Total Stoc", H::BookTotal},
                     {"Diferente Plus", H::Plus},
                     {"Diferente Minus", H::Minus},
                     {"Validat", H::Validated}},
          .lineColumns = {{"Cod Produs", L::Code, 20},
                          {"Denumire Produs", L::Name, 50},
                          {"Stoc Scriptic", L::Quantity},
                          {"StocFaptic", L::Price},
                          {"Diferente", L::Difference},
                          {"Pret", L::Excise},
                          {"Justificat", L::Mark}},
          .printKind = 1,
          .printsKey = true};
}
// The import: prices in lei, the customs tax of each line in lei.
DocumentKind import() {
  return {.name = "Factura import",
          .ec = 63,
          .editorProgId = "InvoiceLines.multiline",
          .headerTable = "CapDocIntE",
          .keyColumn = "Document",
          .linesTable = "Linii DocIntE",
          .lineKeyColumn = "Document",
          .textTable = "Linii_Text",
          .textFamily = "Cap_IESIRI",
          .customs = true,
          .header = {{"Document", H::Number, 20},
                     {"EC", H::Ec},
                     {"Data Documentului", H::Date},
                     {"Furnizor", H::Partner, 12},
                     {"Denumire Furnizor", H::PartnerName, 50},
                     {"Depozit", H::Depot},
                     {"Tip Valuta", H::Currency, 5},
                     {"Curs Valutar", H::Rate},
                     {"Valoare Neta", H::Net},
                     {"Valoare TVA", H::Vat},
                     {"Valoare Taxe", H::Taxes},
                     {"DinData", H::Deferred},
                     {"Observatii", H::Remarks, 255},
                     {"Validat", H::Validated}},
          .lineColumns = {{"Cod Produs", L::Code, 20},
                          {"Denumire Produs", L::Name, 50},
                          {"Cantitatea", L::Quantity},
                          {"Pret", L::Price},
                          {"Discount", L::Discount},
                          {"TVA", L::Vat},
                          {"ValoareTaxe", L::Customs},
                          {"Valoare Linie", L::Net}},
          .closedJournal = "JC",
          .partners = kSuppliers,
          .printKind = 0};
}
// A supplier's invoice of goods in lei, typed from the paper the supplier sent: its lines with their discount,
// VAT rate and excise; it names the receipt notes that brought its goods in, which it takes off 408.
DocumentKind purchaseInvoice() {
  DocumentKind k{.name = "Factura furnizor",
                 .ec = 59,
                 .editorProgId = "InvoiceLines.multiline",
                 .headerTable = "CapDocInt",
                 .keyColumn = "Document",
                 .linesTable = "Linii DocInt",
                 .lineKeyColumn = "Document",
                 .header = {{"Document", H::Number, 20},
                            {"EC", H::Ec},
                            {"Data Documentului", H::Date},
                            {"Data Platii", H::DueDate},
                            {"Furnizor", H::Partner, 12},
                            {"Denumire Furnizor", H::PartnerName, 50},
                            {"Agent", H::Agent},
                            {"Denumire Agent", H::AgentName, 50},
                            {"Depozit", H::Depot},
                            {"Valoare Neta", H::Net},
                            {"Valoare TVA", H::Vat},
                            {"Accize", H::Excise},
                            {"Transferat", H::Entered},
                            {"Observatii", H::Remarks, 255},
                            {"Validat", H::Validated}},
                 // the invoice's columns but the typed value, which these lines do not keep
                 .lineColumns = invoiceLines().mid(0, 7)};
  k.namesReceipts = true;
  k.closedJournal = "JC";
  k.partners = kSuppliers;
  return k;
}
// A return of goods to a supplier (60): the supplier's invoice's lines, the quantities typed as bought, the kind
// takes them back; it names the invoice it returns, whose rule of VAT its note follows.
DocumentKind purchaseReturn() {
  DocumentKind k = purchaseInvoice();
  k.name = QStringLiteral("Retur furnizor");
  k.ec = 60;
  k.namesReceipts = false;
  k.storno = true;
  k.corrects = kPurchaseCorrected;
  return k;
}
// The accounting note of journal OD: account in the code, debit in the price, credit in the quantity.
DocumentKind accountingNote() {
  DocumentKind k{.name = "Nota contabila",
                 .editorProgId = "EntryLines.multilineConta",
                 .headerTable = "zConta_CapInregistrari",
                 .keyColumn = "IdDocument",
                 .identityKey = true,
                 .linesTable = "zContaLinii_I",
                 .lineKeyColumn = "Document",
                 .header = {{"NumarDocument", H::Number, 20},
                            {"DataDocument", H::Date},
                            {"Jurnal", H::Journal},
                            {"ExplicatieDoc", H::Remarks, 100},
                            {"Validat", H::Validated}},
                 // The line's explanation (`Explicatie`) is not in the editor: a saved line keeps it.
                 .lineColumns = {{"Cont", L::Code, 20}, {"Debit", L::Price}, {"Credit", L::Quantity}}};
  k.journal = "OD";
  k.counter = "OD";
  k.balanced = true;
  k.closedJournal = "OD";
  k.codes = {"zConta_Plan", "Cont", "Titlu Cont", "Inactiv", "Contul"};
  k.registerAccounts = false;
  k.remarksCaption = QStringLiteral("Explicație:");
  k.ownPrint = frame::OwnDocument::AccountingNote;
  return k;
}
// The customer's order: price in the order's currency, the mark of a reserved line in C.
DocumentKind customerOrder() {
  DocumentKind k{.name = "Comanda client",
                 .ec = 161,
                 .editorProgId = "OrderLines.multilineCo",
                 .headerTable = "CC",
                 .keyColumn = "Document",
                 .linesTable = "CL",
                 .lineKeyColumn = "Document",
                 .header = {{"Document", H::Number, 20},
                  {"Ec", H::Ec},
                  {"Data", H::Date},
                  {"Tert", H::Partner, 12},
                  {"Denumire", H::PartnerName, 50},
                  {"Valuta", H::Currency, 5},
                  {"Depozit", H::Depot},
                  {"Observatii", H::Remarks, 255}},
                 .lineColumns = {{"Cod", L::Code, 20},
                                 {"Denumire", L::Name, 50},
                                 {"Cantitate", L::Quantity},
                                 {"Pret", L::Price},
                                 {"C", L::Mark}}};
  k.counter = "CC";
  k.partners = kClients;
  k.printKind = 0;
  k.numberPrefix = "CC ";
  k.numberWidth = 5;
  return k;
}
// A price list: its code (the one a partner's `Lp` names) and name; each line a product's price in
// a currency.
DocumentKind priceList() {
  DocumentKind k{.name = "Lista de preturi",
                 .editorProgId = "PriceLines.multilineLP",
                 .headerTable = "ListePret",
                 .keyColumn = "Lp",
                 .linesTable = "LiniiListePret",
                 .lineKeyColumn = "Lp",
                 .header = {{"Lp", H::Number, 20}, {"Denumire", H::Remarks, 50}},
                 .lineColumns = {{"Cod Produs", L::Code, 20},
                                 {"Denumire Produs", L::Name, 50},
                                 {"Pret", L::Price},
                                 {"Valuta", L::Text, 5}}};
  k.numberCaption = QStringLiteral("Cod listă:");
  k.remarksCaption = QStringLiteral("Denumire:");
  k.ownPrint = frame::OwnDocument::PriceList;
  return k;
}
// A technical sheet, keyed by the product it makes: products in ("P"), results ("R") and operations
// ("O", time in the quantity, cost in the price), each line with its phase.
DocumentKind technicalSheet() {
  DocumentKind k{.name = "Fisa tehnologica",
                 .editorProgId = "RecipeLines.multilinieFt",
                 .headerTable = "pft",
                 .keyColumn = "Cod",
                 .linesTable = "pRecipeLines",
                 .lineKeyColumn = "CodP",
                 .header = {{"Cod", H::Number, 20},
                  {"Denumire", H::PartnerName, 50},
                  {"Intocmit", H::Remarks, 50},
                  {"Dep", H::Depot},
                  {"Cantitate", H::Quantity}},
                 .lineColumns = {{"Tip", L::Text, 1},
                  {"Faza", L::Phase, 20},
                  {"Cod", L::Code, 20},
                  {"Denumire", L::Name, 50},
                  {"Cantitate", L::Quantity},
                  {"Pret", L::Price}}};
  k.numberCaption = QStringLiteral("Produs:");
  k.partnerNameCaption = QStringLiteral("Denumire produs:");
  k.remarksCaption = QStringLiteral("Întocmit:");
  k.ownPrint = frame::OwnDocument::TechnicalSheet;
  return k;
}
// A production note: the product made in the depot, and per line the actual quantity and price
// against the standard ones of the technical sheet.
DocumentKind productionNote() {
  DocumentKind k{.name = "Nota de predare",
                 .editorProgId = "HandoverLines.multilinieNP",
                 .headerTable = "pNp",
                 .keyColumn = "Id",
                 .identityKey = true,
                 .linesTable = "pNpL",
                 .lineKeyColumn = "Id",
                 .header = {{"Data", H::Date},
                  {"Dep", H::Depot},
                  {"Cod", H::Partner, 20},
                  {"Denumire", H::PartnerName, 50},
                  {"Cantitate", H::Quantity},
                  {"Pret", H::UnitCost},
                  {"Intocmit", H::Remarks, 50}},
                 .lineColumns = {{"Cod", L::Code, 20},
                  {"Tip", L::Text, 1},
                  {"Denumire", L::Name, 50},
                  {"Cantitate", L::Quantity},
                  {"Pret", L::Price},
                  {"Scriptic", L::Discount},
                  {"PretScriptic", L::Excise}}};
  k.partnerCaption = QStringLiteral("Produs:");
  k.partners = kProducts;
  k.printKind = 500;
  k.printsKey = true;
  k.partnerNameCaption = QStringLiteral("Denumire produs:");
  k.remarksCaption = QStringLiteral("Întocmit:");
  return k;
}
}  // namespace

bool hasHeaderField(const DocumentKind& kind, HeaderField field) {
  for (const HeaderColumn& h : kind.header)
    if (h.field == field) return true;
  return false;
}

bool hasLineField(const DocumentKind& kind, LineField field) {
  for (const LineColumn& l : kind.lineColumns)
    if (l.field == field) return true;
  return false;
}

QString headerCaption(const DocumentKind& kind, HeaderField field) {
  const auto own = [](const QString& caption, const char* usual) {
    return caption.isEmpty() ? QString::fromUtf8(usual) : caption.chopped(1);  // without its ':'
  };
  switch (field) {
    case H::Number: return own(kind.numberCaption, "Număr");
    case H::Date: return QStringLiteral("Data");
    case H::DueDate: return QStringLiteral("Scadența");
    case H::Partner: return own(kind.partnerCaption, "Partener");
    case H::PartnerName: return own(kind.partnerNameCaption, "Denumire");
    case H::Depot: return QStringLiteral("Depozit");
    case H::Invoice: return QStringLiteral("Factură");
    case H::Deferred: return QStringLiteral("TVA amânată până la");
    case H::SupplierDoc: return QStringLiteral("Documentul furnizorului");
    case H::Quantity: return QStringLiteral("Cantitate");
    case H::Remarks: return kind.remarksCaption.isEmpty() ? QString() : kind.remarksCaption.chopped(1);
    case H::Currency: return QStringLiteral("Valuta");
    case H::Rate: return QStringLiteral("Curs");
    default: return {};
  }
}

QString shownName(const DocumentKind& kind, const HeaderColumn& column) {
  const QString caption = headerCaption(kind, column.field);
  return caption.isEmpty() ? column.column : caption;
}

QString shownName(const DocumentKind& kind, const LineColumn& column) {
  // The captions over the lines a field of each kind may stand under, as the line editors show them.
  static const QHash<LineField, QStringList> under{
      {L::Code, {"Cod produs", "Cont", "Cod"}},
      {L::Name, {"Denumire produs", "Denumire cont", "Denumire"}},
      {L::Text, {"Tip", "Valuta"}}};
  if (const EditorProfile* p = editorProfile(kind.editorProgId))
    for (const QString& caption : p->captions)
      if (under.value(column.field).contains(caption)) return caption;
  return column.column;
}

const QList<DocumentKind>& documentKinds() {
  static const QList<DocumentKind> kinds{
      salesKind("Aviz de insotire", 5, "DispatchLines.multilineA", "A", dispatchLines()),
      salesKind("Factura", 9, "InvoiceLines.multiline", "F", invoiceLines()),
      // The invoice of a company on VAT on collection (Fiscal Code art. 282 (3)-(8)), on the invoices' series: "Factura
      // noua" makes it when the company's parameters say so (kindForCompany); its VAT waits on 4428 until collected.
      salesKind("Factura cu TVA la incasare", 74, "InvoiceLines.multiline", "F", invoiceLines()),
      // An invoice of the client's delivery notes: their lines and prices, on the invoices' series; the goods left
      // with the notes, whose month keeps their VAT.
      notesInvoice(),
      // A storno of an invoice (a credit note): the quantities typed as sold, the kind returns them.
      salesKind("Factura storno", 10, "InvoiceLines.multiline", "F", invoiceLines(), true),
      // A delivery note's storno (goods returned on a delivery note), on the delivery notes' series.
      salesKind("Aviz storno", 6, "DispatchLines.multilineA", "A", dispatchLines(), true),
      receiptNote(),
      inventory(),
      import(),
      purchaseInvoice(),
      purchaseReturn(),
      accountingNote(),
      customerOrder(),
      priceList(),
      technicalSheet(),
      productionNote()};
  return kinds;
}

QString ecName(int ec) {
  switch (ec) {
    case 5: case 7: return QStringLiteral("aviz de însoțire");
    case 6: case 8: return QStringLiteral("retur aviz");
    case 9: case 11: case 72: return QStringLiteral("factură");
    case 10: case 12: case 73: case 76: return QStringLiteral("factură storno (retur)");
    case 74: return QStringLiteral("factură cu TVA la încasare");
    case 75: return QStringLiteral("factură de avans");
    case 70: case 71: return QStringLiteral("mutare în custodie");
    case 13: case 77: return QStringLiteral("factură export");
    case 78: return QStringLiteral("retur export");
    case 79: return QStringLiteral("export temporar");
    case 63: case 87: return QStringLiteral("factură import");
    case 59: return QStringLiteral("factură de la furnizor");
    case 60: return QStringLiteral("retur la furnizor");
    case 84: return QStringLiteral("factură de la furnizor cu TVA la încasare");
    case 88: return QStringLiteral("retur import");
    case 89: return QStringLiteral("import temporar");
    case 161: return QStringLiteral("comandă client");
    default: return QStringLiteral("document de tip %1").arg(ec);
  }
}

const DocumentKind* findKind(const QString& name) {
  for (const DocumentKind& k : documentKinds())
    if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

QString addedFrom(const QString& table) {
  const QString t = table.toLower();
  const char* window = t == u"magazine"       ? "„Setari” → „Parteneri” → „Clienti”"
                       : t == u"furnizori"    ? "„Setari” → „Parteneri” → „Furnizori”"
                       : t == u"coduriprodus" ? "„Setari” → „Produse” → „Produse”"
                       : t == u"zconta_plan"  ? "„Setari” → „Contabilitate si productie” → „Plan de conturi”"
                                              : nullptr;
  return window ? QStringLiteral(" Se adaugă din %1.").arg(QString::fromUtf8(window)) : QString();
}

const DocumentKind& kindForCompany(const DocumentKind& kind, ado::Connection* connection, const QDate& at) {
  if (kind.ec != 9 || kind.storno || kind.namesNotes || !connection) return kind;
  QString company = connection->Company();
  company.remove(QRegularExpression(QStringLiteral("_[0-9]{4}$")));
  // on the system on the document's day: its period's bounds, each open when empty (Fiscal Code art. 282 (3))
  const QDateTime day(at.isValid() ? at : QDate::currentDate(), QTime(0, 0));
  ado::RecordsetPtr rs = connection->Execute(
      "SELECT [TvaLaIncasare] FROM AdmVarnel.dbo.Societati WHERE [Societate] = ? AND [PlatitorTva] = 1 "
      "AND ([TvaLaIncasareDeLa] IS NULL OR [TvaLaIncasareDeLa] <= ?) AND ([TvaLaIncasarePanaLa] IS NULL OR [TvaLaIncasarePanaLa] >= ?)",
      {company, day, day});
  if (rs->EOF_() || !rs->fields()["TvaLaIncasare"].Value().toBool()) return kind;
  const DocumentKind* onCollection = findKind(QStringLiteral("Factura cu TVA la incasare"));
  return onCollection ? *onCollection : kind;
}

bool companyPaysVat(ado::Connection* connection) {
  return connection->Execute(QStringLiteral("SELECT dbo.SocietatePlatitoareTva() AS [P]"))->fields()["P"].Value().toBool();
}

bool sellsWithoutVat(const DocumentKind& kind, ado::Connection* connection) {
  if (!connection || kind.headerTable.compare(QLatin1String("Cap_IESIRI"), Qt::CaseInsensitive) != 0) return false;
  return !companyPaysVat(connection);
}

QString PartnerCatalog::pickColumns() const {
  const auto as = [](const QString& column, const QString& caption) {
    return caption.isEmpty() ? quoted(column) : QStringLiteral("%1 AS %2").arg(quoted(column), quoted(caption));
  };
  return as(codeColumn, codeCaption) + QStringLiteral(", ") + as(nameColumn, nameCaption);
}

}  // namespace documents
