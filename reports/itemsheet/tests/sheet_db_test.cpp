// The product sheet's statement and the product lookups without a producer on the stock fixture, with two
// cheeses of their own: one with analytic goods and VAT accounts and statistics in two depots for December
// and the current month, one without analytic accounts.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/frame/stockfilters.h"
#include "reports/itemsheet/sheet.h"

#include <gtest/gtest.h>

namespace {

using testing_db::insertRows;

// Both codes start with PF-, while the product names start with the cheese itself; the lookup test
// at the end relies on that difference.
const QString kCascaval = QStringLiteral("PF-CASCAVAL-RUCAR");
const QString kTelemea = QStringLiteral("PF-TELEMEA-IBANESTI");

ado::Connection* company() {
  // The rows are inserted on the first call only. Later calls return the kept connection, as a
  // second round would insert the same rows again.
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  c->Execute(QStringLiteral("DELETE FROM TVA WHERE TVA = 19"));
  insertRows(c, "TVA", {"TVA", "DenumireTVA", "Cont TVA deductibil", "Cont TVA colectat"}, {{19, "TVA 19%", "4426", "4427"}});
  // LACTATE has Fel 3, one of the values for which the sheet writes DA. AMBALAJE gets no product,
  // so that the type lookup can be seen to list a type nobody uses.
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire", "Cont"},
             {{"LACTATE", 3, "Produse lactate din secţia proprie", "345"}, {"AMBALAJE", 1, "Ambalaje fără produse încă", "381"}});
  insertRows(c, "Subgrupeprodus", {"Subgrupa Produs", "Grupa Produs", "Descriere"}, {{"ALIM-LACT", "ALIM", "Lactate"}});
  // The second cheese has NULL as its goods account and an empty string as its VAT account, so
  // both forms of a missing analytic account are covered.
  insertRows(c, "CoduriProdus",
             {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "Unitate De Vanzare", "TVA", "Pret Vanzare",
              "Tip Valuta", "Bucati La Bax", "Cod Vamal", "cod bare articol", "Cont Analitic Marfa", "Cont Analitic TVA"},
             {{kCascaval, "Caşcaval de oaie Rucăr maturat în peşteră 400 g", "LACTATE", "ALIM-LACT", "buc", 19, 32.5, "RON", 12,
               "04069078", "5941234000017", "01", "02"},
              {kTelemea, "Telemea de oaie Ibăneşti în saramură 1 kg", "LACTATE", "ALIM-LACT", "kg", 19, 28.45, "EUR", 1, "",
               "", QVariant(), ""}});
  // Month 13 is inserted before month 12 and depot 2 before depot 1, so the expected order has to
  // come from the statement's ORDER BY and not from the order of insertion.
  insertRows(c, "StatisticaProduse",
             {"Cod Produs", "IdDepozit", "Luna", "SI Luna Cantitativ", "Intrari Cantitative", "Intrari Valorice",
              "Iesiri Cantitative", "Iesiri Valorice", "Stoc Cantitativ", "PUMP"},
             {{kCascaval, 2, 13, 7, 0, 0, 0, 0, 7, 2.5},
              {kCascaval, 1, 12, 10, 5, 12.5, 8, 20, 7, 2.5},
              {kCascaval, 2, 12, 0, 3, 7.5, 5, 12.5, -2, 2.5},  // sold before its receipt was entered
              {kTelemea, 1, 12, 4, 0, 0, 1.5, 30, 2.5, 20}});
  return c;
}

// Runs the statement as a subquery and keeps eight of its columns. An expected row therefore
// reads: product code, month name, depot, closing quantity, closing value, goods account, VAT
// accounts, DA or NU. The empty qualifier leaves the table names bare.
std::string sheet(const frame::StockFilters& f) {
  const frame::Statement st = itemsheet::sheetStatement(f, {});
  return stockfixture::rows(company(),
                            "SELECT CodProdus, NumeLuna, IdDepozit, StocFinalCant, StocFinalValoric, ContMarfa, ContTVA, FelAmbalare "
                            "FROM (" + st.text + ") s",
                            st.params);
}

// Sets everyKind as readSheet does, so the cases get the statement the window would get. It is set
// before the callback, which may still change it.
frame::StockFilters filters(std::function<void(frame::StockFilters&)> set) {
  frame::StockFilters f;
  f.everyKind = true;
  set(f);
  return f;
}

}  // namespace

TEST(ItemSheetStatement, EveryStatisticsRowOfTheChosenProductsWithItsAccountsAndClosingStock) {
  struct Case {
    const char* what;
    std::function<void(frame::StockFilters&)> set;
    std::string expected;
  };
  // Depot 1 closes December at 10 + 5 - 8 = 7, worth 7 * 2.5 = 17.5. Depot 2 closes at 0 + 3 - 5 =
  // -2, worth -5; the negative stock must show.
  const std::string cascaval12 = "PF-CASCAVAL-RUCAR 12 1 7 17.5 345.01 (col: 4427, ded: 4426).02 DA | "
                                 "PF-CASCAVAL-RUCAR 12 2 -2 -5 345.01 (col: 4427, ded: 4426).02 DA";
  // The telemea row closes at 4 + 0 - 1.5 = 2.5, worth 50 at a PUMP of 20, and its accounts carry
  // no suffix.
  const std::string all = cascaval12 + " | PF-CASCAVAL-RUCAR Total an 2 7 17.5 345.01 (col: 4427, ded: 4426).02 DA | "
                                       "PF-TELEMEA-IBANESTI 12 1 2.5 50 345 (col: 4427, ded: 4426) DA";
  // In the case of depots 1 and 12, depot 12 has no statistics, so only depot 1 remains; the
  // December rows of depot 2 must not slip in because their month is 12. In the product case the
  // text is only the start of the name, and the code settles which product is meant.
  const QList<Case> cases = {
      {"the subgroup: every month and depot, the year's total (month 13) after December", [](auto& f) { f.subgroup = "ALIM-LACT"; }, all},
      {"the type and group", [](auto& f) { f.type = "LACTATE"; f.group = "ALIM"; }, all},
      {"the chosen product, by its code", [](auto& f) { f.productText = "Caşcaval"; f.productCode = kCascaval; f.depots = {1, 2}; },
       cascaval12 + " | PF-CASCAVAL-RUCAR Total an 2 7 17.5 345.01 (col: 4427, ded: 4426).02 DA"},
      {"depots 1 and 12: only their rows", [](auto& f) { f.subgroup = "ALIM-LACT"; f.depots = {1, 12}; },
       "PF-CASCAVAL-RUCAR 12 1 7 17.5 345.01 (col: 4427, ded: 4426).02 DA | PF-TELEMEA-IBANESTI 12 1 2.5 50 345 (col: 4427, ded: 4426) DA"},
      {"a kind the cheeses are not of", [](auto& f) { f.subgroup = "ALIM-LACT"; f.kindLabel = "Materiale Stocate fara NIR"; }, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(sheet(filters(k.set)), k.expected) << k.what;

  // No filter at all: the statement has no condition, and the fixture's own products are there too.
  const frame::Statement none = itemsheet::sheetStatement(filters([](auto&) {}), {});
  EXPECT_FALSE(none.text.contains("WHERE"));
  EXPECT_NE(sheet(filters([](auto&) {})).find(stockfixture::Marfa.toStdString()), std::string::npos);
}

// The sale price is in lei, for a product bought in EUR too: the sheet says "lei" beside it.
TEST(ItemSheetStatement, TheSalePriceIsLabelledInLei) {
  const frame::Statement st = itemsheet::sheetStatement(filters([](auto& f) { f.subgroup = "ALIM-LACT"; }), {});
  // DISTINCT is needed because the first cheese has three statistics rows, which would repeat the
  // same price three times.
  EXPECT_EQ(stockfixture::rows(company(), "SELECT DISTINCT CodProdus, PretVinzare, TipValuta FROM (" + st.text + ") s ORDER BY 1",
                               st.params),
            "PF-CASCAVAL-RUCAR 32.5 lei | PF-TELEMEA-IBANESTI 28.45 lei");
}

TEST(ItemSheetStatement, TheLookupsWithoutAProducerReadEveryKindAndEveryType) {
  // Joins the first column of each record with spaces. Values may contain spaces themselves:
  // MATERIALE FN and PRODUSE FINITE are one type each.
  auto list = [](const frame::Statement& st) {
    ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
    QStringList out;
    for (; !rs->EOF_(); rs->MoveNext()) out << rs->fields()[0].Value().toString();
    return out.join(u' ').toStdString();
  };
  // Any kind above 0 gets the label Produse Finite, whatever its index, so a test of another kind
  // needs its own text here as well.
  auto ctx = [](QHash<QString, QString> texts, int kind = 0) {
    frame::LookupContext c;
    c.texts = texts;
    c.listIndexes.insert("cmbCategorie", kind);
    if (kind > 0) c.texts.insert("cmbCategorie", "Produse Finite");
    return c;
  };
  // Every type, a type without products and the services' type among them.
  EXPECT_EQ(list(frame::catalogueTypeLookup(ctx({}))), "AMBALAJE LACTATE MARFURI MATERIALE FN PRODUSE FINITE SERVICII");
  // Choosing kind 4 drops AMBALAJE, MARFURI, MATERIALE FN and SERVICII from the list above.
  EXPECT_EQ(list(frame::catalogueTypeLookup(ctx({}, 4))), "LACTATE PRODUSE FINITE");
  EXPECT_EQ(list(frame::catalogueTypeLookup(ctx({{"txtTipProdus", "MA"}}))), "MARFURI MATERIALE FN");
  // The groups reached by any product: the services' group too.
  EXPECT_EQ(list(frame::catalogueGroupLookup(ctx({}))), "ALIM SERV");
  EXPECT_EQ(list(frame::catalogueGroupLookup(ctx({}, 4))), "ALIM");
  // Only the two cheeses are of type LACTATE and both are in ALIM-LACT, so no other subgroup may
  // appear.
  EXPECT_EQ(list(frame::catalogueSubgroupLookup(ctx({{"txtTipProdus", "LACTATE"}}))), "ALIM-LACT");
  // Text between slashes is found inside the product name: both names contain oaie. Without
  // slashes, as in the next line, Telemea finds nothing although one name starts with it.
  EXPECT_EQ(list(frame::catalogueProductLookup(ctx({{"txtCodProdus", "/oaie/"}}))), "PF-CASCAVAL-RUCAR PF-TELEMEA-IBANESTI");
  EXPECT_EQ(list(frame::catalogueProductLookup(ctx({{"txtCodProdus", "Telemea"}}))), "");
}
