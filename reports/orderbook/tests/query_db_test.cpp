// The orders statement run on a company of a few client and supplier orders: rows and values by
// criterion, value currency, rate source and filters.
#include "fixture.h"
#include "reports/frame/testkit/print.h"
#include "reports/orderbook/query.h"

#include <gtest/gtest.h>

using namespace orderbook;

namespace {

struct Row {
  QString criterion;
  double boxes, reserved;
  std::optional<double> value;
  QString valuta = "Preturi in ROL";
};

Filters march(Kind kind, const QString& criterion, bool totals = true) {
  Filters f;
  f.kind = kind;
  f.issueFrom = QDate(2026, 3, 1);
  f.issueTo = QDate(2026, 3, 31);
  f.deliveryFrom = QDate(2026, 3, 1);
  f.deliveryTo = QDate(2026, 4, 30);
  f.stockDepot = 1;
  f.criterion = criterion;
  f.totals = totals;
  f.currencyColumns = {"EUR", "USD", "CHF"};
  f.workingDate = QDate(2026, 3, 31);
  return f;
}

ado::RecordsetPtr run(const Filters& f) {
  const frame::Statement st = composeStatement(f);
  return orderbook_fixture::connection()->Execute(st.text, st.params);
}

QVariant value(const ado::RecordsetPtr& rs, long row, const char* column) {
  return rs->valueAt(row, rs->fields().indexOf(column));
}

QStringList column(const ado::RecordsetPtr& rs, const char* name) {
  QStringList out;
  for (long r = 0; r < rs->rowCount(); ++r) out << value(rs, r, name).toString();
  return out;
}

QStringList names(const ado::RecordsetPtr& rs) {
  QStringList out;
  for (const ado::FieldInfo& fi : rs->fieldInfo()) out << fi.Name;
  return out;
}

void expectRows(const ado::RecordsetPtr& rs, const QList<Row>& want) {
  ASSERT_EQ(rs->rowCount(), want.size());
  for (int i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(value(rs, i, "Criteriu").toString(), want[i].criterion);
    EXPECT_EQ(value(rs, i, "Valuta").toString(), want[i].valuta);
    EXPECT_NEAR(value(rs, i, "NrBaxuri").toDouble(), want[i].boxes, 1e-9);
    EXPECT_NEAR(value(rs, i, "Rezervat").toDouble(), want[i].reserved, 1e-9);
    const QVariant v = value(rs, i, "Valoarea");
    if (want[i].value) {
      EXPECT_NEAR(v.toDouble(), *want[i].value, 1e-9);
    } else {
      EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }
  }
}

}  // namespace

TEST(OrderBookQueryDb, ValuesByCurrencyRateSourceAndFilters) {
  struct Case {
    QString name;
    std::function<void(Filters&)> set;
    QList<Row> rows;
  };
  const QList<Case> cases = {
      {"lei at the reference rate: no reference rate for GBP, D without a stock row kept, both ends of both ranges in",
       {},
       {{"C1 Client Unu", 7, 5, 560}, {"C2 Client Doi", 2, 1, 175}}},
      {"lei at the daily rate: one row of the day however many it holds; GBP counts boxes but no value",
       [](Filters& f) { f.rate = rateSource::Daily; },
       {{"C1 Client Unu", 7, 5, 560}, {"C2 Client Doi", 3, 2, 175}}},
      {"EUR at the reference rate", [](Filters& f) { f.currency = 2; f.currencyCode = "EUR"; },
       {{"C1 Client Unu", 7, 5, 112, "Preturi in EUR"}, {"C2 Client Doi", 2, 1, 35, "Preturi in EUR"}}},
      {"USD at the daily rate: lei divided by it, other currencies through lei",
       [](Filters& f) { f.currency = 3; f.currencyCode = "USD"; f.rate = rateSource::Daily; },
       {{"C1 Client Unu", 7, 5, 140, "Preturi in USD"}, {"C2 Client Doi", 3, 2, 43.75, "Preturi in USD"}}},
      {"CHF has no reference rate: no value", [](Filters& f) { f.currency = 4; f.currencyCode = "CHF"; },
       {{"C1 Client Unu", 7, 5, std::nullopt, "Preturi in CHF"}, {"C2 Client Doi", 2, 1, std::nullopt, "Preturi in CHF"}}},
      {"each order in its own currency, one row per currency",
       [](Filters& f) { f.currency = valueCurrency::Document; f.rate = -1; },
       {{"C1 Client Unu", 5, 5, 520, "Preturi in ROL"},
        {"C1 Client Unu", 2, 0, 10, "Preturi in USD"},
        {"C2 Client Doi", 2, 1, 35, "Preturi in EUR"},
        {"C2 Client Doi", 1, 1, 10, "Preturi in GBP"}}},
      {"ticked depot", [](Filters& f) { f.depots = {2}; f.stockDepot = 2; }, {{"C2 Client Doi", 2, 1, 175}}},
      {"agent", [](Filters& f) { f.agentCode = " 7 "; }, {{"C2 Client Doi", 2, 1, 175}}},
      {"producer: B has 0 pieces a box and counts 0 boxes", [](Filters& f) { f.producerCode = "P2"; },
       {{"C1 Client Unu", 0, 0, 20}}},
      {"product kind", [](Filters& f) { f.productKind = 4; }, {{"C1 Client Unu", 0, 0, 20}}},
      {"type, group and subgroup",
       [](Filters& f) { f.productType = "MARFA"; f.productGroup = "G1"; f.productSubgroup = "S1"; },
       {{"C1 Client Unu", 7, 5, 540}, {"C2 Client Doi", 2, 1, 175}}},
      {"chosen product", [](Filters& f) { f.productText = "Cafea"; f.productCode = "C"; },
       {{"C1 Client Unu", 2, 0, 40}, {"C2 Client Doi", 1, 1, 75}}},
      {"partner type", [](Filters& f) { f.partnerType = "T2"; }, {{"C2 Client Doi", 2, 1, 175}}},
      {"partner category", [](Filters& f) { f.partnerCategory = "K1"; }, {{"C1 Client Unu", 7, 5, 560}}},
      {"chosen partner", [](Filters& f) { f.partnerCode = "C2"; }, {{"C2 Client Doi", 2, 1, 175}}},
      {"issue range inside its ends",
       [](Filters& f) { f.issueFrom = QDate(2026, 3, 2); f.issueTo = QDate(2026, 3, 30); },
       {{"C1 Client Unu", 5, 3, 340}}},
      {"delivery range ending the day before the last delivery", [](Filters& f) { f.deliveryTo = QDate(2026, 4, 29); },
       {{"C1 Client Unu", 7, 5, 560}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Filters f = march(Kind::ClientOrders, "Clienti");
    if (c.set) c.set(f);
    expectRows(run(f), c.rows);
  }
}

TEST(OrderBookQueryDb, StockOfTheStockDepotAndDeliveryDates) {
  struct Case {
    QString name;
    std::optional<int> stockDepot;
    QList<double> stock;  // C1, C2
  };
  const QList<Case> cases = {
      {"depot 1: month 13 only", 1, {(100 + 20 + 50) / 3.0, (100 + 50) / 2.0}},
      {"depot 2", 2, {(40 + 5 + 0) / 3.0, (40 + 0) / 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Filters f = march(Kind::ClientOrders, "Clienti");
    f.stockDepot = c.stockDepot;
    const ado::RecordsetPtr rs = run(f);
    ASSERT_EQ(rs->rowCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(value(rs, i, "ValoareaBruta").toDouble(), c.stock[i], 1e-9);
    EXPECT_EQ(column(rs, "DataP"), QStringList({"20/03/2026", "30/04/2026"}));
    EXPECT_EQ(column(rs, "DataU"), QStringList({"10/04/2026", "30/04/2026"}));
  }
  // An empty depot list reads no stock and loses no order.
  Filters none = march(Kind::ClientOrders, "Clienti");
  none.stockDepot.reset();
  const ado::RecordsetPtr rs = run(none);
  ASSERT_EQ(rs->rowCount(), 2);
  EXPECT_TRUE(value(rs, 0, "ValoareaBruta").isNull());
  EXPECT_NEAR(value(rs, 0, "NrBaxuri").toDouble(), 7, 1e-9);  // D's 3 boxes count without statistics
}

TEST(OrderBookQueryDb, SupplierOrdersReadTheirOwnKindAndPartners) {
  const ado::RecordsetPtr rs = run(march(Kind::SupplierOrders, "Furnizori"));
  expectRows(rs, {{"F1 Furnizor Unu", 5, 3, 425}});
  EXPECT_NEAR(value(rs, 0, "ValoareaBruta").toDouble(), 75, 1e-9);
  EXPECT_EQ(column(run(march(Kind::SupplierOrders, "Tipuri de furnizori")), "Criteriu"), QStringList({"FT"}));
}

TEST(OrderBookQueryDb, CriteriaColumnsAndOrder) {
  struct Case {
    QString criterion;
    QStringList values;
  };
  const QList<Case> totals = {
      {"Categorii de produse", {"Materiale Stocate cu NIR", "Produse Finite"}},
      {"Tipuri de produse", {"MARFA", "PF"}},
      {"Grupe de produse", {"G1", "G2"}},
      {"Subgrupe de produse", {"S1", "S2"}},
      {"Produse", {"A Paine", "B Lapte", "C Cafea", "D Fara stoc"}},
      {"Tipuri de clienti", {"T1", "T2"}},
      {"Categorii de clienti", {"K1", "K2"}},
      {"Depozite", {"1", "2"}},
      {"Agenti", {"4 Ion", "7 Maria"}},
      // O3 and O4 share their days of issue and of delivery at different hours: one row a day.
      {"Zi Emitere", {"01/03/2026", "15/03/2026", "31/03/2026"}},
      {"Zi Livrare", {"20/03/2026", "10/04/2026", "30/04/2026"}},
  };
  for (const Case& c : totals) {
    SCOPED_TRACE(c.criterion.toStdString());
    const ado::RecordsetPtr rs = run(march(Kind::ClientOrders, c.criterion));
    EXPECT_EQ(column(rs, "Criteriu"), c.values);
    QStringList want = {"Criteriu", "NrBaxuri", "Rezervat", "Valuta", "Valoarea", "ValoareaBruta", "Bucati", "DataP", "DataU"};
    if (c.criterion.startsWith("Zi ")) want.prepend("Data");
    EXPECT_EQ(names(rs), want);
  }

  // Detailed: one row per order within each criterion value it has lines in.
  const ado::RecordsetPtr products = run(march(Kind::ClientOrders, "Produse", false));
  EXPECT_EQ(names(products), QStringList({"Criteriu", "DataD", "DataDoc", "Document", "NrBaxuri", "Rezervat", "Valuta",
                                          "Valoarea", "DataP"}));
  EXPECT_EQ(column(products, "Criteriu"), QStringList({"A Paine", "A Paine", "B Lapte", "C Cafea", "C Cafea", "D Fara stoc"}));
  EXPECT_EQ(column(products, "Document"), QStringList({"O1", "O2", "O1", "O3", "O2", "O4"}));
  EXPECT_EQ(column(products, "DataDoc"),
            QStringList({"01/03/2026", "31/03/2026", "01/03/2026", "15/03/2026", "31/03/2026", "15/03/2026"}));

  // The day criteria come first and follow the calendar day, then the issue: the orders of one
  // delivery day stay together.
  const ado::RecordsetPtr delivery = run(march(Kind::ClientOrders, "Zi Livrare", false));
  EXPECT_EQ(names(delivery).mid(0, 4), QStringList({"DataD", "Criteriu", "DataDoc", "Document"}));
  EXPECT_EQ(column(delivery, "Document"), QStringList({"O3", "O4", "O1", "O2"}));
  EXPECT_EQ(column(delivery, "Criteriu"), QStringList({"20/03/2026", "20/03/2026", "10/04/2026", "30/04/2026"}));
}

TEST(OrderBookQueryDb, ADayRowHoldsEveryOrderOfThatDayAndPiecesBesideTheStock) {
  struct Case { QString criterion; QStringList days; QList<double> boxes, pieces; };
  const Case cases[] = {
      // 15/03: O3 (10 C, 5 a box) at 09:15 and O4 (3 D, no stock row) at 17:40
      {"Zi Emitere", {"01/03/2026", "15/03/2026", "31/03/2026"}, {2, 5, 2}, {25, 13, 15}},
      {"Zi Livrare", {"20/03/2026", "10/04/2026", "30/04/2026"}, {5, 2, 2}, {13, 25, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterion.toStdString());
    const ado::RecordsetPtr rs = run(march(Kind::ClientOrders, c.criterion));
    ASSERT_EQ(column(rs, "Criteriu"), c.days);
    for (int i = 0; i < c.days.size(); ++i) {
      EXPECT_NEAR(value(rs, i, "NrBaxuri").toDouble(), c.boxes[i], 1e-9) << i;
      EXPECT_NEAR(value(rs, i, "Bucati").toDouble(), c.pieces[i], 1e-9) << i;
    }
  }
}

TEST(OrderBookQueryDb, FilterTextsReachTheServerAsValues) {
  Filters f = march(Kind::ClientOrders, "Clienti");
  f.partnerType = "T1' OR '1' = '1";
  f.productGroup = "G1'; DELETE FROM CC; --";
  EXPECT_EQ(run(f)->rowCount(), 0);
  EXPECT_EQ(orderbook_fixture::connection()->Execute("SELECT COUNT(*) FROM CC")->valueAt(0, 0).toInt(), 9);
}
