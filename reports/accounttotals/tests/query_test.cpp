// The trial balance's arguments, statement choice and layout settings, from the window's filters.
#include "reports/accounttotals/query.h"

#include <gtest/gtest.h>

using namespace accounttotals;

namespace {

Filters base() {
  Filters f;
  f.from = QDate(2026, 1, 1);
  f.to = QDate(2026, 6, 30);
  return f;
}

}  // namespace

TEST(AccountTotalsQuery, FiltersBecomeTheFunctionAndItsArguments) {
  struct Case {
    const char* what;
    std::function<void(Filters&)> set;
    QString function;
    QVariantList args5to11;
  };
  const QList<Case> cases = {
      {"nothing filled", [](Filters&) {}, "dbo.RulajeContLei", {"%", "%", "%", "%", "%", "%", "8%"}},
      {"equal to 4111", [](Filters& f) { f.account = "4111"; }, "dbo.RulajeContLei", {"4111", "%", "%", "%", "%", "%", "8%"}},
      {"starts with 4111", [](Filters& f) { f.account = "4111"; f.operatie = frame::ledger::kStartsWith; },
       "dbo.RulajeContLei", {"4111%", "%", "%", "%", "%", "%", "8%"}},
      {"starts with, empty account", [](Filters& f) { f.operatie = frame::ledger::kStartsWith; },
       "dbo.RulajeContLei", {"%", "%", "%", "%", "%", "%", "8%"}},
      {"class, subclass, journal JB, class 8",
       [](Filters& f) { f.grupa = "4"; f.subgrupa = "41"; f.journal = "JB"; f.class8 = true; },
       "dbo.RulajeContLei", {"%", "%", "4", "41", ",JB,", "%", ","}},
      {"ROL", [](Filters& f) { f.currency = "ROL"; f.currencyIndex = 1; }, "dbo.RulajeContLei",
       {"%", "%", "%", "%", "%", "ROL", "8%"}},
      {"a currency column", [](Filters& f) { f.currency = "EUR"; f.currencyIndex = 2; }, "dbo.FisaContVAL",
       {"%", "%", "%", "%", "%", "EUR", "8%"}},
  };
  for (const Case& k : cases) {
    Filters f = base();
    k.set(f);
    EXPECT_EQ(function(f), k.function) << k.what;
    const QVariantList args = functionArguments(f);
    ASSERT_EQ(args.size(), 11) << k.what;
    EXPECT_EQ(args.mid(0, 4), (QVariantList{"2024-01-01", "2025-12-31", "2026-01-01", "2026-06-30"})) << k.what;
    EXPECT_EQ(args.mid(4), k.args5to11) << k.what;
    // Every value travels as a parameter: the statement holds none of them.
    const frame::Statement st = composeStatement(f);
    EXPECT_TRUE(st.text.contains(k.function + "(?,?,?,?,?,?,?,?,?,?,?) F")) << k.what;
    EXPECT_EQ(st.params.mid(st.params.size() - 11), args) << k.what;
    EXPECT_EQ(st.text.count('?'), st.params.size()) << k.what;
  }
}

TEST(AccountTotalsQuery, TheLayoutGetsItsSectionsValuesAndTexts) {
  struct Case {
    const char* what;
    int kind, opening;
    QDate from;
    bool classTotals, subclassTotals;
    QString layout;
    QStringList suppressed;
    QVariant boolValue, solduri;  // invalid: not set
    QString caption;              // what the opening columns are headed: "Sold Initial" or "Rulaj Initial"
  };
  const QDate jan1(2026, 1, 1), mar1(2026, 3, 1), nextJan1(2027, 1, 1);
  const QString balances = "Sold Initial", turnovers = "Rulaj Initial";
  // The opening columns hold balances from 1 January of the financial year (the opening entries) or when
  // asked for, turnovers otherwise; the captions say which, in both layouts.
  const QList<Case> cases = {
      {"synthetic, no class totals, from 1 January", kSynthetic, kOpeningTurnovers, jan1, false, false,
       "CRBalantaSintetica", {"Section2"}, 1, {}, balances},
      {"synthetic with class totals, March", kSynthetic, kOpeningTurnovers, mar1, true, false,
       "CRBalantaSintetica", {}, {}, {}, turnovers},
      {"synthetic, opening balances, March", kSynthetic, kOpeningBalances, mar1, true, false,
       "CRBalantaSintetica", {}, {}, {}, balances},
      {"synthetic from 1 January of the next year", kSynthetic, kOpeningTurnovers, nextJan1, true, false,
       "CRBalantaSintetica", {}, {}, {}, turnovers},
      {"analytic, no totals, from 1 January", kAnalytic, kOpeningTurnovers, jan1, false, false,
       "CRBalantaAnalitica", {"Section5", "Section2"}, 2, 1, balances},
      {"analytic, opening balances, March", kAnalytic, kOpeningBalances, mar1, true, true,
       "CRBalantaAnalitica", {}, {}, 1, balances},
      {"analytic, class totals, March", kAnalytic, kOpeningTurnovers, mar1, true, false,
       "CRBalantaAnalitica", {"Section5"}, 1, {}, turnovers},
      {"analytic, both totals", kAnalytic, kOpeningTurnovers, mar1, true, true, "CRBalantaAnalitica", {}, {}, {},
       turnovers},
  };
  for (const Case& k : cases) {
    Filters f = base();
    f.kind = k.kind;
    f.opening = k.opening;
    f.from = k.from;
    f.to = QDate(2027, 1, 31);
    f.classTotals = k.classTotals;
    f.subclassTotals = k.subclassTotals;
    const Plan p = composePlan(f, 2026, "SC ŢĂRANU ȘI FIII SRL");
    EXPECT_EQ(p.run.reportObject, k.layout) << k.what;
    EXPECT_EQ(p.run.suppressed, k.suppressed) << k.what;
    EXPECT_TRUE(bool(p.run.prepare)) << k.what;
    QHash<QString, QVariant> unbound;
    for (const auto& [field, v] : p.run.unbound) unbound[field] = v;
    QHash<QString, QString> texts;
    for (const auto& [object, t] : p.run.texts) texts[object] = t;
    EXPECT_EQ(unbound.value("Bool"), k.boolValue) << k.what;
    EXPECT_EQ(unbound.value("Solduri"), k.solduri) << k.what;
    EXPECT_EQ(texts.value("Text5"), k.caption + "\r\nDebitor") << k.what;
    EXPECT_EQ(texts.value("Text10"), k.caption + "\r\nCreditor") << k.what;
    EXPECT_EQ(unbound.value("Societate"), QVariant("SC ŢĂRANU ȘI FIII SRL 2026")) << k.what;
    EXPECT_EQ(unbound.value(k.kind == kSynthetic ? "UnboundString6" : "UnboundString7"), QVariant("Echivalent ROL"))
        << k.what;
    EXPECT_EQ(texts.value("Text2"), QString("= %1 - 31/01/2027 =").arg(k.from.toString("dd/MM/yyyy"))) << k.what;
  }
}

TEST(LedgerArguments, JournalValueAndItsLimit) {
  EXPECT_EQ(frame::ledger::journalValue({}), "%");
  EXPECT_EQ(frame::ledger::journalValue({"JB", "OD"}), ",JB,OD,");
  const QString all = frame::ledger::journalValue(frame::ledger::journals());
  EXPECT_EQ(all, ",JB,RC,JV,JC,OD,GI,GP,GV,GC,GD,");
  EXPECT_EQ(all.size(), 31);
  EXPECT_TRUE(frame::ledger::checkedJournalValue(frame::ledger::journals()).has_value());
  QStringList many = frame::ledger::journals();
  many << "X1" << "X2" << "X3" << "X4" << "X5" << "X6" << "X7";  // 52 characters
  EXPECT_FALSE(frame::ledger::checkedJournalValue(many).has_value());
}
