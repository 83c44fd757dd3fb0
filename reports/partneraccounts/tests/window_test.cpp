// The card window's tables through the report frame's checks (cascades, choices, moves, keys, the
// refusal of edited filters), the four lookups' statements with their two pattern rules, the presets
// of a card opened for one partner, and the card's lines with their opening and running balances.
#include "platform/report/rowsource.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/lookups.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return partneraccounts::windowDescriptor(); }
const QString kClient = QStringLiteral("Cartela Client"), kSupplier = QStringLiteral("Cartela Furnizor");

}  // namespace

TEST(PartnerCardWindow, ChangesChoicesAndMovesFollowTheirTables) {
  for (const QString& kind : {kClient, kSupplier}) {
    SCOPED_TRACE(kind.toStdString());
    checkCascades(D(), kind,
                  {{"txtGrupaProdus", {"txtCodProdus"}, {"PartnerCode"}},
                   {"txtSubGrupaProdus", {"txtCodProdus"}, {"PartnerCode"}},
                   {"txtCodAgent", {"txtCodProdus"}, {"AgentCode", "PartnerCode"}},
                   {"txtCodProdus", {}, {"PartnerCode"}}});
    checkLookupMoves(D(), kind,
                     {{"txtGrupaProdus", "txtSubGrupaProdus", "LaData"},
                      {"txtSubGrupaProdus", "txtCodAgent", "txtGrupaProdus"},
                      {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus",
                       [](Harness& h) { h.controls.setEnabled("txtCodAgent", false); }},
                      {"txtCodAgent", "txtCodProdus", "txtSubGrupaProdus"},
                      {"txtCodProdus", "cmbValuta", "txtCodAgent"},
                      {"txtCodProdus", "cmbValuta", "txtSubGrupaProdus",
                       [](Harness& h) { h.controls.setEnabled("txtCodAgent", false); }}});
    checkEditedAfterChoice(D(), kind,
                           {{"txtGrupaProdus", "Tip Client"},
                            {"txtSubGrupaProdus", "Categorie Client"},
                            {"txtCodAgent", "Denumire Agent"},
                            {"txtCodProdus", "Denumire Client"}});
  }
  checkChoices(D(), kClient,
               {{"txtGrupaProdus", "Grupa Produs", "Tipuri Clienti", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"},
                 "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Categorii Clienti", 1, {}, {"txtCodProdus"}, "txtCodAgent"},
                {"txtCodAgent", "Agenti", "Agenti", 2, "AgentCode", {}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Clienti", 2, "PartnerCode", {}, "Raport"}});
  checkChoices(D(), kSupplier,
               {{"txtGrupaProdus", "Grupa Produs", "Tipuri Furnizori", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"},
                 "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Categorii Furnizori", 1, {}, {"txtCodProdus"}, "txtCodAgent"},
                {"txtCodAgent", "Agenti", "Agenti", 2, "AgentCode", {}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Furnizori", 2, "PartnerCode", {}, "Raport"}});
}

TEST(PartnerCardWindow, KeyboardChainOfDatesCurrencyAndButtons) {
  auto onEntry = [](int i) { return [i](Harness& h) { h.controls.setListIndex("cmbValuta", i); }; };
  auto entryIs = [](int i) { return [i](Harness& h) { EXPECT_EQ(i, h.controls.listIndex("cmbValuta")); }; };
  checkKeys(D(), kClient,
            {{"DeLaData", key::Tab, "LaData"},
             {"DeLaData", key::Enter, "LaData"},
             {"LaData", key::Enter, "txtGrupaProdus"},
             {"DeLaData", key::Esc, {}, true, {}, true},
             {"DeLaData", key::Down, {}, false},
             // The currency list: Down moves to the next entry, from the last one on to the report button.
             {"cmbValuta", key::Down, {}, true, onEntry(0), false, entryIs(1)},
             {"cmbValuta", key::Down, "Raport", true, onEntry(1)},
             {"cmbValuta", key::Right, "Raport"},
             {"cmbValuta", key::Left, "txtCodProdus"},
             {"cmbValuta", key::Esc, {}, false},  // Esc in the list closes nothing
             {"cmbValuta", key::Tab, {}, false},
             {"Raport", key::Tab, "cmbVizual"},
             {"Raport", key::Up, "cmbValuta"},
             {"Raport", key::Left, "cmbValuta"},
             {"Raport", key::Esc, {}, true, {}, true},
             {"Raport", key::Down, {}, true},
             {"cmbVizual", key::Right, "cmdExit"},
             {"cmbVizual", key::Left, "Raport"},
             {"cmbVizual", key::Up, "txtCodProdus"},
             {"cmdExit", key::Tab, {}, true},  // nothing after the exit button
             {"cmdExit", key::Left, "cmbVizual"},
             {"cmdExit", key::Up, "txtCodProdus"},
             {"cmdExit", key::Esc, {}, true, {}, true}});
}

// The type and category match the typed code as a prefix, the agent and partner the whole name unless
// "/" is typed; the partner list is narrowed by the chosen type, category and agent; only active agents.
TEST(PartnerCardWindow, LookupStatementsAndTheirPatterns) {
  struct Case {
    QString kind, field, typed;
    QString sql;
    QVariantList params;
  };
  const QList<Case> cases = {
      {kClient, "txtGrupaProdus", "M", "SELECT [Tip Client], Descriere FROM [Tip Client] WHERE [Tip Client] LIKE ? ORDER BY [Tip Client]", {"M%"}},
      {kClient, "txtGrupaProdus", "M/X", "SELECT [Tip Client], Descriere FROM [Tip Client] WHERE [Tip Client] LIKE ? ORDER BY [Tip Client]", {"M%X"}},
      {kSupplier, "txtGrupaProdus", "", "SELECT [Tip Furnizor], Descriere FROM [Tip Furnizor] ORDER BY [Tip Furnizor]", {}},
      {kSupplier, "txtSubGrupaProdus", "EN", "SELECT [Categorie Furnizor], Descriere FROM [Categorie Furnizor] WHERE [Categorie Furnizor] LIKE ? ORDER BY [Categorie Furnizor]", {"EN%"}},
      {kClient, "txtCodAgent", "Popescu Ana", "SELECT Agent, [Denumire Agent] FROM Agenti WHERE Inactiv = 0 AND [Denumire Agent] LIKE ? ORDER BY [Denumire Agent]", {"Popescu Ana"}},
      {kClient, "txtCodAgent", "Popescu/", "SELECT Agent, [Denumire Agent] FROM Agenti WHERE Inactiv = 0 AND [Denumire Agent] LIKE ? ORDER BY [Denumire Agent]", {"Popescu%"}},
      {kSupplier, "txtCodAgent", "", "SELECT Agent, [Denumire Agent] FROM Agenti WHERE Inactiv = 0 ORDER BY [Denumire Agent]", {}},
      {kClient, "txtCodProdus", "", "SELECT Magazin, [Denumire Magazin] FROM Magazine ORDER BY Magazin", {}},
      {kSupplier, "txtCodProdus", "Moara/", "SELECT Furnizor, [Denumire Furnizor] FROM Furnizori WHERE [Denumire Furnizor] LIKE ? ORDER BY Furnizor", {"Moara%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.field + " " + c.typed).toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load(c.kind));
    h.controls.setText(c.field, c.typed);
    h.services.lookupRows = {{"Cod", "Denumire"}, {"1", "x"}};
    h.keyDown(c.field, key::Enter);
    ASSERT_EQ(1, h.services.lookups.size());
    EXPECT_EQ(c.sql, h.services.lookups[0].text);
    EXPECT_EQ(c.params, h.services.lookups[0].params);
  }
  // Type, category and agent chosen: the partners of that type, category and agent (a number).
  Harness h(D());
  ASSERT_TRUE(h.load(kClient));
  h.choose("txtGrupaProdus", {{"Tip Client", "Descriere"}, {"EN", "Engros"}});
  h.choose("txtSubGrupaProdus", {{"Categorie Client", "Descriere"}, {"A", "Mari"}});
  h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"12", "Popescu Ana"}});
  h.services.lookups.clear();
  h.keyDown("txtCodProdus", key::Enter);
  ASSERT_EQ(1, h.services.lookups.size());
  EXPECT_EQ("SELECT Magazin, [Denumire Magazin] FROM Magazine WHERE [Tip Client] = ? AND [Categorie Client] = ? AND "
            "Agent = ? ORDER BY Magazin",
            h.services.lookups[0].text);
  EXPECT_EQ((QVariantList{"EN", "A", 12}), h.services.lookups[0].params);
  int esc = key::Esc;
  h.fc.keyPress(ctl::Grid, esc);
  // Nothing found: said under the lookup's caption, the field keeps its text and the grid stays closed.
  h.services.lookupRows = {{"Magazin", "Denumire Magazin"}};
  h.controls.setText("txtCodProdus", "Nimeni");
  h.keyDown("txtCodProdus", key::Enter);
  EXPECT_EQ(text::NothingFound, h.services.messages.last().prompt);
  EXPECT_EQ("Clienti", h.services.messages.last().title);
  EXPECT_EQ("Nimeni", h.controls.text("txtCodProdus"));
  EXPECT_FALSE(h.controls.visible(ctl::GridFrame));
  // A name of two words typed key by key keeps its blank up to the lookup.
  h.services.lookups.clear();
  h.controls.setText("txtCodProdus", "");
  h.type("txtCodProdus", "/DACIA SERV/");
  EXPECT_EQ("/DACIA SERV/", h.controls.text("txtCodProdus"));
  h.keyDown("txtCodProdus", key::Enter);
  ASSERT_EQ(1, h.services.lookups.size());
  EXPECT_EQ(QVariantList{"%DACIA SERV%"}, h.services.lookups[0].params.mid(h.services.lookups[0].params.size() - 1));
}

// Opening: captions, the dates of the financial year, the currency list; a partner given by the caller
// hides the filters and runs that partner's card at once up to its end date.
TEST(PartnerCardWindow, OpeningWithAndWithoutAPartner) {
  struct Case {
    QString kind, code;
    QDate working, end;
    QDate expectedTo;
    bool runs;
  };
  const QList<Case> cases = {
      {kClient, {}, QDate(2026, 3, 15), {}, QDate(2026, 3, 15), false},
      {kClient, {}, QDate(2027, 2, 1), {}, QDate(2026, 1, 1), false},  // past 31 January of the next year
      {kSupplier, "FZ-1", QDate(2026, 6, 30), QDate(2026, 3, 15), QDate(2026, 3, 15), true},
      {kClient, "CL-1", QDate(2026, 6, 30), {}, QDate(2027, 1, 31), true},                  // no end date
      {kClient, "CL-1", QDate(2026, 6, 30), QDate(2025, 12, 31), QDate(2027, 1, 31), true},  // outside the year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.code + " " + c.end.toString()).toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_TRUE(h.services.messages.isEmpty());
    h.services.lookupRows = {{"Denumire"}, {"Întreprinderea Individuală Ştefan Ţăranu – Brașov"}};
    EXPECT_EQ(c.runs, partneraccounts::applyPreset(h.fc, c.code, c.end));
    EXPECT_EQ(c.kind, h.controls.caption(ctl::Form));
    EXPECT_EQ(QDate(2026, 1, 1), h.controls.date("DeLaData"));
    EXPECT_EQ(c.expectedTo, h.controls.date("LaData"));
    EXPECT_EQ("Moneda Document", h.controls.text("cmbValuta"));
    EXPECT_EQ(2, h.controls.listCount("cmbValuta"));
    const bool supplier = c.kind == kSupplier;
    if (supplier) {
      EXPECT_EQ("Denumire Furnizor :", h.controls.caption("lblCLient"));
    }
    if (!c.runs) {
      EXPECT_TRUE(h.controls.visible(ctl::Filters));
      EXPECT_EQ("txtGrupaProdus", h.controls.focused());
      EXPECT_TRUE(h.services.shown.isEmpty());
      continue;
    }
    ASSERT_EQ(1, h.services.lookups.size());
    EXPECT_EQ(supplier ? "SELECT [Denumire Furnizor] FROM Furnizori WHERE [Furnizor] = ?"
                       : "SELECT [Denumire Magazin] FROM Magazine WHERE [Magazin] = ?",
              h.services.lookups[0].text);
    EXPECT_EQ(QVariantList{c.code}, h.services.lookups[0].params);
    EXPECT_FALSE(h.controls.visible(ctl::Filters));
    EXPECT_EQ("Întreprinderea Individuală Ştefan Ţăranu – Brașov", h.controls.text("txtCodProdus"));
    EXPECT_FALSE(h.controls.dataChanged("txtCodProdus"));
    EXPECT_EQ(c.code, h.fc.chosen("PartnerCode"));
    ASSERT_EQ(1, h.services.shown.size());
    const RunPlan& plan = h.services.shown[0];
    EXPECT_EQ("CRFisaMagFur", plan.reportObject);
    EXPECT_TRUE(plan.statement.params.contains(c.code));
    EXPECT_TRUE(plan.statement.params.contains(c.expectedTo.toString("dd/MM/yyyy")));
    EXPECT_EQ(supplier ? 0 : 3, plan.texts.size());
  }
  // A code that names no partner: said, and the filters come back instead of an empty card.
  Harness h(D());
  ASSERT_TRUE(h.load(kClient));
  h.services.lookupRows = {{"Denumire"}};
  EXPECT_FALSE(partneraccounts::applyPreset(h.fc, "NU-EXISTA", QDate(2026, 3, 1)));
  EXPECT_EQ("Nu exista client cu codul \"NU-EXISTA\".", h.services.messages.last().prompt);
  EXPECT_TRUE(h.controls.visible(ctl::Filters));
  EXPECT_TRUE(h.services.shown.isEmpty());
}

// The run: the layout of the currency choice, the refusal of a non-numeric agent code, the filters as
// parameters; an unknown kind composes nothing and the window says so.
TEST(PartnerCardWindow, RunPicksTheLayoutAndRefusesWhatItCannotRun) {
  Harness h(D());
  ASSERT_TRUE(h.load(kClient));
  h.choose("txtGrupaProdus", {{"Tip Client", "Descriere"}, {"ZQ9", "Engros"}});
  h.controls.setListIndex("cmbValuta", 1);
  h.fc.click(ctl::Run);
  ASSERT_EQ(1, h.services.shown.size());
  EXPECT_EQ("CRFisaMagFurROL", h.services.shown[0].reportObject);
  EXPECT_TRUE(h.services.shown[0].statement.params.contains("ZQ9"));
  EXPECT_FALSE(h.services.shown[0].statement.text.contains("ZQ9"));

  h.fc.loadingFinished();
  h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"A7", "Agent fără cod numeric"}});
  h.fc.click(ctl::Run);
  EXPECT_EQ(1, h.services.shown.size());
  EXPECT_TRUE(h.services.messages.last().prompt.contains("Codul agentului nu este un numar."));
  EXPECT_TRUE(h.controls.visible(ctl::Filters));

  Harness other(D());
  ASSERT_TRUE(other.load("Cartela Agent"));
  other.fc.click(ctl::Run);
  EXPECT_TRUE(other.services.shown.isEmpty());
  EXPECT_TRUE(other.services.messages.last().prompt.endsWith(text::UnknownKind.arg("Cartela Agent")));
}

// The lines of the card: per partner (and currency in the document-currency layout) the balance before
// the start date as an opening line without a key, then the documents with their running balance.
TEST(PartnerCardLines, OpeningLineRunningBalanceAndTotalsPerGroup) {
  using partneraccounts::Layout;
  const QStringList cols = {"Valuta", "CodClient", "NumeClient", "DataDoc", "DT", "EC", "Document", "DocumentId", "DEBIT", "CREDIT"};
  auto at = [](int m, int d, int h) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); };
  const QString lei = "In moneda: ROL", eur = "In moneda: EUR";
  const auto rows = std::make_shared<report::MemoryRows>(cols, QVector<QVariantList>{
      {lei, "C1", "Ţăranu", "10/01/2026", at(1, 10, 9), 9, "F1", "F1", 1190.5, 0.0},
      {eur, "C1", "Ţăranu", "15/01/2026", at(1, 15, 9), 13, "E1", "E1", 1000.0, 0.0},
      {lei, "C1", "Ţăranu", "20/01/2026", at(1, 20, 9), 111, "CH 1", "IN1", 0.0, 1500.0},
      {lei, "C1", "Ţăranu", "01/02/2026", at(2, 1, 8), 9, "F2", "F2", 200.0, 0.0},
      {eur, "C1", "Ţăranu", "01/02/2026", at(2, 1, 17), 112, "OP 2", "IN2", 0.0, 400.0},
      {lei, "C2", "Brașov", "05/02/2026", at(2, 5, 10), 10, "R1", "R1", -50.0, 0.0},
  });
  auto table = [](const report::RowSourcePtr& r, const QStringList& columns) {
    QStringList out;
    for (long i = 0; i < r->rowCount(); ++i) {
      QStringList f;
      for (const QString& c : columns) {
        const QVariant v = r->value(i, r->indexOf(c));
        f << (v.userType() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
      }
      out << f.join(' ');
    }
    return out;
  };
  const QStringList show = {"CodClient", "Document", "DocumentId", "DEBIT", "CREDIT", "SoldDebit", "SoldCredit",
                            "TotalDebit", "TotalCredit", "SoldFinalDebit", "SoldFinalCredit"};
  // Lei: one group per partner; January's 1190.50 + 1000 - 1500 opens February with 690.50 on the debit.
  EXPECT_EQ(table(partneraccounts::cardLines(rows, QDate(2026, 2, 1), Layout::Lei), show),
            (QStringList{"C1 Sold initial  690.50 0.00 690.50 0.00 200.00 400.00 490.50 0.00",
                         "C1 F2 F2 200.00 0.00 890.50 0.00 200.00 400.00 490.50 0.00",
                         "C1 OP 2 IN2 0.00 400.00 490.50 0.00 200.00 400.00 490.50 0.00",
                         "C2 Sold initial  0.00 0.00 0.00 0.00 -50.00 0.00 0.00 50.00",
                         "C2 R1 R1 -50.00 0.00 0.00 50.00 -50.00 0.00 0.00 50.00"}));
  // Document currency: the lei and the EUR documents of a partner are balanced apart; a credit balance.
  EXPECT_EQ(table(partneraccounts::cardLines(rows, QDate(2026, 2, 1), Layout::DocumentCurrency),
                  {"Valuta", "Document", "DEBIT", "CREDIT", "SoldDebit", "SoldCredit"}),
            (QStringList{"In moneda: ROL Sold initial 0.00 309.50 0.00 309.50",
                         "In moneda: ROL F2 200.00 0.00 0.00 109.50",
                         "In moneda: EUR Sold initial 1000.00 0.00 1000.00 0.00",
                         "In moneda: EUR OP 2 0.00 400.00 600.00 0.00",
                         "In moneda: ROL Sold initial 0.00 0.00 0.00 0.00",
                         "In moneda: ROL R1 -50.00 0.00 0.00 50.00"}));
}
