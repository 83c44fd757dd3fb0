// The balance window of the partner balances at a date: its tables through the frame's checks on both
// sides, the load, the lookup statements, the run it hands the report engine, the report's decimals
// and zero lines, and the click that opens the partner card late bound.
#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/registry.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/balancewindow.h"
#include "reports/positionsatdate/descriptor.h"
#include "reports/positionsatdate/query.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;
using namespace positionsatdate;
using namespace frame::balance;

namespace {

const WindowDescriptor& D() { return windowDescriptor(); }

const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };

const QString kLongClient = QStringLiteral("Societatea Agricolă Înfrățirea Țărănească Șimleu SRL");

}  // namespace

TEST(PositionsAtDateWindow, LookupTablesOnBothSides) {
  for (const QString& kind : {ClientKind, SupplierKind}) {
    SCOPED_TRACE(kind.toStdString());
    const bool supplier = kind == SupplierKind;
    // A new type or category drops the chosen partner and its code; the partner and the agent forget
    // their own codes; the account has none.
    checkCascades(D(), kind,
                  {{"txtTipClient", {"txtCodClient"}, {PartnerSlot}},
                   {"txtCatClient", {"txtCodClient"}, {PartnerSlot}},
                   {"txtCodClient", {}, {PartnerSlot}},
                   {"txtCodAgent", {}, {AgentSlot}},
                   {"txtCodBanca", {}, {}}});
    checkChoices(D(), kind,
                 {{"txtTipClient", "Tip Client", supplier ? "Tip Furnizor" : "Tip Client", 1, {}, {}, "txtCatClient"},
                  {"txtCatClient", "Categorie Client", supplier ? "Categorie Furnizor" : "Categorie Client", 1, {}, {},
                   "txtCodClient"},
                  {"txtCodClient", "Clienti", supplier ? "Furnizori" : "Clienti", 2, PartnerSlot, {}, "txtCodAgent"},
                  {"txtCodAgent", "Agenti", "Agenti", 2, AgentSlot, {}, "txtCodBanca"},
                  {"txtCodBanca", "Conturi", supplier ? "Conturi Furnizori" : "Conturi Clienti", 1, {}, {}, "CmbValuta"}});
    checkLookupMoves(D(), kind,
                     {{"txtTipClient", "txtCatClient", "cmbOrdonareRaport"},
                      {"txtCatClient", "txtCodClient", "txtTipClient"},
                      {"txtCodClient", "txtCodAgent", "txtCatClient"},
                      {"txtCodAgent", "txtCodBanca", "txtCodClient"},
                      {"txtCodBanca", "CmbValuta", "txtCodAgent"},
                      // Without the sort list the type goes back to the report kind.
                      {"txtTipClient", "txtCatClient", "cmbTipRaport",
                       [](Harness& h) { h.controls.setEnabled("cmbOrdonareRaport", false); }}});
    // The same labels on both sides; the account after another label is written as the window writes it.
    checkEditedAfterChoice(D(), kind,
                           {{"txtTipClient", "Tip Client"},
                            {"txtCatClient", "Categorie Client"},
                            {"txtCodClient", "Denumire Client"},
                            {"txtCodAgent", "Denumire Agent"},
                            {"txtCodBanca", "Filtare Cont"}});
  }
  struct Case {
    QStringList edited;
    QString listed;
  };
  const QList<Case> cases = {{{"txtCodAgent", "txtCodBanca"}, "Denumire Agent, Filtare Cont"},
                             {{"txtCodBanca"}, "Filtrare Cont"},
                             {{"txtCatClient"}, "Categorie Client"}};
  for (const Case& c : cases) {
    Harness h(D());
    h.load(ClientKind);
    h.fillAll();
    for (const QString& f : c.edited) h.controls.setDataChanged(f, true);
    h.fc.click("Raport");
    EXPECT_TRUE(h.services.shown.isEmpty());
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_TRUE(h.services.messages.first().prompt.contains("\r\n - " + c.listed + "\r\n")) << h.services.messages.first().prompt.toStdString();
  }
}

TEST(PositionsAtDateWindow, KeyboardChainOfListsButtonsAndBoxes) {
  checkKeys(D(), ClientKind,
            {
                // The report kind: first control, nothing before it; forward to the date, or to the type
                // when the date is disabled.
                {"cmbTipRaport", key::Enter, "Ladata"},
                {"cmbTipRaport", key::Right, "txtTipClient", true, [](Harness& h) { h.controls.setEnabled("Ladata", false); }},
                {"cmbTipRaport", key::Left, {}, true},
                {"cmbTipRaport", key::Up, {}, true, at("cmbTipRaport", 0)},
                {"cmbTipRaport", key::Esc, {}, true, {}, true},
                {"Ladata", key::Tab, "cmbOrdonareRaport"},
                {"Ladata", key::Down, {}, false},
                {"cmbOrdonareRaport", key::Down, {}, false, at("cmbOrdonareRaport", 0)},
                {"cmbOrdonareRaport", key::Down, "txtTipClient", true, at("cmbOrdonareRaport", 1)},
                {"cmbOrdonareRaport", key::Up, "Ladata", true, at("cmbOrdonareRaport", 0)},
                {"cmbOrdonareRaport", key::Up, {}, false, at("cmbOrdonareRaport", 1)},
                {"CmbValuta", key::Down, "Raport", true, at("CmbValuta", 0)},
                {"CmbValuta", key::Left, "txtCodBanca"},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Up, "CmbValuta"},
                {"Raport", key::Enter, {}, false},
                {"cmbVizual", key::Tab, "chkStoc"},
                {"chkStoc", key::Down, {}, true},
                {"chkStoc", key::Space, {}, false},
                {"chkStoc", key::Right, "ckkExport"},
                {"ckkExport", key::Tab, "cmdExit"},
                {"ckkExport", key::Left, "chkStoc"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Up, "ckkExport"},
                {"cmdExit", 'A', {}, true},
                {"cmdViz", key::Down, "Command1"},
                {"cmdViz", key::Space, {}, false},
                {"cmdViz", 'X', {}, true},
                {"cmdViz", key::Esc, {}, true, {}, true},
            });
}

TEST(PositionsAtDateWindow, LoadSetsTheDateListsAndTheSupplierCaptions) {
  struct Case {
    QDate working;
    QDate shown;
  };
  // Inside the year, the last accepted day, before the year and after the range: the last day.
  for (const Case& c : QList<Case>{{QDate(2026, 6, 30), QDate(2026, 6, 30)},
                                   {QDate(2027, 1, 31), QDate(2027, 1, 31)},
                                   {QDate(2025, 12, 31), QDate(2027, 1, 31)},
                                   {QDate(2027, 2, 1), QDate(2027, 1, 31)}}) {
    Harness h(D());
    h.load(ClientKind, c.working);
    EXPECT_EQ(h.controls.date("Ladata"), c.shown) << c.working.toString().toStdString();
  }
  Harness client(D());
  client.load(ClientKind);
  EXPECT_EQ(client.fc.caption(), "Balanta Clienti la Data");
  EXPECT_EQ(client.controls.at("cmbTipRaport").items, QStringList{"Balanta la data..."});
  EXPECT_EQ(client.controls.at("cmbOrdonareRaport").items, (QStringList{"Denumire Client", "Cod Client"}));
  EXPECT_EQ(client.controls.at("CmbValuta").items, QStringList{"Moneda document"});
  EXPECT_EQ(client.controls.text("CmbValuta"), "Moneda document");
  EXPECT_EQ(client.controls.focused(), "cmbTipRaport");

  Harness supplier(D());
  supplier.load(SupplierKind);
  EXPECT_EQ(supplier.fc.caption(), "Balanta Furnizori");
  EXPECT_EQ(supplier.controls.caption("frmClient"), "Filtrare Furnizor");
  EXPECT_EQ(supplier.controls.caption("lblTIpCLient"), "Tip Furnizor");
  EXPECT_EQ(supplier.controls.caption("lblCatClient"), "Categorie Furnizor");
  EXPECT_EQ(supplier.controls.caption("lblTert"), "Denumire Furnizor");
  EXPECT_EQ(supplier.controls.at("cmbOrdonareRaport").items, (QStringList{"Denumire Furnizor", "Cod Furnizor"}));
}

TEST(PositionsAtDateWindow, LookupStatementsBySideAndPatternRule) {
  struct Case {
    QString kind;
    QString field;
    QString typed;
    QStringList contains;
    QStringList lacks;
    QVariantList params;
  };
  const QString soc = QStringLiteral("Demo_2026.dbo.");
  const QList<Case> cases = {
      // Type and category: a prefix unless a slash is typed.
      {ClientKind, "txtTipClient", "EN", {"FROM Demo_2026.dbo.[Tip Client]", "[Tip Client] LIKE ?"}, {}, {"EN%"}},
      {SupplierKind, "txtCatClient", "/MAR/", {"FROM Demo_2026.dbo.[Categorie Furnizor]"}, {}, {"%MAR%"}},
      // Partner: the whole name unless slashes are typed; clients of the cash-register categories never.
      {ClientKind, "txtCodClient", "Înfrățirea", {"dbo.Magazine with(nolock) INNER JOIN dbo.[categorie client]", "NOT LIKE '5311%'"},
       {"Demo_2026.dbo.Magazine"}, {"Înfrățirea"}},
      {SupplierKind, "txtCodClient", "Moara/", {"FROM Demo_2026.dbo.Furnizori", "Inactiv = 0", "[Denumire Furnizor] LIKE ?"},
       {"5311"}, {"Moara%"}},
      {ClientKind, "txtCodAgent", "", {"FROM Demo_2026.dbo.Agenti", "Inactiv = 0"}, {"LIKE"}, {}},
      // Accounts of the categories that have partners; for clients never a 5311 account.
      {ClientKind, "txtCodBanca", "4111/", {"Demo_2026.dbo.zConta_Plan", "Cont NOT LIKE '5311%'",
                                           "Demo_2026.dbo.[Categorie Client] K with(nolock) INNER JOIN Demo_2026.dbo.Magazine P"},
       {}, {"4111%"}},
      {SupplierKind, "txtCodBanca", "401", {"Demo_2026.dbo.[Categorie Furnizor] K"}, {"5311"}, {"401"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.field).toStdString());
    Harness h(D());
    h.load(c.kind, QDate(2026, 3, 15), soc);
    h.controls.setText(c.field, c.typed);
    h.services.lookupRows = {{"Cod", "Denumire"}, {"1", "x"}};
    h.keyDown(c.field, key::Enter);
    ASSERT_EQ(h.services.lookups.size(), 1);
    const Statement& st = h.services.lookups.first();
    for (const QString& s : c.contains) EXPECT_TRUE(st.text.contains(s)) << s.toStdString() << "\n" << st.text.toStdString();
    for (const QString& s : c.lacks) EXPECT_FALSE(st.text.contains(s)) << s.toStdString() << "\n" << st.text.toStdString();
    EXPECT_EQ(st.params, c.params);
  }
  // A type and a category in their fields narrow the partners.
  Harness h(D());
  h.load(ClientKind);
  h.controls.setText("txtTipClient", "EN");
  h.controls.setText("txtCatClient", "INT");
  h.services.lookupRows = {{"Cod", "Denumire"}, {"1", "x"}};
  h.keyDown("txtCodClient", key::Enter);
  ASSERT_EQ(h.services.lookups.size(), 1);
  EXPECT_TRUE(h.services.lookups.first().text.contains("Magazine.[Tip Client] = ? AND Magazine.[Categorie Client] = ?"));
  EXPECT_EQ(h.services.lookups.first().params, (QVariantList{"EN", "INT"}));
}

TEST(PositionsAtDateWindow, TheRunHandsTheEngineTheFiltersAsParameters) {
  struct Case {
    QString kind;
    std::function<void(Harness&)> setup;
    QStringList contains;
    QStringList lacks;
    QVariantList params;
    QString zeroSwitch;
  };
  const QList<Case> cases = {
      // Every filter empty: clients of the 5311 categories are left out; sorted by name. Then, with the same
      // filters, the zero-rate documents up to the date as error lines (before the next day).
      {ClientKind, {}, {"FROM Magazine P with(nolock) INNER JOIN [Categorie Client] K", "K.Cont NOT LIKE '5311%'",
                        "INNER JOIN dbo.DocumenteCursZero(?) Z ON Z.Tert = P.Magazin WHERE Z.Data < ?",
                        "ORDER BY Valuta, Denumire"}, {"P.[Tip Client]"}, {"C", QDate(2026, 3, 15), "C", QDate(2026, 3, 16)}, "True"},
      // An account lifts the 5311 exclusion; the agent travels as a number; by code; zero lines kept.
      {ClientKind,
       [](Harness& h) {
         h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"7", "Vlad Ana"}});
         h.choose("txtCodBanca", {{"Cont", "Descriere"}, {"5311.01", "Casa"}});
         h.controls.setListIndex("cmbOrdonareRaport", 1);
         h.controls.setValue("chkStoc", 1);
         h.controls.setDate("Ladata", QDate(2026, 2, 28));
       },
       {"K.Cont = ? AND M.Agent = ?", "K.Cont = ? AND Z.Agent = ?", "ORDER BY Valuta, Cod"}, {"NOT LIKE"},
       {"C", QDate(2026, 2, 28), "5311.01", 7, "C", QDate(2026, 3, 1), "5311.01", 7}, "False"},
      // Suppliers: no exclusion; the chosen partner by its code, the type and category by their texts.
      {SupplierKind,
       [](Harness& h) {
         h.choose("txtTipClient", {{"Tip Furnizor", "Descriere"}, {"MF", "Marfa"}});
         h.choose("txtCodClient", {{"Cod Furnizor", "Denumire Furnizor"}, {"FZ-MOARA", kLongClient}});
       },
       {"FROM Furnizori P with(nolock) INNER JOIN [Categorie Furnizor] K", "dbo.PozitiiTerti(?, ?)",
        "P.[Tip Furnizor] = ? AND P.Furnizor = ?"},
       {"5311"}, {"F", QDate(2026, 3, 15), "MF", "FZ-MOARA", "F", QDate(2026, 3, 16), "MF", "FZ-MOARA"}, "True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contains.first().toStdString());
    Harness h(D());
    h.load(c.kind);
    if (c.setup) c.setup(h);
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages.last().prompt.toStdString());
    const RunPlan& p = h.services.shown.first();
    EXPECT_EQ(p.reportObject, "CRBalanta");
    for (const QString& s : c.contains) EXPECT_TRUE(p.statement.text.contains(s)) << s.toStdString() << "\n" << p.statement.text.toStdString();
    for (const QString& s : c.lacks) EXPECT_FALSE(p.statement.text.contains(s)) << s.toStdString();
    EXPECT_EQ(p.statement.params, c.params);
    EXPECT_TRUE(p.zeroRatesAsLines);
    EXPECT_TRUE(p.unbound.contains(qMakePair(QString("ZeroBalanceSwitch"), QVariant(c.zeroSwitch))));
    const QDate shown = h.controls.date("Ladata");
    EXPECT_TRUE(p.unbound.contains(qMakePair(QString("PeriodFormula"), QVariant("La Data: " + shown.toString("dd/MM/yyyy")))));
    EXPECT_EQ(p.texts.isEmpty(), c.kind == ClientKind);
    if (c.kind == SupplierKind) {
      EXPECT_EQ(p.texts, (QList<QPair<QString, QString>>{{"ReportTitleText", "Balanta Furnizori"},
                                                         {"CodeHeadingText", "Cod Furnizor"},
                                                         {"NameHeadingText", "Denumire Furnizor"}}));
    }
    // The running state waits for the viewer.
    EXPECT_FALSE(h.controls.enabled("Raport"));
    EXPECT_TRUE(h.controls.visible("fraMesaj"));
  }
  // A partner field emptied after its choice no longer filters.
  Harness h(D());
  h.load(ClientKind);
  h.choose("txtCodClient", {{"Cod Client", "Denumire Client"}, {"CL-7", kLongClient}});
  h.controls.setText("txtCodClient", QString());
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_FALSE(h.services.shown.first().statement.params.contains("CL-7"));
}

// A viewer error gives the window back with its filters; a zero exchange rate is known by the server's
// division-by-zero state, whatever the words of its text.
TEST(PositionsAtDateWindow, ViewerErrorsGiveTheWindowBack) {
  struct Case {
    QString text, state;
    long number;
    Message told;
  };
  // A table the server lacks, as the data layer reports it (the server's words go to the error log).
  const QString kMissingTable = "Citirea datelor nu a reusit: instructiunea nu se potriveste cu baza de date (cod 42P01). "
                                "Textul serverului este in jurnalul de erori.";
  const QList<Case> cases = {
      {"împărțire la zero", "22012", 3421, {"Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!", 16, 0, "Eroare"}},
      {"Division by zero.", "", 440, {"440Division by zero.", 16, 0, "Balanta Clienti la Data"}},
      {kMissingTable, "42P01", 3421, {"3421" + kMissingTable, 16, 0, "Balanta Clienti la Data"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Harness h(D());
    h.load(ClientKind);
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1);
    h.fc.loadingStarted();
    h.fc.loadingFailed(c.number, c.text, c.state);
    h.fc.loadingFinished();
    ASSERT_EQ(h.services.messages.size(), 1);
    const Message& m = h.services.messages.first();
    EXPECT_EQ(m.prompt, c.told.prompt);
    EXPECT_EQ(m.icon, c.told.icon);
    EXPECT_EQ(m.title, c.told.title);
    EXPECT_TRUE(h.controls.visible("frmEnable"));
    EXPECT_FALSE(h.controls.visible("fraMesaj"));
    EXPECT_TRUE(h.controls.enabled("Raport"));
    EXPECT_TRUE(h.controls.enabled("cmdViz"));
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
  // A run that fails in the report button gives the window back and tells the error.
  Harness h(D());
  h.load(ClientKind);
  h.services.showFails = true;
  h.fc.click("Raport");
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages.first().prompt.endsWith(" " + frame::testkit::kRefusedRun)) << h.services.messages.first().prompt.toStdString();
  EXPECT_EQ(h.services.messages.first().title, "EROARE!");
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
}

// ------------------------------------------------------------------------------------------ the report
namespace {

std::shared_ptr<const report::Document> renderBalance(bool zeroLinesShown) {
  AtDate a;
  a.date = QDate(2026, 3, 31);
  a.zeroBalances = zeroLinesShown;
  const RunPlan plan = runPlan(a);
  auto rpt = report::Report::fromResource(":/positionsatdate/reports/CRBalanta.json");
  plan.prepare(*rpt);
  for (const auto& [name, value] : plan.unbound) rpt->setFormula(name, value);
  const QStringList cols = {"Valuta", "Cod", "Denumire", "Sold", "Previziuni", "SFA"};
  // The lei group first, then EUR: decimals of the lei lines must not reach the EUR lines.
  rpt->setDataSource(std::make_shared<report::MemoryRows>(
      cols, QVector<QVariantList>{{"Balanta in EUR", "CL-2", "Export Ștefănești SRL", 1250.5, 200.25, 1050.25},
                                  {"Balanta in EUR", "CL-3", "Client cu sold zero", 0.001, 0.0, 0.001},
                                  {"Balanta in ROL", "CL-1", kLongClient, 11900.4, 595.0, 11305.4},
                                  {"Balanta in ROL", "CL-4", "Avans primit SRL", -0.4, 0.0, -0.4},
                                  {"Balanta in USD", "CL-2", "Export Ștefănești SRL", -99.99, 0.0, -99.99}}));
  return rpt->render();
}

}  // namespace

TEST(PositionsAtDateReport, LeiLinesWithTheirBaniAndZeroLinesByTheSwitch) {
  const auto doc = renderBalance(false);
  const QString page = doc->pageText(0);
  // The lei group prints its bani as the currencies do.
  for (const QString& shown : QStringList{"La Data: 31/03/2026", "Balanta in EUR", "1.250,50", "200,25", "1.050,25",
                                          kLongClient, "11.900,40", "11.305,40", "Balanta in USD", "-99,99"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  // A balance that shows as zero to the ban is no line while the switch is on; 0,40 lei is a balance (a
  // whole-leu rule had dropped it).
  EXPECT_FALSE(page.contains("Client cu sold zero"));
  EXPECT_TRUE(page.contains("Avans primit SRL")) << page.toStdString();
  EXPECT_TRUE(page.contains("-0,40")) << page.toStdString();
  const QString all = renderBalance(true)->pageText(0);
  EXPECT_TRUE(all.contains("Client cu sold zero"));
}

// ---------------------------------------------------------------------------------- the partner card
namespace {

// The partner card as the drill-down creates it: records the arguments of its Apel.
class FakeCard : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  static inline QVariantList last;
  static inline int calls = 0;
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc,
                        const QString& CodTert = QString(), const QDateTime& LaData = QDateTime(), int Id = 0) {
    ++calls;
    last = {argTipRaport, QVariant::fromValue(bConn), DataProgram.date(), Soc, CodTert, LaData.date(), Id};
  }
};

struct Answering : FakeServices {
  int answer = 6;
  int message(const QString& prompt, int icon, int buttons, const QString& title) override {
    FakeServices::message(prompt, icon, buttons, title);
    return answer;
  }
};

report::ClickInfo line(int hit) {
  report::ClickInfo info;
  info.section = "Section2";
  for (const auto& [name, value] : QList<QPair<QString, QString>>{
           {"LineCurrencyField", "Balanta in ROL"}, {"Sold", "11.900,40"}, {"Previziuni", "595,00"}, {"SFA", "11.305,40"},
           {"Field7", "CL-ȚĂRANU"}, {"Denumire", "Societatea Agricolă Înfrățirea"}})
    info.fields.append(report::ClickedField{name, value, value});
  info.hit = hit;
  return info;
}

}  // namespace

TEST(PositionsAtDateWindow, AClickOnThePartnerCodeAsksAndOpensTheCardLateBound) {
  com::ScopedFactory card("PartnerAccounts.clsPartnerAccounts", [](QObject* p) { return new FakeCard(p); });
  ado::Connection conn;
  const CardCaller caller{&conn, QDate(2026, 3, 15), "Demo_2026.dbo.", QDate(2026, 2, 28)};
  struct Case {
    bool supplier;
    int hit;
    int answer;
    QString prompt;  // what the user is asked or shown; empty: nothing
    int icon;
    bool opens;
  };
  const QList<Case> cases = {
      {false, 5, 6, "Doriti vizualizarea cartelei clientului CL-ȚĂRANU?", 32, true},
      {true, 5, 6, "Doriti vizualizarea cartelei furnizorului CL-ȚĂRANU?", 32, true},
      {false, 5, 7, "Doriti vizualizarea cartelei clientului CL-ȚĂRANU?", 32, false},
      {false, 2, 6, "11.900,40", 64, false},
      {false, 6, 6, "Societatea Agricolă Înfrățirea", 64, false},
      {false, 0, 6, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    Answering s;
    s.answer = c.answer;
    FakeCard::calls = 0;
    openPartnerCard(s, "Balanta Clienti la Data", c.supplier, caller, line(c.hit));
    if (c.prompt.isEmpty()) {
      EXPECT_TRUE(s.messages.isEmpty());
    } else {
      ASSERT_EQ(s.messages.size(), 1);
      EXPECT_EQ(s.messages.first().prompt, c.prompt);
      EXPECT_EQ(s.messages.first().icon, c.icon);
      EXPECT_EQ(s.messages.first().buttons, c.icon == 32 ? 4 : 0);
      EXPECT_EQ(s.messages.first().title, "Balanta Clienti la Data");
    }
    EXPECT_EQ(FakeCard::calls, c.opens ? 1 : 0);
    if (!c.opens) continue;
    EXPECT_EQ(FakeCard::last, (QVariantList{c.supplier ? "Cartela Furnizor" : "Cartela Client", QVariant::fromValue(&conn),
                                            QDate(2026, 3, 15), "Demo_2026.dbo.", "CL-ȚĂRANU", QDate(2026, 2, 28), 0}));
  }
}

TEST(PositionsAtDateWindow, ACardThatCannotOpenIsToldAndTheWindowStays) {
  com::ScopedFactory missing("PartnerAccounts.clsPartnerAccounts", [](QObject*) -> QObject* {
    throw com::Error(429, "ActiveX component can't create object");
  });
  Answering s;
  openPartnerCard(s, "Balanta Furnizori", true, CardCaller{}, line(5));
  ASSERT_EQ(s.messages.size(), 2);
  EXPECT_EQ(s.messages[1].prompt, "Cartela nu a putut fi deschisa.\r\n429 - ActiveX component can't create object");
  EXPECT_EQ(s.messages[1].icon, 16);
}

#include "window_test.moc"
