// The receipts and payments window through the report frame's tables: the load by side, the lists that
// follow the report type, the bank or cash desk field that follows the ticked instruments, the lookups
// and their choices, the keyboard path, the refusal of edited filters; and the statement, order and
// title the report button composes for each choice.
#include "reports/cashmovements/descriptor.h"
#include "reports/cashmovements/query.h"
#include "reports/cashmovements/run.h"
#include "platform/report/report.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;
using cashmovements::PaymentsKind;
using cashmovements::ReceiptsKind;

namespace {

const WindowDescriptor& D() { return cashmovements::windowDescriptor(); }

// Reads the entries from index 0 upwards, so a comparison with a literal list checks their order
// as well as their presence.
QStringList items(Harness& h, const QString& list) {
  QStringList l;
  for (int i = 0; i < h.controls.listCount(list); ++i) l << h.controls.listItem(list, i);
  return l;
}

// Sets every row, ticked or not, so the ticks of an earlier call do not survive, and an empty
// label list unticks everything. A label that the list does not hold is ignored without an error,
// so a misspelt one shows up only in the checks that follow.
void tick(Harness& h, const QStringList& labels) {
  for (int i = 0; i < h.controls.listCount("cmbModalitatePlata"); ++i)
    h.controls.setTicked("cmbModalitatePlata", i, labels.contains(h.controls.listItem("cmbModalitatePlata", i)));
  // Announced after the loop, so that the window reads the complete set of ticks and not one that
  // is half changed.
  h.fc.ticksChanged("cmbModalitatePlata");
}

}  // namespace

// Loads the window afresh for each side and working date and checks what the user meets first:
// captions, lists, dates, defaults and focus. The start date is 01/01/2026 in every case, whatever
// the working date.
TEST(CashMovementsWindow, OpensBySide) {
  struct Case {
    QString kind;
    QDate working, to;
    QString caption, frame, typeLabel;
    QStringList api;
  };
  // The two payments cases stand on either side of a limit. The working date 31/01/2027 is kept as
  // the end date although it lies in the next year; one day later, 01/02/2027, the end date falls
  // back to 01/01/2026, the same day as the start.
  const QList<Case> cases = {
      {ReceiptsKind, QDate(2026, 3, 15), QDate(2026, 3, 15), "Raport Incasari", "Filtrare Clienti", "Tip Client:",
       {"Incasari clienti gestiune", "Alte incasari", "Incasari totale"}},
      {PaymentsKind, QDate(2027, 1, 31), QDate(2027, 1, 31), "Raport Plati", "Filtrare Furnizori", "Tip Furnizor",
       {"Plati furnizori gestiune", "Alte plati", "Plati totale"}},
      {PaymentsKind, QDate(2027, 2, 1), QDate(2026, 1, 1), "Raport Plati", "Filtrare Furnizori", "Tip Furnizor",
       {"Plati furnizori gestiune", "Alte plati", "Plati totale"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    Harness h(D());
    // An assertion and not an expectation, because the checks below read controls that the load
    // has to fill first.
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(h.controls.caption("Label1(13)"), c.typeLabel);
    EXPECT_EQ(items(h, "cmbApi"), c.api);
    EXPECT_EQ(h.controls.date("DeLaData"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("LaData"), c.to);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), c.kind == ReceiptsKind ? "Tip Client" : "Tip Furnizor");
    EXPECT_EQ(h.controls.text("cmbSortare"), "Data");
    // The five payment instruments and Previziuni; the report type test below shows the list
    // without that sixth entry.
    EXPECT_EQ(items(h, "cmbModalitatePlata").size(), 6);
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda document");
    EXPECT_EQ(h.controls.caption("Label1(0)"), "Filtrare Nedisponibila:");
    // Nothing is ticked at the start, so there is neither a bank nor a cash desk to filter by: the
    // label says so and the field is locked.
    EXPECT_TRUE(h.controls.locked("txtCodBanca"));
    EXPECT_EQ(h.controls.focused(), "cmbApi");
  }
}

// Switches the report type to the other payments and back. The short lists lose the entries that
// need a partner or an agent, and the fields that filter by them are emptied and disabled; going
// back restores the lists and opens the fields but does not bring the old values back.
TEST(CashMovementsWindow, ReportTypeChangesTheListsAndThePartnerFilters) {
  Harness h(D());
  h.load(PaymentsKind);
  // The fields get their contents before the type changes; on an empty window the checks for empty
  // texts below would pass without proving anything.
  h.fillAll();
  h.controls.setListIndex("cmbApi", 1);
  EXPECT_EQ(items(h, "cmbTipRaport"), (QStringList{"Banca/Caserie", "Modalitate Plata", "Zi"}));
  EXPECT_EQ(items(h, "cmbSortare"), (QStringList{"Data", "Document", "Tip document", "Banca"}));
  EXPECT_EQ(items(h, "cmbModalitatePlata"),
            (QStringList{"Numerar", "Ordin de plata", "Fila CEC", "Ordin de compensare", "Bilet la ordin"}));
  for (const QString f : {"txtTipClient", "txtCatClient", "txtCodClient", "txtCont", "txtCodAgent"}) {
    EXPECT_EQ(h.controls.text(f), "") << f.toStdString();
    EXPECT_FALSE(h.controls.enabled(f)) << f.toStdString();
  }
  // The chosen codes are held apart from the visible texts, so an empty field does not prove that
  // its code is gone; both have to be checked.
  EXPECT_EQ(h.fc.chosen("CodClientAles"), "");
  EXPECT_EQ(h.fc.chosen("CodAgentAles"), "");
  EXPECT_FALSE(h.controls.enabled("frmClient"));
  // Back to the partner documents: the full lists, the fields open and still empty.
  h.controls.setListIndex("cmbApi", 0);
  EXPECT_EQ(items(h, "cmbTipRaport"),
            (QStringList{"Tip Furnizor", "Categorie Furnizor", "Furnizor", "Agent", "Banca/Caserie", "Modalitate Plata", "Zi"}));
  EXPECT_EQ(items(h, "cmbSortare"),
            (QStringList{"Data", "Document", "Tip document", "Cod Furnizor", "Denumire Furnizor", "Agent", "Banca"}));
  EXPECT_TRUE(h.controls.enabled("txtCodAgent"));
  EXPECT_EQ(h.controls.text("txtCodClient"), "");
  // The totals box locks the sort.
  h.controls.setValue("chkTotale", 1);
  EXPECT_FALSE(h.controls.enabled("cmbSortare"));
  h.controls.setValue("chkTotale", 0);
  EXPECT_TRUE(h.controls.enabled("cmbSortare"));
}

// Checks the class that instrumentClass gives a set of ticks together with what the window makes
// of it. Class 1 opens the field for cash desks, class 2 opens it for banks, and classes 3, 4 and
// 5 lock it under the same label.
TEST(CashMovementsWindow, TickedInstrumentsRelabelTheBankOrCashDeskField) {
  struct Case {
    QStringList ticked;
    int cls;
    QString label;
    bool locked;
  };
  // Previziuni does not alter the class of the instruments beside it: Numerar gives 1 with or
  // without it, and only alone does it give 4. Numerar with Fila CEC gives 3 and locks the field,
  // but with Ordin de plata added the set gives 2 and the field takes banks.
  const QList<Case> cases = {
      {{}, 5, "Filtrare Nedisponibila:", true},
      {{"Numerar"}, 1, "Filtrare Casierie:", false},
      {{"Numerar", "Previziuni"}, 1, "Filtrare Casierie:", false},
      {{"Previziuni"}, 4, "Filtrare Nedisponibila:", true},
      {{"Numerar", "Fila CEC"}, 3, "Filtrare Nedisponibila:", true},
      {{"Ordin de plata", "Bilet la ordin"}, 2, "Filtrare Banca:", false},
      {{"Numerar", "Ordin de plata", "Fila CEC"}, 2, "Filtrare Banca:", false},
      {{"Ordin de compensare", "Previziuni"}, 2, "Filtrare Banca:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticked.join("+").toStdString());
    EXPECT_EQ(cashmovements::instrumentClass(c.ticked), c.cls);
    Harness h(D());
    h.load(ReceiptsKind);
    // Ordin de plata opens the field for banks, so that BT1 can be chosen and there is something
    // to lose when the ticks change. The cases that stay in class 2, such as Ordin de plata with
    // Bilet la ordin, must lose it too: the clearing follows the change of ticks, not a change of
    // label.
    tick(h, {"Ordin de plata"});
    h.choose("txtCodBanca", {{"Cod Banca", "Descriere", "Cont"}, {"BT1", "Banca Transilvania", "5124.01"}});
    EXPECT_EQ(h.fc.chosen("CodBancaAles"), "BT1");
    tick(h, c.ticked);
    EXPECT_EQ(h.controls.caption("Label1(0)"), c.label);
    EXPECT_EQ(h.controls.locked("txtCodBanca"), c.locked);
    // Every change of the ticks empties the field and forgets the code.
    EXPECT_EQ(h.controls.text("txtCodBanca"), "");
    EXPECT_EQ(h.fc.chosen("CodBancaAles"), "");
  }
}

// Goes through the lookup fields three ways: the choice of a row, the query sent for a typed text
// on each side, and the bank or cash desk field, whose source depends on the ticks.
TEST(CashMovementsWindow, LookupsAndChoices) {
  checkChoices(D(), ReceiptsKind,
               {{"txtTipClient", "Tip Client", "Tip Client", 1, {}, {"txtCodClient"}, "txtCatClient"},
                {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {"txtCodClient"}, "txtCodClient"},
                {"txtCodClient", "Clienti", "Clienti", 2, "CodClientAles", {}, "txtCont"},
                {"txtCont", "Conturi", "Conturi Incasari", 1, {}, {}, "txtCodAgent"},
                {"txtCodAgent", "Agenti", "Agenti", 2, "CodAgentAles", {}, "cmbModalitatePlata"}});
  struct Case {
    QString kind;
    QStringList ticked;
    QString field, typed, caption;
    QVariantList params;
    QStringList contains;
  };
  // A slash in the typed text becomes the wildcard where it stands: P/R gives P%R and 401/ gives
  // 401%. Without a slash a wildcard is added at the end, so E gives E%, and an empty text sends
  // no parameter at all. Banks are the exception: Banca is sent as it is, and only Banca/ gives
  // Banca%.
  const QList<Case> cases = {
      {ReceiptsKind, {}, "txtTipClient", "E", "Tip Client", {"E%"}, {"SELECT DISTINCT [Tip Client].[Tip Client]", "NOT LIKE '5311%'"}},
      {PaymentsKind, {}, "txtTipClient", "P/R", "Tip Furnizor", {"P%R"}, {"FROM [Tip Furnizor]"}},
      {ReceiptsKind, {}, "txtCatClient", "", "Categorie Client", {}, {"FROM [Categorie Client]", "NOT LIKE '5311%'"}},
      {PaymentsKind, {}, "txtCont", "401/", "Conturi Plati", {"401%"}, {"[Categorie Furnizor] WITH (NOLOCK) INNER JOIN Furnizori"}},
      // banks by the whole description, cash desks by the beginning of the name
      {ReceiptsKind, {"Ordin de plata", "Fila CEC"}, "txtCodBanca", "Banca", "Banci", {"Banca"}, {"FROM Banci"}},
      {ReceiptsKind, {"Ordin de plata"}, "txtCodBanca", "Banca/", "Banci", {"Banca%"}, {"FROM Banci"}},
      {ReceiptsKind, {"Numerar"}, "txtCodBanca", "Casa", "Casierii", {"Casa%"}, {"FROM dbo.Casierii WITH (NOLOCK)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.field + " " + c.typed).toStdString());
    Harness h(D());
    h.load(c.kind);
    // Ticked before anything is typed, because the ticks decide whether txtCodBanca searches Banci
    // or Casierii, and changing them empties that field.
    tick(h, c.ticked);
    // One made-up row under the headings is enough, since this loop checks the query that was sent
    // and the caption of the grid, not the values that come back.
    h.services.lookupRows = {{"Cod", "Denumire", "Cont"}, {"1", "x", "y"}};
    h.type(c.field, c.typed);
    h.keyDown(c.field, key::Enter);
    // Stops the test here when no lookup was made, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(h.services.lookups.isEmpty());
    EXPECT_EQ(h.services.lookups.last().params, c.params);
    for (const QString& s : c.contains) EXPECT_TRUE(h.services.lookups.last().text.contains(s)) << h.services.lookups.last().text.toStdString();
    EXPECT_EQ(h.controls.caption(ctl::GridFrame), c.caption);
  }
  // A bank chosen: its description in the field, its code kept, the grid's three columns, then Raport.
  Harness h(D());
  h.load(ReceiptsKind);
  tick(h, {"Ordin de plata", "Bilet la ordin"});
  h.choose("txtCodBanca", {{"Cod Banca", "Descriere", "Cont"}, {"11", "Banca Comercială Română – Târgu Mureș", "5121.01"}});
  EXPECT_EQ(h.controls.text("txtCodBanca"), "Banca Comercială Română – Târgu Mureș");
  EXPECT_EQ(h.fc.chosen("CodBancaAles"), "11");
  EXPECT_EQ(h.controls.gridColWidth(2), 3000);
  EXPECT_EQ(h.controls.focused(), "Raport");
  // Locked, the field lists nothing: Enter goes on as Tab does.
  tick(h, {});
  h.controls.setDataChanged("txtCodBanca", false);
  // Emptied so that a lookup recorded by the earlier choice cannot be taken for one started by the
  // Enter below.
  h.services.lookups.clear();
  h.controls.setFocus("txtCodBanca");
  EXPECT_EQ(h.keyDown("txtCodBanca", key::Enter), 0);
  EXPECT_TRUE(h.services.lookups.isEmpty());
  EXPECT_EQ(h.controls.focused(), "Raport");
}

// Checks where each key takes the focus, including the cases where the way depends on the state of
// the window, and then the filters whose text is edited after a choice.
TEST(CashMovementsWindow, KeyboardChainAndEditedFilters) {
  // Builds a preparation step that selects the final entry of a list. Down leaves cmbSortare for
  // DeLaData only from that entry; the row after it, without the step, expects no move.
  const auto last = [](const QString& c) {
    return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); };
  };
  // Selects Alte incasari, which disables the partner fields. The chain then has to jump over them
  // both ways: Enter on LaData goes straight to cmbModalitatePlata, and Up from there returns to
  // LaData instead of txtCodAgent.
  const auto others = [](Harness& h) { h.controls.setListIndex("cmbApi", 1); };
  checkKeys(D(), ReceiptsKind,
            {
                {"cmbApi", key::Tab, "cmbTipRaport"},
                {"cmbApi", key::Up, "Raport"},
                {"cmbTipRaport", key::Left, "cmbApi"},
                {"cmbSortare", key::Down, "DeLaData", true, last("cmbSortare")},
                {"cmbSortare", key::Down, {}, false},
                {"DeLaData", key::Enter, "LaData"},
                {"LaData", key::Tab, "txtTipClient"},
                {"LaData", key::Enter, "cmbModalitatePlata", true, others},
                {"cmbModalitatePlata", key::Up, "txtCodAgent"},
                {"cmbModalitatePlata", key::Up, "LaData", true, others},
                {"cmbModalitatePlata", key::Space, {}, false},
                {"CmbValuta", key::Enter, "txtCodBanca"},
                {"Raport", key::Left, "txtCodBanca"},
                {"ckkExport", key::Tab, "chkTotale"},
                {"chkTotale", key::Right, "cmdExit"},
                {"chkTotale", key::Down, {}, true},
                {"cmdExit", key::Up, "chkTotale"},
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
  // Each row names a field, the control after it and the control before it, so the rows have to
  // agree with the key table above: LaData leads into txtTipClient, and txtCodAgent leads into
  // cmbModalitatePlata.
  checkLookupMoves(D(), ReceiptsKind,
                   {{"txtTipClient", "txtCatClient", "LaData"},
                    {"txtCodClient", "txtCont", "txtCatClient"},
                    {"txtCont", "txtCodAgent", "txtCodClient"},
                    {"txtCodAgent", "cmbModalitatePlata", "txtCont"}});
  // Run on the payments side, where the name expected for txtCodClient is still Denumire Client:
  // unlike the captions and the lists, this wording does not change with the side.
  checkEditedAfterChoice(D(), PaymentsKind,
                         {{"txtCodClient", "Denumire Client"}, {"txtCodAgent", "Denumire Agent"}, {"txtCont", "Filtrare Cont"}});
}

// What the report button composes: the branches, their kinds, the order and the title.
TEST(CashMovementsRun, BranchesOrderAndTitleByChoice) {
  // One choice of the report window and the statement it must give. The cases need no server and
  // no window, since the filters are set directly and only the composed text is read.
  struct Case {
    bool receipts;
    int api;
    QStringList ticked;
    QString grouping, sort;
    bool totals;
    QStringList tables;  // the FROM of each branch, in order
    // Valuta leads every order. A sort that the grouping already covers adds nothing: Zi with Data
    // ends at StrGroupBy, and Client with Cod Client ends at Level. Totals drop the sort, so
    // Modalitate Plata with Document gives just Valuta, Level. The title turns to forecasts only
    // when Previziuni is ticked alone; beside Numerar the ordinary one stays.
    QString order, title;
    QStringList kinds;   // the kind conditions, in branch order
  };
  // The beginnings of the FROM clauses. CapIncasari, CapPlati and CapApi each come twice, joined
  // once to Banci and once to Casierii, while the cash sales of Cap_IESIRI take a single branch.
  const QString pb = "CapIncasari WITH (NOLOCK) LEFT JOIN Banci", pc = "CapIncasari WITH (NOLOCK) LEFT JOIN Casierii",
                cs = "Cap_IESIRI", ob = "CapApi WITH (NOLOCK) LEFT JOIN Banci", oc = "CapApi WITH (NOLOCK) LEFT JOIN Casierii",
                qb = "CapPlati WITH (NOLOCK) LEFT JOIN Banci", qc = "CapPlati WITH (NOLOCK) LEFT JOIN Casierii";
  // The cash sales branch belongs to client receipts with Numerar ticked or nothing ticked; Fila
  // CEC or Previziuni alone leaves it out. The total receipts therefore have 3 + 2 = 5 branches.
  // The kinds add up by tick: Fila CEC alone asks for 113, and Numerar puts 111 in front of the
  // numbers that Previziuni brings.
  const QList<Case> cases = {
      {true, 0, {}, "Tip Client", "Data", false, {pb, pc, cs}, "Valuta, Level, StrOrder", "RAPORT INCASARI CLIENTI GESTIUNE", {}},
      {true, 0, {"Numerar", "Previziuni"}, "Client", "Cod Client", false, {pb, pc, cs}, "Valuta, Level",
       "RAPORT INCASARI CLIENTI GESTIUNE", {"CapIncasari.EC IN (111,116,117,118,119,120,122)"}},
      // cash with bank instruments: the cash sales follow the cash
      {true, 0, {"Numerar", "Ordin de plata", "Fila CEC"}, "Agent", "Banca", false, {pb, pc, cs},
       "Valuta, StrGroupBy, BC, BC1", "RAPORT INCASARI CLIENTI GESTIUNE", {"CapIncasari.EC IN (111,112,113)"}},
      {true, 0, {"Fila CEC"}, "Banca/Caserie", "Banca", false, {pb, pc}, "Valuta, BC, BC1", "RAPORT INCASARI CLIENTI GESTIUNE",
       {"CapIncasari.EC IN (113)"}},
      {true, 0, {"Previziuni"}, "Zi", "Data", false, {pb, pc}, "Valuta, StrGroupBy", "RAPORT PREVIZIUNI CLIENTI",
       {"CapIncasari.EC IN (116,117,118,119,120,122)"}},
      {true, 2, {}, "Modalitate Plata", "Document", true, {pb, pc, cs, ob, oc}, "Valuta, Level", "RAPORT INCASARI TOTALE",
       {"CapApi.Ec IN (111,112,113,114,115)"}},
      {false, 1, {"Bilet la ordin", "Ordin de compensare"}, "Zi", "Tip document", false, {ob, oc},
       "Valuta, StrGroupBy, StrOrder", "RAPORT ALTE PLATI", {"CapApi.Ec IN (104,105)"}},
      {false, 0, {}, "Furnizor", "Agent", false, {qb, qc}, "Valuta, Level, StrOrder", "RAPORT PLATI FURNIZORI GESTIUNE", {}},
      {false, 0, {"Previziuni"}, "Categorie Furnizor", "Denumire Furnizor", false, {qb, qc}, "Valuta, Level, StrOrder",
       "RAPORT PREVIZIUNI FURNIZORI", {"CapPlati.EC IN (106,107,108,109,110,121)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.ticked.join("+") + " " + c.grouping + " " + c.sort).toStdString());
    cashmovements::Movements m;
    m.receipts = c.receipts;
    m.api = c.api;
    m.ticked = c.ticked;
    m.grouping = c.grouping;
    m.sort = c.sort;
    m.totals = c.totals;
    m.from = QDate(2026, 3, 1);
    m.to = QDate(2026, 3, 31);
    const Statement st = cashmovements::movementsStatement(m);
    // The order is cut off first, so that it does not hang on the last branch. Both cuts depend on
    // the exact capitals and single spaces in the composed text.
    const QStringList branches = st.text.section(" ORDER BY ", 0, 0).split(" UNION ALL ");
    // The loop below uses one index for both lists, so a different count has to stop the test
    // before it reads past the end of the expected tables.
    ASSERT_EQ(branches.size(), c.tables.size()) << st.text.toStdString();
    // The text is cut at the first FROM of the branch, so a subquery placed among a branch's
    // columns would shift the cut and break this check.
    for (int i = 0; i < branches.size(); ++i)
      EXPECT_TRUE(branches[i].section(" FROM ", 1).startsWith(c.tables[i])) << branches[i].toStdString();
    EXPECT_EQ(st.text.section(" ORDER BY ", 1), c.order);
    EXPECT_EQ(cashmovements::reportTitle(m), c.title);
    for (const QString& k : c.kinds) EXPECT_TRUE(st.text.contains(k)) << k.toStdString() << "\n" << st.text.toStdString();
    // Two dates for every branch, nothing typed inside the text.
    EXPECT_EQ(st.params.size(), 2 * branches.size());
  }
}

// Fills the filters as a user would, presses the report button and inspects the plan handed over
// for display: the bound values, the texts of the report header, the suppressed section and the
// order.
TEST(CashMovementsRun, FiltersAreParametersAndTheReportGetsItsTexts) {
  Harness h(D());
  h.load(ReceiptsKind, QDate(2026, 3, 31));
  // Loading sets the start to 1 January, so it is moved here to give the March period expected
  // below; the end comes from the working date passed to the load.
  h.controls.setDate("DeLaData", QDate(2026, 3, 1));
  h.choose("txtTipClient", {{"Tip Client", "Descriere"}, {"EN", "En-gros"}});
  h.choose("txtCodClient", {{"Cod", "Denumire"}, {"C1", "Societatea Comercială Țărănească"}});
  h.choose("txtCodAgent", {{"Agent", "Denumire"}, {"7", "Vlad Ana-Maria"}});
  // Has to come before the cash desk is chosen: Numerar opens the field for cash desks, and a
  // later change of ticks would empty it again.
  tick(h, {"Numerar"});
  h.choose("txtCodBanca", {{"Cod Casierie", "Denumire Casierie", "Cont"}, {"1", "Casieria centrală", "5311.01"}});
  // Leaves the default Moneda document, which is why the statement below carries the constant
  // Echivalent ROL as its Valuta.
  h.controls.setListIndex("CmbValuta", 1);
  h.controls.setValue("chkTotale", 1);
  h.fc.click(ctl::Run);
  // When nothing was shown, the first message of the window is printed as the likely reason, and
  // the test stops before it refers to a missing plan.
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
  const RunPlan& p = h.services.shown[0];
  // type, partner, agent (a number) and the cash desk in each of the three branches, as values
  for (const QVariant& v : {QVariant("EN"), QVariant("C1"), QVariant(qlonglong(7)), QVariant("1")})
    EXPECT_TRUE(p.statement.params.contains(v)) << v.toString().toStdString();
  EXPECT_FALSE(p.statement.text.contains("'C1'"));
  EXPECT_TRUE(p.statement.text.contains("'Echivalent ROL ' AS Valuta"));
  // Collected by name, so that the order of the texts in the plan does not matter; a missing name
  // gives an empty string and fails its comparison.
  QHash<QString, QString> texts;
  for (const auto& [name, text] : p.texts) texts.insert(name, text);
  EXPECT_EQ(texts.value("Perioada"), " = 01/03/2026 - 31/03/2026 = ");
  EXPECT_EQ(texts.value("Titlu"), "RAPORT INCASARI CLIENTI GESTIUNE");
  EXPECT_EQ(texts.value("CodTert"), "Cod Client");
  EXPECT_EQ(texts.value("Grupare"), "Tip Client");
  EXPECT_TRUE(p.suppressed.contains("Section4"));
  // The effect of the totals box: the same grouping and sort without it end in Valuta, Level,
  // StrOrder, as the first case of the previous test shows.
  EXPECT_TRUE(p.statement.text.endsWith("ORDER BY Valuta, Level"));
}

// The amounts of a group in a currency take two decimals in their own lines only: a group in lei after
// it shows the layout's decimals again.
TEST(CashMovementsRun, DecimalsFollowEachLinesCurrency) {
  // A small layout whose own format has no decimals, so any decimals on the page must come from
  // the rule set below.
  const QByteArray json = R"({"name": "Zecimale", "groups": [{"column": "Valuta"}],
    "sections": [{"kind": "details", "name": "Section4", "height": 5, "objects": [
      {"type": "field", "field": "Valuta", "rect": [0, 0, 40, 5]},
      {"type": "field", "field": "Valoare", "rect": [40, 0, 30, 5], "format": "#,##0", "align": "right"}]}]})";
  auto r = report::Report::fromJson(json);
  ado::Recordset rs;
  rs.fields().Append("Valuta", ado::adVarWChar, 20);
  rs.fields().Append("Valoare", ado::adDouble);
  rs.Open();
  // The order of the rows matters: lei follow EUR to show that the two decimals do not carry over,
  // and USD follows lei to show that they come back.
  const QList<QPair<QString, double>> rows = {{"In moneda: EUR", 1234.5}, {"In moneda: ROL", 2345.25}, {"Echivalent ROL ", 3456.75},
                                              {"In moneda: USD", 7.125}};
  for (const auto& [valuta, valoare] : rows) {
    rs.AddNew();
    rs.fields().Item(0).setValue(valuta);
    rs.fields().Item(1).setValue(valoare);
    rs.Update();
  }
  rs.MoveFirst();
  r->setDataSource(rs);
  // The condition is true for EUR and USD only. So 1234.5 prints as 1.234,50 and 7.125 as 7,13,
  // while 2345.25 keeps the layout's format and prints as 2.345, and 3456.75 as 3.457. The test on
  // the first letter catches Echivalent ROL; the EUR rows begin with In moneda and are not
  // affected.
  frame::partner::decimalsWhen(*r, "Section4", "Valoare", 2, [](report::FormatContext& f) {
    const QString v = f.value("Valuta").toString();
    return v != "In moneda: ROL" && !v.startsWith('E');
  });
  const QString page = r->render()->pageText(0);
  for (const char* shown : {"1.234,50", "2.345", "3.457", "7,13"}) EXPECT_TRUE(page.contains(shown)) << shown << page.toStdString();
  // Needed beside the loop above, because 2.345 is also found inside 2.345,25 and would pass there
  // with the wrong decimals.
  EXPECT_FALSE(page.contains("2.345,25")) << page.toStdString();
}
