#pragma once
// How the document window talks to each line editor, as data: the arguments of its `PuneLinie` for a
// saved line and for a product a lookup found, named by what they carry; what it calls before and
// after the lines are put; which of its events the window answers. One profile per editor ProgID.
#include <QList>
#include <QString>
#include <QStringList>

namespace documents {

// One argument of a `PuneLinie` call, named by the line field it carries.
enum class Arg {
  Code,
  Name,
  Quantity,
  Price,
  Discount,
  Vat,
  Excise,
  Customs,
  CustomsCode,
  Text,
  Mark,         // the line's mark (an order line reserved): `vat` not 0
  ProductKind,  // the product's kind (services and transport hold no stock); 100 for a text line
  CodeOrText,   // a text line puts its text where a goods line puts its code...
  NameOrText,   // ...and ";" where a goods line puts its name
  Loading,      // true: a saved line
  Typing,       // false: a line put while the user types
  Zero
};

// Where a code typed in a line is looked up.
enum class Lookup { None, Products, Accounts, ProductsOrOperations };

// The figures the window adds up from the lines for the header.
enum class Totals { None, Sales, Receipt, Count };

// Where a new document's lines come from when its editor cannot add them (it only moves through them).
enum class Supply { Editor, Strip, BookStock };

// How lines locked by Esc are opened again.
enum class Unlock { Initial, Bloc, Deblocheaza };

struct EditorProfile {
  QString progId;
  QList<Arg> line;     // PuneLinie for a saved line
  QList<Arg> product;  // PuneLinie for a product (an account, an operation) a lookup found
  int initialArgs = 0;         // Initial(false[, false]) before the lines are put; 0: none
  bool setsEc = false;         // the document code and the line count set before the lines
  bool loaded = false;         // AmIncarcat once the lines are put
  bool viewOnly = false;       // a validated document is shown through vizualizeaza and Vizul
  bool phases = false;         // each line's phase kept in its customs code in the collection
  bool appendsOnly = false;    // the editor only appends: a document loaded over lines gets a new one
  bool currencies = false;     // the price list's currencies are offered (PuneValuta)
  bool averagePrice = false;   // a product comes at its average purchase price, not its sale price
  bool asks = false;           // MesajDeJos asks Yes/No questions
  bool cancelIsNo = false;     // ...and its Cancel argument is the answer No
  bool grantsStock = false;    // ScadeStoc asks the window how much stock a line may take
  bool exciseDialog = false;   // Accize asks the window for a line's excise or VAT
  bool tells = false;          // Mesajul carries a message to show
  bool searchStrip = false;    // EscapeDocument(true): a search of the lines found nothing more
  bool cancelArgument = false; // EscapeDocument(Cancel): the window may let the editing go on
  Lookup lookup = Lookup::None;
  Totals totals = Totals::None;
  Unlock unlock = Unlock::Initial;
  const char* totalEvent = "TotalDocument";  // "" : the editor reports no total
  // The receipt's lines are added through the window's own strip (product, quantity, price); a new
  // inventory lists the depot's book stock.
  Supply supply = Supply::Editor;
  // The captions over the fields of a line, left to right ("": none shown).
  QStringList captions{};
  // Whether the captions stand over every cell of a line, its labels included (the line number first),
  // where the editor shows figures it does not let type; else over the typed fields only.
  bool captionsOverLabels = false;
};

// The profile of the editor `progId`; null when none is known.
const EditorProfile* editorProfile(const QString& progId);

}  // namespace documents
