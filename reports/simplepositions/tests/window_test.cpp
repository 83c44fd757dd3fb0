// The current balance window: where it differs from the balance window at a date, the rate check
// before a run, the run it hands the report engine, the report's decimals, and the partner card up to
// 31 January of the next year.
#include "platform/ado/ado.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/balancewindow.h"
#include "reports/simplepositions/descriptor.h"
#include "reports/simplepositions/query.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;
using frame::balance::ClientKind;
using frame::balance::SupplierKind;

namespace {

const WindowDescriptor& D() { return simplepositions::windowDescriptor(); }

// The services answering the rate check's statements from a table of their answers, and its question.
struct RateServices : FakeServices {
  QList<QList<QStringList>> answers;  // one table per statement, in order
  int answer = 6;
  ado::RecordsetPtr openRecordset(const Statement& st) override {
    lookups << st;
    if (answers.isEmpty()) return rows({{"x"}});
    return rows(answers.takeFirst());
  }
  int message(const QString& prompt, int icon, int buttons, const QString& title) override {
    FakeServices::message(prompt, icon, buttons, title);
    return answer;
  }
};

}  // namespace

TEST(SimplePositionsWindow, TheWindowWithoutDateAndSortList) {
  for (const QString& kind : {ClientKind, SupplierKind}) {
    checkLookupMoves(D(), kind,
                     {{"txtTipClient", "txtCatClient", "cmbTipRaport"}, {"txtCodBanca", "CmbValuta", "txtCodAgent"}});
    checkEditedAfterChoice(D(), kind,
                           {{"txtCodClient", "Denumire Client"}, {"txtCodAgent", "Denumire Agent"}, {"txtCodBanca", "Filtare Cont"}});
  }
  checkKeys(D(), ClientKind,
            {{"cmbTipRaport", key::Enter, "txtTipClient"},
             {"cmbTipRaport", key::Tab, "txtTipClient"},
             {"CmbValuta", key::Down, "Raport", true, [](Harness& h) { h.controls.setListIndex("CmbValuta", 0); }},
             {"Raport", key::Left, "CmbValuta"}});

  Harness h(D());
  h.services.lookupRows = {{"Data", "Validat", "EUR", "USD"}};
  h.load(ClientKind, QDate(2026, 3, 15));
  EXPECT_EQ(h.fc.caption(), "Balanta Curenta Clienti");
  EXPECT_EQ(h.controls.at("CmbValuta").items, (QStringList{"Lei", "EUR", "USD"}));
  EXPECT_EQ(h.controls.text("CmbValuta"), "Lei");
  EXPECT_EQ(h.controls.at("cmbTipRaport").items, QStringList{"Balanta curenta"});
  // Clients: the active ones alone, no category join, accounts beginning with 5311 offered too.
  h.services.lookupRows = {{"Cod Client", "Denumire Client"}, {"1", "x"}};
  h.keyDown("txtCodClient", key::Enter);
  h.keyDown("txtCodBanca", key::Enter);
  ASSERT_EQ(h.services.lookups.size(), 3);
  EXPECT_TRUE(h.services.lookups[1].text.contains("FROM Magazine WHERE Inactiv = 0")) << h.services.lookups[1].text.toStdString();
  EXPECT_FALSE(h.services.lookups[2].text.contains("5311"));

  // The filters come back only while the viewer is idle.
  int esc = key::Esc;
  h.fc.keyPress("Grid", esc);
  h.services.busy = true;
  h.controls.setVisible("frmEnable", false);
  h.fc.click("cmdViz");
  EXPECT_FALSE(h.controls.visible("frmEnable"));
  h.services.busy = false;
  h.fc.click("cmdViz");
  EXPECT_TRUE(h.controls.visible("frmEnable"));

  Harness s(D());
  s.services.lookupRows = {{"Data", "Validat", "EUR"}};
  s.load(SupplierKind);
  EXPECT_EQ(s.fc.caption(), "Balanta Furnizori");
}

// (currency, rated days, days without a rate, answer) -> whether the report runs, what the user is asked
// or told, and the rate the report divides by.
TEST(SimplePositionsWindow, TheRateCheckBeforeTheRun) {
  struct Case {
    QString currency;
    QList<QList<QStringList>> answers;
    int answer;
    bool runs;
    QString message;  // the one message, or empty
    QString note;     // CurrencyNoteField of the run
  };
  const QList<Case> cases = {
      {"Lei", {}, 6, true, {}, " = in lei = "},
      {"EUR", {{{"n"}, {"12"}}, {{"Zi"}}, {{"Data", "EUR"}, {"2026-12-15", "4.975"}}}, 6, true, {},
       " = in EUR la cursul: 4,975 lei, din data: 15/12/2026 = "},
      // A day with sales and no rate row: asked, Yes runs at the latest rate, No stops.
      {"EUR", {{{"n"}, {"12"}}, {{"Zi"}, {"2026-03-14"}}, {{"Data", "EUR"}, {"2026-12-15", "4.975"}}}, 6, true,
       "Atentie  nu este introdus cursul valutar pentru 1 zile,\r\nincepand cu data de 14/03/2026\r\nSe va folosi cel mai recent "
       "curs!Doriti sa continuati ?",
       " = in EUR la cursul: 4,975 lei, din data: 15/12/2026 = "},
      {"EUR", {{{"n"}, {"12"}}, {{"Zi"}, {"2026-03-14"}, {"2026-04-01"}}}, 7, false,
       "Atentie  nu este introdus cursul valutar pentru 2 zile,\r\nincepand cu data de 14/03/2026\r\nSe va folosi cel mai recent "
       "curs!Doriti sa continuati ?",
       {}},
      // No rate above 0 on any day: the run stops and says why.
      {"USD", {{{"n"}, {"0"}}}, 6, false,
       "Cursul valutar cel mai recent este 0 sau nu aveti introdus nici un curs valutar pentru moneda: USD", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.currency + " " + c.message).toStdString());
    MemoryControls controls;
    RateServices services;
    services.controls = &controls;
    FrameController fc(D(), controls, services);
    controls.onChange = [&fc](const QString& n) { fc.changed(n); };
    services.answers = {{{"Data", "Validat", "EUR", "USD"}}};
    fc.load(ClientKind, QDate(2026, 12, 17), {});
    controls.setListIndex("CmbValuta", controls.at("CmbValuta").items.indexOf(c.currency));
    services.answers = c.answers;
    services.answer = c.answer;
    fc.click("Raport");
    EXPECT_EQ(services.shown.size(), c.runs ? 1 : 0);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(services.messages.isEmpty()) << services.messages.first().prompt.toStdString();
    } else {
      ASSERT_EQ(services.messages.size(), 1);
      EXPECT_EQ(services.messages.first().prompt, c.message);
    }
    if (!c.runs) {
      EXPECT_EQ(controls.focused(), "CmbValuta");
      EXPECT_TRUE(controls.enabled("Raport"));
      continue;
    }
    const RunPlan& p = services.shown.first();
    EXPECT_TRUE(p.unbound.contains(qMakePair(QString("CurrencyNoteField"), QVariant(c.note))));
    EXPECT_TRUE(p.unbound.contains(qMakePair(QString("PeriodFormula"), QVariant("Curenta"))));
    // The rate travels as a parameter, three times; lei divide by nothing.
    EXPECT_EQ(p.statement.params.count(4.975), c.currency == "Lei" ? 0 : 3);
  }
}

TEST(SimplePositionsWindow, TheStatementOfTheCurrentBalances) {
  struct Case {
    simplepositions::Current c;
    QStringList contains;
    QStringList lacks;
  };
  simplepositions::Current lei;
  simplepositions::Current sup;
  sup.supplier = true;
  sup.zeroBalances = true;
  sup.filter.agent = "9";
  sup.filter.account = "401.01";
  const QList<Case> cases = {
      {lei,
       {"FROM dbo.Magazine P with(nolock) INNER JOIN dbo.[Categorie Client] K", "INNER JOIN [Statistica Terti] S",
        "LEFT OUTER JOIN CapIncasari R", "R.EC IN (116, 117, 118, 119, 120, 122)", "S.Luna = 13", "ROUND(S.Sold, 0) <> 0",
        "ORDER BY P.Magazin"},
       {"5311", "/ ?"}},
      {sup,
       {"FROM dbo.Furnizori P", "[Statistica Furnizori] S", "CapPlati R", "R.EC IN (106, 107, 108, 109, 110, 121)",
        "K.Cont = ? AND P.Agent = ?"},
       {"ROUND"}},
  };
  for (const Case& c : cases) {
    const Statement st = simplepositions::currentStatement(c.c);
    for (const QString& s : c.contains) EXPECT_TRUE(st.text.contains(s)) << s.toStdString() << "\n" << st.text.toStdString();
    for (const QString& s : c.lacks) EXPECT_FALSE(st.text.contains(s)) << s.toStdString();
  }
  EXPECT_EQ(simplepositions::currentStatement(sup).params, (QVariantList{"401.01", 9}));
}

TEST(SimplePositionsReport, ACurrencyReportShowsBaniTheLeiOneItsDesign) {
  const auto render = [](const QString& currency) {
    simplepositions::Current c;
    c.currency = currency;
    c.rate = 4.975;
    c.rateDate = QDate(2026, 12, 15);
    const RunPlan plan = simplepositions::runPlan(c);
    auto rpt = report::Report::fromResource(":/simplepositions/reports/CRBalantaS.json");
    plan.prepare(*rpt);
    for (const auto& [name, value] : plan.unbound) rpt->setFormula(name, value);
    rpt->setDataSource(std::make_shared<report::MemoryRows>(
        QStringList{"Cod", "Denumire", "Sold", "Previziuni", "SFA"},
        QVector<QVariantList>{{"CL-1", "Întreprinderea Individuală Ştefan Ţăranu – Brașov", 104.7236, 40.201, 64.5226}}));
    return rpt->render()->pageText(0);
  };
  const QString eur = render("EUR");
  for (const QString& shown : QStringList{"Curenta", " = in EUR la cursul: 4,975 lei, din data: 15/12/2026 = ", "104,72", "40,20", "64,52"})
    EXPECT_TRUE(eur.contains(shown)) << shown.toStdString() << "\n" << eur.toStdString();
  EXPECT_TRUE(render("Lei").contains(" = in lei = "));
}
