// The run's headings, the stock depot rule, and the statement's handling of what the user chose.
#include "platform/ado/error.h"
#include "reports/frame/testkit/print.h"
#include "reports/orderbook/run.h"

#include <gtest/gtest.h>

using namespace orderbook;

TEST(OrderBookRun, CriterionHeadingsByKindAndVariant) {
  struct Case {
    Kind kind;
    bool totals;
    QString criterion, heading;
  };
  const Kind C = Kind::ClientOrders, S = Kind::SupplierOrders;
  const QList<Case> cases = {
      {C, true, "Categorii de produse", "Categoria de\r\nProduse"},
      {S, true, "Categorii de produse", "Categoria de produse:"},
      {C, false, "Categorii de produse", "Categoria de produse:"},
      {S, true, "Tipuri de produse", "Tipul de produse:"},
      {S, true, "Grupe de produse", "Grupa de\r\nProduse"},
      {C, false, "Subgrupe de produse", "Subgrupa de produse:"},
      {C, true, "Produse", "Denumire\r\nProduse"},
      {S, true, "Produse", "Denumire\r\nProdus"},
      {C, true, "Tipuri de clienti", "Tipuri de\r\nClienti"},
      {S, true, "Tipuri de furnizori", "Tipul de\r\nFurnizori"},
      {S, false, "Tipuri de furnizori", "Tip de furnizor:"},
      {C, true, "Categorii de clienti", "Categorii de\r\nClienti"},
      {S, true, "Categorii de furnizori", "Categoria de\r\nFurnizori"},
      {C, false, "Categorii de clienti", "Categorie clienti:"},
      {S, false, "Furnizori", "Denumire furnizor:"},
      {C, true, "Clienti", "Denumire\r\nClient"},
      {S, true, "Depozite", "Denumire\r\nDepozit"},
      {C, false, "Agenti", "Denumire agent:"},
      {C, true, "Zi Emitere", "Ziua Emiterii"},
      {S, false, "Zi Livrare", "Ziua livrarii:"},
      {S, true, "Clienti", ""},  // the client wording is no supplier entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.criterion + (c.totals ? " totals" : " detailed")).toStdString());
    EXPECT_EQ(criterionHeading(c.kind, c.totals, c.criterion), c.heading);
  }
}

TEST(OrderBookRun, StockDepotIsTheFirstTickedRowOrTheFirstRow) {
  const QStringList rows = {"3 - Nord", "7 - Magazin", "12 - Sud"};
  EXPECT_EQ(stockDepot(rows, {false, false, false}), std::optional<int>(3));
  EXPECT_EQ(stockDepot(rows, {false, true, true}), std::optional<int>(7));
  EXPECT_EQ(stockDepot(rows, {false, false, true}), std::optional<int>(12));
  EXPECT_EQ(stockDepot({}, {}), std::nullopt);
}

TEST(OrderBookRun, ChosenValuesTravelAsParametersAndCurrenciesOnlyAsKnownColumns) {
  Filters f;
  f.issueFrom = f.deliveryFrom = QDate(2026, 3, 1);
  f.issueTo = f.deliveryTo = f.workingDate = QDate(2026, 3, 31);
  f.stockDepot = 1;
  f.criterion = "Clienti";
  f.totals = true;
  f.productType = "T'1";
  f.partnerCategory = "K]1";
  f.agentCode = "4";
  f.currencyColumns = {"EUR", "USD", "X]; DROP TABLE CC; --"};
  f.currency = 2;
  f.currencyCode = "EUR";
  f.rate = rateSource::Daily;
  const frame::Statement st = composeStatement(f);
  for (const QString& typed : {QString("T'1"), QString("K]1")}) {
    EXPECT_FALSE(st.text.contains(typed)) << typed.toStdString();
    EXPECT_TRUE(st.params.contains(QVariant(typed))) << typed.toStdString();
  }
  EXPECT_EQ(st.text.count('?'), st.params.size());
  EXPECT_TRUE(st.params.contains(QVariant("Preturi in EUR")));
  // A currency column name that is no plain name is never written into the statement.
  EXPECT_FALSE(st.text.contains("DROP"));
  EXPECT_TRUE(st.text.contains("CursZi.[EUR]"));
  EXPECT_TRUE(st.text.contains("CursZi.[USD]"));

  // A chosen currency that is not one of the table's columns has no daily rate.
  f.currencyCode = "GBP";
  const frame::Statement other = composeStatement(f);
  EXPECT_FALSE(other.text.contains("[GBP]"));
  EXPECT_TRUE(other.params.contains(QVariant("Preturi in GBP")));

  // An agent code that is not a number, and a criterion that is none of the list's, fail the run.
  f.agentCode = "4 OR 1=1";
  EXPECT_THROW(composeStatement(f), ado::Error);
  f.agentCode.clear();
  f.criterion = "Zi";
  EXPECT_THROW(composeStatement(f), ado::Error);
}
