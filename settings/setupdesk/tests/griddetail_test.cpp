// The record editor: its layout per catalog and mode, the ordered checks with their messages and
// focus, and the rows its saves leave in the database.
#include "common.h"
#include "platform/forms/convert.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/griddetail.h"

#include <gtest/gtest.h>

using namespace setupdesk;
using namespace sdtest;

namespace {

// Shared setup for the editor tests. Each test gets a fresh fixture object, reaches an editor
// through open(), and reads the outcome from the editor, from the recorded messages or from the
// database.
class RecordEditor : public ::testing::Test {
protected:
  // Clears before inserting, so rows left by an earlier test or run cannot collide with the new
  // ones. The tests rely on these exact keys, and on '93' being free.
  void SetUp() override {
    ado::Connection* c = db();
    // '93' is cleared but not inserted: the save test adds that bank itself, and the check cases
    // need the code unused.
    c->Execute("DELETE FROM Banci WHERE [Cod Banca] IN ('93', '94')");
    testing_db::insertRows(c, "Banci", {"Cod Banca", "Descriere", "Adresa", "Telefon", "Persoana Contact", "Cont"},
                           {{"94", "Banca Transilvania - Agenția Mărășești", "Str. Ștefan cel Mare nr. 12, Iași", "0232 555 111",
                             "Ioana Țăranu", cont("5121")}});
    // The prefix also catches the 'Probă sponsorizare' row that the save test leaves behind.
    c->Execute("DELETE FROM TipuriBonConsum WHERE Descriere LIKE 'Probă%'");
    // EC tells the two kinds apart: the row with 3 is opened from 'Alte Documente Iesire', the row
    // with 4 from 'Documente de Transfer'.
    testing_db::insertRows(c, "TipuriBonConsum", {"Descriere", "Cont", "Forma Tiparire", "EC", "Transferabil"},
                           {{"Probă ieșire fără conturare", cont("6"), "Proces verbal", 3, 0},
                            {"Probă transfer între gestiuni", QVariant(), "Aviz", 4, 0}});
    // Subgroups go before their groups, and groups are inserted before subgroups, so no QQ
    // subgroup is left naming a missing group in between. The filter is on Cod, the group's code,
    // not on the subgroup's own CodC.
    c->Execute("DELETE FROM yC2 WHERE Cod LIKE 'QQ%'");
    c->Execute("DELETE FROM yC1 WHERE Cod LIKE 'QQ%'");
    testing_db::insertRows(c, "yC1", {"Cod", "Denumire", "Tip"}, {{"QQV", "Venituri din vânzări", 1}, {"QQC", "Cheltuieli de producție", 0}});
    testing_db::insertRows(c, "yC2", {"CodC", "Cod", "Denumire", "R"}, {{"QQC-01", "QQC", "Manoperă secția 1", 1}});
    c->Execute("DELETE FROM GrupeProdus WHERE [Grupa Produs] = 'QQ-NUL'");
    // The NULL description is deliberate: the load test expects it to appear as an empty box
    // beside the 7.5 discount.
    c->Execute("INSERT INTO GrupeProdus ([Grupa Produs], Descriere, Discount) VALUES ('QQ-NUL', NULL, 7.5)");
  }
  void TearDown() override {
    // Windows are closed here because open() works through the current list and editor, and a
    // window surviving from a failed test would be picked up by the next one.
    InchideTot();
    settle();
  }
  // Opens the catalog's editor in add mode, or in modify mode on the row whose first shown cell is `row`.
  GridDetail* open(const QString& catalog, const QString& row = {}) {
    // Returns null when no list window appears or the row is not found, so callers assert on the
    // result before using it.
    caller.apel(catalog);
    GridComun* w = GridComun::current();
    if (!w) return nullptr;
    if (row.isEmpty()) {
      w->cmdAction(0)->click();
    } else {
      // Row 0 is the header, which frees 0 to mean 'not found'. The inner condition stops
      // comparing after the first match, so when a text occurs twice the upper row wins. Only the
      // first two columns are searched.
      int found = 0;
      for (int r = 1; r < w->Grid->Rows(); ++r)
        for (int col = 0; col < 2 && !found; ++col)
          if (w->Grid->TextMatrix(r, col) == row) found = r;
      if (!found) return nullptr;
      // The row has to be current before the click, because the modify button takes no argument
      // and acts on the grid's selection.
      w->Grid->setRow(found);
      w->cmdAction(1)->click();
    }
    return GridDetail::current();
  }
  // Lists the visible boxes by name, in the fixed order of this list and not in screen order, so
  // expected strings must follow it too. isVisibleTo(e) asks whether a box would show if the
  // editor did, which keeps the answer independent of the window itself being on screen. For
  // 'Coduri vamale' the result is 'txtCheie txtDescriere'.
  static QString shown(GridDetail* e) {
    QStringList s;
    for (const char* n : {"txtCod", "txtCheie", "txtDescriere", "txtRezerva", "txtDiscount", "txtRezerva1", "cmbRezerva",
                          "chkTransferabil", "txtCont"})
      if (e->control(n)->isVisibleTo(e)) s << n;
    return s.join(' ');
  }
  // A window's focusWidget() is the child that has or would receive the focus, so this also works
  // while the window is not active. An empty name means no child was chosen.
  static QString focus(GridDetail* e) { return e->focusWidget() ? e->focusWidget()->objectName() : QString(); }
  // Declared before the caller, so it is built first and destroyed last, and is there for as long
  // as the caller is.
  outside::FakeMessages messages;
  Caller caller;
};

}  // namespace

// Walks one table through open, compare and cancel. A new catalog needs a row here with its title,
// boxes, first label, key length and starting focus.
TEST_F(RecordEditor, LaysItselfOutPerCatalogAndMode) {
  struct Case {
    const char* catalog;
    const char* row;  // empty: add mode
    const char* title;
    // Must match the output of shown() exactly: same order, single spaces.
    const char* boxes;
    const char* cheieLabel;
    int cheieLength;
    const char* focus;
    // The sums spell out how a height is built: 3405 + 1320 = 4725 for a bank being added, the
    // same figure the modify row gives directly, 3405 - 675 = 2730 for the short layouts, and 2790
    // + 250 + 375 + 500 = 3915 for 'Alte Documente Iesire'.
    int height;  // inside height in twips
  } cases[] = {
      {"Banci", "", "Banci - Adaugare", "txtCod txtCheie txtDescriere txtRezerva txtRezerva1 txtCont", "Descriere", 50, "txtCod", 3405 + 1320},
      {"Banci", "94", "Banci - Modificare", "txtCod txtCheie txtDescriere txtRezerva txtRezerva1 txtCont", "Descriere", 50, "txtCheie", 4725},
      {"Coduri vamale", "", "Coduri vamale - Adaugare", "txtCheie txtDescriere", "Cod Vamal", 20, "txtCheie", 3405 - 675},
      {"Clasa Cont", "", "Clasa Cont - Adaugare", "txtCheie txtDescriere", "Clasa Cont", 10, "txtCheie", 2730},
      {"Norme Productie", "", "Norme Productie - Adaugare", "txtCheie txtDescriere", "Cod", 50, "txtCheie", 2730},
      {"Locatii", "", "Locatii - Adaugare", "txtCheie txtDescriere", "Sectie", 50, "txtCheie", 3405},
      {"Rate TVA", "19", "Rate TVA - Modificare", "txtCheie txtDescriere txtRezerva txtRezerva1", "TVA", 3, "txtCheie", 3405},
      {"Grupe de produse", "", "Grupe de produse - Adaugare", "txtCheie txtDescriere txtDiscount", "Grupa Produs", 20, "txtCheie", 3405},
      {"Subclasa Cont", "", "Subclasa Cont - Adaugare", "txtCheie txtDescriere txtRezerva", "Subclasa Cont", 10, "txtCheie", 3405},
      {"Incasari", "", "Incasari - Adaugare", "txtCheie txtDescriere txtRezerva", "Descriere Operatie", 50, "txtCheie", 3405},
      {"Documente Corectie Terti", "", "Documente Corectie Terti - Adaugare", "txtCheie", "Descriere", 50, "txtCheie", 3405},
      {"Grupe Centre", "QQV", "Grupe Centre - Modificare", "txtCheie txtDescriere chkTransferabil", "Cod Centru", 50, "txtCheie", 2730},
      {"Subgrupe Centre", "QQC-01", "Subgrupe Centre - Modificare", "txtCheie txtDescriere txtRezerva", "Cod Centru", 50, "txtCheie", 3405},
      {"Alte Documente Iesire", "Probă ieșire fără conturare", "Alte Documente Iesire - Modificare",
       "txtCheie cmbRezerva chkTransferabil txtCont", "Descriere", 50, "txtCheie", 2790 + 250 + 375 + 500},
      {"Documente de Transfer", "Probă transfer între gestiuni", "Documente de Transfer - Modificare", "txtCheie cmbRezerva",
       "Descriere", 50, "cmbRezerva", 1755 + 0 + 250 + 375 + 500},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.catalog);
    // The row texts hold Romanian letters, hence the explicit UTF-8 conversion. An empty literal
    // becomes an empty string, which open() takes as add mode.
    GridDetail* e = open(k.catalog, QString::fromUtf8(k.row));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), k.title);
    EXPECT_EQ(shown(e), k.boxes);
    EXPECT_EQ(e->lblCheie->Caption(), k.cheieLabel);
    EXPECT_EQ(e->txtCheie->MaxLength(), k.cheieLength);
    EXPECT_EQ(focus(e), k.focus);
    // The transfer catalog is exempt from the height comparison, so a change to its height does
    // not fail here.
    if (QString(k.catalog) != "Documente de Transfer") {
      EXPECT_EQ(e->ScaleHeight(), k.height);
    }
    // The list stays disabled for as long as its editor is open, and cancelling must give it back.
    // Otherwise the user could change the selection under a record being edited.
    EXPECT_FALSE(GridComun::current()->isEnabled());
    // Cancel also ends the case: the next one opens another catalog and must not meet this editor.
    e->cmdAction(1)->click();
    settle();
    EXPECT_TRUE(GridComun::current()->isEnabled());
  }
}

// Compares the loaded boxes with the rows written by SetUp, then opens some catalogs in add mode
// to check the starting values.
TEST_F(RecordEditor, LoadsTheChosenRowWithItsLocks) {
  GridDetail* e = open("Banci", "94");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->txtCod->Text(), "94");
  // The bank code is the key, so it is locked in modify mode. That is also why the layout test
  // expects the focus on txtCheie there and on txtCod when adding.
  EXPECT_TRUE(e->txtCod->Locked());
  EXPECT_EQ(e->txtCheie->Text(), "Banca Transilvania - Agenția Mărășești");
  EXPECT_EQ(e->txtRezerva1->Text(), "Ioana Țăranu");
  EXPECT_EQ(e->lblCont->Caption(), "Cont");
  EXPECT_EQ(e->txtCod->MaxLength(), 5);
  // Keeps the key the row was opened with, apart from whatever the boxes hold.
  EXPECT_EQ(e->CheieVeche, "94");
  // The account box is placed below the last text box, so the two must not end up on the same
  // line.
  EXPECT_GT(e->txtCont->Top(), e->txtRezerva1->Top());
  e->cmdAction(1)->click();

  e = open("Alte Documente Iesire", "Probă ieșire fără conturare");
  EXPECT_EQ(e->cmbRezerva->Text(), "Proces verbal");  // kept though it is neither entry
  EXPECT_EQ(e->chkTransferabil->Value(), 0);
  EXPECT_EQ(e->chkTransferabil->Caption(), "Cu conturire de cheltuiala ale produselor");
  EXPECT_TRUE(e->cmbRezerva->Locked());
  e->cmdAction(1)->click();

  e = open("Documente de Transfer", "Probă transfer între gestiuni");
  // Both boxes are locked for a transfer kind, although the layout test finds the focus on the
  // combo box.
  EXPECT_TRUE(e->txtCheie->Locked());
  EXPECT_TRUE(e->cmbRezerva->Locked());
  e->cmdAction(1)->click();

  // With no row to load, the form of printing starts from a default that depends on the catalog:
  // 'Bon Consum' for transfers, 'Aviz' for entries.
  e = open("Documente de Transfer");
  EXPECT_EQ(e->cmbRezerva->Text(), "Bon Consum");
  e->cmdAction(1)->click();
  e = open("Alte Documente Intrare");
  EXPECT_EQ(e->cmbRezerva->Text(), "Aviz");
  e->cmdAction(1)->click();

  // The tick is the inverse of the stored Tip: QQV has Tip 1 and shows 0. The save test covers the
  // other direction, where ticking the box stores Tip 0.
  e = open("Grupe Centre", "QQV");
  EXPECT_EQ(e->chkTransferabil->Value(), 0);  // a revenue group
  EXPECT_EQ(e->chkTransferabil->Caption(), "    Categoria I");
  e->cmdAction(1)->click();
  e = open("Subgrupe Centre", "QQC-01");
  // The box is not among those shown for subgroups, yet it still carries a value.
  EXPECT_EQ(e->chkTransferabil->Value(), 1);
  // Filling the box while loading must not count as an edit by the user.
  EXPECT_FALSE(e->txtRezerva->DataChanged);
  EXPECT_EQ(e->txtRezerva->Text(), "QQC");
  e->cmdAction(1)->click();

  e = open("Grupe de produse", "QQ-NUL");
  EXPECT_EQ(e->txtDescriere->Text(), "");
  EXPECT_DOUBLE_EQ(e->txtDiscount->Valoare(), 7.5);
  e->cmdAction(1)->click();
  // Opened straight after a row with 7.5, so this also proves that a new record does not inherit
  // the previous discount.
  e = open("Grupe de produse");
  EXPECT_DOUBLE_EQ(e->txtDiscount->Valoare(), 0);
}

// Each case satisfies the checks before the one it targets and fails that one. The VAT rows show
// the chain: no rate, 150, the existing 19, then 12 without a description, without an account,
// with an unknown account, and finally without the second account. Moving a check in the editor
// changes which message comes first.
TEST_F(RecordEditor, ChecksInTheirOrderWithTheirMessagesAndFocus) {
  const QString d = cont("4426"), c = cont("4427");
  struct Case {
    const char* catalog;
    // Pairs of control name and text, typed in the order given. Boxes not named keep their add
    // mode values.
    QList<std::pair<const char*, QString>> input;
    // Compared whole, so the odd spaces count, such as the one after the exclamation mark in
    // 'Valoarea cont obligatorie ! '.
    const char* message;
    const char* focus;
  } cases[] = {
      {"Rate TVA", {}, "Valoare obligatorie !", "txtCheie"},
      {"Rate TVA", {{"txtCheie", "150"}}, "Valoarea TVA trebuie sa fie <= 100% !", "txtCheie"},
      {"Rate TVA", {{"txtCheie", "19"}}, "Exista deja o inregistrare cu aceasta cheie !", "txtCheie"},
      {"Rate TVA", {{"txtCheie", "12"}}, "Valoare obligatorie !", "txtDescriere"},
      {"Rate TVA", {{"txtCheie", "12"}, {"txtDescriere", "TVA 12%"}}, "Valoarea cont obligatorie ! ", "txtRezerva"},
      {"Rate TVA", {{"txtCheie", "12"}, {"txtDescriere", "TVA 12%"}, {"txtRezerva", "9999"}},
       "Contul „9999” nu există în planul de conturi: îl adăugați din „Setari” → „Contabilitate si productie” → „Plan de conturi” !",
       "txtRezerva"},
      {"Rate TVA", {{"txtCheie", "12"}, {"txtDescriere", "TVA 12%"}, {"txtRezerva", d}},
       "Valoarea cont obligatorie !  Contul trebuie sa fie in grupa 4427 de conturi !", "txtRezerva1"},
      {"Banci", {}, "Cod obligatoriu !", "txtCod"},
      {"Banci", {{"txtCod", "94"}}, "Exista deja o inregistrare cu aceasta cheie !", "txtCod"},
      {"Banci", {{"txtCod", "93"}}, "Valoare obligatorie !", "txtCheie"},
      {"Banci", {{"txtCod", "93"}, {"txtCheie", "CEC Bank"}, {"txtCont", "51"}}, "Cont obligatoriu  !", "txtCont"},
      {"Banci", {{"txtCod", "93"}, {"txtCheie", "CEC Bank"}, {"txtCont", "5199.99"}}, "Contul nu exista in planul de conturi  !", "txtCont"},
      {"Subclasa Cont", {{"txtRezerva", "6"}, {"txtCheie", "71"}}, "Clasa contului trebuie sa fie inclusa in subclasa!!", "txtCheie"},
      {"Subgrupe de produse", {{"txtCheie", "QQ-SUB"}, {"txtRezerva", "NU-EXISTA"}},
       "Grupa produs inexistenta !\r\nIntroduceti alta grupa de produs!", "txtRezerva"},
      {"Subclasa Cont", {{"txtRezerva", "0"}, {"txtCheie", "01"}}, "Grupa cont inexistenta !\r\nIntroduceti alta grupa de cont!", "txtRezerva"},
      {"Incasari", {{"txtCheie", "Dobânzi încasate"}, {"txtDescriere", "766.99.99"}}, "Contul nu exista in planul de conturi !", "txtDescriere"},
      {"Alte Documente Intrare", {{"txtCheie", "Probă intrare"}}, "Valoarea cont obligatorie !  Contul trebuie sa existe in planul de conturi !", "txtCont"},
      {"Alte Documente Iesire", {{"txtCheie", "Probă ieșire fără conturare"}}, "Exista deja o inregistrare cu aceasta descriere !", "txtCheie"},
      {"Subgrupe Centre", {{"txtCheie", "QQC-02"}, {"txtRezerva", "NU-EXISTA"}}, "Introduceti o valoare corecta !", "txtRezerva"},
      {"Grupe Amortizari", {{"txtCheie", "QQ-G1"}}, "Valoare obligatorie !", "txtDescriere"},
      {"Plan de conturi", {}, "Valoare obligatorie !", "txtCheie"},
      {"Plan de conturi", {{"txtCheie", "4426"}}, "Contul 4426 exista deja in planul de conturi !", "txtCheie"},
      {"Plan de conturi", {{"txtCheie", "4429"}}, "Valoare obligatorie !", "txtDescriere"},
      {"Plan de conturi", {{"txtCheie", "4429"}, {"txtDescriere", "TVA de probă"}}, "Valoare obligatorie !", "txtRezerva"},
      {"Plan de conturi", {{"txtCheie", "4429"}, {"txtDescriere", "TVA de probă"}, {"txtRezerva", "99"}},
       "Subclasa 99 nu exista: o adaugati din „Subclasa Cont” !", "txtRezerva"},
      {"Plan de conturi", {{"txtCheie", "4429"}, {"txtDescriere", "TVA de probă"}, {"txtRezerva", "40"}},
       "Contul 4429 nu incepe cu subclasa 40 !", "txtRezerva"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.catalog) + " " + k.message);
    // The recorder is shared by the whole loop, and the count below is meant for this case alone.
    messages.clear();
    GridDetail* e = open(k.catalog);
    ASSERT_NE(e, nullptr);
    // The cast is unchecked, so the table may name only text boxes. A combo box or check box here
    // would be undefined behaviour, not a failed test.
    for (const auto& [box, text] : k.input) static_cast<forms::TextBox*>(e->control(box))->setText(text);
    e->cmdAction(0)->click();
    // Exactly one message: checking stops at the first failure. An empty VAT record lacks its
    // description and accounts too, but only the missing rate is reported.
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, k.message);
    EXPECT_EQ(messages.last().icon, 16);
    EXPECT_EQ(messages.last().title, e->Caption());
    EXPECT_EQ(focus(e), k.focus);
    EXPECT_EQ(GridDetail::current(), e);  // still open
    e->cmdAction(1)->click();
    settle();
  }
  (void)c;
}

// The chart under Setari lists every account; one added is dated from the first day of the year, and in modify mode
// its number, which the notes name, stays as it is while its title changes.
TEST_F(RecordEditor, TheChartListsItsAccountsAndAddsOneInItsSubclass) {
  // The underscore is needed: a variable called db would hide the function in its own initializer.
  ado::Connection* db_ = db();
  // Frees the number, since the test inserts it and its final deletion may not have been reached
  // in an earlier run.
  db_->Execute("DELETE FROM zConta_Plan WHERE Cont = '4429'");
  caller.apel("Plan de conturi");
  ASSERT_NE(GridComun::current(), nullptr);
  // Rows() includes the header, hence the minus one.
  EXPECT_EQ(GridComun::current()->Grid->Rows() - 1, count("SELECT count(*) FROM zConta_Plan"));
  GridComun::current()->cmdAction(0)->click();
  GridDetail* e = GridDetail::current();
  ASSERT_NE(e, nullptr);
  e->txtCheie->setText("4429");
  e->txtDescriere->setText("TVA de regularizat – probă");
  // The subclass has to be a prefix of the account: 44 fits 4429, while the check test has 40
  // refused for the same number.
  e->txtRezerva->setText("44");
  e->cmdAction(0)->click();
  settle();
  // The streamed text is evaluated only when the expectation fails, which means there is at least
  // one message for last() to return.
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  // The year comes from the smallest An in table An, not from the clock. If that were 2020, the
  // account would have to be dated 1 January 2020.
  EXPECT_EQ(count("SELECT count(*) FROM zConta_Plan WHERE Cont = '4429' AND SubGrupa = '44' AND MONTH(Data) = 1 AND DAY(Data) = 1 "
                  "AND YEAR(Data) = (SELECT MIN(An) FROM An)"),
            1);
  e = open("Plan de conturi", "4429");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->txtCheie->Locked());
  e->txtDescriere->setText("TVA de regularizat");
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM zConta_Plan WHERE Cont = '4429' AND [Titlu Cont] = 'TVA de regularizat'"), 1);
  // Deleted while nothing names it; 4426, which the VAT rates and the notes name, stays.
  GridComun* list = GridComun::current();
  // Selects the account's row by its first column and reports whether it was there, so that a
  // missing row stops the test before the delete button acts on some other account.
  auto highlight = [&](const QString& cont) {
    for (int r = 1; r < list->Grid->Rows(); ++r)
      if (list->Grid->TextMatrix(r, 0) == cont) {
        list->Grid->setRow(r);
        return true;
      }
    return false;
  };
  // The account in use goes first, so the list must still work after a refused deletion for 4429
  // to be removed.
  for (const char* cont : {"4426", "4429"}) {
    messages.clear();
    ASSERT_TRUE(highlight(QString::fromLatin1(cont)));
    list->cmdAction(2)->click();
    settle();
  }
  // One row left of the two does not say which, so the next count pins it to 4426.
  EXPECT_EQ(count("SELECT count(*) FROM zConta_Plan WHERE Cont IN ('4426', '4429')"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM zConta_Plan WHERE Cont = '4426'"), 1);
}

// Runs through saves in one sequence: add, change, a refused rename, and a refusal by the server
// followed by a retry. Later steps need the earlier editors closed, hence the settle() after each
// save.
TEST_F(RecordEditor, SavesOneRowAndTheListShowsIt) {
  ado::Connection* db_ = db();
  // The rate 12 is added below, and a leftover row would be reported as a duplicate key.
  db_->Execute("DELETE FROM TVA WHERE TVA = 12");
  // A bank, added then changed.
  GridDetail* e = open("Banci");
  e->txtCod->setText("93");
  // The spaces at both ends must be gone from the stored description, which is compared exactly
  // further down.
  e->txtCheie->setText("  CEC Bank - Sucursala Brăila  ");
  e->txtCont->setText(cont("5121"));
  e->txtRezerva1->setText("Mihai Ștefănescu");
  e->cmdAction(0)->click();
  settle();
  // A successful save closes the editor by itself, in contrast to a failed check, which leaves it
  // open.
  EXPECT_EQ(GridDetail::current(), nullptr);
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  auto bank = db_->Execute("SELECT Descriere, [Persoana Contact] FROM Banci WHERE [Cod Banca] = '93'");
  ASSERT_EQ(bank->RecordCount(), 1);
  EXPECT_EQ(bank->fields()[0].toString(), "CEC Bank - Sucursala Brăila");
  GridComun* list = GridComun::current();
  EXPECT_TRUE(list->isEnabled());
  // Row 1 is the first one under the header, so the list comes back with a data row selected.
  EXPECT_EQ(list->Grid->Row(), 1);

  e = open("Banci", "93");
  e->txtCheie->setText("CEC Bank - Agenția Galați");
  e->cmdAction(0)->click();
  settle();
  // Key and new name together in the condition show that the existing row was updated and no
  // second one added.
  EXPECT_EQ(count("SELECT count(*) FROM Banci WHERE [Cod Banca] = '93' AND Descriere = 'CEC Bank - Agenția Galați'"), 1);

  // A VAT rate: the rate as a number, the accounts trimmed.
  e = open("Rate TVA");
  e->txtCheie->setText("12");
  e->txtDescriere->setText("TVA redusă 12%");
  e->txtRezerva->setText(cont("4426"));
  // Padded on purpose: with the leading space kept, the stored account would not match the query's
  // parameter.
  e->txtRezerva1->setText(" " + cont("4427") + " ");
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM TVA WHERE TVA = 12 AND [Cont TVA colectat] = ?", {cont("4427")}), 1);

  // A kind of issue document booked on the products' expense accounts has no account of its own.
  db_->Execute("DELETE FROM TipuriBonConsum WHERE Descriere = 'Probă sponsorizare'");
  e = open("Alte Documente Iesire");
  e->txtCheie->setText("Probă sponsorizare");
  // An account is typed as well as the box ticked, to prove that the tick wins: the stored Cont
  // comes back empty. A NULL would pass too, since it converts to an empty string.
  e->txtCont->setText(cont("6"));
  e->chkTransferabil->setValue(1);
  e->cmdAction(0)->click();
  settle();
  auto kind = db_->Execute("SELECT Cont, EC, Transferabil, [Forma Tiparire] FROM TipuriBonConsum WHERE Descriere = 'Probă sponsorizare'");
  ASSERT_EQ(kind->RecordCount(), 1);
  EXPECT_EQ(kind->fields()[0].toString(), "");
  EXPECT_EQ(kind->fields()[1].toInt(), 3);
  EXPECT_EQ(kind->fields()[2].toInt(), 1);
  // The combo box was left alone, so this is its add mode default reaching the database.
  EXPECT_EQ(kind->fields()[3].toString(), "Aviz");

  // A group of centres used by its subgroups keeps its code; an unused one is renamed.
  messages.clear();
  // QQC is in use because SetUp gives it the subgroup QQC-01, while QQV has none and can be
  // renamed below.
  e = open("Grupe Centre", "QQC");
  e->txtCheie->setText("QQC-NOU");
  e->cmdAction(0)->click();
  // Only the start of the message is fixed, so its remainder may vary.
  EXPECT_TRUE(messages.last().prompt.startsWith("Nu poate fi modificata cheia")) << messages.last().prompt.toStdString();
  EXPECT_EQ(count("SELECT count(*) FROM yC1 WHERE Cod = 'QQC'"), 1);
  // The refusal leaves the editor open, so it has to be cancelled before the list can open another
  // row.
  e->cmdAction(1)->click();
  settle();
  e = open("Grupe Centre", "QQV");
  e->txtCheie->setText("QQV-NOU");
  e->chkTransferabil->setValue(1);
  e->cmdAction(0)->click();
  settle();
  // One save changes both the code and the type: the seeded Tip was 1, and the tick turns it into
  // 0.
  EXPECT_EQ(count("SELECT count(*) FROM yC1 WHERE Cod = 'QQV-NOU' AND Tip = 0"), 1);

  // The server refuses: its reason is shown, nothing is written and the values stay.
  messages.clear();
  db_->Execute("DELETE FROM mf_grupe WHERE cod = 'QQ-G1'");
  e = open("Grupe Amortizari");
  e->txtCheie->setText("QQ-G1");
  e->txtDescriere->setText("Clădiri");
  // Eleven nines exceed 2147483647, the largest 32-bit integer. The text passes the editor's own
  // checks, so the failure arises only when the row is written.
  e->txtRezerva->setText("99999999999");
  e->cmdAction(0)->click();
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_FALSE(messages.last().prompt.isEmpty());
  EXPECT_EQ(GridDetail::current(), e);
  EXPECT_EQ(e->txtRezerva->Text(), "99999999999");
  EXPECT_EQ(count("SELECT count(*) FROM mf_grupe WHERE cod = 'QQ-G1'"), 0);
  // An empty number of years is stored as one.
  e->txtRezerva->setText("");
  // The same editor is used again without reopening, so a refused write must leave it able to
  // save.
  e->cmdAction(0)->click();
  settle();
  // This query selects the value itself and not a count, so the 1 is the stored number of years.
  EXPECT_EQ(count("SELECT Amortizare FROM mf_grupe WHERE cod = 'QQ-G1'"), 1);
}

TEST_F(RecordEditor, TheFirstRowOfAnEmptyCatalogShowsTheGrid) {
  // Emptied before sal_acordcod because its rows refer to the norms deleted next.
  db()->Execute("DELETE FROM sal_acord");  // the demo's piecework uses the norms
  db()->Execute("DELETE FROM sal_acordcod");
  caller.apel("Norme Productie");
  // The same window is kept for the whole test: the grid and buttons have to change in place after
  // a save or a deletion, without the list being reopened.
  GridComun* w = GridComun::current();
  EXPECT_FALSE(w->Grid->isVisibleTo(w));
  EXPECT_FALSE(w->cmdAction(1)->isEnabled());
  EXPECT_FALSE(w->cmdAction(2)->isEnabled());
  w->cmdAction(0)->click();
  GridDetail* e = GridDetail::current();
  e->txtCheie->setText("FRAM-500");
  e->txtDescriere->setText("Frământat aluat pâine albă 500 g");
  e->cmdAction(0)->click();
  settle();
  EXPECT_TRUE(w->Grid->isVisibleTo(w));
  EXPECT_TRUE(w->cmdAction(1)->isEnabled());
  EXPECT_TRUE(w->cmdAction(2)->isEnabled());
  // Row 1 is the only data row, and column 1 holds the description.
  EXPECT_EQ(w->Grid->TextMatrix(1, 1), "Frământat aluat pâine albă 500 g");
  // Deleting the last row hides the grid again.
  w->cmdAction(2)->click();
  // No settle() in between: the row must be gone by the time the click returns.
  EXPECT_EQ(count("SELECT count(*) FROM sal_acordcod"), 0);
  EXPECT_FALSE(w->Grid->isVisibleTo(w));
  EXPECT_FALSE(w->cmdAction(1)->isEnabled());
}

// Covers two separate guards on the discount: one on the key that would leave the box, and one
// when the record is saved.
TEST_F(RecordEditor, ADiscountTooLongKeepsTheFocus) {
  GridDetail* e = open("Grupe de produse");
  ASSERT_NE(e, nullptr);
  // Traced through the handler: 12.5 leaves the Tab code as it was, so the focus may move on.
  // 123456 sets the code to 0, which swallows the key and keeps the focus in the box.
  for (auto [value, kept] : {std::pair{12.5, false}, std::pair{123456.0, true}}) {
    e->txtDiscount->setValoare(value);
    // The handler changes these through references, so they must be variables, and they are set
    // anew on each pass so that a swallowed key does not carry over.
    int key = forms::vbKeyTab, shift = 0;
    emit e->txtDiscount->KeyDown(key, shift);
    EXPECT_EQ(key == 0, kept) << value;
  }
  // The value is set directly, without a key press, so only the check made on saving can stop it.
  e->txtDiscount->setValoare(150);
  e->txtCheie->setText("QQ-DISC");
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Valoare incorecta !");
  EXPECT_EQ(count("SELECT count(*) FROM GrupeProdus WHERE [Grupa Produs] = 'QQ-DISC'"), 0);
}
