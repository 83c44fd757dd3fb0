// The trial balance window: its tables through the frame's checks, its load, the balance-kind rule,
// the run it hands the report engine, and the click on a shown line that opens the account sheet.
#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/registry.h"
#include "platform/report/document.h"
#include "reports/accounttotals/drilldown.h"
#include "reports/accounttotals/window.h"
#include "reports/frame/testkit/checks.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return accounttotals::windowDescriptor(); }

const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };

}  // namespace

TEST(AccountTotalsWindow, LookupTablesOfTheTrialBalance) {
  checkCascades(D(), {}, {{"txtGrupa", {"txtSubgrupa", "txtCont"}}, {"txtSubgrupa", {"txtCont"}}, {"txtCont", {}}});
  checkChoices(D(), {},
               {
                   {"txtGrupa", "Grupe Conturi", "Clase Conturi", 1, {}, {}, "txtSubgrupa"},
                   {"txtSubgrupa", "Subgrupe Conturi", "Subclase Conturi", 1, {}, {}, "txtCont"},
                   {"txtCont", "Conturi", "Conturi", 1, {}, {}, "cmbDeviza"},
               });
  checkLookupMoves(D(), {},
                   {{"txtGrupa", "txtSubgrupa", "LaData"}, {"txtSubgrupa", "cmbOperatie", "txtGrupa"},
                    {"txtCont", "cmbDeviza", "cmbOperatie"}});
  checkEditedAfterChoice(D(), {}, {{"txtGrupa", "Clasa"}, {"txtSubgrupa", "Subclasa"}, {"txtCont", "Cont"}});
}

TEST(AccountTotalsWindow, KeyboardChainOfTheOtherControls) {
  checkKeys(D(), {},
            {
                // The first control has nothing before it.
                {"cmbTipBalanta", key::Up, {}, true, at("cmbTipBalanta", 0)},
                {"cmbTipBalanta", key::Left, {}, true},
                {"cmbTipBalanta", key::Tab, "cmbSolduri"},
                {"cmbTipBalanta", key::Down, {}, false, at("cmbTipBalanta", 0)},
                {"cmbSolduri", key::Left, "cmbTipBalanta"},
                {"DeLaData", key::Enter, "LaData"},
                {"LaData", key::Tab, "txtGrupa"},
                {"cmbOperatie", key::Right, "txtCont"},
                {"cmbDeviza", key::Tab, "cmbJurnal"},
                {"cmbJurnal", key::Enter, "Raport"},
                {"Raport", key::Up, "cmbJurnal"},
                {"cmbVizual", key::Tab, "chk8"},
                {"chk8", key::Up, "cmbVizual"},
                {"chkClasa", key::Down, "chkSubclasa"},
                // Up on a check box goes back whatever the balance kind (a locked box included).
                {"chkSubclasa", key::Up, "chkClasa", true, at("cmbTipBalanta", 0)},
                {"chkSubclasa", key::Tab, "cmdExit"},
                {"chkClasa", key::Esc, {}, true, {}, true},
                {"cmdExit", key::Up, "chkSubclasa"},
                {"cmdExit", key::Right, {}, true},
            });
}

TEST(AccountTotalsWindow, LoadFillsTheListsDatesAndTheBalanceKindRule) {
  struct Case {
    QDate working;
    QDate to;
  };
  // Inside the year, in January of the next, past it, before it.
  const QList<Case> cases = {{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                             {QDate(2027, 1, 31), QDate(2027, 1, 31)},
                             {QDate(2027, 2, 1), QDate(2026, 1, 1)},
                             {QDate(2025, 12, 31), QDate(2026, 1, 1)}};
  for (const Case& c : cases) {
    Harness h(D());
    h.services.lookupRows = {{"Data", "Validat", "EUR", "USD"}};
    h.load({}, c.working);
    EXPECT_EQ(h.controls.date("DeLaData"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("LaData"), c.to) << c.working.toString().toStdString();
  }
  Harness h(D());
  h.services.lookupRows = {{"Data", "Validat", "EUR", "USD"}};
  h.load({});
  EXPECT_EQ(h.fc.caption(), "Balanta Contabila");
  EXPECT_EQ(h.controls.at("cmbDeviza").items, (QStringList{"Echivalent ROL", "ROL", "EUR", "USD"}));
  EXPECT_EQ(h.controls.at("cmbJurnal").items.value(0), "");
  EXPECT_EQ(h.controls.at("cmbJurnal").items.value(10), "GD");
  EXPECT_EQ(h.controls.text("cmbSolduri"), "cu Rulaje Initiale");
  EXPECT_FALSE(h.controls.visible("lblCarteMare"));
  EXPECT_EQ(h.controls.focused(), "cmbTipBalanta");
  // "Totaluri subclasa" only on the analytic balance.
  EXPECT_TRUE(h.controls.locked("chkSubclasa"));
  h.controls.setListIndex("cmbTipBalanta", 1);
  EXPECT_FALSE(h.controls.locked("chkSubclasa"));
  h.controls.setValue("chkSubclasa", 1);
  h.controls.setListIndex("cmbTipBalanta", 0);
  EXPECT_EQ(h.controls.value("chkSubclasa"), 0);
  EXPECT_TRUE(h.controls.locked("chkSubclasa"));
  h.controls.setListIndex("cmbTipBalanta", 1);
  EXPECT_EQ(h.controls.value("chkSubclasa"), 0);
}

TEST(AccountTotalsWindow, TheRunHandsTheEngineTheBalanceOfTheFilters) {
  Harness h(D());
  h.services.lookupRows = {{"Data", "Validat", "EUR"}};
  h.load({});
  h.services.lookupRows = {{"DenumireS"}, {"SC BALANȚA ȘI FIII SRL"}};
  h.controls.setListIndex("cmbTipBalanta", 1);
  h.controls.setValue("chkClasa", 1);
  h.controls.setListIndex("cmbDeviza", 2);  // EUR
  h.controls.setListIndex("cmbJurnal", 10);  // GD
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages.last().prompt.toStdString());
  const RunPlan& p = h.services.shown.first();
  EXPECT_TRUE(p.statement.text.contains("dbo.FisaContVAL("));
  EXPECT_EQ(p.reportObject, "CRBalantaAnalitica");
  EXPECT_EQ(p.suppressed, QStringList{"Section5"});
  EXPECT_TRUE(bool(p.prepare));
  EXPECT_TRUE(p.unbound.contains(qMakePair(QString("UnboundString7"), QVariant("EUR"))));
  EXPECT_TRUE(p.unbound.contains(qMakePair(QString("Societate"), QVariant("SC BALANȚA ȘI FIII SRL 2026"))));
  EXPECT_TRUE(p.statement.params.contains(",GD,"));
}

// ------------------------------------------------------------------------------ opening the sheet
namespace {

// The account sheet as the drill-down creates it: records the arguments of its Apel.
class FakeSheet : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  static inline QVariantList last;
  static inline int calls = 0;
  Q_INVOKABLE void Apel(ado::Connection* nConn, const QDateTime& DataPro, const QString& nSoc, int IdSoc, bool Tip,
                        const QString& Cont, const QDateTime& argDeLaData, const QDateTime& argLaData, short Valuta,
                        uchar Registru) {
    ++calls;
    last = {QVariant::fromValue(nConn), DataPro.date(), nSoc, IdSoc, Tip, Cont, argDeLaData.date(), argLaData.date(),
            int(Valuta), int(Registru)};
  }
};

// The message service answering every question with `answer`.
struct Answering : FakeServices {
  int answer = 6;
  int message(const QString& prompt, int icon, int buttons, const QString& title) override {
    FakeServices::message(prompt, icon, buttons, title);
    return answer;
  }
};

report::ClickInfo click(const QString& section, const QList<QPair<QString, QString>>& fields) {
  report::ClickInfo info;
  info.section = section;
  for (const auto& [name, text] : fields) info.fields.append(report::ClickedField{name, text, text});
  return info;
}

}  // namespace

TEST(AccountTotalsWindow, AClickedLineAsksAndOpensTheSheetLateBound) {
  using namespace accounttotals;
  com::ScopedFactory sheet("AccountSheet.clsAccountSheet", [](QObject* p) { return new FakeSheet(p); });
  ado::Connection conn;
  const SheetCaller caller{&conn, QDateTime(QDate(2026, 3, 15), QTime()), "SC BALANȚA ȘI FIII SRL", 7};
  Filters shown;
  shown.from = QDate(2026, 2, 1);
  shown.to = QDate(2026, 2, 28);
  shown.currency = "ROL";
  shown.currencyIndex = 1;
  shown.journal = "JC";
  const QList<QPair<QString, QString>> amounts = {{"TotalSID_2", "0"},  {"TotalSIC_2", "0"}, {"TotalRCD_2", "10"},
                                                  {"TotalRCC_2", "0"},  {"TotalTSD_2", "10"}, {"TotalTSC_2", "0"}};
  struct Case {
    int kind;
    report::ClickInfo info;
    int answer;
    QString question;  // empty: nothing asked
    bool opens;
    bool tip;
    QString cont;
  };
  const QList<Case> cases = {
      {kSynthetic, click("Section4", {{"TitluCont", "Furnizori"}, {"SID", "0"}, {"Cont", "401*"}}), 6,
       "Doriti vizualizarea fisei contului 401*?", true, true, "401*"},
      {kSynthetic, click("Section2", {{"TotalSID_1", "0"}, {"TotalClasa", "Total clasa 4"}}), 6,
       "Doriti vizualizarea fiselor conturilor din clasa 4?", true, true, "4*"},
      {kAnalytic, click("Section4", {{"TitluCont", "Furnizori interni"}, {"Cont", "401.01"}}), 6,
       "Doriti vizualizarea fisei contului 401.01?", true, false, "401.01"},
      {kAnalytic, click("Section5", amounts + QList<QPair<QString, QString>>{{"TotalSubClasa", "Total subclasa 40"}}), 6,
       "Doriti vizualizarea fiselor conturilor din subclasa 40?", true, true, "40*"},
      {kAnalytic, click("Section4", {{"TitluCont", "Furnizori interni"}, {"Cont", "401.01"}}), 7,
       "Doriti vizualizarea fisei contului 401.01?", false, false, {}},
      // The grand total line only shows its last value.
      {kAnalytic, click("Section11", {{"TotalGeneral", "TOTAL GENERAL"}, {"TotalSID", "500"}, {"TotalTSC", "1.210"}}), 6,
       {}, false, false, {}},
      {kAnalytic, click("Section4", {}), 6, {}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question.toStdString());
    Answering s;
    s.answer = c.answer;
    FakeSheet::calls = 0;
    shown.kind = c.kind;
    openAccountSheet(s, "Balanta Contabila", caller, shown, c.info);
    if (!c.question.isEmpty()) {
      ASSERT_EQ(s.messages.size(), 1);
      EXPECT_EQ(s.messages.first().prompt, c.question);
      EXPECT_EQ(s.messages.first().icon, 32);
      EXPECT_EQ(s.messages.first().buttons, 4);
      EXPECT_EQ(s.messages.first().title, "Balanta Contabila");
    }
    EXPECT_EQ(FakeSheet::calls, c.opens ? 1 : 0);
    if (!c.opens) continue;
    // The period, currency and journal of the report on screen.
    EXPECT_EQ(FakeSheet::last.mid(1),
              (QVariantList{QDate(2026, 3, 15), "SC BALANȚA ȘI FIII SRL", 7, c.tip, c.cont, QDate(2026, 2, 1),
                            QDate(2026, 2, 28), 2, 3}));
    EXPECT_EQ(FakeSheet::last.first().value<ado::Connection*>(), &conn);
  }
  // The grand total's value is shown, not asked about.
  Answering s;
  shown.kind = kAnalytic;
  openAccountSheet(s, "Balanta Contabila", caller, shown, cases[5].info);
  ASSERT_EQ(s.messages.size(), 1);
  EXPECT_EQ(s.messages.first().prompt, "1.210");
  EXPECT_EQ(s.messages.first().icon, 64);
}

TEST(AccountTotalsWindow, AMissingSheetComponentOpensNothingAndSaysNothing) {
  using namespace accounttotals;
  com::ScopedFactory missing("AccountSheet.clsAccountSheet", [](QObject*) -> QObject* {
    throw com::Error(429, "ActiveX component can't create object");
  });
  Answering s;
  Filters shown;
  shown.from = shown.to = QDate(2026, 1, 1);
  openAccountSheet(s, "Balanta Contabila", SheetCaller{}, shown, click("Section4", {{"TitluCont", "Casa"}, {"Cont", "5311*"}}));
  EXPECT_EQ(s.messages.size(), 1);  // the question alone
}

#include "window_test.moc"
