// The currency lists and the exchange-rate check of the orders window on the fixture company: the
// window's handlers on in-memory controls, its reads on the database.
#include "fixture.h"
#include "reports/frame/dates.h"
#include "reports/frame/testkit/harness.h"
#include "reports/orderbook/currency.h"
#include "reports/orderbook/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// The window's services with its reads on the fixture's database.
class DbServices : public testkit::FakeServices {
public:
  DbServices() { schema = QStringLiteral("ord_2026"); }
  ado::RecordsetPtr openRecordset(const Statement& st) override {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(st.text, orderbook_fixture::connection(), ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText, st.params);
    return rs;
  }
};

struct Window {
  explicit Window(const QDate& working) : fc(orderbook::windowDescriptor(), controls, services) {
    controls.onChange = [this](const QString& c) { fc.changed(c); };
    EXPECT_TRUE(fc.load("Vanzari", working, "Ord_2026.dbo."));
  }
  // Chooses a value currency and a rate source by their texts, then runs the check.
  bool check(const QString& currency, int rate) {
    for (int i = 0; i < controls.listCount("CmbValuta"); ++i)
      if (controls.listItem("CmbValuta", i) == currency) controls.setListIndex("CmbValuta", i);
    if (rate >= 0) controls.setListIndex("cmbCurs", rate);
    services.messages.clear();
    return orderbook::currency::checkExchangeRates(fc);
  }
  QString message() const { return services.messages.isEmpty() ? QString() : services.messages.last().prompt; }
  MemoryControls controls;
  DbServices services;
  FrameController fc;
};

// Changes to the rates that the test undoes afterwards.
struct Changes {
  explicit Changes(const QStringList& statements) {
    orderbook_fixture::connection()->BeginTrans();
    for (const QString& s : statements) orderbook_fixture::connection()->Execute(s);
  }
  ~Changes() { orderbook_fixture::connection()->RollbackTrans(); }
};

const QString kCurrencies = "Atentie, nu este introdus cursul valutar pentru valutele: ";

}  // namespace

TEST(OrderBookRatesDb, CurrencyListComesFromTheRateTablesColumns) {
  Window w(QDate(2026, 3, 31));
  QStringList entries;
  for (int i = 0; i < w.controls.listCount("CmbValuta"); ++i) entries << w.controls.listItem("CmbValuta", i);
  EXPECT_EQ(entries, QStringList({"Echivalent ROL", "Moneda Document", "EUR", "USD", "CHF"}));
  EXPECT_EQ(w.controls.listIndex("CmbValuta"), 0);
  EXPECT_EQ(w.controls.listIndex("cmbCurs"), 0);
}

TEST(OrderBookRatesDb, CheckRefusesWhatIsMissingAndNothingElse) {
  struct Case {
    QString name;
    QDate working;
    QString currency;
    int rate;
    QStringList changes;
    QString message;  // empty: the check passes
  };
  const QDate day(2026, 3, 31);
  const QList<Case> cases = {
      {"every reference rate there", day, "Echivalent ROL", 0, {}, {}},
      {"a reference rate missing", day, "Echivalent ROL", 0, {"INSERT INTO LpVal (Valuta, Curs) VALUES ('CHF', NULL)"},
       kCurrencies + "CHF!"},
      {"a foreign currency chosen: every currency is checked", day, "EUR", 0, {"UPDATE LpVal SET Curs = 0 WHERE Valuta = 'USD'"},
       kCurrencies + "USD!"},
      {"daily rates there, the row not validated", day, "Echivalent ROL", 1, {}, {}},
      {"no row for the working date", QDate(2026, 3, 29), "EUR", 1, {},
       "Atentie, nu este introdus cursul valutar pentru ziua: 29/03/2026!"},
      {"a rate 0 and a rate missing, in the table's order", day, "Echivalent ROL", 1,
       {"UPDATE [Curs Valutar] SET USD = 0, CHF = NULL WHERE Data = '2026-03-31 12:00'"}, kCurrencies + "USD, CHF!"},
      {"the day's latest row is the one checked", day, "Echivalent ROL", 1,
       {"UPDATE [Curs Valutar] SET USD = NULL WHERE Data = '2026-03-31'"}, {}},
      {"each order in its own currency needs no rate at all", day, "Moneda Document", -1,
       {"DELETE FROM [Curs Valutar]", "UPDATE LpVal SET Curs = NULL"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Window w(c.working);
    Changes changes(c.changes);
    const bool passed = w.check(c.currency, c.rate);
    EXPECT_EQ(passed, c.message.isEmpty());
    EXPECT_EQ(w.message(), c.message);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(w.services.messages.last().icon, 16);
      EXPECT_EQ(w.services.messages.last().title, "Curs valutar incomplet introdus");
    }
  }

  // Two missing reference rates, joined by ", " in the order they are read.
  Window w(day);
  Changes changes({"INSERT INTO LpVal (Valuta, Curs) VALUES ('CHF', NULL), ('JPY', 0)"});
  EXPECT_FALSE(w.check("Echivalent ROL", 0));
  QStringList named = w.message().mid(kCurrencies.size()).chopped(1).split(", ");
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, QStringList({"CHF", "JPY"}));
}
