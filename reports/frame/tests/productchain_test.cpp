// The product and partner filter chains of the report windows in their two forms: the windows that put a
// producer first (tables named as the connection names them, the window's kinds while no category is
// chosen, the producer narrowing) and the catalogue windows without one (the company prefix before every
// table, no kinds). What a lookup sends the server for a state of the filter fields, and what a change
// or a choice empties further down the chain.
#include "reports/frame/productchain.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/testkit/harness.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const QString kSoc = QStringLiteral("Demo_2026.dbo.");
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

QStringList categoryEntries() {
  QStringList e{QString()};
  e << productKindLabels();
  return e;
}

WindowDescriptor window(QList<LookupField> lookups) {
  WindowDescriptor d;
  d.lookups = std::move(lookups);
  d.combos = {{QStringLiteral("cmbCategorie"), [](const QString&) { return categoryEntries(); }, true, false, kProducts, {}}};
  return d;
}

// The receipt notes' chain: the stocked kinds for every list, suppliers only.
WindowDescriptor receiptNotes() {
  ProducerChainConfig c;
  c.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "chkTotale", "cmbTipRaport"};
  c.kinds = [](const QString&) { return stockedKindsSql(); };
  c.typeKeepsKinds = true;
  c.partners = ProducerChainConfig::Partners::Suppliers;
  return window(producerChainFields(c));
}

// The foreign purchases' chain: kinds and partner side by the report kind.
WindowDescriptor foreignTrade() {
  ProducerChainConfig c;
  c.typePrevious = {"cmbCategorie", "Ladata"};
  c.kinds = [](const QString& kind) {
    return kind == QLatin1String("Import") ? QStringLiteral("3, 5, 6, 7") : QStringLiteral("3, 4, 5, 7, 8");
  };
  return window(producerChainFields(c));
}

// The product sheet's chain: no producer.
WindowDescriptor productSheet() {
  return window(stockLookupFields({{}, {"cmbCategorie", "cmbTip", "LaData"}, false, true}));
}

struct State {
  State(QHash<QString, QString> t = {}, int c = 0, QString code = {}) : texts(std::move(t)), category(c), producerCode(std::move(code)) {}
  QHash<QString, QString> texts;  // field -> text as typed or picked (entered down the chain)
  int category = 0;               // cmbCategorie entry
  QString producerCode;           // ChosenProducerCode
};

struct Case {
  const char* what;
  WindowDescriptor (*window)();
  QString kind;
  State state;
  QString field;            // Enter in this field
  QStringList contains;     // pieces of the statement
  QStringList lacks;        // pieces it must not hold
  QVariantList params;      // the values sent, in order
  QString caption;          // fraGrid's caption
  QString tag;              // fraGrid's tag
};

}  // namespace

TEST(ProductChain, EachLookupSendsItsPatternAndTheChainAboveIt) {
  const QString lohn = productKindLabels().at(8);
  const QList<Case> cases = {
      {"empty group: every group with a product of the stocked kinds, plain tables", receiptNotes, "NIR", {}, "txtGrupaProdus",
       {"FROM GrupeProdus", "INNER JOIN CoduriProdus", "TipuriProduse.Fel IN (0, 1, 3, 4, 7, 8)"}, {kSoc, "CoduriProdus.p ="},
       {}, "Grupa Produs", "Grupa Produs"},
      {"prefix rule, typed type and a typed producer with no code", receiptNotes, "NIR",
       {{{"txtGrupaProdus", "AL"}, {"txtTipProdus", "MARFĂ"}, {"txtProducator", "Ţuica"}}}, "txtGrupaProdus",
       {"GrupeProdus.[Grupa Produs] LIKE", "TipuriProduse.[Tip Produs] =", "CoduriProdus.p ="}, {kSoc},
       {"AL%", "MARFĂ", ""}, "Grupa Produs", "Grupa Produs"},
      {"\"/\" between two parts of a group", receiptNotes, "NIR", {{{"txtGrupaProdus", "A/Ă"}}}, "txtGrupaProdus", {}, {},
       {"A%Ă"}, "Grupa Produs", "Grupa Produs"},
      {"a category chosen: kind 8 by its label, no fallback", receiptNotes, "NIR",
       {{{"txtGrupaProdus", "/ST"}, {"txtProducator", "Întreprinderea Bîrlad"}}, 9, "P0042"}, "txtGrupaProdus",
       {"WHEN 8 THEN 'Produse in Lohn'"}, {"Fel IN"}, {"%ST", lohn, "P0042"}, "Grupa Produs", "Grupa Produs"},
      {"subgroup as typed, after the group, type, kinds and producer", receiptNotes, "NIR",
       {{{"txtGrupaProdus", "AL"}, {"txtSubGrupaProdus", "ALB"}, {"txtProducator", "Ştefăneşti"}}, 0, "P7"},
       "txtSubGrupaProdus", {"Fel IN (0, 1, 3, 4, 7, 8)", "Subgrupeprodus.[Subgrupa Produs] LIKE"}, {kSoc},
       {"AL", "P7", "ALB"}, "Subgrupa Produs", "Subgrupa Produs"},
      {"product name as typed and never the producer", receiptNotes, "NIR",
       {{{"txtSubGrupaProdus", "ALB"}, {"txtCodProdus", "/vin roşu/"}, {"txtProducator", "Ştefăneşti"}}, 4, "P7"},
       "txtCodProdus", {"CoduriProdus.[Denumire Produs] LIKE"}, {"CoduriProdus.p =", "Fel IN", kSoc},
       {"ALB", "Produse Finite", "%vin roşu%"}, "Coduri Produse", "Coduri Produse"},
      {"type list: company tables, types in use, the window's kinds", receiptNotes, "NIR",
       {{{"txtTipProdus", "M"}, {"txtProducator", "Ştefăneşti"}}, 0, "P7"}, "txtTipProdus",
       {kSoc + "TipuriProduse INNER JOIN " + kSoc + "CoduriProdus", "AS [Categorie Produs]", "Fel IN (0, 1, 3, 4, 7, 8)"}, {},
       {"M%", "P7"}, "Tipuri Produse", "Tip Produs"},
      {"producer list: company table, prefix rule alone", receiptNotes, "NIR",
       {{{"txtProducator", "Ţ/"}, {"txtTipProdus", "M"}}}, "txtProducator", {kSoc + "CPP", "ORDER BY p"}, {"Tip Produs"},
       {"Ţ%"}, "Producatori", "Producatori"},
      {"receipt notes: the partner list is the suppliers'", receiptNotes, "NIR",
       {{{"txtTipClient", "EN"}, {"txtCodClient", "S.C. Ţesătura Română S.R.L."}}}, "txtCodClient",
       {"FROM Furnizori", "Furnizori.Inactiv = 0", "Furnizori.[Tip Furnizor] ="}, {"Magazine"},
       {"S.C. Ţesătura Română S.R.L.", "EN"}, "Furnizori", "Clienti"},
      {"receipt notes: supplier types", receiptNotes, "NIR", {{{"txtTipClient", "E/N"}}}, "txtTipClient",
       {"FROM [Tip Furnizor]"}, {}, {"E%N"}, "Tip Furnizor", "Tip Client"},
      {"import: its kinds and its suppliers' categories", foreignTrade, "Import", {}, "txtGrupaProdus",
       {"Fel IN (3, 5, 6, 7)"}, {}, {}, "Grupa Produs", "Grupa Produs"},
      {"import: supplier categories", foreignTrade, "Import", {{{"txtCatClient", "UE"}}}, "txtCatClient",
       {"FROM [Categorie Furnizor]"}, {}, {"UE%"}, "Categorie Furnizor", "Categorie Client"},
      {"export: its kinds, every type in use", foreignTrade, "Export", {}, "txtTipProdus",
       {kSoc + "CoduriProdus"}, {"Fel IN"}, {}, "Tipuri Produse", "Tip Produs"},
      {"export: its kinds for products", foreignTrade, "Export", {}, "txtCodProdus", {"Fel IN (3, 4, 5, 7, 8)"}, {}, {},
       "Coduri Produse", "Coduri Produse"},
      {"export: the clients", foreignTrade, "Export", {{{"txtCatClient", "UE"}}}, "txtCodClient",
       {"FROM Magazine", "Magazine.[Categorie Client] ="}, {"Furnizori"}, {"UE"}, "Clienti", "Clienti"},
      {"no producer: company prefix before every table, no kinds", productSheet, "", {{{"txtGrupaProdus", "AL"}}},
       "txtGrupaProdus", {kSoc + "GrupeProdus", kSoc + "Subgrupeprodus", kSoc + "CoduriProdus", kSoc + "TipuriProduse"},
       {"Fel IN", "CoduriProdus.p"}, {"AL%"}, "Grupa Produs", "Grupa Produs"},
      {"no producer: the product as typed, the category chosen", productSheet, "",
       {{{"txtCodProdus", "Mălai"}}, 6}, "txtCodProdus", {kSoc + "CoduriProdus"}, {"Fel IN"},
       {"Servicii", "Mălai"}, "Coduri Produse", "Coduri Produse"},
      {"no producer: the type table alone, every type", productSheet, "", {{{"txtTipProdus", "S"}}}, "txtTipProdus",
       {"FROM " + kSoc + "[TipuriProduse]"}, {"JOIN", "Fel IN"}, {"S%"}, "Tipuri Produse", "Tip Produs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowDescriptor d = c.window();
    Harness h(d);
    ASSERT_TRUE(h.load(c.kind, QDate(2026, 3, 15), kSoc));
    // As a user fills them: the producer, the category, then each field down the chain (a change empties
    // the fields below it).
    h.controls.setText("txtProducator", c.state.texts.value("txtProducator"));
    h.controls.setListIndex("cmbCategorie", c.state.category);
    for (const LookupField& f : d.lookups)
      if (f.name != QLatin1String("txtProducator")) h.controls.setText(f.name, c.state.texts.value(f.name));
    if (!c.state.producerCode.isEmpty()) h.fc.setChosen("ChosenProducerCode", c.state.producerCode);
    h.services.lookupRows = {{"Cod", "Denumire"}, {"1", "x"}};
    h.controls.setFocus(c.field);
    h.keyDown(c.field, key::Enter);
    ASSERT_FALSE(h.services.lookups.isEmpty());
    const Statement& st = h.services.lookups.last();
    for (const QString& piece : c.contains) EXPECT_TRUE(st.text.contains(piece)) << piece.toStdString() << "\n" << st.text.toStdString();
    for (const QString& piece : c.lacks) EXPECT_FALSE(st.text.contains(piece)) << piece.toStdString() << "\n" << st.text.toStdString();
    EXPECT_EQ(st.params, c.params) << st.text.toStdString();
    EXPECT_EQ(h.controls.caption(ctl::GridFrame), c.caption);
    EXPECT_EQ(h.controls.tag(ctl::GridFrame), c.tag);
  }
}

TEST(ProductChain, AChangeEmptiesTheFieldsBelowItAndAPickFillsItsField) {
  struct Step {
    const char* what;
    WindowDescriptor (*window)();
    QString field;            // picked from the grid
    QList<QStringList> rows;  // the grid's rows
    QStringList kept;         // fields still holding their text
    QStringList emptied;      // fields emptied by the pick
    int category;             // cmbCategorie after the pick
  };
  const QList<Step> steps = {
      {"a producer empties the product chain and the category", receiptNotes, "txtProducator",
       {{"Cod", "Denumire"}, {"P7", "Podgoria Ştefăneşti-Argeş S.A."}}, {"txtTipClient", "txtCodClient"}, kProducts, 0},
      {"a group empties the subgroup and the product", receiptNotes, "txtGrupaProdus", {{"Grupa", "Descriere"}, {"AL", "Alimentare"}},
       {"txtProducator", "txtTipProdus"}, {"txtSubGrupaProdus", "txtCodProdus"}, 3},
      {"a partner type empties the partner", foreignTrade, "txtTipClient", {{"Tip", "Descriere"}, {"EN", "Engros"}},
       {"txtCatClient", "txtCodProdus"}, {"txtCodClient"}, 3},
      {"a type without producer empties group, subgroup and product", productSheet, "txtTipProdus",
       {{"Tip", "Categorie"}, {"SERVICII", "Servicii"}}, {}, {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const WindowDescriptor d = s.window();
    Harness h(d);
    ASSERT_TRUE(h.load("Import", QDate(2026, 3, 15), kSoc));
    h.fillAll();
    h.controls.setListIndex("cmbCategorie", 3);
    for (const QString& f : kProducts) h.controls.setText(f, f.mid(3));
    h.choose(s.field, s.rows);
    const int column = d.lookup(s.field)->gridColumn;
    EXPECT_EQ(h.controls.text(s.field), s.rows[1][column - 1]);
    EXPECT_FALSE(h.controls.dataChanged(s.field));
    for (const QString& f : s.kept) EXPECT_FALSE(h.controls.text(f).isEmpty()) << f.toStdString();
    for (const QString& f : s.emptied) EXPECT_TRUE(h.controls.text(f).isEmpty()) << f.toStdString();
    EXPECT_EQ(h.controls.listIndex("cmbCategorie"), s.category);
  }
}
