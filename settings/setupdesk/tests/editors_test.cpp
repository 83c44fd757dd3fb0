// The large catalog editor, the product types editor and the account picker, driven through their
// controls: checks with their messages, what the saves write, and the picker's lists.
#include "common.h"
#include "settings/setupdesk/alegegrupaprod.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/griddetail.h"
#include "settings/setupdesk/griddetailmare.h"
#include "settings/setupdesk/tipuriprodus.h"

#include "platform/testing/rows.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace setupdesk;
using namespace sdtest;

namespace {

// Drives the windows through their own buttons. In the list, cmdAction 0 adds, 1 modifies and 2
// deletes; in an editor 0 saves and 1 leaves; in the picker 0 accepts and 1 cancels. A test opens
// a catalog with list(), marks a row with highlight() where one is needed, fills the editor that
// is then current, and reads the outcome from messages and from the database.
class Editors : public ::testing::Test {
protected:
  // Runs after a failed ASSERT too, so windows that a broken test left open are closed before the
  // next test asks for a current one. The members messages and caller still exist at this point,
  // since the fixture is destroyed after TearDown.
  void TearDown() override {
    InchideTot();
    settle();
  }
  // Hands back whatever list is current once the catalog has been opened. The pointer is not
  // checked here, so a wrong catalog name shows up at the first use in the test.
  GridComun* list(const QString& catalog) {
    caller.apel(catalog);
    return GridComun::current();
  }
  // Makes the first data row whose cell equals text exactly the current one; modify and delete
  // then act on it. Row 0 holds the headings, hence the start at 1. With duplicates the topmost
  // wins, and when nothing matches the current row stays as it was, so callers assert the result.
  bool highlight(GridComun* w, const QString& text, int col = 0) {
    for (int r = 1; r < w->Grid->Rows(); ++r)
      if (w->Grid->TextMatrix(r, col) == text) {
        w->Grid->setRow(r);
        return true;
      }
    return false;
  }
  // `text` typed into the large editor's field key by key, the letters a Romanian or a German keyboard types too: the
  // field shows it whole.
  static void typeKeys(GridDetailMare* e, const char* box, const QString& text) {
    e->camp(box)->setFocus();
    // A box may hand its focus to an inner widget. sendEvent delivers to exactly the widget it is
    // given, so the keys have to go to that inner one, or the box itself would receive them and
    // the text would not be typed.
    QWidget* field = e->camp(box)->focusProxy() ? e->camp(box)->focusProxy() : e->camp(box);
    for (const QChar ch : text) {
      // The character travels in the event's text and not in its key code, which is why
      // Key_unknown will do for letters such as ț or ß. Each QChar is one UTF-16 unit, so a
      // character outside the basic plane would arrive as two presses.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(field, &press);
      QApplication::sendEvent(field, &release);
    }
    EXPECT_EQ(e->camp(box)->Text(), text) << box;
  }
  // The fields of `good` with the one of `box` typed as `text`.
  static QList<std::pair<const char*, QString>> with(QList<std::pair<const char*, QString>> good, const char* box, const QString& text) {
    // The list came in by value, so changing it leaves the caller's own untouched. QLatin1String
    // compares the characters; a plain == on the two pointers would compare addresses. A box name
    // that is not in the list changes nothing and gives no sign of it, so a misspelt name would
    // test the good input.
    for (auto& [b, t] : good)
      if (QLatin1String(b) == QLatin1String(box)) t = text;
    return good;
  }
  // A new row of the large editor's catalog with `input` typed: refused with `message` alone, the focus on `focus`.
  void refused(const QString& catalog, const QList<std::pair<const char*, QString>>& input, const QString& message,
               const char* focus) {
    // The helper is called in loops over tables, so the expected message is added to each failure
    // to tell which entry broke.
    SCOPED_TRACE(message.toStdString());
    messages.clear();
    list(catalog)->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    // A failed ASSERT leaves this helper alone, not the test that called it: the caller's loop
    // goes on with its next case.
    ASSERT_NE(e, nullptr);
    for (const auto& [box, text] : input) e->camp(box)->setText(text);
    e->cmdAction(0)->click();
    // Compares the whole list of prompts, so a second message after the expected one fails as
    // well. It has to be read before the editor is left, because leaving may ask a question of its
    // own.
    EXPECT_EQ(messages.prompts(), QStringList{message});
    // With no focused widget the name becomes an empty string, which fails the comparison in place
    // of dereferencing null.
    EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), focus);
    // A refused save leaves the editor open, so it is closed here before the next case opens the
    // list again.
    e->cmdAction(1)->click();
    settle();
  }
  // What the windows say is read from here: prompts() gives the texts, calls() the messages so far
  // and last() the latest. They pile up during a test, so a step that counts them or expects none
  // clears them first. answer() sets the reply to the next question.
  outside::FakeMessages messages;
  Caller caller;
};

}  // namespace

TEST_F(Editors, CashDesksCheckTheirCodeAccountAndProgram) {
  ado::Connection* c = db();
  // Both codes go before the test: 77 is inserted again below as the code already taken, and 78
  // has to be free for the counts and for the good save at the end.
  c->Execute("DELETE FROM Casierii WHERE [Cod Casierie] IN ('77', '78')");
  testing_db::insertRows(c, "Casierii", {"Cod Casierie", "Denumire Casierie", "Analitic"}, {{"77", "Casa magazin Brașov", cont("5311")}});
  const QString casa = cont("5311"), banca = cont("5121");
  // Each entry satisfies the checks before the one it is meant to trip, so the table also fixes
  // their order: code, duplicate code, name, account, program. For the account, "5" is too short
  // to be in group 53 and a bank account lies outside it, which give one message, while 5399 is in
  // the group but not in the chart, which gives another. The last entry expects two messages from
  // one save: a wrong folder does not stop the check of the program name, and the focus ends on
  // the latter.
  struct Case {
    QList<std::pair<const char*, QString>> input;
    QStringList messages;
    const char* focus;
  } cases[] = {
      {{}, {"Cod casierie obligatoriu !"}, "txtCodCasierie"},
      {{{"txtCodCasierie", "77"}}, {"Exista deja o inregistrare cu acest cod !"}, "txtCodCasierie"},
      {{{"txtCodCasierie", "78"}}, {"Denumire obligatorie !"}, "txtDenumireDepozit"},
      {{{"txtCodCasierie", "78"}, {"txtDenumireDepozit", "Casa sediu"}, {"txtContAnalitic", "5"}},
       {"Cont obligatoriu si in grupa 53 de conturi !"}, "txtContAnalitic"},
      {{{"txtCodCasierie", "78"}, {"txtDenumireDepozit", "Casa sediu"}, {"txtContAnalitic", banca.left(4)}},
       {"Cont obligatoriu si in grupa 53 de conturi !"}, "txtContAnalitic"},
      {{{"txtCodCasierie", "78"}, {"txtDenumireDepozit", "Casa sediu"}, {"txtContAnalitic", "5399"}},
       {"Contul nu exista in planul de conturi in grupa 53 !"}, "txtContAnalitic"},
      {{{"txtCodCasierie", "78"}, {"txtDenumireDepozit", "Casa sediu"}, {"txtContAnalitic", casa}, {"txtCale", "casa"},
        {"txtNumeProgram", "/opt/casa/fiscal"}},
       {"Calea catre program nu este corecta !", "Numele programlui nu este corect !"}, "txtNumeProgram"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.messages.join(" / ").toStdString());
    messages.clear();
    GridComun* w = list("Casierii");
    w->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    ASSERT_NE(e, nullptr);
    for (const auto& [box, text] : k.input) e->camp(box)->setText(text);
    e->cmdAction(0)->click();
    EXPECT_EQ(messages.prompts(), k.messages);
    EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), k.focus);
    // Checked while the editor is still open: a refusal must come before anything is written. The
    // seeded row 77 is not counted.
    EXPECT_EQ(count("SELECT count(*) FROM Casierii WHERE [Cod Casierie] = '78'"), 0);
    e->cmdAction(1)->click();
    settle();
  }
  // A good one: the folder is kept without its last separator.
  messages.clear();
  list("Casierii")->cmdAction(0)->click();
  GridDetailMare* e = GridDetailMare::current();
  // headed as a cash desk, not as the depot whose editor it shares
  EXPECT_EQ(e->lblSectiune(0)->Caption() + " / " + e->lblSectiune(1)->Caption(), "Particularitati Casierie / Particularitati Casier");
  e->camp("txtCodCasierie")->setText("78");
  e->camp("txtDenumireDepozit")->setText("Casa sediu Piața Sfatului");
  e->camp("txtContAnalitic")->setText(casa);
  e->camp("txtCale")->setText("/opt/casa-marcat/");
  e->camp("txtNumeProgram")->setText("fiscal.sh");
  e->cmdAction(0)->click();
  settle();
  // The part after << is evaluated only when the expectation fails, so last() is not asked for a
  // message when there is none.
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  auto r = db()->Execute("SELECT CaleProgram, NumeProgram, [Denumire Casierie] FROM Casierii WHERE [Cod Casierie] = '78'");
  ASSERT_EQ(r->RecordCount(), 1);
  EXPECT_EQ(r->fields()[0].toString(), "/opt/casa-marcat");
  EXPECT_EQ(r->fields()[1].toString(), "fiscal.sh");
  // After the save the list stands on its first data row.
  EXPECT_EQ(GridComun::current()->Grid->Row(), 1);
}

TEST_F(Editors, ProductionCentresAndStaff) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM poft WHERE Cod = 'QQ-CUPTOR'");
  c->Execute("DELETE FROM pTerti WHERE Nume = 'Popescu'");
  // The two rows differ in SeriaBi alone, so an update or a delete that went by name would hit
  // both.
  testing_db::insertRows(c, "pTerti", {"Nume", "Prenume", "TipAngajat", "SeriaBi"},
                         {{"Popescu", "Ion", "P", "IS"}, {"Popescu", "Ion", "P", "VS"}});
  // A centre without a centre of cost is refused; empty times are stored as one minute.
  GridComun* w = list("Centre de productie");
  w->cmdAction(0)->click();
  GridDetailMare* e = GridDetailMare::current();
  // isVisibleTo asks whether the control would show if the editor did, so the answer does not
  // depend on the window really being on the screen. The same slots serve several catalogs; here
  // the check box and the time label are in use and the manager's slot is hidden.
  EXPECT_TRUE(e->chkTransferabil->isVisibleTo(e));
  EXPECT_EQ(e->eticheta("txtDescriereDepozit")->Caption(), "Timp disponibil lunar(min.)");
  EXPECT_FALSE(e->camp("txtNumeGestionar")->isVisibleTo(e));
  e->camp("txtCodCasierie")->setText("QQ-CUPTOR");
  e->camp("txtDenumireDepozit")->setText("Cuptor pâine neagră");
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Centru de cost inexistent !");
  // The refused editor is still open with its values, so filling in the missing centre of cost and
  // saving again is enough. min(Cod) is taken from the table so that the code surely exists.
  e->camp("txtContAnalitic")->setText(c->Execute("SELECT min(Cod) FROM yC1")->fields()[0].toString());
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM poft WHERE Cod = 'QQ-CUPTOR' AND TMax = 1 AND TZi = 1"), 1);

  // Two namesakes: the one changed is the one chosen, renamed and all.
  messages.clear();
  w = list("Angajati");
  // The series is read from the recordset behind the grid. Grid row r is record r - 1, as row 0
  // holds the headings, and Move is relative to the current record, so each try begins at the
  // first one: for row 3, MoveFirst and then Move(2) reach the third record.
  int row = 0;
  for (int r = 1; r < w->Grid->Rows(); ++r)
    if (w->Grid->TextMatrix(r, 0) == u"Popescu" && w->myGrid) {
      w->Grid->setRow(r);
      w->myGrid->MoveFirst();
      w->myGrid->Move(r - 1);
      if (w->myGrid->fields()[3].toString() == u"VS") row = r;
    }
  // 0 is the heading row and means that no namesake with series VS was found.
  ASSERT_GT(row, 0);
  // The search moved the grid to every namesake it met, so the row found is set again before
  // modify reads it.
  w->Grid->setRow(row);
  w->cmdAction(1)->click();
  e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->camp("txtDescriereDepozit")->Text(), "VS");
  e->camp("txtDenumireDepozit")->setText("Ionuț");
  e->cmdAction(0)->click();
  settle();
  // The two counts belong together: the first shows that the chosen person was renamed, the second
  // that the namesake kept his name and series.
  EXPECT_EQ(count("SELECT count(*) FROM pTerti WHERE Nume = 'Popescu' AND Prenume = 'Ionuț' AND SeriaBi = 'VS'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM pTerti WHERE Nume = 'Popescu' AND Prenume = 'Ion' AND SeriaBi = 'IS'"), 1);

  // Deleting one namesake leaves the other.
  c->Execute("UPDATE pTerti SET Prenume = 'Ion' WHERE Nume = 'Popescu'");
  w = list("Angajati");
  // Both rows have the same name again and the first is taken. Which of them goes does not matter,
  // as the count below asks just that one is left.
  ASSERT_TRUE(highlight(w, "Popescu"));
  w->cmdAction(2)->click();
  EXPECT_EQ(count("SELECT count(*) FROM pTerti WHERE Nume = 'Popescu'"), 1);
}

TEST_F(Editors, ProductTypesTakeTheirAccountsFromThePicker) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM TipuriProduse WHERE [Tip Produs] LIKE 'QQ%'");
  // This row is used by the last part of the test, which modifies it; its kind 8 is what the list
  // and the locked combo box are checked against.
  testing_db::insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire"}, {{"QQ-LOHN", 8, "Prelucrare în lohn"}});
  // A kind 8 type needs no account.
  GridComun* w = list("Tipuri de produse");
  w->cmdAction(0)->click();
  TipuriProdus* e = TipuriProdus::current();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cmbFel->ListCount(), 9);
  // The position in the combo box is the number stored in Fel: the nine entries run from 0 to 8,
  // and choosing 8 here is read back as Fel = 8 below, as 5 is for the services.
  e->cmbFel->setListIndex(8);
  EXPECT_FALSE(e->txtCh->isVisibleTo(e));
  EXPECT_FALSE(e->txtStoc->isVisibleTo(e));
  e->txtTipProdus->setText("QQ-LOHN2");
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM TipuriProduse WHERE [Tip Produs] = 'QQ-LOHN2' AND Fel = 8"), 1);

  // Typed accounts are no accounts; the picker's are.
  messages.clear();
  w = list("Tipuri de produse");
  w->cmdAction(0)->click();
  e = TipuriProdus::current();
  e->cmbFel->setListIndex(5);  // services: expense and revenue
  EXPECT_TRUE(e->txtV->isVisibleTo(e));
  EXPECT_FALSE(e->txtStoc->isVisibleTo(e));
  e->txtTipProdus->setText("QQ-SERV");
  // The account is one from the chart, yet it is refused because it was set as plain text and not
  // chosen in the picker.
  e->txtCh->setText(cont("628"));
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Cont inexistent!!");
  EXPECT_EQ(e->focusWidget(), e->txtCh);
  const QString venit = cont("704");
  for (auto [box, value] : {std::pair{e->txtCh, cont("628")}, std::pair{e->txtV, venit}}) {
    // The trailing slash asks the picker for every account that begins with the text, as in the
    // "411/" case of the picker's own test. Accepting at once then takes the row the picker stands
    // on.
    box->setText(value + "/");
    // The picker runs its own event loop, so sendEvent below does not return until it is closed.
    // The timer therefore has to be set before Enter is sent; it fires inside that loop and
    // presses the picker's button. Set afterwards, it would never be reached.
    QTimer::singleShot(0, [] {
      AlegeGrupaProd* p = AlegeGrupaProd::current();
      ASSERT_NE(p, nullptr);
      p->cmdAction(0)->click();
    });
    box->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
  }
  // The editor keeps the chosen revenue account in Venit, and the save further down is checked
  // against the same value.
  EXPECT_EQ(e->Venit, venit);
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM TipuriProduse WHERE [Tip Produs] = 'QQ-SERV' AND Fel = 5 AND [Cont Venit] = ?", {venit}), 1);

  // "Produse Lhoan" of the list is the kind "Produse Lohn", locked; a code taken is refused.
  messages.clear();
  w = list("Tipuri de produse");
  ASSERT_TRUE(highlight(w, "QQ-LOHN"));
  EXPECT_EQ(w->Grid->TextMatrix(w->Grid->Row(), 1), "Produse Lhoan");
  w->cmdAction(1)->click();
  e = TipuriProdus::current();
  EXPECT_EQ(e->cmbFel->Text(), "Produse Lohn");
  EXPECT_TRUE(e->cmbFel->Locked());
  // QQ-SERV is the type saved in the part above, so this check of a taken code relies on that save
  // having worked.
  e->txtTipProdus->setText("QQ-SERV");
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Cod deja existent !!");
  // Leaving, answered No, keeps what was typed.
  messages.answer(outside::mb::No);
  e->cmdAction(1)->click();
  settle();
  // An ASSERT, because the lines after it use e: had the answer No closed the editor, the pointer
  // would no longer be good.
  ASSERT_EQ(TipuriProdus::current(), e);
  EXPECT_EQ(e->txtTipProdus->Text(), "QQ-SERV");
  EXPECT_EQ(messages.last().prompt, "Doriti sa iesiti fara salvare ? ");
  // The No was given for one question. With no further answer set, this second question gets Yes
  // and the editor closes.
  e->cmdAction(1)->click();  // Yes
  settle();
  EXPECT_EQ(TipuriProdus::current(), nullptr);
  // The list is disabled while an editor is open on it and has to be usable again once the editor
  // has gone.
  EXPECT_TRUE(GridComun::current()->isEnabled());
}

// A product type's code or description longer than its column is refused naming the field, never cut
// and never answered with the server's own text.
// The same person twice is refused; a namesake with another identity card is another person.
TEST_F(Editors, TheSamePersonIsNotAddedTwice) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM pTerti WHERE Nume = 'QQPopescu'");
  testing_db::insertRows(c, "pTerti", {"Nume", "Prenume", "TipAngajat", "SeriaBi", "NrBi"}, {{"QQPopescu", "Ion", "P", "IS", "123456"}});
  // The second entry has other letter case and outer spaces in the name and lower case in the
  // series, and still counts as the same person. In the third the series alone differs, IS against
  // VS with the same number, and that is enough for a new person.
  struct Caz {
    const char *nume, *prenume, *seria, *numar;
    bool adaugat;
  } cazuri[] = {
      {"QQPopescu", "Ion", "IS", "123456", false},
      {" qqpopescu ", "ION", "is", "123456", false},
      {"QQPopescu", "Ion", "VS", "123456", true},
  };
  for (const Caz& k : cazuri) {
    SCOPED_TRACE(std::string(k.nume) + " " + k.seria);
    messages.clear();
    list("Angajati")->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    ASSERT_NE(e, nullptr);
    e->camp("txtCodCasierie")->setText(k.nume);
    e->camp("txtDenumireDepozit")->setText(k.prenume);
    e->camp("txtDescriereDepozit")->setText(k.seria);
    e->camp("txtAdresaDepozit")->setText(k.numar);
    e->cmdAction(0)->click();
    settle();
    if (k.adaugat) {
      EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
    } else {
      ASSERT_EQ(messages.calls().size(), 1);
      EXPECT_EQ(messages.last().prompt, "Exista deja un angajat cu acest nume si acest act de identitate !");
    }
    // Closes the editor that a refusal leaves open as well as the list, so each case starts from
    // nothing.
    InchideTot();
    settle();
  }
  // The seeded row and the third case make two. The name is trimmed and raised first so that a row
  // wrongly stored as " qqpopescu " would be counted too.
  EXPECT_EQ(count("SELECT count(*) FROM pTerti WHERE upper(btrim(Nume)) = 'QQPOPESCU'"), 2);
  c->Execute("DELETE FROM pTerti WHERE Nume = 'QQPopescu'");
}

TEST_F(Editors, ProductTypeTextsLongerThanTheirColumnNameTheField) {
  db()->Execute("DELETE FROM TipuriProduse WHERE Descrire = 'Lohn probă'");
  // WHERE 1 = 0 brings no rows but still describes the columns, so the widths come from the
  // database and the test follows a change of the table.
  const int cod = db()->Execute("SELECT [Tip Produs] FROM TipuriProduse WHERE 1 = 0")->fields()[0].DefinedSize();
  const int desc = db()->Execute("SELECT Descrire FROM TipuriProduse WHERE 1 = 0")->fields()[0].DefinedSize();
  ASSERT_GT(cod, 0);
  // One pass for the code and one for the description. In each, one field is a single character
  // too long and the other is valid, so the message has to name the right one.
  for (bool peCod : {true, false}) {
    messages.clear();
    list("Tipuri de produse")->cmdAction(0)->click();
    TipuriProdus* e = TipuriProdus::current();
    ASSERT_NE(e, nullptr);
    // Kind 8 needs no account, which leaves the length as the one thing to refuse.
    e->cmbFel->setListIndex(8);
    // One character over the limit: with a column of 20, 21 letters are typed. Ț and ș take two
    // bytes each in UTF-8, while the limit in the message is counted in characters.
    e->txtTipProdus->setText(peCod ? QString(cod + 1, u'Ț') : QStringLiteral("QQ-LUNG"));
    e->txtDescriere->setText(peCod ? QStringLiteral("Lohn probă") : QString(desc + 1, u'ș'));
    e->cmdAction(0)->click();
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, peCod ? QStringLiteral("Campul \"Tip Produs\" poate avea cel mult %1 de caractere !").arg(cod)
                                            : QStringLiteral("Campul \"Descriere\" poate avea cel mult %1 de caractere !").arg(desc));
    // The first pass would have left a row with this description and the second one with this
    // code, so the OR covers both.
    EXPECT_EQ(count("SELECT count(*) FROM TipuriProduse WHERE [Tip Produs] = 'QQ-LUNG' OR Descrire = 'Lohn probă'"), 0);
    InchideTot();
    settle();
  }
}

TEST_F(Editors, ThePickerListsByPatternNarrowsAndWritesTheChoice) {
  // The picker is called directly here and not from an editor opened through the caller, so the
  // shared state is given its connection first.
  stare().conexiune = db();
  // The form of valoare decides the list: a text ending in a slash lists what begins with it, a
  // plain one the exact code, and an empty one everything. The query in sql is an independent
  // statement of the same list, and its order counts.
  struct Case {
    const char* scop;
    const char* valoare;
    const char* sql;  // what it should list, in order
  } cases[] = {
      {"Conturi de clienti", "411/", "SELECT Cont FROM zConta_Plan WHERE Cont LIKE '411%' ORDER BY Cont"},
      {"Conturi de clienti", "4111", "SELECT Cont FROM zConta_Plan WHERE Cont = '4111'"},
      {"TVA deductibil", "", "SELECT Cont FROM zConta_Plan ORDER BY Cont"},
      {"Grupe Centre", "", "SELECT Cod FROM yC1 ORDER BY Cod"},
      {"Clasa Cont", "", "SELECT Grupa FROM zContaGrupa ORDER BY Grupa"},
      {"Grupe produs", "", "SELECT [Grupa Produs] FROM GrupeProdus ORDER BY [Grupa Produs]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.scop) + " " + k.valoare);
    ado::RecordsetPtr expected = db()->Execute(QString::fromLatin1(k.sql));
    QStringList listed;
    // Set before Alege, which returns only when the picker is closed; the callback reads the list
    // and closes it from inside. Capturing by reference works because listed, expected and k
    // outlive that call.
    QTimer::singleShot(0, [&] {
      AlegeGrupaProd* p = AlegeGrupaProd::current();
      for (int r = 1; r < p->Grid->Rows(); ++r) listed << p->Grid->TextMatrix(r, 0);
      EXPECT_EQ(p->Caption(), k.scop);
      // With an empty list there is nothing to accept, so the button has to be disabled. This also
      // holds where the tables of the test company have no rows for a case.
      EXPECT_EQ(p->cmdAction(0)->isEnabled(), expected->RecordCount() > 0);
      p->cmdAction(1)->click();
    });
    // Without a field the choice has nowhere to be written; these cases look just at what is
    // listed.
    AlegeGrupaProd::Alege(k.scop, k.valoare, nullptr);
    QStringList want;
    for (expected->MoveFirst(); !expected->EOF_(); expected->MoveNext()) want << expected->fields()[0].toString();
    EXPECT_EQ(listed, want);
  }
  // Typing narrows by the current column; a character that matches nothing brings the list back.
  forms::TextBox field(nullptr);
  // A text that no account has, so that the write of the choice below is visible.
  field.setText("old");
  QTimer::singleShot(0, [&] {
    AlegeGrupaProd* p = AlegeGrupaProd::current();
    const int all = p->Grid->Rows();
    // The characters add up: after '4', '0' and '1' the rows are those beginning with 401, and the
    // caption shows what has been typed so far.
    for (char ch : {'4', '0', '1'}) p->NarrowPickList(ch);
    EXPECT_EQ(p->Caption(), "Conturi de furnizori - 401");
    EXPECT_LT(p->Grid->Rows(), all);
    EXPECT_TRUE(p->Grid->TextMatrix(1, 0).startsWith("401"));
    // No account goes on with 401Z, so the typed text is dropped as a whole, not just its last
    // character. This is why 4, 0 and 1 are typed again before accepting.
    p->NarrowPickList('Z');
    EXPECT_EQ(p->Caption(), "Conturi de furnizori");
    EXPECT_EQ(p->Grid->Rows(), all);
    p->NarrowPickList('4');
    p->NarrowPickList('0');
    p->NarrowPickList('1');
    p->cmdAction(0)->click();
  });
  // The chosen account comes back twice, as the return value and in the field passed in, and the
  // two must agree.
  const QString chosen = AlegeGrupaProd::Alege("Conturi de furnizori", "", &field);
  EXPECT_TRUE(chosen.startsWith("401"));
  EXPECT_EQ(field.Text(), chosen);
  // Cancel writes nothing.
  QTimer::singleShot(0, [] { AlegeGrupaProd::current()->cmdAction(1)->click(); });
  AlegeGrupaProd::Alege("Conturi de furnizori", "", &field);
  // The field still has the account chosen before, so cancelling neither empties it nor writes the
  // current row.
  EXPECT_EQ(field.Text(), chosen);
}

TEST_F(Editors, ProductTypesMoveByKeysAndAskForTheCode) {
  GridComun* w = list("Tipuri de produse");
  w->cmdAction(0)->click();
  TipuriProdus* e = TipuriProdus::current();
  ASSERT_NE(e, nullptr);
  // Focuses the widget and then sends it a key press without a release. The key is given by its
  // vbKey constant, and forms::qtKey turns it into the one Qt expects.
  auto press = [](QWidget* on, int key) {
    on->setFocus();
    QKeyEvent down(QEvent::KeyPress, forms::qtKey(key), Qt::NoModifier);
    QApplication::sendEvent(on, &down);
  };
  // Return leaves the code field only when it has a text: empty, it gives the message and keeps
  // the focus; filled, it goes on to the kind.
  press(e->txtTipProdus, forms::vbKeyReturn);
  EXPECT_EQ(messages.last().prompt, "Camp obligatoriu!!");
  EXPECT_EQ(e->focusWidget(), e->txtTipProdus);
  e->txtTipProdus->setText("QQ-MARFA");
  press(e->txtTipProdus, forms::vbKeyReturn);
  EXPECT_EQ(e->focusWidget(), e->cmbFel);
  press(e->cmbFel, forms::vbKeyDown);  // in add mode Down chooses the next kind
  // A new type starts on kind 0, so one Down gives index 1. The focus must stay on the combo box,
  // where Down changes the choice and does not move to another field.
  EXPECT_EQ(e->cmbFel->ListIndex(), 1);
  EXPECT_EQ(e->focusWidget(), e->cmbFel);
  press(e->cmbFel, forms::vbKeyTab);
  EXPECT_EQ(e->focusWidget(), e->txtDescriere);
  press(e->txtDescriere, forms::vbKeyUp);
  EXPECT_EQ(e->focusWidget(), e->cmbFel);
}

// A change saved over a row another user deleted meanwhile says so, in every kind of editor, and the
// list shows what is left; nothing is written back.
TEST_F(Editors, AChangeToARowDeletedMeanwhileSaysSo) {
  ado::Connection* c = db();
  // One entry per catalog, spread over the three kinds of editor. The text of ramase is also
  // turned into the statement that deletes the row, so it has to begin with exactly "SELECT
  // count(*) FROM".
  struct Case {
    const char* catalog;
    const char* randul;  // the row's text in the list's first column
    const char* adauga;
    const char* ramase;  // the count of the row
  } cases[] = {
      {"Unitati de vinzare", "QQ-BAX", "INSERT INTO UnitateVanzare ([Unitate De Vanzare], Descriere) VALUES ('QQ-BAX', 'Bax de 12 sticle')",
       "SELECT count(*) FROM UnitateVanzare WHERE [Unitate De Vanzare] = 'QQ-BAX'"},
      {"Grupe de produse", "QQ-GR", "INSERT INTO GrupeProdus ([Grupa Produs], Descriere, Discount) VALUES ('QQ-GR', 'Băuturi', 5)",
       "SELECT count(*) FROM GrupeProdus WHERE [Grupa Produs] = 'QQ-GR'"},
      {"Subgrupe Centre", "QQS-01",
       "INSERT INTO yC2 (CodC, Cod, Denumire) SELECT 'QQS-01', min(Cod), 'Secția Țăndărei' FROM yC1",
       "SELECT count(*) FROM yC2 WHERE CodC = 'QQS-01'"},
      {"Angajati", "QQȚăranu", "INSERT INTO pTerti (Nume, Prenume, TipAngajat) VALUES ('QQȚăranu', 'Ștefan', 'P')",
       "SELECT count(*) FROM pTerti WHERE Nume = 'QQȚăranu'"},
      {"Centre de productie", "QQ-CPT", "INSERT INTO pOft (Cod, Denumire, CodC) SELECT 'QQ-CPT', 'Cuptor', min(Cod) FROM yC1",
       "SELECT count(*) FROM pOft WHERE Cod = 'QQ-CPT'"},
      {"Tipuri de produse", "QQ-TIP", "INSERT INTO TipuriProduse ([Tip Produs], Fel, Descrire) VALUES ('QQ-TIP', 8, 'Lohn')",
       "SELECT count(*) FROM TipuriProduse WHERE [Tip Produs] = 'QQ-TIP'"},
  };
  // A second connection plays the other user: its delete reaches the table without the editor's
  // own connection knowing of it. It has to be set to the same company to see the same tables.
  ado::Connection other;
  other.Open(testing_db::connectionString());
  other.SetCompany(schema());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.catalog);
    const QString ramase = QString::fromUtf8(k.ramase);
    // For the first case this gives "DELETE FROM UnitateVanzare WHERE [Unitate De Vanzare] =
    // 'QQ-BAX'". It clears the row before the test inserts it and later acts as the other user's
    // delete.
    const QString sterge = QString(ramase).replace("SELECT count(*) FROM", "DELETE FROM");
    c->Execute(sterge);
    c->Execute(QString::fromUtf8(k.adauga));
    messages.clear();
    GridComun* w = list(QString::fromLatin1(k.catalog));
    ASSERT_TRUE(highlight(w, QString::fromUtf8(k.randul)));
    // The order matters: the editor opens while the row still exists and has read it, and only
    // then does the other connection delete it. The other way round there would be no row to open.
    w->cmdAction(1)->click();
    other.Execute(sterge);
    // Which editor opens depends on the catalog, so the one that is current is taken. Each gets a
    // new text in a field it has, so that there is a change to save.
    if (GridDetail* e = GridDetail::current()) {
      e->txtDescriere->setText("Schimbat");
      e->cmdAction(0)->click();
    } else if (GridDetailMare* m = GridDetailMare::current()) {
      m->camp("txtDenumireDepozit")->setText("Schimbat");
      m->cmdAction(0)->click();
    } else {
      TipuriProdus* t = TipuriProdus::current();
      ASSERT_NE(t, nullptr);
      t->txtDescriere->setText("Schimbat");
      t->cmdAction(0)->click();
    }
    settle();
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, mesajSters());
    // The message ends the editing: whichever editor was open has closed, since there is no row
    // left for it to save to.
    EXPECT_EQ(GridDetail::current(), nullptr);
    EXPECT_EQ(GridDetailMare::current(), nullptr);
    EXPECT_EQ(TipuriProdus::current(), nullptr);
    // Guards against a save that would insert the row again when its update finds nothing.
    EXPECT_EQ(count(ramase), 0);
    EXPECT_TRUE(GridComun::current()->isEnabled());
    EXPECT_FALSE(highlight(GridComun::current(), QString::fromUtf8(k.randul)));
    InchideTot();
    settle();
  }
}

namespace {

// A text typed or pasted into one field of a new row of a catalog, the other fields filled right:
// the value stored, or the message.
struct Tastat {
  const char* catalog;
  const char* camp;
  QString text;
  QVariant stocat;     // a number, a text, or nothing when refused
  const char* mesaj;   // empty when stored
};

// What a catalog's other fields hold, and where the row lands.
struct Completare {
  // The boxes filled beside the one under test, by object name. The field under test is left out,
  // because its value is what changes from case to case.
  QList<std::pair<const char*, QString>> campuri;
  const char* citeste;  // the stored value of the field
  // Deletes the row, found by the same fixed field that citeste uses and not by the value under
  // test. It runs before and after each case.
  const char* curata;
};

// Gives the valid remainder of a new row for each catalog used in the tables below. A name it does
// not know gets an empty entry with null queries, so a catalog added to a table needs its branch
// here too. Angajati is found by the first name, because the last name is the field under test.
Completare completare(const QString& catalog) {
  if (catalog == u"Grupe de produse")
    return {{{"txtCheie", "QQ-GV"}, {"txtDescriere", "Grupă de valori – Țăndărei"}},
            "SELECT Discount FROM GrupeProdus WHERE [Grupa Produs] = 'QQ-GV'", "DELETE FROM GrupeProdus WHERE [Grupa Produs] = 'QQ-GV'"};
  if (catalog == u"Rate TVA")
    return {{{"txtDescriere", "TVA probă"}, {"txtRezerva", sdtest::cont("4426")}, {"txtRezerva1", sdtest::cont("4427")}},
            "SELECT TVA FROM TVA WHERE DenumireTVA = 'TVA probă'", "DELETE FROM TVA WHERE DenumireTVA = 'TVA probă'"};
  if (catalog == u"Grupe Amortizari")
    return {{{"txtCheie", "QQ-AM"}, {"txtDescriere", "Clădiri probă"}},
            "SELECT Amortizare FROM mf_grupe WHERE Cod = 'QQ-AM'", "DELETE FROM mf_grupe WHERE Cod = 'QQ-AM'"};
  if (catalog == u"Banci")
    return {{{"txtCheie", "Banca probă"}, {"txtCont", sdtest::cont("5121")}},
            "SELECT [Cod Banca] FROM Banci WHERE Descriere = 'Banca probă'", "DELETE FROM Banci WHERE Descriere = 'Banca probă'"};
  if (catalog == u"Casierii")
    return {{{"txtDenumireDepozit", "Casa probă"}, {"txtContAnalitic", sdtest::cont("5311")}},
            "SELECT [Cod Casierie] FROM Casierii WHERE [Denumire Casierie] = 'Casa probă'",
            "DELETE FROM Casierii WHERE [Denumire Casierie] = 'Casa probă'"};
  if (catalog == u"Centre de productie")
    return {{{"txtCodCasierie", "QQ-CAP"}, {"txtDenumireDepozit", "Cuptor probă"},
             {"txtContAnalitic", sdtest::db()->Execute("SELECT min(Cod) FROM yC1")->fields()[0].toString()}},
            "SELECT TMax FROM pOft WHERE Cod = 'QQ-CAP'", "DELETE FROM pOft WHERE Cod = 'QQ-CAP'"};
  if (catalog == u"Angajati")
    return {{{"txtDenumireDepozit", "Ștefan-QQ"}}, "SELECT Nume FROM pTerti WHERE Prenume = 'Ștefan-QQ'",
            "DELETE FROM pTerti WHERE Prenume = 'Ștefan-QQ'"};
  return {};
}

}  // namespace

// Numbers, codes and names as a user types or pastes them, in the fields that store them.
TEST_F(Editors, TypedValuesAreStoredOrRefusedInRomanian) {
  const QString negativ = "Valoarea nu poate fi negativa !";
  // Blank input differs by field: the discount becomes 0, the depreciation and the available time
  // become 1, while a rate, a code or a name is demanded. "-10" is read as a number and refused as
  // negative, but "−5" is written with the typographic minus sign, is no number at all and gets
  // the message about digits. " 007 " is stored as 7. A case with an empty mesaj expects the row
  // to be saved.
  const Tastat cazuri[] = {
      {"Grupe de produse", "txtDiscount", "2,25", 2.25, ""},
      {"Grupe de produse", "txtDiscount", "-10", {}, "Valoare incorecta !"},
      {"Grupe de produse", "txtDiscount", "", 0.0, ""},
      {"Grupe de produse", "txtDiscount", "zece", {}, "Valoare incorecta !"},
      {"Rate TVA", "txtCheie", "7", 7.0, ""},
      {"Rate TVA", "txtCheie", "-10", {}, "Valoarea nu poate fi negativa !"},
      {"Rate TVA", "txtCheie", "  ", {}, "Valoare obligatorie !"},
      {"Grupe Amortizari", "txtRezerva", "-10", {}, "Valoarea nu poate fi negativa !"},
      {"Grupe Amortizari", "txtRezerva", "", 1.0, ""},
      {"Grupe Amortizari", "txtRezerva", "25", 25.0, ""},
      {"Banci", "txtCod", "-10", {}, "Valoarea nu poate fi negativa !"},
      {"Banci", "txtCod", "", {}, "Cod obligatoriu !"},
      // a pasted text that is no number is refused, never kept as code 0 ("no cash desk")
      {"Banci", "txtCod", "x9", {}, "Codul bancii se scrie numai cu cifre: \"x9\" nu este un cod !"},
      {"Banci", "txtCod", "−5", {}, "Codul bancii se scrie numai cu cifre: \"−5\" nu este un cod !"},
      {"Casierii", "txtCodCasierie", "0", {}, "Codul casieriei nu poate fi 0: 0 inseamna \"fara casierie\" la seriile de documente !"},
      {"Casierii", "txtCodCasierie", "00", {}, "Codul casieriei nu poate fi 0: 0 inseamna \"fara casierie\" la seriile de documente !"},
      {"Casierii", "txtCodCasierie", "-10", {}, "Codul casieriei nu poate fi negativ !"},
      {"Casierii", "txtCodCasierie", " 007 ", "7", ""},
      {"Casierii", "txtCodCasierie", "   ", {}, "Cod casierie obligatoriu !"},
      {"Casierii", "txtCodCasierie", "abc", {}, "Codul casieriei se scrie numai cu cifre: \"abc\" nu este un cod !"},
      {"Casierii", "txtCodCasierie", "−5", {}, "Codul casieriei se scrie numai cu cifre: \"−5\" nu este un cod !"},
      {"Centre de productie", "txtDescriereDepozit", "-10", {}, "Timpul disponibil nu poate fi negativ !"},
      {"Centre de productie", "txtDescriereDepozit", "9600", 9600.0, ""},
      {"Centre de productie", "txtDescriereDepozit", "", 1.0, ""},
      {"Angajati", "txtCodCasierie", "QQȚăranu", "QQȚăranu", ""},
      {"Angajati", "txtCodCasierie", "   ", {}, "Numele este obligatoriu !"},
      {"Angajati", "txtCodCasierie", QString(10000, u'ș'), {}, "Campul \"Nume\" poate avea cel mult 50 de caractere !"},
  };
  for (const Tastat& k : cazuri) {
    // Cut to 20 characters because one of the cases is 10000 letters long.
    SCOPED_TRACE(std::string(k.catalog) + " " + k.camp + " '" + k.text.left(20).toStdString() + "'");
    const QString catalog = QString::fromLatin1(k.catalog);
    const Completare c = completare(catalog);
    // Needed before the case as well as after it: a failed ASSERT leaves the test at once and
    // skips the cleaning at the end, and the leftover row would upset the counts of the next run.
    db()->Execute(QString::fromUtf8(c.curata));
    messages.clear();
    GridComun* w = list(catalog);
    w->cmdAction(0)->click();
    // The small editor has its boxes reached through control(), which gives a general widget and
    // needs the cast; the large one gives text boxes directly. The two are never expected open
    // together.
    if (GridDetail* e = GridDetail::current()) {
      for (const auto& [box, text] : c.campuri) qobject_cast<forms::TextBox*>(e->control(box))->setText(text);
      // The discount box wraps an inner text field. Setting that field's text puts the value in as
      // a paste does, without the key presses that a filter on typing would see.
      if (QString(k.camp) == u"txtDiscount") e->txtDiscount->txt->setText(k.text);  // pasted
      else qobject_cast<forms::TextBox*>(e->control(k.camp))->setText(k.text);
      e->cmdAction(0)->click();
    } else {
      GridDetailMare* m = GridDetailMare::current();
      ASSERT_NE(m, nullptr);
      for (const auto& [box, text] : c.campuri) m->camp(box)->setText(text);
      m->camp(k.camp)->setText(k.text);
      m->cmdAction(0)->click();
    }
    settle();
    // Read in both outcomes: a refusal must leave no row, and a save exactly one.
    const ado::RecordsetPtr rs = db()->Execute(QString::fromUtf8(c.citeste));
    if (*k.mesaj) {
      ASSERT_EQ(messages.calls().size(), 1);
      EXPECT_EQ(messages.last().prompt, QString::fromUtf8(k.mesaj));
      EXPECT_EQ(rs->RecordCount(), 0);
    } else {
      EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
      ASSERT_EQ(rs->RecordCount(), 1);
      // The type of the expected value chooses the comparison: 2.25 is compared as a number, so
      // the way the column prints its decimals does not matter, while "7" is compared as text. A
      // number in the table must therefore be written as a double, 7.0 and not 7, or it would be
      // compared as text.
      if (k.stocat.typeId() == QMetaType::Double) EXPECT_DOUBLE_EQ(rs->fields()[0].toDouble(), k.stocat.toDouble());
      else EXPECT_EQ(rs->fields()[0].toString(), k.stocat.toString());
    }
    db()->Execute(QString::fromUtf8(c.curata));
    InchideTot();
    settle();
  }
}

// The decimal comma in the fields that read their number from plain text boxes.
TEST_F(Editors, DecimalCommaIsTheDecimalMark) {
  // The comma and the point both work as the decimal mark here: 4,9752 and 4.9752 are each stored
  // as 4.975, the fourth decimal being dropped.
  const Tastat cazuri[] = {
      {"Rate TVA", "txtCheie", "5,5", 5.5, ""},
      {"Centre de productie", "txtDescriereDepozit", "4,9752", 4.975, ""},  // three decimals kept
      {"Centre de productie", "txtDescriereDepozit", "4.9752", 4.975, ""},
  };
  for (const Tastat& k : cazuri) {
    SCOPED_TRACE(std::string(k.catalog) + " " + k.camp + " '" + k.text.toStdString() + "'");
    const Completare c = completare(QString::fromLatin1(k.catalog));
    db()->Execute(QString::fromUtf8(c.curata));
    messages.clear();
    list(QString::fromLatin1(k.catalog))->cmdAction(0)->click();
    if (GridDetail* e = GridDetail::current()) {
      for (const auto& [box, text] : c.campuri) qobject_cast<forms::TextBox*>(e->control(box))->setText(text);
      qobject_cast<forms::TextBox*>(e->control(k.camp))->setText(k.text);
      e->cmdAction(0)->click();
    } else {
      GridDetailMare* m = GridDetailMare::current();
      for (const auto& [box, text] : c.campuri) m->camp(box)->setText(text);
      m->camp(k.camp)->setText(k.text);
      m->cmdAction(0)->click();
    }
    settle();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
    const ado::RecordsetPtr rs = db()->Execute(QString::fromUtf8(c.citeste));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(rs->fields()[0].toDouble(), k.stocat.toDouble());
    db()->Execute(QString::fromUtf8(c.curata));
    InchideTot();
    settle();
  }
}

TEST_F(Editors, TheLargeEditorRelabelsItsSlotsPerCatalog) {
  // The slots in shown are written in the order in which they are asked below, separated by single
  // spaces, because the two lists are compared as one text.
  struct Case {
    const char* catalog;
    const char* shown;  // slots shown, top to bottom
    const char* firstLabel;
    int nameLength;
    bool check;
    const char* focus;
  } cases[] = {
      {"Depozite", "txtDenumireDepozit txtDescriereDepozit txtAdresaDepozit txtNumeGestionar txtTelefonAcasa txtTelefonMobil",
       "Denumire Depozit", 50, true, "txtDenumireDepozit"},
      {"Casierii",
       "txtCodCasierie txtDenumireDepozit txtDescriereDepozit txtAdresaDepozit txtContAnalitic txtNumeGestionar txtTelefonAcasa "
       "txtTelefonMobil txtCale txtNumeProgram",
       "Cod Casierie", 50, false, "txtCodCasierie"},
      {"Angajati", "txtCodCasierie txtDenumireDepozit txtDescriereDepozit txtAdresaDepozit txtContAnalitic txtNumeGestionar txtTelefonAcasa",
       "Nume:", 0, false, "txtCodCasierie"},
      {"Centre de productie", "txtCodCasierie txtDenumireDepozit txtDescriereDepozit txtAdresaDepozit txtContAnalitic", "Cod:", 0, true,
       "txtCodCasierie"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.catalog);
    list(k.catalog)->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), QString(k.catalog) + " - Adaugare");
    QStringList shown;
    // Going through the names in a fixed order, top to bottom, makes the joined text comparable
    // with k.shown. Hidden slots are simply left out.
    for (const char* n : {"txtCodCasierie", "txtDenumireDepozit", "txtDescriereDepozit", "txtAdresaDepozit", "txtContAnalitic",
                          "txtNumeGestionar", "txtTelefonAcasa", "txtTelefonMobil", "txtCale", "txtNumeProgram"})
      if (e->camp(n)->isVisibleTo(e)) shown << n;
    EXPECT_EQ(shown.join(' '), k.shown);
    // The first name in shown is the topmost visible slot, and its label must be the one of this
    // catalog: a depot starts with its name, as it shows no code slot, and the others start with
    // their code or last name.
    EXPECT_EQ(e->eticheta(QString(k.shown).section(' ', 0, 0))->Caption(), k.firstLabel);
    EXPECT_EQ(e->camp("txtDenumireDepozit")->MaxLength(), k.nameLength);
    EXPECT_EQ(e->chkTransferabil->isVisibleTo(e), k.check);
    EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), k.focus);
    e->cmdAction(1)->click();
    settle();
  }
  // A depot keeps its name or takes a free one; it is found by its number.
  db()->Execute("DELETE FROM Depozite WHERE [Denumire Depozit] LIKE 'QQ%'");
  testing_db::insertRows(db(), "Depozite", {"Denumire Depozit", "Gestionar", "Custodie"},
                         {{"QQ Depozit Mărăști", "Ion Țurcanu", 1}, {"QQ Depozit Obor", "Ana Pop", 0}});
  GridComun* w = list("Depozite");
  // The name stands in the second column of this list, so column 1 is searched.
  ASSERT_TRUE(highlight(w, "QQ Depozit Mărăști", 1));
  w->cmdAction(1)->click();
  GridDetailMare* e = GridDetailMare::current();
  EXPECT_EQ(e->chkTransferabil->Value(), 1);
  // The name of the other depot in small letters: the check for a free name does not depend on
  // case.
  e->camp("txtDenumireDepozit")->setText("qq depozit obor");
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Exista deja o inregistrare cu aceasta denumire !");
  e->camp("txtDenumireDepozit")->setText("QQ Depozit Mărăști - Custodie");
  e->cmdAction(0)->click();
  settle();
  // Custodie was not touched in the editor and must come through the renaming unchanged.
  EXPECT_EQ(count("SELECT count(*) FROM Depozite WHERE [Denumire Depozit] = 'QQ Depozit Mărăști - Custodie' AND Custodie = 1"), 1);
  EXPECT_FALSE(GridComun::current()->cmdAction(2)->isVisibleTo(GridComun::current()));
}

// Clients and suppliers under Setari -> Parteneri: typed into their fields, checked in the order of the fields (a
// code once, a name, a partner of another member state with its prefix, the type and the category the notes read, a
// whole term, an agent that exists), saved with the fiscal code as the server reads it; the code stays in modify
// mode; a partner the documents name is not deleted, one they do not name is.
TEST_F(Editors, ClientsAndSuppliersCheckWhatTheDocumentsReadAndKeepTheFiscalCodeAsRead) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM Magazine WHERE Magazin IN ('QQC1', 'QQC2')");
  c->Execute("DELETE FROM Furnizori WHERE Furnizor = 'QQF1'");
  // A client that an invoice names. It serves twice: as a code already taken in the first cases,
  // and at the end as the one that may not be deleted.
  const QString used = c->Execute("SELECT TOP 1 Client FROM Cap_IESIRI ORDER BY Client")->fields()[0].toString();
  // Each entry fills in what the earlier checks ask and stops at the next. The German partner has
  // no type yet and still gets the message on the fiscal code, which shows that this check comes
  // before the type. The fiscal code itself may stay empty, as the later entries do without it.
  struct Case {
    const char* catalog;
    QList<std::pair<const char*, QString>> input;
    QString message;
    const char* focus;
  } cases[] = {
      {"Clienti", {}, "Codul partenerului este obligatoriu !", "txtCodCasierie"},
      {"Clienti", {{"txtCodCasierie", used}}, "Exista deja un partener cu codul " + used + " !", "txtCodCasierie"},
      {"Clienti", {{"txtCodCasierie", "QQC1"}}, "Denumirea partenerului este obligatorie !", "txtDenumireDepozit"},
      {"Clienti", {{"txtCodCasierie", "QQC1"}, {"txtDenumireDepozit", "Müller GmbH"}, {"txtDescriereDepozit", "123456789"},
                   {"txtTelefonMobil", "Germania"}},
       "Codul de TVA al unui partener din Germania incepe cu DE (de exemplu DE123456789) !", "txtDescriereDepozit"},
      {"Clienti", {{"txtCodCasierie", "QQC1"}, {"txtDenumireDepozit", "Ștefănescu & Fiii SRL"}, {"txtAdresaDepozit", "NU-EXISTA"}},
       "Tipul „NU-EXISTA” nu exista: il adaugati din „Setari” → „Parteneri” → „Tipuri de clienti” !", "txtAdresaDepozit"},
      {"Clienti", {{"txtCodCasierie", "QQC1"}, {"txtDenumireDepozit", "Ștefănescu & Fiii SRL"}, {"txtAdresaDepozit", "EN GROS"}},
       "Categoria „” nu exista: o adaugati din „Setari” → „Parteneri” → „Categorii de clienti” !", "txtContAnalitic"},
      {"Clienti", {{"txtCodCasierie", "QQC1"}, {"txtDenumireDepozit", "Ștefănescu & Fiii SRL"}, {"txtAdresaDepozit", "EN GROS"},
                   {"txtContAnalitic", "INTERNI"}, {"txtNumeGestionar", "30,5"}},
       "Termenul de plata este un numar intreg de zile !", "txtNumeGestionar"},
      {"Furnizori", {{"txtCodCasierie", "QQF1"}, {"txtDenumireDepozit", "Fabrica Carpați"}, {"txtAdresaDepozit", "PRODUCATOR"},
                     {"txtContAnalitic", "INTERNI"}, {"txtCale", "999"}},
       "Agentul 999 nu exista !", "txtCale"},
  };
  for (const Case& k : cases) refused(k.catalog, k.input, k.message, k.focus);
  // Adds the two tables into one figure that must be 0: none of the refused partners was written.
  EXPECT_EQ(count("SELECT count(*) FROM Magazine WHERE Magazin = 'QQC1'") + count("SELECT count(*) FROM Furnizori WHERE Furnizor = 'QQF1'"), 0);

  // Typed key by key: a client of Germany and a supplier of Romania, saved.
  struct Partner {
    const char* catalog;
    QList<std::pair<const char*, QString>> input;
    const char* stored;
  } partners[] = {
      {"Clienti",
       {{"txtCodCasierie", "QQC1"}, {"txtDenumireDepozit", "Müller Bäckerei GmbH"}, {"txtDescriereDepozit", "de 123.456-789"},
        {"txtAdresaDepozit", "EN GROS"}, {"txtContAnalitic", "EXTERNI"}, {"txtNumeGestionar", "30"},
        {"txtTelefonMobil", "Germania"}, {"txtNumeProgram", "Hauptstraße 5, München"}},
       "SELECT [Cod Fiscal], [Tip Client], [Categorie Client], [Termen De Plata], Tara FROM Magazine WHERE Magazin = 'QQC1'"},
      {"Furnizori",
       {{"txtCodCasierie", "QQF1"}, {"txtDenumireDepozit", "Țesătoria „Ardeleana” SRL"}, {"txtDescriereDepozit", "ro 1234 5678"},
        {"txtAdresaDepozit", "PRODUCATOR"}, {"txtContAnalitic", "INTERNI"}, {"txtTelefonAcasa", "RO49AAAA1B31007593840000"}},
       "SELECT [Cod Fiscal], [Tip Furnizor], [Categorie Furnizor], [Termen De Plata], Tara FROM Furnizori WHERE Furnizor = 'QQF1'"},
  };
  for (const Partner& p : partners) {
    SCOPED_TRACE(p.catalog);
    messages.clear();
    list(p.catalog)->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    ASSERT_NE(e, nullptr);
    for (const auto& [box, text] : p.input) typeKeys(e, box, text);
    e->cmdAction(0)->click();
    settle();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  }
  EXPECT_EQ(testing_db::rows(c, partners[0].stored), "DE123456789 EN GROS EXTERNI 30 Germania");
  // The two spaces after INTERNI are the payment term left empty. The supplier's country was not
  // typed either and is stored as Romania.
  EXPECT_EQ(testing_db::rows(c, partners[1].stored), "RO12345678 PRODUCATOR INTERNI  Romania");

  // Modified: the code stays, the name changes.
  GridComun* w = list("Clienti");
  ASSERT_TRUE(highlight(w, "QQC1"));
  w->cmdAction(1)->click();
  GridDetailMare* e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  // The code identifies the partner in the documents, so the editor shows it but does not let it
  // be changed.
  EXPECT_TRUE(e->camp("txtCodCasierie")->Locked());
  e->camp("txtDenumireDepozit")->setText("Müller Bäckerei AG");
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM Magazine WHERE Magazin = 'QQC1' AND [Denumire Magazin] = 'Müller Bäckerei AG'"), 1);

  // A client the invoices name stays; one they do not name goes.
  for (const QString& code : {used, QStringLiteral("QQC1")}) {
    messages.clear();
    w = list("Clienti");
    ASSERT_TRUE(highlight(w, code));
    w->cmdAction(2)->click();
    settle();
  }
  EXPECT_EQ(count("SELECT count(*) FROM Magazine WHERE Magazin = ?", {used}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM Magazine WHERE Magazin = 'QQC1'"), 0);
  c->Execute("DELETE FROM Furnizori WHERE Furnizor = 'QQF1'");
}

// Products under Setari -> Produse -> "Produse": checked in the order of their fields (a code once, a name, a type, a
// subgroup and a unit that exist, naming the window that adds them, a VAT rate of the table still in force, a price not
// below 0), saved with the price and the case as Romanians type them; a product the documents name is not deleted.
TEST_F(Editors, ProductsCheckWhatTheDocumentsTakeOfThem) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM CoduriProdus WHERE [Cod Produs] = 'QQP1'");
  // The rate 13 is removed so that the case below meets a rate that is not in the table. It
  // differs from 19 and 9, which are found there but are no longer in force, and each has its own
  // message.
  c->Execute("DELETE FROM TVA WHERE TVA = 13");
  const QString used = c->Execute("SELECT TOP 1 [Cod Produs] FROM Linii_IESIRI ORDER BY [Cod Produs]")->fields()[0].toString();
  // A product that passes every check. The cases below replace one field of it at a time, so the
  // message can come from that field alone.
  const QList<std::pair<const char*, QString>> good{{"txtCodCasierie", "QQP1"},          {"txtDenumireDepozit", "Zacuscă de vinete 300g"},
                                                    {"txtDescriereDepozit", "MARFA"},    {"txtAdresaDepozit", "ALIM-CONS"},
                                                    {"txtContAnalitic", "buc"},          {"txtNumeGestionar", "11"},
                                                    {"txtTelefonAcasa", "1.190,50"},     {"txtTelefonMobil", "12"}};
  auto but = [&](const char* box, const QString& text) { return with(good, box, text); };
  struct Case {
    QList<std::pair<const char*, QString>> input;
    QString message;
    const char* focus;
  } cases[] = {
      {{}, "Codul produsului este obligatoriu !", "txtCodCasierie"},
      {but("txtCodCasierie", used), "Exista deja un produs cu codul " + used + " !", "txtCodCasierie"},
      {but("txtDenumireDepozit", ""), "Denumirea produsului este obligatorie !", "txtDenumireDepozit"},
      {but("txtDescriereDepozit", "NU-EXISTA"),
       "Tipul de produs „NU-EXISTA” nu exista: o adaugati din „Setari” → „Produse” → „Tipuri de produse” !", "txtDescriereDepozit"},
      {but("txtAdresaDepozit", "NU-EXISTA"), "Subgrupa „NU-EXISTA” nu exista: o adaugati din „Setari” → „Produse” → „Subgrupe de produse” !",
       "txtAdresaDepozit"},
      {but("txtContAnalitic", "tone"), "Unitatea „tone” nu exista: o adaugati din „Setari” → „Produse” → „Unitati de vinzare” !",
       "txtContAnalitic"},
      {but("txtNumeGestionar", "13"), "Cota de TVA „13” nu exista in „Rate TVA” !", "txtNumeGestionar"},
      {but("txtNumeGestionar", "19"), "Cota de TVA 19% s-a incheiat: un produs nou ia o cota in vigoare (21, 11 sau 0) !", "txtNumeGestionar"},
      {but("txtNumeGestionar", "9"), "Cota de TVA 9% s-a incheiat: un produs nou ia o cota in vigoare (21, 11 sau 0) !", "txtNumeGestionar"},
      {but("txtTelefonAcasa", "-5"), "Pretul de vanzare este un numar de cel putin 0 !", "txtTelefonAcasa"},
      {but("txtTelefonMobil", "0"), "Bucatile la bax sunt un numar mai mare decat 0 !", "txtTelefonMobil"},
  };
  for (const Case& k : cases) refused("Produse", k.input, k.message, k.focus);
  for (const char* rate : {"21", "11", "0"}) {
    messages.clear();
    list("Produse")->cmdAction(0)->click();
    GridDetailMare* e = GridDetailMare::current();
    // Two fields are replaced, the rate inside and the name outside. The name has an apostrophe,
    // which would end a text literal in SQL if it were put into the statement as it is.
    for (const auto& [box, text] : with(but("txtNumeGestionar", rate), "txtDenumireDepozit", "Zacuscă „D'Ardeal”, 300g"))
      typeKeys(e, box, text);
    e->cmdAction(0)->click();
    settle();
    EXPECT_TRUE(messages.calls().isEmpty()) << rate << " " << messages.last().prompt.toStdString();
    // The price typed as 1.190,50 has a point for the thousands and a comma for the decimals, and
    // is stored as 1190.50. For the rate 21 the whole row reads "21.00 1190.50 12.00 buc".
    EXPECT_EQ(testing_db::rows(c, "SELECT TVA, [Pret Vanzare], [Bucati La Bax], [Unitate De Vanzare] FROM CoduriProdus WHERE [Cod Produs] = 'QQP1'"),
              QStringLiteral("%1.00 1190.50 12.00 buc").arg(rate));
    // The next rate uses the same code, which would otherwise be refused as taken.
    c->Execute("DELETE FROM CoduriProdus WHERE [Cod Produs] = 'QQP1'");
  }
  messages.clear();
  GridComun* w = list("Produse");
  ASSERT_TRUE(highlight(w, used));
  w->cmdAction(2)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM CoduriProdus WHERE [Cod Produs] = ?", {used}), 1);
}

// Employees under Setari -> Societate si salarii -> "Salariati": checked in the order of their fields (a marca once, a
// name, a personal numeric code with its control digit, a hiring day, a work group that exists, a contract the payroll
// knows, 1 to 8 hours a day, a salary above 0); saved, the employee has the pay row of every open month of his group
// from his hiring on (the demo's December), a month worked whole at his salary with no leave typed (the payroll reads
// it as db/tests/newcompany_test.cpp works one by hand).
TEST_F(Editors, AnEmployeeSavedHasThePayRowOfEveryOpenMonth) {
  ado::Connection* c = db();
  c->Execute("DELETE FROM sal_sal WHERE Cod = 'Q901'");
  c->Execute("DELETE FROM Sal_Pers WHERE Cod = 'Q901'");
  // The group and the taken marca are read from the company's data, so the test does not rest on
  // particular names in it.
  const QString group = c->Execute("SELECT TOP 1 Grupe FROM sal_grupe ORDER BY Grupe")->fields()[0].toString();
  const QString used = c->Execute("SELECT TOP 1 Cod FROM Sal_Pers ORDER BY Cod")->fields()[0].toString();
  // 190010100001 and its control digit: 2x1 + 7x9 + 9x0 + 1x0 + 4x1 + 6x0 + 3x1 + 5x0 + 8x0 + 2x0 + 7x0 + 9x1 = 81,
  // 81 mod 11 = 4
  const QList<std::pair<const char*, QString>> good{
      {"txtCodCasierie", "Q901"},      {"txtDenumireDepozit", "Țăranu"},   {"txtDescriereDepozit", "Ștefan"},
      {"txtAdresaDepozit", "1900101000014"}, {"txtContAnalitic", "02/03/2020"}, {"txtNumeGestionar", group},
      {"txtTelefonAcasa", "Permanent"}, {"txtTelefonMobil", "8"},           {"txtCale", "6.000,00"},
      {"txtNumeProgram", "Vânzări"}};
  auto but = [&](const char* box, const QString& text) { return with(good, box, text); };
  // Two personal codes are wrong in different ways. 1900101000015 has 5 where the control digit is
  // 4. 9900101000014 has a first digit 9 in place of 1, which raises the sum from 81 to 97, and 97
  // mod 11 is 9, not 4. 31/02/2020 has the right form but is no day of the calendar, and gets the
  // same message as a badly written date.
  const struct {
    QList<std::pair<const char*, QString>> input;
    QString message;
    const char* focus;
  } cases[] = {
      {{}, "Marca salariatului este obligatorie !", "txtCodCasierie"},
      {but("txtCodCasierie", used), "Exista deja un salariat cu marca " + used + " !", "txtCodCasierie"},
      {but("txtDescriereDepozit", ""), "Numele si prenumele sunt obligatorii !", "txtDescriereDepozit"},
      {but("txtAdresaDepozit", "1900101000015"), "CNP-ul are 13 cifre si cifra de control a lor !", "txtAdresaDepozit"},
      {but("txtAdresaDepozit", "9900101000014"), "CNP-ul are 13 cifre si cifra de control a lor !", "txtAdresaDepozit"},
      {but("txtContAnalitic", "31/02/2020"), "Data angajarii se scrie zz/ll/aaaa !", "txtContAnalitic"},
      {but("txtNumeGestionar", "Grupa inexistenta"),
       "Grupa de munca „Grupa inexistenta” nu exista: o adaugati din „Setari” → „Societate si salarii” → „Salarii” !", "txtNumeGestionar"},
      {but("txtTelefonAcasa", "Sezonier"), "Contractul este Permanent, Colaborator sau Acord !", "txtTelefonAcasa"},
      {but("txtTelefonMobil", "9"), "Orele pe zi sunt intre 1 si 8 !", "txtTelefonMobil"},
      {but("txtCale", "0"), "Salariul de baza este un numar mai mare decat 0 !", "txtCale"},
  };
  for (const auto& k : cases) refused("Salariati", k.input, k.message, k.focus);
  EXPECT_EQ(count("SELECT count(*) FROM Sal_Pers WHERE Cod = 'Q901'"), 0);

  messages.clear();
  list("Salariati")->cmdAction(0)->click();
  GridDetailMare* e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  for (const auto& [box, text] : good) typeKeys(e, box, text);
  e->cmdAction(0)->click();
  settle();
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  // Sex was not typed: the save fills it in, and for this personal code, which begins with 1, it
  // is 0.
  EXPECT_EQ(testing_db::rows(c, "SELECT Sex, Tip, Timp, Salariu FROM Sal_Pers WHERE Cod = 'Q901'"), "0 Permanent 8 6000.00");
  // the open months of the group are the month rows made: the demo's December alone, paid whole
  EXPECT_EQ(testing_db::rows(c, "SELECT T, SALARIUREALIZAT FROM sal_sal WHERE Cod = 'Q901' ORDER BY T"),
            testing_db::rows(c, "SELECT T, 6000.00 FROM sal_para WHERE Grupa = ? AND V = 0 ORDER BY T", {group}));
  // The comparison above would also hold with no open month and no pay row on either side; this
  // makes sure that there is at least one.
  EXPECT_GT(count("SELECT count(*) FROM sal_sal WHERE Cod = 'Q901'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sal_sal WHERE Cod = 'Q901' AND T = 12 AND SALARIUREALIZAT = 6000"), 1);

  // Its salary changed, the open months follow; the marca stays.
  GridComun* w = list("Salariati");
  ASSERT_TRUE(highlight(w, "Q901"));
  w->cmdAction(1)->click();
  e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->camp("txtCodCasierie")->Locked());
  EXPECT_EQ(e->camp("txtContAnalitic")->Text(), "02/03/2020");
  // A point followed by three digits separates the thousands, so this is 6500 and not 6.5. The pay
  // row of December must follow it.
  e->camp("txtCale")->setText("6.500");
  e->cmdAction(0)->click();
  settle();
  EXPECT_EQ(count("SELECT count(*) FROM sal_sal WHERE Cod = 'Q901' AND T = 12 AND SALARIUREALIZAT = 6500"), 1);
  // The employee goes with his pay rows so that the same marca can be added again below.
  c->Execute("DELETE FROM sal_sal WHERE Cod = 'Q901'");
  c->Execute("DELETE FROM Sal_Pers WHERE Cod = 'Q901'");

  // A payroll validated to a month its rate sheet still leaves open (a company made from empty validates without
  // closing its sheet's months): November open in the sheet, the payroll validated to 30 November. The employee hired
  // in 2020 is saved with December's row alone, where the save was refused by the closed November.
  const QString company = "WHERE Id = (SELECT MIN(IdSoc) FROM IdSocietate)";
  // Opens November in the rate sheet while the next statement has the payroll validated to its
  // last day, so the two sources disagree about that month.
  c->Execute("UPDATE sal_para SET V = 0 WHERE T = 11");
  c->Execute("UPDATE admvarnel.Societati SET Sal = ? " + company, {QDateTime(QDate(testing_db::testYear(), 11, 30), QTime())});
  messages.clear();
  list("Salariati")->cmdAction(0)->click();
  e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  for (const auto& [box, text] : good) typeKeys(e, box, text);
  e->cmdAction(0)->click();
  settle();
  // Both settings are put back as soon as the save is over: the validated periods are reopened and
  // November is closed again in the rate sheet. Other tests read the same company, and the checks
  // below need neither setting.
  testing_db::reopenValidatedPeriods(*c);
  c->Execute("UPDATE sal_para SET V = 1 WHERE T = 11");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  // One row, for month 12: the open flag in the rate sheet is not enough, and a month inside the
  // validated period gets no pay row.
  EXPECT_EQ(testing_db::rows(c, "SELECT T, SALARIUREALIZAT FROM sal_sal WHERE Cod = 'Q901' ORDER BY T"), "12 6000.00");
  c->Execute("DELETE FROM sal_sal WHERE Cod = 'Q901'");
  c->Execute("DELETE FROM Sal_Pers WHERE Cod = 'Q901'");
}

// An employee's contract under "Salariati": the exception from the minimum base of CAS and CASS with its document
// (Fiscal Code art. 146 (5^7) a)-e), the list's index the value of Sal_Pers.ExceptieBazaMinima) and the main-job mark
// (art. 77 (1), checked for a new contract); an exception without its document is refused before the save. Through
// December's payroll, 4 hours a day at 2,400 lei below the minimum wage of 4,325: the employee's CAS 25 % x 2,400 = 600
// and CASS 10 % x 2,400 = 240; on the minimum CAS 25 % x 4,325 = 1,081.25 -> 1,081 and CASS 432.50 -> 433, so the
// company bears 1,081 - 600 = 481 and 433 - 240 = 193, and nothing with an exception.
TEST_F(Editors, AnEmployeesExceptionFromTheMinimumBaseAndMainJobAreSetInTheWindow) {
  ado::Connection* c = db();
  auto cleanup = [c] {
    c->Execute("DELETE FROM sal_sal WHERE Cod = 'Q902'");
    c->Execute("DELETE FROM Sal_Pers WHERE Cod = 'Q902'");
  };
  // Run at the start too, since an ASSERT that fails further down skips the call at the end and
  // leaves the employee behind.
  cleanup();
  const QString group = c->Execute("SELECT TOP 1 Grupe FROM sal_grupe ORDER BY Grupe")->fields()[0].toString();
  // The three columns come out separated by single spaces, so an empty document shows as two
  // spaces in a row: "0  1" is no exception, no document, main job.
  auto stored = [c] { return testing_db::rows(c, "SELECT ExceptieBazaMinima, DocumentExceptie, FunctieBaza FROM Sal_Pers WHERE Cod = 'Q902'"); };
  // Works out December for this one marca and gives the four contributions in the order employee's
  // CAS, employee's CASS, company's CAS, company's CASS.
  auto december = [c] {
    return testing_db::rows(c,
                            "SELECT Pens, CASS, CASF, SANAF FROM Calculsalarii('Decembrie', 0, 'Marca', NULL, NULL, '%', '%', '%', '%', "
                            "'%', NULL, NULL, '%', -1, NULL, NULL, -1, '%', NULL, NULL, '%', -1, 'Q902', 'Q902', 'Q902', '')");
  };
  const QString refusal = QStringLiteral(
      "Exceptia de la baza minima a CAS si CASS cere documentul care o dovedeste (de exemplu adeverinta de elev sau decizia "
      "de pensionare) !");

  // A new contract: main job checked, no exception; an exception chosen without its document writes nothing.
  messages.clear();
  list("Salariati")->cmdAction(0)->click();
  GridDetailMare* e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  // The check box that other catalogs use for their own purposes is the main-job mark here.
  EXPECT_EQ(e->chkTransferabil->Value(), 1);
  EXPECT_EQ(e->cboLista->Text(), "Fara exceptie");
  for (const auto& [box, text] : QList<std::pair<const char*, QString>>{
           {"txtCodCasierie", "Q902"}, {"txtDenumireDepozit", "Ionescu"}, {"txtDescriereDepozit", "Ana"},
           {"txtAdresaDepozit", "1900101000014"}, {"txtContAnalitic", "02/03/2020"}, {"txtNumeGestionar", group},
           {"txtTelefonAcasa", "Permanent"}, {"txtTelefonMobil", "4"}, {"txtCale", "2.400,00"}})
    e->camp(box)->setText(text);
  e->cboLista->setListIndex(4);
  // Spaces alone do not count as a document, so this is refused just like an empty field.
  e->camp("txtDocumentExceptie")->setText("   ");
  e->cmdAction(0)->click();
  EXPECT_EQ(messages.prompts(), QStringList{refusal});
  EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), "txtDocumentExceptie");
  EXPECT_EQ(count("SELECT count(*) FROM Sal_Pers WHERE Cod = 'Q902'"), 0);
  messages.clear();
  // The same editor goes on after the refusal. Back at entry 0 no document is asked for, and the
  // spaces left in the field are stored as an empty text.
  e->cboLista->setListIndex(0);
  e->cmdAction(0)->click();
  settle();
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
  EXPECT_EQ(stored(), "0  1");
  // The four amounts are those worked out above the test. The last two are the company's share up
  // to the minimum wage, the part that an exception takes away.
  EXPECT_EQ(december(), "600.00 240.00 481.00 193.00");

  // Each exception saved with its document is read back, shown again and pays no company share.
  const struct {
    int exceptie;
    const char* entry;
    const char* document;
  } cases[] = {
      {1, "Elev sau student pana la 26 de ani", "Adeverinta 12/2026 Liceul Nr. 1"},
      {2, "Ucenic pana la 18 ani", "Contract de ucenicie 7"},
      {3, "Persoana cu dizabilitati", "Certificat de incadrare 345"},
      {4, "Pensionar pentru limita de varsta", "Decizie de pensionare 9876"},
      {5, "Mai multe contracte care ating impreuna salariul minim", "Declaratie 2 contracte"},
  };
  // Holds the entry saved last. Each pass first checks that the reopened editor shows it, then
  // chooses the next, so what one pass stores is read back by the following one.
  QString shown = "Fara exceptie";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.entry);
    messages.clear();
    GridComun* w = list("Salariati");
    ASSERT_TRUE(highlight(w, "Q902"));
    w->cmdAction(1)->click();
    e = GridDetailMare::current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cboLista->Text(), shown);
    e->cboLista->setListIndex(k.exceptie);
    EXPECT_EQ(e->cboLista->Text(), k.entry);
    e->camp("txtDocumentExceptie")->setText(k.document);
    e->cmdAction(0)->click();
    settle();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("%1 %2 1").arg(k.exceptie).arg(k.document));
    // The employee's own 600 and 240 stay as they were, since they are reckoned on his real
    // salary; the company's two shares fall to 0.
    EXPECT_EQ(december(), "600.00 240.00 0.00 0.00");
    shown = k.entry;
  }

  // Held beside the main job: unchecked, stored and shown so.
  GridComun* w = list("Salariati");
  ASSERT_TRUE(highlight(w, "Q902"));
  w->cmdAction(1)->click();
  e = GridDetailMare::current();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->chkTransferabil->Value(), 1);
  e->chkTransferabil->setValue(0);
  e->cmdAction(0)->click();
  settle();
  // The fifth exception and its document remain from the loop; changing the main-job mark must
  // leave them alone.
  EXPECT_EQ(stored(), "5 Declaratie 2 contracte 0");
  // Opened once more from the list, so that the mark is checked as read from the stored row and
  // not as left in the closed editor.
  ASSERT_TRUE(highlight(list("Salariati"), "Q902"));
  GridComun::current()->cmdAction(1)->click();
  EXPECT_EQ(GridDetailMare::current()->chkTransferabil->Value(), 0);
  GridDetailMare::current()->cmdAction(1)->click();
  settle();
  cleanup();
}
