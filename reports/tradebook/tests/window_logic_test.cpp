// The sales and purchases window's opening, choice controls, pick grid and run, through its
// handlers on in-memory controls.
#include "reports/frame/testkit/harness.h"
#include "reports/frame/texts.h"
#include "reports/tradebook/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// Drives the sales and purchases window through its handlers and checks what they leave in the
// in-memory controls and the recorded services. A test builds a Window, loads a kind such as
// "Vanzari" or "Achizitii", acts by key, click, list index or grid choice, then reads the controls
// back. The services object carries data both ways: the rows a lookup returns and the failure
// switches go in, while messages, lookup statements and shown reports come out. Switches and
// design captions must be set before the step they are to influence. A report run needs the
// viewer's loading callbacks as well, which the tests call by hand.
struct Window : Harness {
  Window() : Harness(tradebook::windowDescriptor()) {}
};

// Reads the entries by position, so comparing the result checks their order as well as their text.
// An empty combo gives an empty list, which differs from a combo that holds one empty string.
QStringList items(Harness& h, const QString& c) {
  QStringList l;
  for (int i = 0; i < h.controls.listCount(c); ++i) l << h.controls.listItem(c, i);
  return l;
}

// Row 0 is the header, so a choice of row 2 means C2, "ABD Impex". Two names share the prefix "AB"
// and part at the third letter, which the type-ahead test relies on: changing these names changes
// its row counts.
const QList<QStringList> kPartners = {{"Cod Client", "Denumire Client"},
                                      {"C1", "ABC Trading"},
                                      {"C2", "ABD Impex"},
                                      {"C3", "Zeta Com"}};

}  // namespace

// The two exact kinds bring their own captions, while the lower-case "vanzari" shows that the kind
// is matched by case: the form gets a general caption and the check box keeps the caption it had
// before the load. The lists are filled alike for all three.
TEST(TradeBookWindow, OpensWithItsListsAndTheKindsCaptions) {
  struct Case {
    QString kind, caption, frame, typeLabel, checkCaption, partners;
  };
  const QList<Case> cases = {
      {"Vanzari", "Raport Vanzari", "Filtrare Clienti", "Tip Client:", "Inclusiv exporturi temporare", "Clienti"},
      {"Achizitii", "Raport Achizitii", "Filtrare Furnizori", "Tip Furnizor", "Inclusiv importuri temporare", "Furnizori"},
      {"vanzari", "Modul Rapoarte Vanzari", "Filtrare Clienti", "Tip Client:", "chkLohn", "Clienti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Window w;
    // These stand for the captions set at design time. They must be in place before the load,
    // because "vanzari" is expected to leave them as they are and "Achizitii" to replace them.
    w.controls.setCaption("frmClient", "Filtrare Clienti");
    w.controls.setCaption("lblTipClient", "Tip Client:");
    w.controls.setCaption("chkLohn", "chkLohn");
    ASSERT_TRUE(w.load(c.kind, QDate(2026, 3, 15)));
    EXPECT_EQ(w.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(w.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(w.controls.caption("lblTipClient"), c.typeLabel);
    EXPECT_EQ(w.controls.caption("chkLohn"), c.checkCaption);
    const QStringList criteria = items(w, "cmbTipRaport");
    // A fatal check, because the index 7 and last() below need a filled list.
    ASSERT_EQ(criteria.size(), 15);
    EXPECT_EQ(criteria[7], c.partners);
    EXPECT_EQ(criteria.last(), "Conturi Venit");
    EXPECT_EQ(items(w, "cmbSelectie"), QStringList({"Avize si Facturi", "Avize", "Facturi"}));
    EXPECT_EQ(items(w, "cmbSortare"), QStringList({"Data", "Numar Document"}));
    EXPECT_EQ(items(w, "cmbValuta"), QStringList({"Echivalent ROL", "Moneda Document"}));
    EXPECT_EQ(items(w, "cmbCategorie").size(), 10);
    EXPECT_EQ(items(w, "cmbCategorie")[6], "Servicii");
    // Every one of these combos must open on its first entry, not on the -1 of a list without a
    // selection, since later handlers work from the index.
    for (const QString& combo : QStringList{"cmbTipRaport", "cmbSelectie", "cmbSortare", "cmbCategorie", "cmbValuta", "cmbDepozit"})
      EXPECT_EQ(w.controls.listIndex(combo), 0) << combo.toStdString();
    // The disabled combo still holds one entry, an empty one, so that index 0 remains valid in it.
    EXPECT_EQ(items(w, "cmbCostMarfa"), QStringList({QString()}));
    EXPECT_FALSE(w.controls.enabled("cmbCostMarfa"));
    EXPECT_EQ(items(w, "cmbDepozit"), w.services.depots);
    EXPECT_EQ(w.controls.value("chkLohn"), 0);
    EXPECT_FALSE(w.controls.locked("chkLohn"));
    EXPECT_EQ(w.controls.focused(), "cmbTipRaport");
  }
}

// The range normally runs from the first of the working month to the working date: 15 March 2026
// gives 1 to 15 March. A working date in January 2027 is still inside the pickers' limits, but its
// start goes back to 1 January 2026. Outside the limits both ends fall on 1 January 2026, so the
// start never passes the end.
TEST(TradeBookWindow, DateRangeFollowsTheWorkingDateAndIsNeverInverted) {
  struct Case {
    QDate working, from, to;
  };
  const QList<Case> cases = {
      {{2026, 3, 15}, {2026, 3, 1}, {2026, 3, 15}},
      {{2026, 1, 1}, {2026, 1, 1}, {2026, 1, 1}},
      {{2027, 1, 20}, {2026, 1, 1}, {2027, 1, 20}},
      {{2027, 1, 31}, {2026, 1, 1}, {2027, 1, 31}},
      {{2027, 2, 10}, {2026, 1, 1}, {2026, 1, 1}},   // past the range: start clamped to the end
      {{2025, 12, 10}, {2026, 1, 1}, {2026, 1, 1}},  // before the year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working.toString(Qt::ISODate).toStdString());
    Window w;
    w.load("Vanzari", c.working);
    EXPECT_EQ(w.controls.date("Deladata"), c.from);
    EXPECT_EQ(w.controls.date("Ladata"), c.to);
    // The limits are the same for every case, 1 January 2026 to 31 January 2027, so they do not
    // follow the working date. The extra month is what lets 20 January 2027 stand as an end date.
    for (const QString& picker : QStringList{"Deladata", "Ladata"}) {
      EXPECT_EQ(w.controls.at(picker).minDate, QDate(2026, 1, 1));
      EXPECT_EQ(w.controls.at(picker).maxDate, QDate(2027, 1, 31));
    }
  }
}

// Loads the same window twice with different kinds. The partner's text and its code must survive
// together, while the captions must not keep the supplier wording of the first load.
TEST(TradeBookWindow, ReloadKeepsFiltersAndReturnsToTheDesignCaptions) {
  Window w;
  // Set before the first load, so that the second one has a design caption to return to after
  // "Achizitii" has changed the frame.
  w.controls.setCaption("frmClient", "Filtrare Clienti");
  w.load("Achizitii");
  // Row 2 of the partners puts the name "ABD Impex" in the field and keeps the code C2 apart from
  // it; both halves are checked after the reload.
  w.choose("txtCodClient", kPartners, 2);
  w.choose("txtGrupaProdus", {{"Grupa Produs", "Descriere"}, {"G1", "Grupa 1"}});
  w.controls.setListIndex("cmbCategorie", 6);
  w.load("Vanzari");
  EXPECT_EQ(w.controls.caption("frmClient"), "Filtrare Clienti");
  EXPECT_EQ(w.controls.caption(ctl::Form), "Raport Vanzari");
  EXPECT_EQ(w.controls.text("txtCodClient"), "ABD Impex");
  EXPECT_EQ(w.fc.chosen("ChosenPartnerCode"), "C2");
  EXPECT_EQ(w.controls.listIndex("cmbCategorie"), 0);
  EXPECT_EQ(w.controls.text("txtGrupaProdus"), QString());  // the kind's return empties the products
}

// The load reports failure twice, by its false result and by one message. The criteria list is
// still empty afterwards, which shows that the error stops the load before that list is filled.
TEST(TradeBookWindow, LoadFailureIsShownAndLeavesTheWindowAsFilled) {
  Window w;
  w.services.yearFails = true;
  EXPECT_FALSE(w.load("Vanzari"));
  // Fatal, because the lines below index the first message.
  ASSERT_EQ(w.services.messages.size(), 1);
  EXPECT_EQ(w.services.messages[0].icon, 16);
  EXPECT_EQ(w.services.messages[0].title, "EROARE!");
  EXPECT_TRUE(w.services.messages[0].prompt.contains("Citirea datelor nu a reusit: instructiunea nu se potriveste cu baza de date (cod 42P01)"));
  EXPECT_EQ(w.controls.listCount("cmbTipRaport"), 0);
}

// The prefix goes straight in front of a table name in the lookup text, so it has to be a complete
// qualifier ending in a dot, or empty. A refused prefix costs one message at load, after which
// lookups use bare table names.
TEST(TradeBookWindow, CompanyPrefixIsAcceptedOnlyAsAQualifier) {
  for (const QString& soc : {QString("Demo_2026.dbo."), QString("[Demo_2026].dbo."), QString("Demo_2026.."), QString()}) {
    Window w;
    w.load("Vanzari", QDate(2026, 3, 15), soc);
    EXPECT_TRUE(w.services.messages.isEmpty()) << soc.toStdString();
    w.choose("txtProducator", {{"Cod", "Denumire"}, {"P1", "Prod"}});
    // With "Demo_2026.." the text must hold " FROM Demo_2026..CPP", and with an empty prefix "
    // FROM CPP". The leading space and the joined names prove that nothing is put between prefix
    // and table.
    EXPECT_TRUE(w.services.lookups.last().text.contains(" FROM " + soc + "CPP")) << w.services.lookups.last().text.toStdString();
  }
  // "Demo" is refused although it is a plain name: without a closing dot it would run into the
  // table name and give "DemoCPP". The other two carry more text than a qualifier can hold.
  for (const QString& soc : {QString("x; DROP TABLE An; --"), QString("Demo_2026.dbo.CPP WHERE 1=1 --"), QString("Demo")}) {
    Window w;
    w.load("Vanzari", QDate(2026, 3, 15), soc);
    ASSERT_EQ(w.services.messages.size(), 1) << soc.toStdString();
    EXPECT_EQ(w.services.messages[0].title, "EROARE!");
    // The window stays usable after the refusal, so a lookup can still be made to show that the
    // prefix was dropped entirely.
    w.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {"T1", "Servicii"}});
    EXPECT_FALSE(w.services.lookups.last().text.contains(soc));
    EXPECT_TRUE(w.services.lookups.last().text.contains("FROM TipuriProduse INNER JOIN CoduriProdus"));
  }
}

// Two conditions must hold together: the kind is "Achizitii" and the category index is 6 or 7. The
// last two cases each break one of them, index 4 for purchases and index 6 for sales.
TEST(TradeBookWindow, CostOfGoodsOnlyForPurchasesOfServicesAndOtherExpenses) {
  struct Case {
    QString kind;
    int category;
    bool enabled;
  };
  for (const Case& c : QList<Case>{{"Achizitii", 6, true}, {"Achizitii", 7, true}, {"Achizitii", 4, false},
                                   {"Vanzari", 6, false}}) {
    Window w;
    w.load(c.kind);
    w.controls.setListIndex("cmbCategorie", c.category);
    EXPECT_EQ(w.controls.enabled("cmbCostMarfa"), c.enabled);
    // Enabling fills in the two real choices after the empty entry; otherwise the list holds the
    // empty entry alone. Index 0 therefore means no choice in both states.
    EXPECT_EQ(items(w, "cmbCostMarfa"),
              c.enabled ? QStringList({"", "Incluse in costul marfii", "Neincluse in costul marfii"}) : QStringList({""}));
    EXPECT_EQ(w.controls.listIndex("cmbCostMarfa"), 0);
  }
  // Delete in the kind combo returns to the empty kind: products emptied, cost of goods disabled.
  Window w;
  w.load("Achizitii");
  w.controls.setListIndex("cmbCategorie", 6);
  // Written after the category change, which empties the product fields itself; written earlier,
  // the text would be gone before Delete is pressed.
  w.controls.setText("txtTipProdus", "SERV");
  w.controls.setFocus("cmbCategorie");
  // A result of 0 means that the handler used the key up, so the combo does not act on it again.
  EXPECT_EQ(w.keyDown("cmbCategorie", key::Delete), 0);
  EXPECT_EQ(w.controls.listIndex("cmbCategorie"), 0);
  EXPECT_EQ(w.controls.text("txtTipProdus"), QString());
  EXPECT_FALSE(w.controls.enabled("cmbCostMarfa"));
}

// Entry 1, "Avize", clears and locks the check box, and entry 2, "Facturi", unlocks it. The totals
// check then acts on the sort order, and on the product filters too when the kind is "Export".
TEST(TradeBookWindow, SelectionLocksTheTemporaryCheckAndTotalsDisableTheSort) {
  Window w;
  w.load("Vanzari");
  w.controls.setValue("chkLohn", 1);
  w.controls.setListIndex("cmbSelectie", 1);
  EXPECT_EQ(w.controls.value("chkLohn"), 0);
  EXPECT_TRUE(w.controls.locked("chkLohn"));
  w.controls.setListIndex("cmbSelectie", 2);
  EXPECT_FALSE(w.controls.locked("chkLohn"));
  // Ticked again first, because the step back to entry 0 must be seen to clear it; it was already
  // clear after the lock.
  w.controls.setValue("chkLohn", 1);
  w.controls.setListIndex("cmbSelectie", 0);
  EXPECT_EQ(w.controls.value("chkLohn"), 0);

  w.controls.setValue("chkTotale", 1);
  EXPECT_FALSE(w.controls.enabled("cmbSortare"));
  EXPECT_TRUE(w.controls.enabled("cmbCategorie"));  // products stay: that belongs to "Export"/"Import"
  w.controls.setValue("chkTotale", 0);
  EXPECT_TRUE(w.controls.enabled("cmbSortare"));

  // The shared window's variant for exports and imports, and none for "NIR".
  Window e;
  e.load("Export");
  // The text and the category are filled so that the totals check has something to reset. Ticking
  // it must send the category back to 0 as well as disable the fields, or a hidden choice could
  // still narrow the totals.
  e.controls.setText("txtTipProdus", "T");
  e.controls.setListIndex("cmbCategorie", 3);
  e.controls.setValue("chkTotale", 1);
  EXPECT_FALSE(e.controls.enabled("cmbCategorie"));
  EXPECT_FALSE(e.controls.enabled("txtCodProdus"));
  EXPECT_EQ(e.controls.listIndex("cmbCategorie"), 0);
  e.controls.setValue("chkTotale", 0);
  EXPECT_TRUE(e.controls.enabled("txtTipProdus"));
  Window n;
  n.load("NIR");
  // For "NIR" the same tick has no effect on the sort order, so the rule depends on the kind and
  // not on the check box alone.
  n.controls.setValue("chkTotale", 1);
  EXPECT_TRUE(n.controls.enabled("cmbSortare"));
}

// Focus handlers are called directly, so the colour and the text selection can be checked apart
// from focus movement. All 3 characters of "Ion" are selected, so the next key typed would replace
// the whole text.
TEST(TradeBookWindow, HighlightAndKeyFilter) {
  Window w;
  w.load("Vanzari");
  w.controls.type("txtCodAgent", "Ion");
  w.fc.gotFocus("txtCodAgent");
  EXPECT_EQ(w.controls.backColor("txtCodAgent"), 0x00404040u);
  EXPECT_EQ(w.controls.selStart("txtCodAgent"), 0);
  EXPECT_EQ(w.controls.selLength("txtCodAgent"), 3);
  w.fc.lostFocus("txtCodAgent");
  EXPECT_EQ(w.controls.backColor("txtCodAgent"), 0u);
  w.fc.gotFocus("cmbValuta");
  EXPECT_EQ(w.controls.backColor("cmbValuta"), 0x00404040u);
  w.fc.lostFocus("cmbValuta");
  EXPECT_EQ(w.controls.backColor("cmbValuta"), 0u);
  // Unlike cmbValuta above, this combo keeps its colour on focus. For sales it is disabled.
  w.fc.gotFocus("cmbCostMarfa");
  EXPECT_EQ(w.controls.backColor("cmbCostMarfa"), 0u);

  // A refused character comes back as 0 and an accepted one as itself. This filter belongs to the
  // entry fields; the pick grid accepts an apostrophe in its type-ahead.
  for (const int refused : {'\'', ';', '%', ',', '"'}) EXPECT_EQ(w.keyPress("txtCodClient", refused), 0) << refused;
  for (const int taken : {'a', '/', '_', '[', '7', ' '}) EXPECT_EQ(w.keyPress("txtCodClient", taken), taken) << taken;
  EXPECT_EQ(w.keyPress("cmbValuta", ' '), ' ');
}

// An empty result and a failed lookup share the icon but differ in title and text. In both the
// grid stays closed and the filters enabled, with focus and typed text kept so that the user can
// correct the entry.
TEST(TradeBookWindow, PickGridNothingFoundAndFailure) {
  struct Case { bool fails; QString prompt; QString title; };
  const Case cases[] = {
      {false, "Nu s-au gasit Inregistrari !!", "Furnizori"},
      // a statement the server refuses is told as the server's error, not as an empty list
      {true, QString::number(ado::err::SqlError) + " - relatia nu exista", "EROARE!"},
  };
  for (const Case& c : cases) {
    Window w;
    w.load("Achizitii");
    w.services.lookupFails = c.fails;
    // A header without data rows is how a lookup that finds nothing looks here.
    w.services.lookupRows = {{"Cod Furnizor", "Denumire Furnizor"}};
    w.controls.type("txtCodClient", "nimeni");
    w.controls.setFocus("txtCodClient");
    EXPECT_EQ(w.keyDown("txtCodClient", key::Enter), 0);
    ASSERT_EQ(w.services.messages.size(), 1);
    EXPECT_EQ(w.services.messages[0].prompt, c.prompt);
    EXPECT_EQ(w.services.messages[0].icon, 16);
    EXPECT_EQ(w.services.messages[0].title, c.title);
    EXPECT_FALSE(w.controls.visible(ctl::GridFrame));
    EXPECT_TRUE(w.controls.enabled(ctl::Filters));
    EXPECT_EQ(w.controls.focused(), "txtCodClient");
    EXPECT_EQ(w.controls.text("txtCodClient"), "nimeni");
  }
}

// Type-ahead takes every character a name may hold: an apostrophe finds "O'Neil", and a text written
// to break out of the filter finds only what begins with it.
TEST(TradeBookWindow, TypeAheadFindsANameWithAnApostrophe) {
  // Each case gives the text typed and the exact rows that must remain. In the third, the quotes
  // and the OR are plain characters of the prefix, so only C4, whose name begins with them, is
  // left; read as a condition they could let other rows through.
  struct Case {
    QString typed;
    QStringList found;  // names left in the list, in order
  };
  const Case cases[] = {
      {"O'", {"O'Neil Trading", "O'Hara Impex"}},
      {"O'N", {"O'Neil Trading"}},
      {"X' OR [Denumire Client] LIKE '", {"X' OR [Denumire Client] LIKE 'x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Window w;
    w.load("Vanzari");
    w.services.lookupRows = {{"Cod Client", "Denumire Client"},
                             {"C1", "O'Neil Trading"},
                             {"C2", "O'Hara Impex"},
                             {"C3", "Olimpia Com"},
                             {"C4", "X' OR [Denumire Client] LIKE 'x"},
                             {"C5", "Xenia"}};
    w.controls.setFocus("txtCodClient");
    w.keyDown("txtCodClient", key::Enter);
    // Column 2 holds the names. The cursor is placed there before typing, so the prefix is
    // compared with names and not with codes such as C1.
    w.controls.setGridCol(2);
    // Keys arrive one by one and each narrows the list. For "O'N" the rows go from three at "O",
    // with Olimpia among them, to two at "O'" and one at "O'N".
    for (const QChar ch : c.typed) w.keyPress(ctl::Grid, ch.unicode());
    EXPECT_EQ(w.controls.caption(ctl::GridFrame), "Clienti - " + c.typed);
    ASSERT_EQ(w.fc.pickRecordset()->RecordCount(), c.found.size());
    // Grid row 0 is the header, so the first name found stands in row 1.
    for (int i = 0; i < c.found.size(); ++i) EXPECT_EQ(w.controls.gridCell(i + 1, 2), c.found.at(i));
  }
}

// Follows one grid through its life: opening layout, narrowing, a prefix without matches, Esc, and
// a click. The typed prefix is state that outlasts a key press, so it is checked wherever it has
// to be dropped.
TEST(TradeBookWindow, PickGridTypeAheadEscAndClick) {
  Window w;
  w.load("Vanzari");
  w.services.lookupRows = kPartners;
  w.controls.setFocus("txtCodClient");
  w.keyDown("txtCodClient", key::Enter);
  EXPECT_EQ(w.controls.gridColWidth(0), 10);
  EXPECT_EQ(w.controls.gridColWidth(1), 1700);
  EXPECT_EQ(w.controls.gridColWidth(2), 4700);
  EXPECT_EQ(w.controls.at(ctl::GridFrame).left, 150);
  EXPECT_EQ(w.controls.at(ctl::GridFrame).top, 100);
  w.controls.setGridCol(2);
  w.keyPress(ctl::Grid, 'A');
  EXPECT_EQ(w.controls.caption(ctl::GridFrame), "Clienti - A");
  w.keyPress(ctl::Grid, 'B');
  EXPECT_EQ(w.controls.caption(ctl::GridFrame), "Clienti - AB");
  // "AB" keeps ABC Trading and ABD Impex; the D that follows leaves only the second.
  EXPECT_EQ(w.fc.pickRecordset()->RecordCount(), 2);
  w.keyPress(ctl::Grid, 'D');
  EXPECT_EQ(w.fc.pickRecordset()->RecordCount(), 1);
  EXPECT_EQ(w.controls.gridCell(1, 2), "ABD Impex");
  w.keyPress(ctl::Grid, 'Q');  // nothing left: every row again, the caption back to the list key
  EXPECT_EQ(w.fc.pickRecordset()->RecordCount(), 3);
  EXPECT_EQ(w.controls.caption(ctl::GridFrame), "Clienti");
  EXPECT_EQ(w.fc.typedPrefix(), QString());
  w.keyPress(ctl::Grid, 'Z');
  w.keyPress(ctl::Grid, '\'');  // no name begins "Z'": every row again
  EXPECT_EQ(w.fc.pickRecordset()->RecordCount(), 3);
  EXPECT_EQ(w.controls.caption(ctl::GridFrame), "Clienti");

  // Esc must undo everything that opening did: hide the grid, enable the filters, return focus to
  // the field that asked, and forget the prefix, so that the next opening starts with the full
  // list.
  w.keyPress(ctl::Grid, key::Esc);
  EXPECT_FALSE(w.controls.visible(ctl::GridFrame));
  EXPECT_TRUE(w.controls.enabled(ctl::Filters));
  EXPECT_EQ(w.controls.focused(), "txtCodClient");
  EXPECT_EQ(w.fc.typedPrefix(), QString());

  // A click chooses the row like Enter.
  w.keyDown("txtCodClient", key::Enter);
  // Row 3 is the third partner after the header, C3. The click fills the name, keeps the code, and
  // moves on to the depot combo.
  w.controls.setGridRow(3);
  w.fc.click(ctl::Grid);
  EXPECT_EQ(w.controls.text("txtCodClient"), "Zeta Com");
  EXPECT_EQ(w.fc.chosen("ChosenPartnerCode"), "C3");
  EXPECT_EQ(w.controls.focused(), "cmbDepozit");

  // The product list hides its third column; the type list is laid out wider.
  w.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs", "x"}, {"P1", "Paine", ""}});
  EXPECT_EQ(w.controls.gridColWidth(3), 0);
  w.choose("txtTipProdus", {{"Tip Produs", "Categorie Produs"}, {"T1", "Servicii"}});
  // Only the split between the two columns changes: 2000 + 4400 and 1700 + 4700 both make 6400.
  EXPECT_EQ(w.controls.gridColWidth(1), 2000);
  EXPECT_EQ(w.controls.gridColWidth(2), 4400);
}

TEST(TradeBookWindow, ChoosingAGroupEmptiesSubgroupAndProduct) {
  Window w;
  w.load("Vanzari");
  w.choose("txtGrupaProdus", {{"Grupa Produs", "Descriere"}, {"G1", "x"}});
  w.choose("txtSubGrupaProdus", {{"Subgrupa Produs", "Descriere"}, {"S1", "x"}});
  w.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs"}, {"P1", "Paine"}});
  // The second choice of a group has to come after subgroup and product are filled, because both
  // belong to G1 and must not stay under G2. The product's code goes with its text, or a product
  // no longer on screen would remain chosen.
  w.choose("txtGrupaProdus", {{"Grupa Produs", "Descriere"}, {"G2", "y"}});
  EXPECT_EQ(w.controls.text("txtSubGrupaProdus"), QString());
  EXPECT_EQ(w.controls.text("txtCodProdus"), QString());
  EXPECT_EQ(w.fc.chosen("ChosenProductCode"), QString());
  EXPECT_EQ(w.controls.focused(), "txtSubGrupaProdus");
  EXPECT_TRUE(w.fc.editedAfterChoiceCheck());  // the emptied fields' marks do not count
}

// A filter edited after its choice no longer matches the chosen row, so Run names such fields and
// stops. The refusal comes before the running state: nothing is shown, Run stays enabled and the
// wait frame stays hidden.
TEST(TradeBookWindow, RunRefusedWhileAFilterWasEditedAfterItsChoice) {
  Window w;
  w.load("Vanzari");
  w.choose("txtProducator", {{"Cod", "Denumire"}, {"P1", "Producator Unu"}});
  w.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"4", "Ion"}});
  w.type("txtProducator", "x");
  w.type("txtCodAgent", "y");
  w.fc.click(ctl::Run);
  ASSERT_EQ(w.services.messages.size(), 1);
  EXPECT_EQ(w.services.messages[0].prompt,
            " Urmatoarele filtrari au fost modificate ulterior selectiei:\r\n - Producator, Denumire Agent\r\n"
            " Pentru a putea continua repetati selectiile! ");
  EXPECT_TRUE(w.services.shown.isEmpty());
  EXPECT_TRUE(w.controls.enabled(ctl::Run));
  EXPECT_FALSE(w.controls.visible(ctl::WaitFrame));

  // Typing into a chosen partner forgets it; emptying the field instead lets the report run.
  w.choose("txtCodClient", kPartners, 1);
  // Choosing again clears the edit marks of the producer and the agent, which leaves the partner
  // as the only field the next refusal may name.
  w.choose("txtProducator", {{"Cod", "Denumire"}, {"P1", "Producator Unu"}});
  w.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"4", "Ion"}});
  w.type("txtCodClient", "Z");
  EXPECT_EQ(w.fc.chosen("ChosenPartnerCode"), QString());
  // Cleared so that the count below covers the second refusal alone.
  w.services.messages.clear();
  w.fc.click(ctl::Run);
  ASSERT_EQ(w.services.messages.size(), 1);
  // The caption directly after the dash and directly before the line end proves that no other
  // field is listed.
  EXPECT_TRUE(w.services.messages[0].prompt.contains(" - Denumire Client\r\n"));
  w.controls.setText("txtCodClient", QString());
  w.fc.click(ctl::Run);
  ASSERT_EQ(w.services.shown.size(), 1);
  // The emptied partner leaves no C1 among the statement's parameters, while the agent chosen
  // again still adds 4.
  EXPECT_FALSE(w.services.shown[0].statement.params.contains(QVariant("C1")));
  EXPECT_TRUE(w.services.shown[0].statement.params.contains(QVariant(4)));
}

// Run only hands the report over; the buttons stay disabled and the wait frame visible until the
// loading callbacks arrive. The test therefore checks the state once before them and once after.
TEST(TradeBookWindow, RunningStateEndsInTheViewerOnSuccess) {
  Window w;
  w.load("Achizitii");
  w.fc.click(ctl::Run);
  ASSERT_EQ(w.services.shown.size(), 1);
  EXPECT_EQ(w.services.shown[0].reportObject, "CRRaportVanzariDetaliat");
  EXPECT_TRUE(w.fc.reportShown());
  for (const QString& c : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::Filters, ctl::PrinterSetup, ctl::BackToFilters})
    EXPECT_FALSE(w.controls.enabled(c)) << c.toStdString();
  EXPECT_TRUE(w.controls.visible(ctl::WaitFrame));
  EXPECT_TRUE(w.controls.hourglass());
  EXPECT_EQ(w.controls.at(ctl::WaitLabel).fontSize, 12);

  // The wait text changes from querying to executing here, and loadingFinished must put the first
  // text back so that the next run starts with it.
  w.fc.loadingStarted();
  EXPECT_EQ(w.controls.caption(ctl::WaitLabel), "Asteptati va rog ! Raportul este in executie ...");
  w.fc.loadingFinished();
  for (const QString& c : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::Filters, ctl::PrinterSetup, ctl::BackToFilters})
    EXPECT_TRUE(w.controls.enabled(c)) << c.toStdString();
  // The filters are enabled again but hidden, since the viewer now has the focus in their place.
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  EXPECT_FALSE(w.controls.visible(ctl::WaitFrame));
  EXPECT_FALSE(w.controls.hourglass());
  EXPECT_EQ(w.controls.caption(ctl::WaitLabel), "Asteptati va rog ! Se interogheaza baza de date ...");
  EXPECT_EQ(w.controls.focused(), ctl::Viewer);

  // Back to the filters and to the viewer; the printer set-up acts once a report is shown.
  w.fc.click(ctl::BackToFilters);
  EXPECT_TRUE(w.controls.visible(ctl::Filters));
  EXPECT_EQ(w.controls.focused(), "cmbTipRaport");
  w.fc.click(ctl::ShowViewer);
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  w.fc.click(ctl::PrinterSetup);
  EXPECT_EQ(w.services.printerSetups, 1);
  // While the services are busy the click is ignored, so the count stays at 1.
  w.services.busy = true;
  w.fc.click(ctl::PrinterSetup);
  EXPECT_EQ(w.services.printerSetups, 1);
}

// The run fails at three points: when the report is handed over, in the viewer after loading has
// begun, and for a kind without a report. All of them must end in the same usable window with
// exactly one message.
TEST(TradeBookWindow, FailedRunsReturnToTheFilters) {
  struct Case {
    QString kind;
    bool showFails, viewerFails;
    QString prompt;
  };
  // The prompt is the error number followed directly by the text, with no separator: 5 and "Tipul
  // de raport" give "5Tipul de raport".
  const QList<Case> cases = {
      {"Vanzari", true, false, QString::number(ado::err::SqlError) + frame::testkit::kRefusedRun},
      {"Vanzari", false, true, "-2147217900impartire la zero"},
      {"Profit", false, false, "5Tipul de raport \"Profit\" nu este cunoscut: nu exista raport de afisat."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt.toStdString());
    Window w;
    w.load(c.kind);
    w.services.showFails = c.showFails;
    w.fc.click(ctl::Run);
    if (c.viewerFails) {
      w.fc.loadingStarted();
      w.fc.loadingFailed(-2147217900, "impartire la zero");
      // The finished callback still comes after a failure. It must not bring the viewer forward or
      // add a second message, which is why the filters are expected to be visible below.
      w.fc.loadingFinished();
    }
    ASSERT_EQ(w.services.messages.size(), 1);
    EXPECT_EQ(w.services.messages[0].prompt, c.prompt);
    EXPECT_EQ(w.services.messages[0].icon, 16);
    EXPECT_EQ(w.services.messages[0].buttons, 0);
    // Run errors carry the window's own caption, unlike load and lookup errors, which are titled
    // "EROARE!".
    EXPECT_EQ(w.services.messages[0].title, w.controls.caption(ctl::Form));
    for (const QString& c2 : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::Filters, ctl::PrinterSetup, ctl::BackToFilters})
      EXPECT_TRUE(w.controls.enabled(c2)) << c2.toStdString();
    EXPECT_TRUE(w.controls.visible(ctl::Filters));
    EXPECT_FALSE(w.controls.visible(ctl::WaitFrame));
    EXPECT_FALSE(w.controls.hourglass());
    EXPECT_EQ(w.controls.caption(ctl::WaitLabel), "Asteptati va rog ! Se interogheaza baza de date ...");
    EXPECT_EQ(w.controls.focused(), "cmbTipRaport");
  }
}

// The viewer can be opened before a report exists, but the printer set-up cannot. The second half
// opens the pick grid during a run and checks that the viewer buttons and the finished callback
// hold back.
TEST(TradeBookWindow, ViewerButtonsWaitForTheClosedGrid) {
  Window w;
  w.load("Vanzari");
  w.fc.click(ctl::PrinterSetup);  // no report yet
  EXPECT_EQ(w.services.printerSetups, 0);
  w.fc.click(ctl::ShowViewer);
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  w.fc.click(ctl::BackToFilters);
  EXPECT_TRUE(w.controls.visible(ctl::Filters));

  w.fc.click(ctl::Run);
  w.services.lookupRows = kPartners;
  w.controls.setFocus("txtCodClient");
  w.keyDown("txtCodClient", key::Enter);
  w.fc.loadingFinished();  // the grid is open: the window is left alone
  EXPECT_TRUE(w.controls.visible(ctl::WaitFrame));
  // A report has been handed over by now, yet the printer set-up still does nothing while the grid
  // is open.
  w.fc.click(ctl::PrinterSetup);
  EXPECT_EQ(w.services.printerSetups, 0);
  w.fc.click(ctl::ShowViewer);
  // With the grid open this click does not bring the filters back, unlike the same click earlier
  // in the test.
  w.fc.click(ctl::BackToFilters);
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
}
