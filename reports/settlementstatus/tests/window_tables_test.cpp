// The settlement window through the report frame's partner report window: lookups, choices, keys,
// the refusal of edited filters, the load by side, what the report button composes, and the viewer's
// errors.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/settlementstatus/descriptor.h"
#include "reports/settlementstatus/run.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return settlementstatus::windowDescriptor(); }
// The side the window is loaded for. It decides the captions, the lookup tables and the functions
// of the report, while the controls keep the same names on both sides.
const QString kClients = QStringLiteral("Clienti");
const QString kSuppliers = QStringLiteral("Furnizori");

}  // namespace

// Each row ties a field to its lookup list and ends with the control that gets the focus after a
// choice, the same chain that KeyboardChain checks by keys. Type and category name the partner
// field as dependent, since the partner list is narrowed by both and an earlier choice may no
// longer fit.
TEST(SettlementWindow, ChoicesFromThePickGridByField) {
  checkChoices(D(), kClients,
               {{"txtTipClient", "Tip Client", "Tip Client", 1, {}, {"txtCodClient"}, "txtCatClient"},
                {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {"txtCodClient"}, "txtCodClient"},
                {"txtCodClient", "Clienti", "Clienti", 2, "CodClientAles", {}, "txtCodAgent"},
                {"txtCodAgent", "Agenti", "Agenti", 2, "CodAgentAles", {}, "txtCodBanca"},
                {"txtCodBanca", "Conturi", "Conturi Clienti", 1, {}, {}, "CmbValuta"}});
  // The list key stays the client one on the supplier side; what changes is the kind beside it, as
  // "Tip Client" with "Tip Furnizor".
  checkChoices(D(), kSuppliers,
               {{"txtTipClient", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient"}, "txtCatClient"},
                {"txtCatClient", "Categorie Client", "Categorie Furnizor", 1, {}, {"txtCodClient"}, "txtCodClient"},
                {"txtCodClient", "Clienti", "Furnizori", 2, "CodClientAles", {}, "txtCodAgent"},
                {"txtCodBanca", "Conturi", "Conturi Furnizori", 1, {}, {}, "CmbValuta"}});
  // With the partner's text goes its chosen code, CodClientAles. If the code stayed behind, the
  // report would still be filtered by a partner no longer on the screen.
  checkCascades(D(), kClients,
                {{"txtTipClient", {"txtCodClient"}, {"CodClientAles"}},
                 {"txtCatClient", {"txtCodClient"}, {"CodClientAles"}},
                 {"txtCodClient", {}, {"CodClientAles"}},
                 {"txtCodAgent", {}, {"CodAgentAles"}},
                 {"txtCodBanca", {}, {}}});

  // Type-ahead that matches nothing puts back the list key as the caption: "Conturi", not the kind.
  Harness h(D());
  h.load(kSuppliers);
  h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"7", "Ionescu Ștefan"}});
  // The first row holds the column headings. Both accounts begin with 4 and neither with 49, so
  // the first key below finds a row and the second does not.
  h.services.lookupRows = {{"Cont", "Descriere"}, {"401.01", "Furnizori interni"}, {"401.02", "Furnizori externi"}};
  h.controls.setFocus("txtCodBanca");
  h.keyDown("txtCodBanca", key::Enter);
  EXPECT_EQ(h.controls.caption(ctl::GridFrame), "Conturi Furnizori");
  h.keyPress(ctl::Grid, '4');
  EXPECT_EQ(h.controls.caption(ctl::GridFrame), "Conturi Furnizori - 4");
  // The typed text is now "49". Finding no row drops it and the caption goes back.
  h.keyPress(ctl::Grid, '9');
  EXPECT_EQ(h.controls.caption(ctl::GridFrame), "Conturi");
}

// Each case types a text in a field, presses Enter and looks at the last statement sent: its
// parameters exactly, its text by pieces that must or must not appear.
TEST(SettlementWindow, LookupStatementsBySideAndRule) {
  struct Case {
    QString kind, field, typed;
    QVariantList params;
    QStringList contains, lacks;
  };
  // A code typed without "/" gets a "%" at its end, so EN becomes EN%; with a "/" it is only
  // translated, so IN/1 becomes IN%1 with nothing added. Name and account get no ending of their
  // own: 401.1 finds that account alone, 4111/ finds those beginning with it. An empty field
  // leaves out the LIKE and its parameter.
  const QList<Case> cases = {
      // type and category: the code begins with the text; "/" inside stands for any run
      {kClients, "txtTipClient", "EN", {"EN%"}, {"FROM [Tip Client]", "ORDER BY [Tip Client]"}, {}},
      {kSuppliers, "txtTipClient", "", {}, {"FROM [Tip Furnizor]"}, {"LIKE"}},
      {kClients, "txtCatClient", "IN/1", {"IN%1"}, {"FROM [Categorie Client]"}, {}},
      {kSuppliers, "txtCatClient", "MARF", {"MARF%"}, {"FROM [Categorie Furnizor]"}, {}},
      // partner: the whole name without "/", never a cash-register client, never an inactive supplier
      {kClients, "txtCodClient", "Ştefan/Brașov", {"Ştefan%Brașov"},
       {"dbo.Magazine WITH (NOLOCK)", "NOT LIKE '5311%'", "ORDER BY Magazine.[Denumire Magazin]"}, {"Inactiv"}},
      // a blank cannot be typed: a "/" stands for it and for any run of characters
      {kSuppliers, "txtCodClient", "Moara/Grâu", {"Moara%Grâu"},
       {"FROM Furnizori", "Furnizori.Inactiv = 0", "ORDER BY Furnizori.[Denumire Furnizor]"}, {"5311"}},
      {kClients, "txtCodAgent", "/Ana/", {"%Ana%"}, {"FROM Agenti", "Inactiv = 0", "ORDER BY [Denumire Agent]"}, {}},
      // account: the accounts of categories in use; the cash registers' only left out for clients
      {kClients, "txtCodBanca", "4111/", {"4111%"},
       {"FROM zConta_Plan", "[Categorie Client] WITH (NOLOCK) INNER JOIN Magazine", "zConta_Plan.Cont NOT LIKE '5311%'"}, {}},
      {kSuppliers, "txtCodBanca", "401.1", {"401.1"}, {"[Categorie Furnizor] WITH (NOLOCK) INNER JOIN Furnizori"}, {"5311"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.field + " " + c.typed).toStdString());
    Harness h(D());
    h.load(c.kind);
    // A heading row and one data row, so that the lookup has something to show.
    h.services.lookupRows = {{"Cod", "Denumire"}, {"1", "x"}};
    h.type(c.field, c.typed);
    h.keyDown(c.field, key::Enter);
    // Must stop the case here, because last() on an empty list is undefined.
    ASSERT_FALSE(h.services.lookups.isEmpty());
    const Statement& st = h.services.lookups.last();
    EXPECT_EQ(st.params, c.params);
    for (const QString& s : c.contains) EXPECT_TRUE(st.text.contains(s)) << s.toStdString() << "\n" << st.text.toStdString();
    // The two exclusions belong to one side each: the cash-register account to clients, the
    // inactive flag to suppliers. The pieces listed here catch a condition that slips to the other
    // side.
    for (const QString& s : c.lacks) EXPECT_FALSE(st.text.contains(s)) << s.toStdString() << "\n" << st.text.toStdString();
  }
  // The partner list narrowed by the chosen type and category, each a parameter.
  Harness h(D());
  h.load(kClients);
  h.choose("txtTipClient", {{"Tip Client", "Descriere"}, {"EN", "En-gros"}});
  h.choose("txtCatClient", {{"Categorie Client", "Descriere"}, {"INT", "Interni"}});
  h.services.lookupRows = {{"Cod Client", "Denumire Client"}, {"C1", "x"}};
  h.controls.setFocus("txtCodClient");
  h.keyDown("txtCodClient", key::Enter);
  // Type first, then category, in the order of their placeholders. The partner field is empty and
  // adds no parameter.
  EXPECT_EQ(h.services.lookups.last().params, (QVariantList{"EN", "INT"}));
}

TEST(SettlementWindow, KeyboardChain) {
  // The inner lambda captures the name and index by value, because it runs later, inside
  // checkKeys, when the reference c is gone.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  // The count is read when the step runs, since the list is filled by the window's load and its
  // length is not known while the table is being built.
  const auto last = [](const QString& c) {
    return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); };
  };
  // A row gives the control, the key, the control expected to get the focus, whether the key is
  // swallowed, and a step to run beforehand. Up and Down leave a combo only at the ends of its
  // list: on the first row of cmbTipPlata Up goes back to cmbTipRaport, on the last Down goes on
  // to txtTipClient. In between the key is not swallowed, so the combo can move its own selection.
  checkKeys(D(), kClients,
            {
                {"cmbTipRaport", key::Enter, "LaData"},
                {"cmbTipRaport", key::Left, {}, true},  // no previous control: the key is only swallowed
                {"LaData", key::Tab, "cmbTipPlata"},
                {"LaData", key::Down, {}, false},
                {"LaData", key::Esc, {}, true, {}, true},
                {"cmbTipPlata", key::Right, "txtTipClient"},
                {"cmbTipPlata", key::Up, "cmbTipRaport", true, at("cmbTipPlata", 0)},
                {"cmbTipPlata", key::Down, {}, false, at("cmbTipPlata", 1)},
                {"cmbTipPlata", key::Down, "txtTipClient", true, last("cmbTipPlata")},
                {"CmbValuta", key::Down, "Raport", true, last("CmbValuta")},
                {"CmbValuta", key::Down, {}, false, at("CmbValuta", 0)},
                {"CmbValuta", key::Left, "txtCodBanca"},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Up, "CmbValuta"},
                {"Raport", key::Enter, {}, false},
                {"cmbVizual", key::Tab, "CBoxAvans"},
                {"CBoxAvans", key::Down, {}, true},
                {"CBoxAvans", key::Right, "ckkExport"},
                {"CBoxAvans", key::Up, "Raport"},
                {"CBoxAvans", key::Space, {}, false},
                {"ckkExport", key::Down, {}, true},
                {"ckkExport", key::Left, "CBoxAvans"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Up, "ckkExport"},
                {"cmdExit", key::Esc, {}, true, {}, true},
                {"cmdViz", key::Left, "Command1"},
                {"cmdViz", 'A', {}, true},
            });
  // Each row holds a lookup field, then the control after it and the one before it. The first
  // field leads back to cmbTipPlata and the last one on to CmbValuta, which joins the lookups to
  // the chain above.
  checkLookupMoves(D(), kClients,
                   {{"txtTipClient", "txtCatClient", "cmbTipPlata"},
                    {"txtCatClient", "txtCodClient", "txtTipClient"},
                    {"txtCodClient", "txtCodAgent", "txtCatClient"},
                    {"txtCodAgent", "txtCodBanca", "txtCodClient"},
                    {"txtCodBanca", "CmbValuta", "txtCodAgent"}});
}

TEST(SettlementWindow, EditedFiltersAreNamedInOrderWithTheAccountAsWritten) {
  checkEditedAfterChoice(D(), kClients, {{"txtCodBanca", "Filtrare Cont"}});
  // The supplier side reports its filters under the client captions, so these names are not
  // derived from the side.
  checkEditedAfterChoice(D(), kSuppliers,
                         {{"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"},
                          {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtCodBanca", "Filtare Cont"}});
  // A partner typed and never chosen stops the run before anything is composed.
  Harness h(D());
  h.load(kClients);
  // type() enters text without choosing a row, so the field shows a partner but no code stands
  // behind it.
  h.type("txtCodClient", "Întreprinderea");
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains(" - Denumire Client\r\n"));
  // Nothing reached the viewer, and Run stays enabled so that the user can correct the field and
  // try again.
  EXPECT_TRUE(h.services.shown.isEmpty());
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
}

// One window serves both sides, so each case checks the texts that depend on the side beside the
// limits and lists that do not.
TEST(SettlementWindow, OpensBySideWithItsListsCaptionsAndDate) {
  struct Case {
    QString kind;
    QDate working, shown;
    QString caption, payment1, advance, frame, nameLabel;
  };
  // 31 January 2027 is still accepted, the last day of the range; 1 February 2027 falls outside
  // and gives 1 January 2026, not the nearest limit.
  const QList<Case> cases = {
      {kClients, QDate(2026, 3, 15), QDate(2026, 3, 15), "CLIENTI: Incasari Clienti", "Incasari", "Incasari in avans",
       "Filtrare Clienti", "Denumire Client:"},
      {kSuppliers, QDate(2027, 1, 31), QDate(2027, 1, 31), "FURNIZORI: Plati furnizori", "Plati", "Plati in avans",
       "Filtrare Furnizori", "Denumire Furnizor"},
      // A working date outside 1 January .. 31 January of the next year: the picker opens on 1 January.
      {kSuppliers, QDate(2027, 2, 1), QDate(2026, 1, 1), "FURNIZORI: Plati furnizori", "Plati", "Plati in avans",
       "Filtrare Furnizori", "Denumire Furnizor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.date("LaData"), c.shown);
    EXPECT_EQ(h.controls.at("LaData").minDate, QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.at("LaData").maxDate, QDate(2027, 1, 31));
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 1);
    EXPECT_EQ(h.controls.listCount("cmbTipPlata"), 5);
    // The first of the five rows is empty and selected at opening. It stands for every kind of
    // settlement: a run with it adds no list of kinds to the statement.
    EXPECT_EQ(h.controls.text("cmbTipPlata"), "");
    EXPECT_EQ(h.controls.listItem("cmbTipPlata", 1), c.payment1);
    EXPECT_EQ(h.controls.listItem("cmbTipPlata", 4), "Corectii");
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda document");
    EXPECT_EQ(h.controls.caption("CBoxAvans"), c.advance);
    EXPECT_EQ(h.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(h.controls.caption("Label1(9)"), c.nameLabel);
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
}

// Follows the choices of the window into the run plan handed to the viewer: the function, its
// arguments, the kinds, the report object and the texts.
TEST(SettlementWindow, ReportButtonComposesTheFunctionKindsAndTexts) {
  struct Case {
    QString kind;
    int currency, payment;
    bool advances, filtered;
    QString function;
    QVariantList kinds;
    QString object, title, partnerLabel;
  };
  // Side and currency pick one of four functions: IncDetCV and IncDetCROL for clients, IncDetFV
  // and IncDetFROL for suppliers, the ROL ones when lei is chosen. The report object follows the
  // currency alone. The payment row picks the kinds, and the same row means different numbers on
  // each side, as row 4 with 200 and 201 against 202 and 203.
  const QList<Case> cases = {
      {kClients, 0, 0, false, false, "dbo.IncDetCV(", {}, "CRIncPlati", "Incasari Defalcate", "Client:"},
      {kClients, 1, 1, false, true, "dbo.IncDetCROL(", {111, 112, 113, 114, 115}, "CRIncPlatiRol",
       "Incasari Defalcate - Echivalent Lei", "Client:"},
      {kClients, 0, 2, true, false, "dbo.IncDetCV(", {116, 117, 118, 119, 120, 122}, "CRIncPlati", "Incasari Defalcate", "Client:"},
      // returns, and the stornos of invoices, advance invoices and exports
      {kClients, 0, 3, false, false, "dbo.IncDetCV(", {10, 12, 73, 76, 78, 9, 11, 72, 74, 75, 13, 77}, "CRIncPlati",
       "Incasari Defalcate", "Client:"},
      {kClients, 0, 4, false, false, "dbo.IncDetCV(", {200, 201}, "CRIncPlati", "Incasari Defalcate", "Client:"},
      // the supplier side: payments, their forecasts and purchase returns, each where it belongs
      {kSuppliers, 0, 1, false, false, "dbo.IncDetFV(", {101, 102, 103, 104, 105}, "CRIncPlati", {}, {}},
      {kSuppliers, 1, 2, false, false, "dbo.IncDetFROL(", {106, 107, 108, 109, 110, 121}, "CRIncPlatiRol", {}, {}},
      {kSuppliers, 0, 3, true, true, "dbo.IncDetFV(", {60, 62, 83, 86, 88, 59, 61, 82, 84, 85, 63, 87}, "CRIncPlati", {}, {}},
      {kSuppliers, 1, 4, false, false, "dbo.IncDetFROL(", {202, 203}, "CRIncPlatiRol", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.function + QString::number(c.payment)).toStdString());
    Harness h(D());
    h.load(c.kind, QDate(2026, 3, 31));
    h.controls.setListIndex("CmbValuta", c.currency);
    h.controls.setListIndex("cmbTipPlata", c.payment);
    h.controls.setValue("CBoxAvans", c.advances ? 1 : 0);
    // The seven arguments in order: type, category, partner, agent, account, settling document,
    // date. A filter left empty goes as "%", which matches every value that is not null.
    QVariantList args = {"%", "%", "%", "%", "%", "%", "2026-03-31"};
    if (c.filtered) {
      h.choose("txtTipClient", {{"Tip", "Descriere"}, {"EN", "En-gros"}});
      h.choose("txtCodClient", {{"Cod", "Denumire"}, {"CL-ȚĂRANU", "Întreprinderea Individuală Ştefan Ţăranu"}});
      h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"7", "Vlad Ana"}});
      h.choose("txtCodBanca", {{"Cont", "Descriere"}, {"4111.1", "Clienți interni"}});
      // The partner and the agent go by code although their fields show names. The category was
      // not chosen and stays "%", as does the document, for which no filter is set here.
      args = {"EN", "%", "CL-ȚĂRANU", "7", "4111.1", "%", "2026-03-31"};
    }
    h.fc.click(ctl::Run);
    // A refused run leaves a message and an empty list; the message is printed, and the ASSERT
    // keeps shown[0] from being read.
    ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
    const RunPlan& p = h.services.shown[0];
    const QString& sql = p.statement.text;
    EXPECT_TRUE(sql.startsWith("SELECT * FROM " + c.function + "?, ?, ?, ?, ?, ?, ?)")) << sql.toStdString();
    // The kinds are parameters too and follow the seven arguments, so supplier returns send 7 + 12
    // = 19 values. Their order counts, since the lists are compared element by element.
    EXPECT_EQ(p.statement.params, args + c.kinds);
    // Without kinds a condition that accepts every code takes the place of the list.
    EXPECT_EQ(sql.contains("cod LIKE '%'"), c.kinds.isEmpty());
    // Both dates are cut to the day, so a receipt earlier on the invoice's own day is not in
    // advance. The database test InAdvanceComparesDays runs this same condition on rows.
    EXPECT_EQ(sql.contains("CAST(DataD AS date) < CAST(DataI AS date)"), c.advances);
    // The expected rows of the database tests rest on this order, and they cut the statement at "
    // ORDER BY" to wrap it, so it has to stay the last clause.
    EXPECT_TRUE(sql.endsWith("ORDER BY Valuta, Cod, CONVERT(smalldatetime, DataD, 103), Document, "
                             "CONVERT(smalldatetime, DataI, 103)"));
    EXPECT_EQ(p.reportObject, c.object);
    // The texts are pairs of name and value. The hash lets them be found by name, whatever their
    // order in the plan.
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    // On the supplier side the expected title and label are empty. value() gives an empty string
    // for a name that is not there, so the check holds whether the text is absent or blank.
    EXPECT_EQ(texts.value("Titlu"), c.title);
    EXPECT_EQ(texts.value("Tert"), c.partnerLabel);
    EXPECT_EQ(texts.value("DataText"), "31/03/2026");
    EXPECT_FALSE(p.exportButton);
  }
  // A partner chosen, then emptied: every partner again.
  Harness h(D());
  h.load(kClients);
  h.choose("txtCodClient", {{"Cod", "Denumire"}, {"C9", "Alt client"}});
  // Sets the text directly, as a user clearing the field would leave it. The code chosen before
  // must not survive, or the report would go on showing C9 alone.
  h.controls.setText("txtCodClient", QString());
  h.controls.setValue("ckkExport", 1);
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.shown.size(), 1);
  // Index 2 is the partner, third of the seven arguments.
  EXPECT_EQ(h.services.shown[0].statement.params.value(2), "%");
  EXPECT_TRUE(h.services.shown[0].exportButton);
}

// Plays the calls of a viewer whose query fails after the run was accepted: click, loadingStarted,
// loadingFailed, loadingFinished. A second run then succeeds in the same window.
TEST(SettlementWindow, ViewerErrorsGiveTheWindowBackAndAZeroRateIsKnownByItsKind) {
  struct Case {
    QString state, text, prompt, title;
  };
  // The choice rests on the SQLSTATE: 22012 is division by zero, which the window words as a zero
  // exchange rate. The same fault told only in words, with no state, gets the general message of
  // number and text, as does 42P01, a table or function source that does not exist.
  const QList<Case> cases = {
      {"22012", "impartire la zero", "Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!", "Eroare"},
      // an English text without the server's state is no zero rate
      {"", "Division by zero.", "-2147217900 - Division by zero.", "EROARE!"},
      {"42P01", "relatia \"incdetcv\" nu exista", "-2147217900 - relatia \"incdetcv\" nu exista", "EROARE!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt.toStdString());
    Harness h(D());
    h.load(kClients);
    h.fc.click(ctl::Run);
    // An accepted run leaves the button disabled, so a second one cannot start while the first is
    // loading.
    ASSERT_FALSE(h.controls.enabled(ctl::Run));
    h.fc.loadingStarted();
    h.fc.loadingFailed(ado::err::SqlError, c.text, c.state);
    // The window is back with its filters before the viewer ends its work ...
    EXPECT_TRUE(h.controls.enabled(ctl::Run));
    EXPECT_TRUE(h.controls.visible(ctl::Filters));
    EXPECT_FALSE(h.controls.visible(ctl::WaitFrame));
    // The waiting text is put back as well, so that the next run does not open with what this one
    // last showed.
    EXPECT_EQ(h.controls.caption(ctl::WaitLabel), text::Querying);
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
    ASSERT_EQ(h.services.messages.size(), 1);
    EXPECT_EQ(h.services.messages[0].prompt, c.prompt);
    EXPECT_EQ(h.services.messages[0].icon, 16);
    EXPECT_EQ(h.services.messages[0].title, c.title);
    // ... and the end of its work leaves it so.
    h.fc.loadingFinished();
    // After a success loadingFinished() hides the filters; after a failure it must not, or the
    // user would lose the window just given back. Nor may it report the error again.
    EXPECT_TRUE(h.controls.visible(ctl::Filters));
    EXPECT_EQ(h.services.messages.size(), 1);
    // The next run that succeeds hides the filters again.
    h.fc.click(ctl::Run);
    // The failure must not be remembered beyond its own run: here the same call hides the filters,
    // as after any successful load.
    h.fc.loadingFinished();
    EXPECT_FALSE(h.controls.visible(ctl::Filters));
  }
}

// Here the refusal comes while the click is still being handled, with no loading call after it.
// The run itself has to put back the button, the filters and the focus.
TEST(SettlementWindow, ARunThatFailsGivesTheWindowBackAndSaysWhy) {
  Harness h(D());
  h.load(kSuppliers);
  h.services.showFails = true;
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  // The number and the text of the error are joined by a space, in a wording apart from the one
  // used for errors of the viewer.
  EXPECT_EQ(h.services.messages[0].prompt, "-2147217900 " + frame::testkit::kRefusedRun);
  EXPECT_EQ(h.services.messages[0].icon, 16);
  EXPECT_EQ(h.services.messages[0].title, "EROARE!");
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
  EXPECT_TRUE(h.controls.visible(ctl::Filters));
  EXPECT_FALSE(h.controls.visible(ctl::WaitFrame));
  // The focus returns to the first control, where it stood when the window opened.
  EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
}
