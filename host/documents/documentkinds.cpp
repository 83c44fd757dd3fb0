#include "host/documents/documentkinds.h"

namespace documents {

namespace {
using H = HeaderField;
using L = LineField;

// The sales documents: delivery note and invoice share their tables; prices in lei, discount and
// VAT in per cent, excise per unit.
QList<HeaderColumn> salesHeader() {
  return {{"Document", H::Number, 20},
          {"EC", H::Ec},
          {"Data Documentului", H::Date},
          {"Client", H::Partner, 12},
          {"Denumire Client", H::PartnerName, 50},
          {"Depozit", H::Depot},
          {"IdSerie", H::Series},
          {"Valoare Neta", H::Net},
          {"Valoare TVA", H::Vat},
          {"Accize", H::Excise},
          {"Observatii", H::Remarks, 255},
          {"Validat", H::Validated}};
}
QList<LineColumn> salesLines() {
  return {{"Cod Produs", L::Code, 20}, {"Denumire Produs", L::Name, 50}, {"Cantitatea", L::Quantity},
          {"Pret", L::Price},          {"Discount", L::Discount},        {"TVA", L::Vat},
          {"Accize", L::Excise}};
}
// The accounting note of journal OD: account in the code, debit in the price, credit in the quantity.
DocumentKind accountingNote() {
  DocumentKind k{"Nota contabila",
                 0,
                 "EntryLines.multilineConta",
                 "zConta_CapInregistrari",
                 "IdDocument",
                 true,
                 "zContaLinii_I",
                 "Document",
                 "",
                 false,
                 false,
                 {{"NumarDocument", H::Number, 20},
                  {"DataDocument", H::Date},
                  {"Jurnal", H::Journal},
                  {"ExplicatieDoc", H::Remarks, 100},
                  {"Validat", H::Validated}},
                 {{"Cont", L::Code, 20}, {"Debit", L::Price}, {"Credit", L::Quantity}}};
  k.journal = "OD";
  k.counter = "OD";
  k.balanced = true;
  k.closedJournal = "OD";
  k.codes = {"zConta_Plan", "Cont", "Titlu Cont", "Inactiv", "Contul"};
  k.remarksCaption = QStringLiteral("Explicație:");
  return k;
}
// The customer's order: price in the order's currency, the mark of a reserved line in C.
DocumentKind customerOrder() {
  DocumentKind k{"Comanda client",
                 161,
                 "OrderLines.multilineCo",
                 "CC",
                 "Document",
                 false,
                 "CL",
                 "Document",
                 "",
                 false,
                 false,
                 {{"Document", H::Number, 20},
                  {"Ec", H::Ec},
                  {"Data", H::Date},
                  {"Tert", H::Partner, 12},
                  {"Denumire", H::PartnerName, 50},
                  {"Valuta", H::Currency, 5},
                  {"Depozit", H::Depot},
                  {"Observatii", H::Remarks, 255}},
                 {{"Cod", L::Code, 20},
                  {"Denumire", L::Name, 50},
                  {"Cantitate", L::Quantity},
                  {"Pret", L::Price},
                  {"C", L::Mark}}};
  k.counter = "CC";
  k.numberPrefix = "CC ";
  k.numberWidth = 5;
  return k;
}
// A price list: its code (the one a partner's `Lp` names) and name; each line a product's price in
// a currency.
DocumentKind priceList() {
  DocumentKind k{"Lista de preturi",
                 0,
                 "PriceLines.multilineLP",
                 "ListePret",
                 "Lp",
                 false,
                 "LiniiListePret",
                 "Lp",
                 "",
                 false,
                 false,
                 {{"Lp", H::Number, 20}, {"Denumire", H::Remarks, 50}},
                 {{"Cod Produs", L::Code, 20}, {"Denumire Produs", L::Name, 50}, {"Pret", L::Price}, {"Valuta", L::Text, 5}}};
  k.numberCaption = QStringLiteral("Cod listă:");
  k.remarksCaption = QStringLiteral("Denumire:");
  return k;
}
// A technical sheet, keyed by the product it makes: products in ("P"), results ("R") and operations
// ("O", time in the quantity, cost in the price), each line with its phase.
DocumentKind technicalSheet() {
  DocumentKind k{"Fisa tehnologica",
                 0,
                 "RecipeLines.multilinieFt",
                 "pft",
                 "Cod",
                 false,
                 "pRecipeLines",
                 "CodP",
                 "",
                 false,
                 false,
                 {{"Cod", H::Number, 20},
                  {"Denumire", H::PartnerName, 50},
                  {"Intocmit", H::Remarks, 50},
                  {"Dep", H::Depot},
                  {"Cantitate", H::Quantity}},
                 {{"Tip", L::Text, 1},
                  {"Faza", L::Phase, 20},
                  {"Cod", L::Code, 20},
                  {"Denumire", L::Name, 50},
                  {"Cantitate", L::Quantity},
                  {"Pret", L::Price}}};
  k.numberCaption = QStringLiteral("Produs:");
  k.partnerNameCaption = QStringLiteral("Denumire produs:");
  k.remarksCaption = QStringLiteral("Întocmit:");
  return k;
}
// A production note: the product made in the depot, and per line the actual quantity and price
// against the standard ones of the technical sheet.
DocumentKind productionNote() {
  DocumentKind k{"Nota de predare",
                 0,
                 "HandoverLines.multilinieNP",
                 "pNp",
                 "Id",
                 true,
                 "pNpL",
                 "Id",
                 "",
                 false,
                 false,
                 {{"Data", H::Date},
                  {"Dep", H::Depot},
                  {"Cod", H::Partner, 20},
                  {"Denumire", H::PartnerName, 50},
                  {"Cantitate", H::Quantity},
                  {"Pret", H::UnitCost},
                  {"Intocmit", H::Remarks, 50}},
                 {{"Cod", L::Code, 20},
                  {"Tip", L::Text, 1},
                  {"Denumire", L::Name, 50},
                  {"Cantitate", L::Quantity},
                  {"Pret", L::Price},
                  {"Scriptic", L::Discount},
                  {"PretScriptic", L::Excise}}};
  k.partnerCaption = QStringLiteral("Produs:");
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

const QList<DocumentKind>& documentKinds() {
  static const QList<DocumentKind> kinds{
      {"Aviz de insotire", 5, "DispatchLines.multilineA", "Cap_IESIRI", "Document", false, "Linii_IESIRI", "Document",
       "Linii_Text", true, false, salesHeader(), salesLines()},
      {"Factura", 9, "InvoiceLines.multiline", "Cap_IESIRI", "Document", false, "Linii_IESIRI", "Document",
       "Linii_Text", true, false, salesHeader(), salesLines()},
      // The receipt note: purchase price in Pret, sale price in Accize, markup in Discount.
      {"Nota de receptie",
       0,
       "ReceiptLines.multilineNir",
       "Cap INTRARI",
       "IdDocument",
       true,
       "Linii Intrari",
       "IdDocument",
       "",
       false,
       false,
       {{"Document", H::Number, 20},
        {"Data Intrare Gestiune", H::Date},
        {"Data Document", H::Date},
        {"Furnizor", H::Partner, 12},
        {"Depozit", H::Depot},
        {"Validat", H::Validated}},
       {{"Cod Produs", L::Code, 20},
        {"Cantitatea", L::Quantity},
        {"Pret Achizitie", L::Price},
        {"Adaos", L::Discount},
        {"PretV", L::Excise}}},
      // The inventory: book quantity in Cantitate, counted quantity in Pret, price in Accize.
      {"Inventar",
       0,
       "CountLines.multilineINV",
       "CapInventar",
       "IdInventar",
       true,
       "LiniiInv",
       "Document",
       "",
       false,
       false,
       {{"Data Inventar", H::Date},
        {"Depozit", H::Depot},
        {"Total Stoc", H::BookTotal},
        {"Diferente Plus", H::Plus},
        {"Diferente Minus", H::Minus},
        {"Validat", H::Validated}},
       {{"Cod Produs", L::Code, 20},
        {"Stoc Scriptic", L::Quantity},
        {"StocFaptic", L::Price},
        {"Diferente", L::Difference},
        {"Pret", L::Excise}}},
      // The import: prices in lei, the customs tax of each line in lei.
      {"Factura import",
       63,
       "InvoiceLines.multiline",
       "CapDocIntE",
       "Document",
       false,
       "Linii DocIntE",
       "Document",
       "Linii_Text",
       false,
       true,
       {{"Document", H::Number, 20},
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
        {"Observatii", H::Remarks, 255},
        {"Validat", H::Validated}},
       {{"Cod Produs", L::Code, 20},
        {"Denumire Produs", L::Name, 50},
        {"Cantitatea", L::Quantity},
        {"Pret", L::Price},
        {"Discount", L::Discount},
        {"TVA", L::Vat},
        {"ValoareTaxe", L::Customs}}},
      accountingNote(),
      customerOrder(),
      priceList(),
      technicalSheet(),
      productionNote(),
  };
  return kinds;
}

const DocumentKind* findKind(const QString& name) {
  for (const DocumentKind& k : documentKinds())
    if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

}  // namespace documents
