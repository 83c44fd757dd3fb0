// The twin centre windows on the allocated fixture company: what loading fills, the kinds and the scope
// reshaping the partner filters, the groups narrowing their centres, the period each module opens on, the
// leave question, the rate check and the run's plan.
#include "fixture.h"
#include "reports/allocationcheck/descriptor.h"
#include "reports/costpivot/descriptor.h"
#include "reports/frame/centrewindow.h"
#include "reports/frame/testkit/harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>


namespace {

namespace c = frame::centres;
namespace n = frame::centres::name;
using centres_fixture::day;

// A window of either module on the fixture company, every statement answered by the database.
struct Window {
  explicit Window(const frame::WindowDescriptor& d, const QDate& working = day(3, 15)) : h(d) {
    ado::Connection* db = centres_fixture::connection();
    h.services.year = centres_fixture::year();
    h.services.schema = db->Company();
    h.services.answer = [db](const frame::Statement& st) { return db->Execute(st.text, st.params); };
    h.load(QString(), working, QString());
  }
  frame::testkit::Harness h;
  frame::MemoryControls& c() { return h.controls; }
  QStringList entries(const QString& list) {
    QStringList e;
    for (int i = 0; i < c().listCount(list); ++i) e << c().listItem(list, i);
    return e;
  }
  QStringList sorted(const QString& list) {
    QStringList e = entries(list);
    e.sort();
    return e;
  }
  void tickKinds(const QList<int>& kinds) {
    for (int k = 0; k < 6; ++k) c().setTicked(n::Kinds, k, kinds.contains(k));
  }
  QString side() { return h.fc.value(QStringLiteral("PartnerSide")).toString(); }
  QStringList prompts() {
    QStringList p;
    for (const auto& m : h.services.messages) p << m.prompt;
    return p;
  }
};

TEST(CentreWindow, LoadingFillsTheListsAndLeavesTheGoodsPanelHidden) {
  for (const bool check : {true, false}) {
    Window w(check ? allocationcheck::windowDescriptor() : costpivot::windowDescriptor());
    SCOPED_TRACE(check ? "AllocationCheck" : "CostPivot");
    EXPECT_EQ(w.prompts(), QStringList());
    EXPECT_EQ(w.sorted(n::CostGroups), (QStringList{"ADM", "GOL", "PROD"}));
    EXPECT_EQ(w.sorted(n::CostCentres), (QStringList{"BRUT", "SEDIU"}));
    EXPECT_EQ(w.sorted(n::RevenueGroups), (QStringList{"EXT", "VÂNZ"}));
    EXPECT_EQ(w.sorted(n::RevenueCentres), (QStringList{"EXPORT", "MAG-1", "MAG-2"}));
    EXPECT_EQ(w.entries(n::Kinds).size(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(w.c().ticked(n::Kinds, k)) << k;
    // The accounts of 1 to 15 March, each once, in order; the account without a title by its code.
    EXPECT_EQ(w.entries(n::Accounts), (QStringList{"601, Cheltuieli cu materiile prime", "628",
                                                   "707, Venituri din vânzarea mărfurilor"}));
    EXPECT_EQ(w.entries(n::PartnerKind), QStringList{c::Suppliers});
    EXPECT_EQ(w.side(), c::PurchasesSide);
    EXPECT_FALSE(w.c().visible(n::GoodsPanel));
    EXPECT_EQ(w.c().at(frame::ctl::Run).top, 7800 - 2535);  // right under "Filtrari Generale"
    EXPECT_EQ(w.entries(n::Currency), check ? (QStringList{"Echivalent ROL", "ROL", "EUR", "USD"})
                                            : (QStringList{"Lei", "EUR", "USD"}));
    EXPECT_EQ(w.entries(n::Category).size(), 10);
    EXPECT_EQ(w.c().listIndex(n::Category), 0);
    EXPECT_EQ(w.c().focused(), frame::ctl::Criterion);
  }
}

TEST(CentreWindow, PeriodEachModuleOpensOn) {
  const int y = centres_fixture::year();
  const struct {
    bool check;
    QDate working, from, to;
  } cases[] = {
      {true, QDate(y, 3, 15), QDate(y, 3, 1), QDate(y, 3, 15)},
      {false, QDate(y, 3, 15), QDate(y, 3, 1), QDate(y, 3, 15)},
      {true, QDate(y + 1, 1, 20), QDate(y + 1, 1, 1), QDate(y + 1, 1, 20)},
      {false, QDate(y + 1, 1, 20), QDate(y, 1, 1), QDate(y + 1, 1, 20)},
      // The working date outside the accepted range: the end on 1 January, the start never after it.
      {false, QDate(y + 1, 3, 10), QDate(y, 1, 1), QDate(y, 1, 1)},
  };
  for (const auto& k : cases) {
    Window w(k.check ? allocationcheck::windowDescriptor() : costpivot::windowDescriptor(), k.working);
    EXPECT_EQ(w.c().date(n::From), k.from) << k.check << " " << k.working.toString().toStdString();
    EXPECT_EQ(w.c().date(n::To), k.to) << k.check << " " << k.working.toString().toStdString();
  }
}

TEST(CentreWindow, KindsAndScopeShapeThePartnerFilters) {
  struct Case {
    const char* what;
    bool check;
    QList<int> kinds;
    bool allDocuments;
    QStringList partnerKinds;
    QString side;
    bool panel, partnerFields;
    QString typeLabel;
  };
  const Case cases[] = {
      {"supplier invoices", false, {0}, false, {c::Suppliers}, c::PurchasesSide, true, true, "Tip Furnizor:"},
      {"client invoices", false, {3}, false, {c::Clients}, c::SalesSide, true, true, "Tip Client:"},
      {"both invoices: the side stays", false, {3, 0}, false, {c::BothSides, c::Clients, c::Suppliers}, c::PurchasesSide, true, false, {}},
      {"invoices and a note", true, {0, 1}, false, {c::Suppliers}, c::PurchasesSide, false, true, {}},
      {"every document", true, {0}, true, {c::Suppliers}, c::PurchasesSide, false, true, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Window w(k.check ? allocationcheck::windowDescriptor() : costpivot::windowDescriptor());
    if (k.allDocuments) w.c().setListIndex(n::Scope, 1);
    w.tickKinds(k.kinds);
    EXPECT_EQ(w.entries(n::PartnerKind), k.partnerKinds);
    EXPECT_EQ(w.side(), k.side);
    EXPECT_EQ(w.c().visible(n::GoodsPanel), k.panel);
    EXPECT_EQ(w.c().at(frame::ctl::Run).top, k.panel ? 7800 : 7800 - 2535);
    if (k.panel) {
      EXPECT_EQ(w.c().visible(n::PartnerType), k.partnerFields);
      if (k.partnerFields) {
        EXPECT_EQ(w.c().caption(QStringLiteral("Label1(23)")), k.typeLabel);
      }
    }
  }
  // Another kind ticked while the panel is shown: hidden and emptied, both combos on their first entries.
  Window w(costpivot::windowDescriptor());
  w.tickKinds({0});
  w.c().setListIndex(n::Category, 3);
  w.c().setText(n::ProductType, QStringLiteral("MARF"));
  w.c().setText(n::PartnerCategory, QStringLiteral("MARFA"));
  w.c().setTicked(n::Kinds, 4, true);
  EXPECT_FALSE(w.c().visible(n::GoodsPanel));
  EXPECT_EQ(w.c().text(n::ProductType), QString());
  EXPECT_EQ(w.c().text(n::PartnerCategory), QString());
  EXPECT_EQ(w.c().listIndex(n::Category), 0);
  // No kind at all: told, no accounts, the focus on the kinds.
  w.tickKinds({});
  EXPECT_EQ(w.prompts().last(), c::NoKindMessage);
  EXPECT_EQ(w.h.services.messages.last().title, QStringLiteral("Atentie!"));
  EXPECT_EQ(w.c().listCount(n::Accounts), 0);
  EXPECT_EQ(w.c().focused(), n::Kinds);
}

TEST(CentreWindow, EveryDocumentLocksTheAllocationFiltersUntilTheAllocatedOnesAgain) {
  Window w(allocationcheck::windowDescriptor());
  w.c().setTicked(n::CostGroups, w.entries(n::CostGroups).indexOf("ADM"), true);
  EXPECT_EQ(w.entries(n::CostCentres), QStringList{"SEDIU"});
  w.c().setTicked(n::CostCentres, 0, true);
  w.c().setText(n::Item, QStringLiteral("Zacuscă 800g"));
  w.c().setListIndex(n::Scope, 1);
  for (const QString& l : {n::CostGroups, n::CostCentres, n::RevenueGroups, n::RevenueCentres}) {
    EXPECT_TRUE(w.c().locked(l)) << l.toStdString();
    for (int i = 0; i < w.c().listCount(l); ++i) EXPECT_FALSE(w.c().ticked(l, i)) << l.toStdString();
  }
  EXPECT_EQ(w.sorted(n::CostCentres), (QStringList{"BRUT", "SEDIU"}));  // every centre again, unticked
  EXPECT_EQ(w.c().text(n::Item), QString());
  EXPECT_TRUE(w.c().locked(n::Item));
  EXPECT_TRUE(w.c().locked(n::Accounts));
  EXPECT_EQ(w.c().listCount(n::Accounts), 3);
  w.c().setListIndex(n::Scope, 0);
  for (const QString& l : {n::CostGroups, n::Accounts, n::Item}) EXPECT_FALSE(w.c().locked(l)) << l.toStdString();
  // A group without centres leaves its list empty.
  w.c().setTicked(n::CostGroups, w.entries(n::CostGroups).indexOf("GOL"), true);
  EXPECT_EQ(w.entries(n::CostCentres), QStringList());
}

TEST(CentreWindow, EscAsksBeforeLeavingButNotFromTheItemField) {
  Window w(costpivot::windowDescriptor());
  w.h.services.reply = 7;  // No
  EXPECT_EQ(w.h.keyDown(n::Kinds, frame::key::Esc), 0);
  ASSERT_EQ(w.h.services.messages.size(), 1);
  EXPECT_EQ(w.h.services.messages[0].prompt, QStringLiteral("Doriti sa parasiti raportul?"));
  EXPECT_EQ(w.h.services.messages[0].icon, 32);
  EXPECT_EQ(w.h.services.messages[0].buttons, 4);
  EXPECT_EQ(w.h.services.messages[0].title, QStringLiteral("Raport Centre Cost/Venit"));
  EXPECT_FALSE(w.h.services.closed);
  EXPECT_EQ(w.c().focused(), frame::ctl::Criterion);
  w.h.keyDown(n::Item, frame::key::Esc);
  EXPECT_EQ(w.h.services.messages.size(), 1);
  EXPECT_TRUE(w.h.services.closed);
  Window yes(allocationcheck::windowDescriptor());
  yes.h.services.reply = 6;
  yes.h.fc.click(frame::ctl::Exit);
  EXPECT_TRUE(yes.h.services.closed);
}

TEST(CentreWindow, ACurrencyRunStopsOnDaysWithoutARateAndLeiRunsTheCrosstab) {
  Window w(costpivot::windowDescriptor());
  w.c().setDate(n::From, day(1, 1));
  w.c().setDate(n::To, day(12, 31));
  w.c().setListIndex(n::Currency, 1);  // EUR
  w.h.fc.click(frame::ctl::Run);
  EXPECT_TRUE(w.h.services.shown.isEmpty());
  ASSERT_FALSE(w.h.services.messages.isEmpty());
  EXPECT_EQ(w.prompts().last().section('\n', 0, 0), QStringLiteral("Atentie  nu este introdus cursul valutar pentru 3 zile,"));
  EXPECT_EQ(w.h.services.messages.last().title, QStringLiteral("Curs valutar incomplet introdus"));
  EXPECT_EQ(w.c().focused(), n::Currency);
  // In lei: the plan of the daily crosstab; the hidden panel's "Furnizori" narrows nothing.
  w.c().setListIndex(n::Currency, 0);
  w.h.fc.click(frame::ctl::Run);
  ASSERT_EQ(w.h.services.shown.size(), 1);
  const frame::RunPlan& p = w.h.services.shown[0];
  EXPECT_EQ(p.reportObject, QStringLiteral("CRCentreTotal"));
  EXPECT_EQ(p.texts, (QList<QPair<QString, QString>>{{"Text1", "Raport Zilnic Centre Profit"}, {"Text2", "= Valori exprimate in Lei ="}}));
  EXPECT_EQ(p.unbound.value(0).second.toInt(), 0);
  EXPECT_FALSE(p.statement.text.contains(QStringLiteral("Furnizori P")));
  EXPECT_FALSE(p.exportButton);
}

// The Enter lookups of the item, product and partner fields on the fixture, each value a parameter.
TEST(CentreWindow, LookupsListWhatTheFiltersAllow) {
  struct Case {
    const char* what;
    std::function<void(Window&)> set;
    QString field;
    QString typed;
    QString rows;  // "code name" joined by " | "; empty: nothing found
  };
  const auto kinds = [](QList<int> k) { return [k](Window& w) { w.tickKinds(k); }; };
  const Case cases[] = {
      {"items of 1 to 15 March, by name", [](Window&) {}, n::Item, {},
       "P1 Făină albă de grâu | 628 Pază și protecție | P2 Zacuscă 800g"},
      {"an item typed whole", [](Window&) {}, n::Item, "Zac", {}},
      {"an item typed as a prefix", [](Window&) {}, n::Item, "Zac/", "P2 Zacuscă 800g"},
      {"the items of the expense notes alone", kinds({1}), n::Item, {}, "628 Pază și protecție"},
      {"supplier types", kinds({0}), n::PartnerType, {}, "IN Interni"},
      {"client types", kinds({3}), n::PartnerType, {}, "EN En-gros"},
      {"supplier categories", kinds({0}), n::PartnerCategory, {}, "MARFA Mărfuri"},
      {"client accounts", kinds({3}), n::PartnerAccount, {}, "4111.1 Clienți interni"},
      {"clients, a client without a name too", kinds({3}), n::Partner, {},
       QStringLiteral("CL-ȚĂRANU ") + QString::fromUtf8(centres_fixture::kClientName) + QStringLiteral(" | CL-ANONIM ")},
      {"a supplier by a part of its name", kinds({0}), n::Partner, "/Câmpina/",
       QStringLiteral("FZ-MOARA ") + QString::fromUtf8(centres_fixture::kSupplierName)},
      {"product types of a category", [](Window& w) { w.tickKinds({0}); w.c().setListIndex(n::Category, 1); }, n::ProductType, {},
       "MAT Materiale Stocate cu NIR"},
      {"products by name", kinds({0}), n::Product, "/", "P1 Făină albă de grâu | P2 Zacuscă 800g"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Window w(costpivot::windowDescriptor());
    k.set(w);
    w.h.services.messages.clear();
    if (!k.typed.isEmpty()) w.h.type(k.field, k.typed);
    w.c().setFocus(k.field);
    w.h.keyDown(k.field, frame::key::Enter);
    QStringList rows;
    if (w.c().visible(frame::ctl::GridFrame)) {
      ado::RecordsetPtr rs = w.h.fc.pickRecordset();
      for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        rows << rs->fields()[0].Value().toString() + QLatin1Char(' ') + rs->fields()[1].Value().toString();
    } else {
      EXPECT_EQ(w.prompts(), QStringList{QStringLiteral("Nu s-au gasit Inregistrari !!")});
    }
    EXPECT_EQ(rows.join(QStringLiteral(" | ")), k.rows);
  }
}

// The accounts follow the period: a date left unchanged keeps the list and its ticks, a changed one reads it
// again. The item lookup refuses while no kind is ticked.
TEST(CentreWindow, AccountsFollowThePeriodAndTheItemNeedsAKind) {
  Window w(allocationcheck::windowDescriptor());
  w.c().setTicked(n::Accounts, 0, true);
  w.h.fc.gotFocus(n::To);
  w.h.fc.lostFocus(n::To);
  EXPECT_TRUE(w.c().ticked(n::Accounts, 0));
  w.c().setDate(n::To, day(12, 31));
  w.h.fc.lostFocus(n::To);
  EXPECT_EQ(w.entries(n::Accounts), (QStringList{"601, Cheltuieli cu materiile prime", "628",
                                                 "707, Venituri din vânzarea mărfurilor", "765, Venituri din diferențe de curs valutar"}));
  EXPECT_FALSE(w.c().ticked(n::Accounts, 0));
  w.tickKinds({});
  w.h.services.messages.clear();
  w.h.type(n::Item, QStringLiteral("Zac/"));
  w.h.keyDown(n::Item, frame::key::Enter);
  EXPECT_EQ(w.prompts(), QStringList{c::NoKindMessage});
  EXPECT_EQ(w.c().text(n::Item), QString());
  EXPECT_EQ(w.c().focused(), n::Kinds);
  EXPECT_FALSE(w.c().visible(frame::ctl::GridFrame));
}

// An item typed and not picked from its list refuses the run of either report and names the field; emptied, the
// report runs.
TEST(CentreWindow, AnItemTypedWithoutAPickIsRefused) {
  for (const frame::WindowDescriptor& d : {allocationcheck::windowDescriptor(), costpivot::windowDescriptor()}) {
    Window w(d);
    w.h.type(n::Item, QStringLiteral("Cafea măcinată"));
    w.h.services.messages.clear();
    w.h.fc.click(frame::ctl::Run);
    EXPECT_EQ(w.prompts(), QStringList{QStringLiteral(" Urmatoarele filtrari au fost modificate ulterior selectiei:\r\n"
                                                      " - Denumire Ch./Venit\r\n Pentru a putea continua repetati selectiile! ")});
    EXPECT_TRUE(w.h.services.shown.isEmpty());
    w.h.type(n::Item, QString());
    w.h.services.messages.clear();
    w.h.fc.click(frame::ctl::Run);
    EXPECT_EQ(w.h.services.shown.size(), 1) << w.prompts().join('|').toStdString();
  }
}

// A run that cannot hand its report to the viewer gives the filters back with the error under "EROARE!".
TEST(CentreWindow, AFailedRunIsToldAndTheFiltersComeBack) {
  Window w(allocationcheck::windowDescriptor());
  w.h.services.showFails = true;
  w.h.fc.click(frame::ctl::Run);
  ASSERT_FALSE(w.h.services.messages.isEmpty());
  EXPECT_EQ(w.h.services.messages.last().title, QStringLiteral("EROARE!"));
  EXPECT_TRUE(w.c().visible(frame::ctl::Filters));
  EXPECT_TRUE(w.c().enabled(frame::ctl::Run));
}

}  // namespace
