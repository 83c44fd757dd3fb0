#include "host/documents/editorprofiles.h"

namespace documents {

namespace {
using A = Arg;

const QList<EditorProfile>& profiles() {
  static const QList<EditorProfile> all{
      {.progId = "InvoiceLines.multiline",
       .line = {A::CodeOrText, A::NameOrText, A::Quantity, A::Price, A::Discount, A::Excise, A::Vat, A::ProductKind,
                A::Loading, A::CustomsCode, A::Customs},
       .product = {A::Code, A::Name, A::Quantity, A::Price, A::Discount, A::Excise, A::Vat, A::ProductKind, A::Typing},
       .initialArgs = 1,
       .setsEc = true,
       .loaded = true,
       .viewOnly = true,
       .asks = true,
       .cancelIsNo = true,
       .grantsStock = true,
       .exciseDialog = true,
       .cancelArgument = true,
       .lookup = Lookup::Products,
       .totals = Totals::Sales,
       .captions = {"Cod produs", "Denumire produs", "Cantitate", "Preț", "Disc. %", "Valoare", "TVA %"}},
      {.progId = "DispatchLines.multilineA",
       .line = {A::CodeOrText, A::NameOrText, A::Quantity, A::Price, A::Loading},
       .product = {A::Code, A::Name, A::Quantity, A::Price, A::Typing},
       .initialArgs = 1,
       .setsEc = true,
       .loaded = true,
       .viewOnly = true,
       .asks = true,
       .grantsStock = true,
       .lookup = Lookup::Products,
       .totals = Totals::Sales,
       .captions = {"Cod produs", "Denumire produs", "Cantitate", "Preț", "Valoare"}},
      // The receipt's sale price rides in the excise.
      {.progId = "ReceiptLines.multilineNir",
       .line = {A::Code, A::Name, A::Quantity, A::Price, A::Excise},
       .product = {A::Code, A::Name, A::Quantity, A::Price, A::Excise},
       .viewOnly = true,
       .appendsOnly = true,
       .totals = Totals::Receipt,
       .unlock = Unlock::Bloc,
       .supply = Supply::Strip,
       .captions = {"Nr.", "Cod produs", "Denumire produs", "Cantitate", "Preț achiziție", "Preț vânzare", "Adaos %",
                    "Valoare vânzare"},
       .captionsOverLabels = true},
      // The inventory: book quantity, price (in the excise), counted quantity (in the price), the mark of a
      // justified shortage.
      {.progId = "CountLines.multilineINV",
       .line = {A::Code, A::Name, A::Quantity, A::Excise, A::Price, A::Mark},
       .product = {A::Code, A::Name, A::Quantity, A::Excise, A::Price, A::Mark},
       .loaded = true,
       .viewOnly = true,
       .appendsOnly = true,
       .searchStrip = true,
       .totals = Totals::Count,
       .unlock = Unlock::Bloc,
       .supply = Supply::BookStock,
       .captions = {"Nr.", "Cod produs", "Denumire produs", "Stoc scriptic", "Stoc faptic", "Diferență", "Preț",
                    "Valoare", "Lipsă justificată"},
       .captionsOverLabels = true},
      // The accounting note: the credit (in the quantity) before the debit (in the price).
      {.progId = "EntryLines.multilineConta",
       .line = {A::Code, A::Name, A::Quantity, A::Price, A::Loading},
       .product = {A::Code, A::Name, A::Zero, A::Zero, A::Typing},
       .viewOnly = true,
       .tells = true,
       .lookup = Lookup::Accounts,
       .captions = {"Cont", "Denumire cont", "Debit", "Credit"}},
      {.progId = "OrderLines.multilineCo",
       .line = {A::Code, A::Name, A::Price, A::Loading, A::Quantity, A::Mark},
       .product = {A::Code, A::Name, A::Price, A::Typing, A::Quantity, A::Mark},
       .initialArgs = 1,
       .lookup = Lookup::Products,
       .totalEvent = "Total",
       .captions = {"Cod produs", "Denumire produs", "Cantitate", "Preț"}},
      // The price list: the price's currency in the text.
      {.progId = "PriceLines.multilineLP",
       .line = {A::Code, A::Name, A::Price, A::Loading, A::Text},
       .product = {A::Code, A::Name, A::Price, A::Typing, A::Text},
       .initialArgs = 1,
       .currencies = true,
       .searchStrip = true,
       .lookup = Lookup::Products,
       .totalEvent = "",
       .captions = {"Nr.", "Cod produs", "Denumire produs", "Preț", "Valuta"},
       .captionsOverLabels = true},
      // The technical sheet: the line's type ("P", "R", "O") in the text.
      {.progId = "RecipeLines.multilinieFt",
       .line = {A::Text, A::Code, A::Name, A::Quantity, A::Price, A::Zero, A::Loading},
       .product = {A::Text, A::Code, A::Name, A::Quantity, A::Price, A::Zero, A::Typing},
       .initialArgs = 2,
       .loaded = true,
       .phases = true,
       .averagePrice = true,
       .lookup = Lookup::ProductsOrOperations,
       .captions = {"Nr.", "Tip", "Cod", "Denumire", "Cantitate", "Preț", "Valoare"},
       .captionsOverLabels = true},
      // The production note: actual price and quantity, then the standard ones (excise, discount).
      {.progId = "HandoverLines.multilinieNP",
       .line = {A::Text, A::Code, A::Name, A::Quantity, A::Price, A::Excise, A::Discount},
       .product = {A::Text, A::Code, A::Name, A::Quantity, A::Price, A::Excise, A::Discount},
       .loaded = true,
       .appendsOnly = true,
       .grantsStock = true,
       .unlock = Unlock::Deblocheaza,
       .captions = {"Nr.", "Tip", "Cod", "Denumire", "Cantitate", "Preț", "Cantitate normată", "Preț normat"},
       .captionsOverLabels = true},
  };
  return all;
}
}  // namespace

const EditorProfile* editorProfile(const QString& progId) {
  for (const EditorProfile& p : profiles())
    if (p.progId == progId) return &p;
  return nullptr;
}

}  // namespace documents
