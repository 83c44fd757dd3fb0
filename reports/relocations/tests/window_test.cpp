// The transfers window through the report frame's checks: what it lists when it opens, the window
// that closes when no transfer kind exists, the keys of its panel, the sort locked by the totals box,
// and the filters a run reads.
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/relocations/query.h"
#include "reports/relocations/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// The opening, run and failed-run tests each build a new Harness on this descriptor, so a value
// set in one does not reach the next.
const WindowDescriptor& D() { return relocations::windowTables().descriptor; }
// The number before the dash is what a run puts in its depot filter, not the row index: row 2 of
// this list is depot 7. The Romanian letters in the names also check that entries reach the lists
// unchanged.
const QStringList kDepots = {"1 - Depozitul central Ştefăneşti", "2 - Magazinul Ţăndărei - str. Gării",
                             "7 - Custodie la Întreprinderea Bîrlad"};

// The kinds list answers with two transfer kinds; every other statement with nothing.
void withKinds(Harness& h) {
  // Depots and answers must be in place before the window loads, because loading is what fills the
  // lists.
  h.services.depots = kDepots;
  h.services.answer = [](const Statement& st) {
    // The first row carries the column name, so this answer holds two kinds. With the blank entry
    // the window puts in front, cmbTransferabil ends up with three entries.
    if (st.text.contains("TipuriBonConsum")) return rows({{"Descriere"}, {"Bon de transfer materiale"}, {"Transfer magazin"}});
    return rows({});
  };
}

}  // namespace

// Each case opens a fresh window at another working date. The start of the period is 1 January
// 2026 in every case; only the end moves.
TEST(RelocationsWindow, OpensWithItsListsBothDepotListsAndTheYear) {
  struct Case {
    QDate working, to;
  };
  // The working date is kept as the end up to and including 31 January 2027. One day later, or one
  // day before the year starts, the end falls back to 1 January 2026, the same day as the start.
  for (const Case& k : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)}, {QDate(2027, 1, 31), QDate(2027, 1, 31)},
                                   {QDate(2027, 2, 1), QDate(2026, 1, 1)}, {QDate(2025, 12, 31), QDate(2026, 1, 1)}}) {
    SCOPED_TRACE(k.working.toString().toStdString());
    Harness h(D());
    withKinds(h);
    // A load that fails ends the test here, since the expectations below read lists that loading
    // fills.
    ASSERT_TRUE(h.load({}, k.working));
    EXPECT_TRUE(h.services.messages.isEmpty());
    EXPECT_EQ(h.controls.caption("RptStoc"), "Transfer intre depozite");
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("Ladata"), k.to);
    for (const QString& list : {QString("cmbDeLaDepozit"), QString("cmbDepozit")}) {
      // The count is asserted before an entry is read by index, so a short list stops the test
      // instead of being read past its end.
      ASSERT_EQ(h.controls.listCount(list), 3) << list.toStdString();
      EXPECT_EQ(h.controls.listItem(list, 1), kDepots[1]);
      EXPECT_EQ(h.controls.listIndex(list), 0);
    }
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 6);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), "De la Depozit");
    EXPECT_EQ(h.controls.listItem("cmbSortare", 4), "Catre depozit");
    EXPECT_EQ(h.controls.listItem("cmbSelectie", 2), "Bon Consum");
    // The blank entry at index 0 pushes the kinds down by one, so the second kind, "Transfer
    // magazin", is found at index 2.
    ASSERT_EQ(h.controls.listCount("cmbTransferabil"), 3);
    EXPECT_EQ(h.controls.listItem("cmbTransferabil", 0), "");
    EXPECT_EQ(h.controls.listItem("cmbTransferabil", 2), "Transfer magazin");
    EXPECT_EQ(h.controls.listIndex("cmbTransferabil"), 0);
    // The kinds are the transfer kinds (EC 4).
    ASSERT_FALSE(h.services.lookups.isEmpty());
    EXPECT_EQ(h.services.lookups.first().params, QVariantList{4});
    EXPECT_TRUE(h.controls.enabled("cmbSortare"));
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
}

TEST(RelocationsWindow, WithoutTransferKindsTheWindowSaysSoAndCloses) {
  Harness h(D());
  // A column row with no data row under it is the empty kinds list.
  h.services.answer = [](const Statement&) { return rows({{"Descriere"}}); };
  // The result of the load is not looked at; the single message and the closed flag show how the
  // opening ended.
  h.load({});
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages.first().prompt, "Nu aveti creat nici un tip de transfer!");
  EXPECT_EQ(h.services.messages.first().icon, 64);
  EXPECT_EQ(h.services.messages.first().title, "ATENTIE!");
  EXPECT_TRUE(h.services.closed);
}

// Ticks and list choices are followed from the controls into the statement's text and parameters,
// then a reversed period shows that a refused run leaves the earlier result alone.
TEST(RelocationsWindow, TheTotalsBoxLocksTheSortAndARunReadsBothDepotLists) {
  Harness h(D());
  withKinds(h);
  ASSERT_TRUE(h.load({}));
  h.controls.setValue("chkTotale", 1);
  EXPECT_FALSE(h.controls.enabled("cmbSortare"));
  // Clearing the box has to open the sort list again, so the lock follows the box in both
  // directions.
  h.controls.setValue("chkTotale", 0);
  EXPECT_TRUE(h.controls.enabled("cmbSortare"));

  // Ticks go by row while the filter goes by depot number: row 0 here gives IN (1), and rows 1 and
  // 2 of the other list give IN (2, 7).
  h.controls.setTicked("cmbDeLaDepozit", 0, true);
  h.controls.setTicked("cmbDepozit", 1, true);
  h.controls.setTicked("cmbDepozit", 2, true);
  // Row 1 of cmbSelectie reaches the statement as "Aviz", and row 2 of cmbTransferabil as
  // "Transfer magazin"; both arrive as texts, not as indexes.
  h.controls.setListIndex("cmbSelectie", 1);
  h.controls.setListIndex("cmbTransferabil", 2);
  h.fc.runReport();
  // If nothing was shown, the first message is printed as the reason. The empty test comes first
  // because first() needs a list with an entry.
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages.first().prompt.toStdString());
  const RunPlan& p = h.services.shown.first();
  EXPECT_EQ(p.reportObject, "CRRaportTransferDet");
  EXPECT_TRUE(p.statement.text.contains("CapTransF.Depozit IN (1)")) << p.statement.text.toStdString();
  EXPECT_TRUE(p.statement.text.contains("CapTransF.CatreDepozit IN (2, 7)")) << p.statement.text.toStdString();
  // The dates and the chosen texts travel as parameters.
  EXPECT_EQ(p.statement.params, (QVariantList{QDate(2026, 1, 1), QDate(2026, 3, 16), "Aviz", "Transfer magazin"}));
  // The printed period names the last day itself, 15 March, while the statement's second date is
  // 16 March, the day after it.
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Perioada"), QString("= 01/01/2026 - 15/03/2026 ="))));

  // A range that ends before it starts is refused, with the focus on its start.
  h.controls.setDate("Deladata", QDate(2026, 3, 20));
  // The period now runs from 20 March back to 15 March. The count of shown reports staying at 1
  // proves that this second run produced nothing.
  h.fc.runReport();
  EXPECT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.controls.focused(), "Deladata");
}

// Each row names the control holding the focus, the key pressed and the control expected to take
// the focus, with {} where none is named. A row may also carry a step that prepares the window and
// a check made after the key.
TEST(RelocationsWindow, KeysWalkThePanelInItsOrder) {
  // Ticking the totals box disables cmbSortare, so Tab from chkTotale has to pass over it to
  // Deladata; without this step the same key stops at cmbSortare.
  const auto sortLocked = [](Harness& h) { h.controls.setValue("chkTotale", 1); };
  // The last index is worked out when the step runs, because the entries exist only once the
  // window has loaded: three depots give index 2. The list name is captured by value, so the step
  // does not depend on the argument's lifetime.
  const auto atLast = [](const QString& list) { return [list](Harness& h) { h.controls.setListIndex(list, h.controls.listCount(list) - 1); }; };
  // The Delete rows start from entry 2, so that ending at 0 shows a real change and not the
  // opening state.
  const auto atEntry = [](const QString& list, int i) { return [list, i](Harness& h) { h.controls.setListIndex(list, i); }; };
  // Down on a depot list has two outcomes: from entry 0 it moves to entry 1, and from the last
  // entry it leaves for the next control. withKinds goes along because a window without transfer
  // kinds closes.
  checkKeys(D(), {},
            {
                {"cmbTipRaport", key::Enter, "chkTotale"},
                {"cmbTipRaport", key::Left, {}},
                {"cmbTipRaport", key::Up, {}},
                {"cmbTipRaport", key::Down, {}, false},
                {"chkTotale", key::Tab, "cmbSortare"},
                {"chkTotale", key::Tab, "Deladata", true, sortLocked},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"cmbSortare", key::Right, "Deladata"},
                {"cmbSortare", key::Left, "chkTotale"},
                {"Deladata", key::Enter, "Ladata"},
                {"Ladata", key::Tab, "cmbDeLaDepozit"},
                {"cmbDeLaDepozit", key::Enter, "cmbDepozit"},
                {"cmbDeLaDepozit", key::Down, "cmbDepozit", true, atLast("cmbDeLaDepozit")},
                {"cmbDeLaDepozit", key::Down, {}, true, {}, false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbDeLaDepozit"), 1); }},
                {"cmbDeLaDepozit", key::Up, "Ladata"},
                {"cmbDeLaDepozit", key::Delete, {}, true, atEntry("cmbDeLaDepozit", 2), false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbDeLaDepozit"), 0); }},
                {"cmbDeLaDepozit", key::Space, {}, true, {}, false, [](Harness& h) { EXPECT_TRUE(h.controls.ticked("cmbDeLaDepozit", 0)); }},
                {"cmbDepozit", key::Right, "cmbSelectie"},
                {"cmbDepozit", key::Left, "cmbDeLaDepozit"},
                {"cmbSelectie", key::Tab, "cmbTransferabil"},
                {"cmbSelectie", key::Up, "cmbDepozit"},
                {"cmbTransferabil", key::Enter, "Raport"},
                {"cmbTransferabil", key::Left, "cmbSelectie"},
                {"cmbTransferabil", key::Delete, {}, true, atEntry("cmbTransferabil", 2), false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbTransferabil"), 0); }},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Up, "cmbTransferabil"},
                {"Raport", 65, {}},
                {"cmbVizual", key::Tab, "cmdExit"},
                {"cmdExit", key::Left, "cmbVizual"},
                {"cmdViz", key::Up, "Command1"},
                {"cmbSortare", key::Esc, {}, true, {}, true},
                {"cmbDepozit", key::Esc, {}, true, {}, true},
            },
            withKinds);
}

TEST(RelocationsWindow, AFailedRunGivesTheWindowBackWithItsFilters) {
  Harness h(D());
  withKinds(h);
  ASSERT_TRUE(h.load({}));
  // Set after the load, so the window opens normally and the failure comes from showing the
  // report.
  h.services.showFails = true;
  h.fc.runReport();
  // One message, not several, is expected for one failure; its title is the window's own caption.
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages.first().icon, 16);
  EXPECT_EQ(h.services.messages.first().title, "Transfer intre depozite");
  // These controls have to be usable again after the failure, or the user could neither retry nor
  // leave.
  for (const QString& c : {QString("Raport"), QString("cmdExit"), QString("cmbVizual"), QString("frmEnable")})
    EXPECT_TRUE(h.controls.enabled(c)) << c.toStdString();
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  // The message panel must not stay over the window once the run has ended.
  EXPECT_FALSE(h.controls.visible("fraMesaj"));
}

// Every layout holds the objects a run writes, the two shaded members printing whitens and, in the
// detailed one, the document number the click reprints.
TEST(RelocationsWindow, TheLayoutsHoldWhatTheRunsAndTheClickAddress) {
  // The names are those a run gives as its report object, such as CRRaportTransferDet in the run
  // test above, and the listed members are looked up by name in the layout.
  const QList<QPair<QString, QStringList>> layouts = {
      {"CRRaportTransfer", {"Text2", "Perioada", "Galben", "Verde"}},
      {"CRRaportTransferP", {"Text2", "Perioada", "Galben", "Verde", "Cantitate"}},
      {"CRRaportTransferDet", {"Text2", "Text3", "Perioada", "Galben", "Verde", "UnboundString4"}}};
  for (const auto& [name, members] : layouts) {
    // The report object's name is also the layout's file name, so renaming one means renaming the
    // other.
    auto r = report::Report::fromResource(":/relocations/reports/" + name + ".json");
    for (const QString& m : members) EXPECT_TRUE(r->hasObject(m)) << name.toStdString() << " " << m.toStdString();
  }
}
