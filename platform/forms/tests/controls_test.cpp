// Controls: the events and errors that windows rely on.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

namespace {

// Turns the outcome of f into a number: the Number of the forms Error it throws, or 0 when it
// returns normally. Success and failure can then share one table of cases. Another type of
// exception is not caught here and fails the test.
long errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number;
  }
  return 0;
}

// A shown window to put controls on; keys go to the control that has the focus.
struct Window {
  // The controls in the tests are created with new and get this form as parent, so they are
  // destroyed with it when the Window goes out of scope.
  Form form;
  Window() {
    form.setClientSize(6000, 4000);
    form.Show();
    QApplication::setActiveWindow(&form);
    // Focus only takes effect in the active window, and type() and key() send to the focus widget.
    // A timeout is recorded as a failure, but the test body still runs.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    // Delivers the pending focus events before the next key is sent.
    QApplication::processEvents();
  }
  // The focus widget is looked up again for every character, so if a handler moves the focus, the
  // rest of the text goes to the newly focused control.
  static void type(const QString& text) {
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
  }
};

class WithRegional {
public:
  // The member initialiser reads the current settings before the body replaces them; the other way
  // round, the destructor would put back the test's own settings.
  explicit WithRegional(const QLocale& l) : saved_(regional()) { setRegional(regionalFor(l)); }
  // Runs also when a failed ASSERT leaves the test early, so the next test starts with the
  // settings this one found.
  ~WithRegional() { setRegional(saved_); }

private:
  Regional saved_;
};

}  // namespace

// ------------------------------------------------------------------ text box

TEST(TextBox, KeyPressSwallowsOrReplacesTheCharacter) {
  Window w;
  auto* txt = new TextBox("txtCodClient", &w.form);
  txt->show();
  // the lookup fields' filter: six characters are refused, and letters are typed in capitals
  QObject::connect(txt, &TextBox::KeyPress, [](int& k) {
    // The handler gets the character by reference: setting it to 0 drops it, and another value
    // replaces it. For a small letter, 97 - 32 = 65 turns 'a' into 'A'.
    if (QStringLiteral("';%,\" ").contains(QChar(k))) k = 0;
    else if (k >= 'a' && k <= 'z') k -= 32;
  });
  w.focus(txt);
  // The quote, semicolon, blank, percent sign, comma and double quote are dropped, a to e become
  // capitals, and the slash matches neither branch and passes unchanged.
  Window::type("ab';c %d,\"e/");
  EXPECT_EQ(txt->Text(), "ABCDE/");
}

TEST(TextBox, KeyDownZeroSwallowsTheKey) {
  Window w;
  auto* txt = new TextBox("txt", &w.form);
  txt->show();
  QList<int> seen;
  QObject::connect(txt, &TextBox::KeyDown, [&](int& code, int shift) {
    // Packs the key code and the shift mask into one number; the mask stays below 10, so the two
    // cannot run into each other.
    seen << code * 10 + shift;
    // Zeroing the code must stop the key's normal effect: Delete at caret 1 would otherwise remove
    // the b, and Home would move the caret to 0.
    if (code == vbKeyDelete || code == vbKeyHome) code = 0;
  });
  int presses = 0;
  QObject::connect(txt, &TextBox::KeyPress, [&](int&) { ++presses; });
  txt->setText("abc");
  w.focus(txt);
  txt->setSelStart(1);
  Window::key(Qt::Key_Delete);
  Window::key(Qt::Key_Home);
  EXPECT_EQ(txt->Text(), "abc");
  EXPECT_EQ(txt->SelStart(), 1);
  // Backspace is left alone by the handler, so it removes the a before caret 1. This shows that
  // the caret was still there after the swallowed Home.
  Window::key(Qt::Key_Backspace);
  EXPECT_EQ(txt->Text(), "bc");
  Window::key(Qt::Key_X, Qt::ShiftModifier);  // the Shift key itself comes down first
  EXPECT_EQ(seen, (QList<int>{vbKeyDelete * 10, vbKeyHome * 10, vbKeyBack * 10, vbKeyShift * 10 + vbShiftMask,
                              'X' * 10 + vbShiftMask}));
  EXPECT_EQ(presses, 2);  // Backspace and X; the swallowed keys type nothing
}

TEST(TextBox, ChangeFollowsEveryChangeAlsoFromCodeAndNested) {
  // These boxes have no window and no focus, so the Change events below come from setText alone.
  TextBox a, b, c;
  QStringList log;
  // each field empties the one that depends on it, as the lookup fields do
  QObject::connect(&a, &TextBox::Change, [&] {
    log << "a:" + a.Text();
    b.setText("");
    log << "a end";
  });
  QObject::connect(&b, &TextBox::Change, [&] {
    log << "b:" + b.Text();
    c.setText("");
    // The flag is set while b.setText is still running. The check further down therefore also
    // shows that setText does not reset it after the event returns.
    b.DataChanged = true;
  });
  QObject::connect(&c, &TextBox::Change, [&] { log << "c:" + c.Text(); });
  b.setText("grupa");
  c.setText("produs");
  // Filling b and c has already raised Change and set b.DataChanged, so both are reset before the
  // part under test.
  log.clear();
  b.DataChanged = false;

  a.setText("producator");
  // Change runs inside setText: a's handler empties b, whose handler empties c, and only then does
  // a's handler go on to its last line. An event queued for later would put "a end" before "b:".
  EXPECT_EQ(log, (QStringList{"a:producator", "b:", "c:", "a end"}));
  EXPECT_TRUE(b.DataChanged);
  log.clear();
  a.setText("producator");  // the same text is no change
  EXPECT_TRUE(log.isEmpty());
  a.setText("alt");  // the dependants are empty already: only a's own change
  EXPECT_EQ(log, (QStringList{"a:alt", "a end"}));

  // a handler that rewrites its own field's text sees that change too
  TextBox d;
  QStringList own;
  QObject::connect(&d, &TextBox::Change, [&] {
    own << d.Text();
    // The condition ends the recursion: the nested call sees "y" and sets nothing more. Since the
    // text is noted before the nested setText, the order is x, then y.
    if (d.Text() == "x") d.setText("y");
  });
  d.setText("x");
  EXPECT_EQ(own, (QStringList{"x", "y"}));
  EXPECT_EQ(d.Text(), "y");
}

TEST(TextBox, SelectionHasTheOriginalMeaning) {
  Window w;
  auto* txt = new TextBox("txt", &w.form);
  txt->show();
  txt->setText("abcdef");
  w.focus(txt);
  // what the got-focus highlight does: select the whole text; the caret then counts as 0
  txt->setSelStart(0);
  txt->setSelLength(int(txt->Text().size()));
  EXPECT_EQ(txt->SelStart(), 0);
  EXPECT_EQ(txt->SelLength(), 6);
  EXPECT_EQ(txt->SelText(), "abcdef");
  // Setting the start drops the selection, so the length has to be set after it. From caret 3 a
  // length of 2 then covers "de".
  txt->setSelStart(3);
  EXPECT_EQ(txt->SelLength(), 0);
  txt->setSelLength(2);
  EXPECT_EQ(txt->SelText(), "de");
  EXPECT_EQ(txt->SelStart(), 3);
  // End moves the caret behind the last of the six characters; the start of 99 set next is cut
  // back to the same 6 and raises no error.
  Window::key(Qt::Key_End);
  EXPECT_EQ(txt->SelStart(), 6);
  txt->setSelStart(99);
  EXPECT_EQ(txt->SelStart(), 6);
}

TEST(TextBox, MaxLengthAndLocked) {
  Window w;
  auto* txt = new TextBox("txt", &w.form);
  txt->show();
  txt->setMaxLength(3);
  w.focus(txt);
  Window::type("abcdef");
  EXPECT_EQ(txt->Text(), "abc");
  EXPECT_EQ(txt->MaxLength(), 3);
  // A maximum of 0 means no limit and reads back as 0. The caret still stands behind "abc", so the
  // next three letters are appended.
  txt->setMaxLength(0);
  EXPECT_EQ(txt->MaxLength(), 0);
  Window::type("def");
  EXPECT_EQ(txt->Text(), "abcdef");
  txt->setLocked(true);
  Window::type("x");
  EXPECT_EQ(txt->Text(), "abcdef");
  txt->setText("cod");  // code still writes
  EXPECT_EQ(txt->Text(), "cod");
}

// ------------------------------------------------------------------ combo box

TEST(ComboBox, EntriesIndexErrorsAndClicks) {
  ComboBox cmb;
  int clicks = 0, changes = 0;
  QObject::connect(&cmb, &ComboBox::Click, [&] { ++clicks; });
  QObject::connect(&cmb, &ComboBox::Change, [&] { ++changes; });
  cmb.AddItem("Data");
  cmb.AddItem("Numar Document");
  // Adding entries leaves the index at -1, so a window that fills its lists does not set off its
  // Click handlers.
  EXPECT_EQ(cmb.ListIndex(), -1);  // filling chooses nothing
  EXPECT_EQ(cmb.ListCount(), 2);
  EXPECT_EQ(cmb.NewIndex(), 1);
  EXPECT_EQ(clicks, 0);

  // Choosing from code raises Click and Change once each, just as a choice by the user would.
  cmb.setListIndex(0);
  EXPECT_EQ(cmb.Text(), "Data");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 1);
  // The index moves from 0 to 1 because the entry moved, but the choice is the same, so no Click
  // is raised.
  cmb.AddItem("Inceput", 0);  // an entry before the current one: the same entry stays current
  EXPECT_EQ(cmb.ListIndex(), 1);
  EXPECT_EQ(cmb.Text(), "Data");
  EXPECT_EQ(clicks, 1);

  // With three entries, -1 to 2 are allowed. The case -1 stands last on purpose of the checks
  // after the loop: they expect that nothing is chosen.
  struct Case { int index; long error; } cases[] = {{3, 380}, {-2, 380}, {2, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(errorOf([&] { cmb.setListIndex(c.index); }), c.error) << c.index;
  EXPECT_EQ(cmb.ListIndex(), -1);
  EXPECT_EQ(cmb.Text(), "");

  // Text is matched to the entries without regard to case, so this chooses "Numar Document" at
  // index 2. Text that matches no entry fails and leaves the choice as it was.
  cmb.setText("numar document");
  EXPECT_EQ(cmb.ListIndex(), 2);
  EXPECT_EQ(errorOf([&] { cmb.setText("Furnizori"); }), err::TextReadOnly);
  EXPECT_EQ(cmb.ListIndex(), 2);

  cmb.setItemData(1, 42);
  EXPECT_EQ(cmb.ItemData(1), 42);
  // A bad index is treated differently by the two readers: ItemData fails, while List returns an
  // empty text.
  EXPECT_EQ(errorOf([&] { cmb.ItemData(9); }), err::InvalidArrayIndex);
  EXPECT_EQ(cmb.List(9), "");
  EXPECT_EQ(cmb.List(0), "Inceput");

  // The count is taken here because the choices above raised clicks of their own; Clear drops the
  // chosen entry without adding one.
  const int before = clicks;
  cmb.Clear();
  EXPECT_EQ(cmb.ListIndex(), -1);
  EXPECT_EQ(cmb.ListCount(), 0);
  EXPECT_EQ(clicks, before);
}

TEST(ComboBox, TypingAndArrowsChooseEntries) {
  Window w;
  auto* cmb = new ComboBox("cmbSortare", &w.form);
  cmb->show();
  for (const char* s : {"Data", "Numar Document", "Nume"}) cmb->AddItem(s);
  cmb->setListIndex(0);
  int clicks = 0;
  QObject::connect(cmb, &ComboBox::Click, [&] { ++clicks; });
  w.focus(cmb);
  // From "Data", the letter N goes to the first entry that begins with it, index 1, not to "Nume"
  // at index 2.
  Window::type("N");
  EXPECT_EQ(cmb->ListIndex(), 1);
  Window::key(Qt::Key_Down);
  EXPECT_EQ(cmb->ListIndex(), 2);
  Window::key(Qt::Key_Up);
  EXPECT_EQ(cmb->ListIndex(), 1);
  // One Click each for the typed letter, Down and Up; the setListIndex above came before the
  // handler was connected.
  EXPECT_EQ(clicks, 3);

  // Locked: the user's keys change nothing, code still can.
  cmb->setLocked(true);
  Window::key(Qt::Key_Down);
  Window::type("D");
  EXPECT_EQ(cmb->ListIndex(), 1);
  cmb->setListIndex(0);
  EXPECT_EQ(cmb->ListIndex(), 0);
  // The fourth Click comes from setListIndex; the two keys sent to the locked box added none.
  EXPECT_EQ(clicks, 4);
}

TEST(ComboBox, EscEnterAndTabOnTheOpenListOnlyCloseTheList) {
  // toTheList tells whether the key is sent to the open list's view or to the combo box itself.
  // chosen is the index expected afterwards: Return takes the highlighted entry 2, while Esc and
  // Tab keep entry 0.
  struct Case { Qt::Key key; bool toTheList; int chosen; };
  const Case cases[] = {
      {Qt::Key_Escape, false, 0}, {Qt::Key_Escape, true, 0}, {Qt::Key_Return, false, 2},
      {Qt::Key_Return, true, 2},  {Qt::Key_Tab, false, 0},    {Qt::Key_Tab, true, 0},
  };
  for (const Case& c : cases) {
    // Every case gets a new window, because the handlers below may hide the form or move the
    // focus.
    Window w;
    w.form.KeyPreview = true;
    auto* cmb = new ComboBox("cmbTip", &w.form);
    auto* next = new TextBox("txtCod", &w.form);
    cmb->show();
    next->show();
    for (const char* s : {"Vanzari", "Cumparari", "Avansuri"}) cmb->AddItem(s);
    cmb->setListIndex(0);
    // The window closes on Esc and moves on with Enter and Tab, as the report windows do.
    QList<int> windowKeys;
    QObject::connect(&w.form, &Form::KeyDown, [&](int& k, int) {
      // The form's and the combo box's handlers write to the same list, so an empty list later
      // proves that the key reached neither of them.
      windowKeys << k;
      if (k == vbKeyEscape) w.form.Hide();
    });
    QObject::connect(cmb, &ComboBox::KeyDown, [&](int& k, int) {
      windowKeys << k;
      if (k == vbKeyReturn || k == vbKeyTab) next->setFocus();
    });
    w.focus(cmb);
    static_cast<QComboBox*>(cmb)->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(cmb->view()->isVisible());
    // Highlights entry 2 while entry 0 is still the chosen one; without this difference, taking
    // and leaving the highlighted entry would look the same.
    cmb->view()->setCurrentIndex(cmb->model()->index(2, 0));
    QTest::keyClick(c.toTheList ? static_cast<QWidget*>(cmb->view()) : cmb, c.key);
    QApplication::processEvents();
    EXPECT_FALSE(cmb->view()->isVisible()) << c.key;
    EXPECT_TRUE(w.form.isVisible()) << c.key;
    EXPECT_TRUE(windowKeys.isEmpty()) << c.key;
    EXPECT_EQ(cmb->ListIndex(), c.chosen) << c.key;
    // Closed, the same key reaches the window again.
    w.focus(cmb);
    // This guards against a list that goes on swallowing keys after it has closed.
    Window::key(c.key);
    EXPECT_FALSE(windowKeys.isEmpty()) << c.key;
  }
}

// ------------------------------------------------------------------ list box

TEST(ListBox, TicksAreApartFromTheCurrentEntry) {
  Window w;
  auto* lst = new ListBox("cmbDepozit", &w.form);
  lst->setStyle(ListBox::vbListBoxCheckbox);
  lst->setMultiSelect(1);
  lst->show();
  for (const char* s : {"7 - Central", "12 - Magazin", "15 - Depozit"}) lst->AddItem(s);
  QList<int> checked;
  QObject::connect(lst, &ListBox::ItemCheck, [&](int i) { checked << i; });
  // Moves the current entry without ticking it; the list of checked entries below starts with the
  // 1 from the blank key.
  lst->setListIndex(1);
  w.focus(lst);
  Window::key(Qt::Key_Space);  // ticks the current entry
  EXPECT_TRUE(lst->Selected(1));
  EXPECT_FALSE(lst->Selected(0));
  EXPECT_EQ(lst->ListIndex(), 1);
  Window::key(Qt::Key_Down);  // moves the current entry, the ticks stay
  EXPECT_EQ(lst->ListIndex(), 2);
  EXPECT_FALSE(lst->Selected(2));
  EXPECT_TRUE(lst->Selected(1));
  // Ticking from code raises ItemCheck too, but leaves the current entry at 2, where Down put it.
  lst->setSelected(0, true);
  EXPECT_EQ(lst->ListIndex(), 2);
  EXPECT_EQ(lst->SelCount(), 2);
  lst->setListIndex(0);
  EXPECT_EQ(lst->SelCount(), 2);
  // Entry 1 was ticked by the blank key and entry 0 by setSelected. The two setListIndex calls and
  // the Down key add nothing.
  EXPECT_EQ(checked, (QList<int>{1, 0}));
  EXPECT_EQ(errorOf([&] { lst->Selected(5); }), err::InvalidArrayIndex);
  // A bad index has two error numbers here: reading a tick counts as an array access, setting the
  // current entry as a property value.
  EXPECT_EQ(errorOf([&] { lst->setListIndex(3); }), err::InvalidPropertyValue);

  lst->setLocked(true);  // the user cannot tick; code can
  // The current entry is 0, which is ticked. If the lock were ignored, the blank would untick it
  // and the count would fall to 1.
  Window::key(Qt::Key_Space);
  EXPECT_TRUE(lst->Selected(0));
  EXPECT_EQ(lst->SelCount(), 2);
  lst->setSelected(2, true);
  EXPECT_EQ(lst->SelCount(), 3);
}

TEST(ListBox, SortedPutsEachNewEntryInTextOrder) {
  ListBox accounts;
  accounts.setSorted(true);
  QList<int> places;
  for (const char* s : {"5121", "4427", "411", "704", "4427", "Ă11", "a11"}) {
    accounts.AddItem(s);
    // NewIndex is the place at the moment of adding; later entries may push it further down.
    places << accounts.NewIndex();
  }
  QStringList items;
  for (int i = 0; i < accounts.ListCount(); ++i) items << accounts.List(i);
  EXPECT_EQ(items, (QStringList{"411", "4427", "4427", "5121", "704", "a11", "Ă11"}));
  // 5121, 4427 and 411 each go to the front, and 704 goes last at 3. The second 4427 lands behind
  // its equal at 2, and a11 takes place 5 from Ă11, which moves to 6.
  EXPECT_EQ(places, (QList<int>{0, 0, 0, 3, 2, 5, 5}));
  // Text order would put "000" first, so finding it at 7 shows that the given place wins over the
  // sorting.
  accounts.AddItem("000", 7);  // a place given by the caller is kept
  EXPECT_EQ(accounts.List(7), "000");
}

TEST(ListBox, MultiSelectWithoutBoxesAndSingleChoice) {
  ListBox multi;
  multi.setMultiSelect(1);
  for (const char* s : {"JV", "JC", "AI"}) multi.AddItem(s);
  multi.setSelected(0, true);
  multi.setSelected(2, true);
  // In a multi-select list the current entry and the selected ones are separate: entry 1 becomes
  // current but is not selected, and the count stays 2.
  multi.setListIndex(1);
  EXPECT_EQ(multi.SelCount(), 2);
  EXPECT_FALSE(multi.Selected(1));

  ListBox single;
  for (const char* s : {"JV", "JC"}) single.AddItem(s);
  // With a single choice there is no such difference: selecting an entry also makes it the current
  // one.
  single.setSelected(1, true);
  EXPECT_EQ(single.ListIndex(), 1);
  EXPECT_EQ(single.Text(), "JC");
  EXPECT_EQ(single.SelCount(), 1);
}

// ------------------------------------------------------------------ check box, buttons

TEST(CheckBox, CodeChangesRaiseClickAndALockedBoxRefusesTheUser) {
  Window w;
  auto* chk = new CheckBox("chkLohn", "Inclusiv exporturi temporare", &w.form);
  chk->show();
  int clicks = 0, changes = 0;
  QObject::connect(chk, &CheckBox::Click, [&] { ++clicks; });
  QObject::connect(chk, &CheckBox::Change, [&] { ++changes; });
  chk->setValue(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 1);
  // Setting the value it already has raises no event, so handlers that write the same value back
  // do not loop.
  chk->setValue(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(errorOf([&] { chk->setValue(3); }), err::InvalidPropertyValue);

  chk->setLocked(true);
  // The mouse and the keyboard are both tried, since the lock has to stop either way of ticking.
  QTest::mouseClick(chk, Qt::LeftButton);
  w.focus(chk);
  Window::key(Qt::Key_Space);
  EXPECT_EQ(chk->Value(), 1);
  EXPECT_EQ(clicks, 1);
  chk->setValue(0);  // code still can
  EXPECT_EQ(chk->Value(), 0);
  chk->setLocked(false);
  Window::key(Qt::Key_Space);
  EXPECT_EQ(chk->Value(), 1);
  // The three clicks are the first setValue(1), the setValue(0) on the locked box and the blank
  // after unlocking.
  EXPECT_EQ(clicks, 3);
}

TEST(CommandButton, EnterAndBlankPressTheButton) {
  Window w;
  auto* btn = new CommandButton("Raport", "  Raporteaza", &w.form);
  btn->show();
  int clicks = 0;
  QObject::connect(btn, &CommandButton::Click, [&] { ++clicks; });
  w.focus(btn);
  Window::key(Qt::Key_Return);
  Window::key(Qt::Key_Space);
  EXPECT_EQ(clicks, 2);
  // Setting Value to true from code counts as a press and raises Click like the two keys before
  // it.
  btn->setValue(true);
  EXPECT_EQ(clicks, 3);
}

TEST(Frame, DisablingAFrameDisablesWhatItHoldsAndItsCaptionKeepsToItself) {
  Frame frm("frmProduse", "Filtrare Produse", nullptr);
  auto* lbl = new Label("lblProducator", "Producator:", &frm);
  auto* txt = new TextBox("txtProducator", &frm);
  // Read before the frame is recoloured. Qt hands a parent's palette and font down to its
  // children, so the frame must keep its caption's colour and bold face from reaching the label.
  const QColor labelText = lbl->palette().color(QPalette::WindowText);
  frm.setBackColor(0x000000);
  frm.setForeColor(0x00FF00);
  frm.setCaptionFont(vbFont("Arial", 9, true));
  frm.Tag = "Producatori";
  EXPECT_EQ(lbl->palette().color(QPalette::WindowText), labelText);
  EXPECT_FALSE(lbl->font().bold());
  EXPECT_EQ(frm.ForeColor(), 0x00FF00u);
  frm.setEnabled(false);
  // isEnabled is Qt's effective state, which includes the parents; Enabled is the control's own
  // setting. That is why the box comes back by itself when the frame is enabled again.
  EXPECT_FALSE(txt->isEnabled());
  EXPECT_TRUE(txt->Enabled());  // its own setting is untouched
  frm.setEnabled(true);
  EXPECT_TRUE(txt->isEnabled());
}

TEST(Frame, ALabelInADisabledFrameKeepsItsColourAndOnlyADisabledLabelIsGreyed) {
  // The report windows' wait message: red on grey inside a frame disabled while the report runs.
  Frame frm("fraMesaj", "", nullptr);
  frm.resize(400, 60);
  frm.setBackColor(0xC0C0C0);
  auto* lbl = new Label("Label2", "Asteptati va rog ! Raportul este in executie ...", &frm);
  lbl->setGeometry(10, 10, 380, 30);
  lbl->setBackColor(0xC0C0C0);
  // The lowest byte is red in these colours, so 0x0000FF is pure red and not blue.
  lbl->setForeColor(0x0000FF);
  lbl->setFont(vbFont("Arial", 12, true));
  frm.show();
  // Measures how red the label's picture is: the largest excess of red over the stronger of green
  // and blue. Grey gives 0 and pure red 255, and smoothed letter edges lie between, hence limits
  // and not exact values.
  auto reddest = [&] {
    const QImage picture = lbl->grab().toImage();
    int best = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        best = std::max(best, qRed(p) - std::max(qGreen(p), qBlue(p)));
      }
    return best;
  };
  // Qt counts the label as disabled as well from here on, and would normally draw it in the greyed
  // colour.
  frm.setEnabled(false);
  EXPECT_GT(reddest(), 150);
  frm.setEnabled(true);
  lbl->setEnabled(false);
  EXPECT_LT(reddest(), 60);
}

// A frame shown over other controls hides them, given a back colour or not (an entry panel laid over a list and its
// buttons): where it lies the window shows the frame's fill, the panel's own colour until it gets one of its own.
TEST(Frame, AFrameShownOverControlsHidesThem) {
  Window w;
  w.form.setBackColor(0x0080FF80);
  const QColor green = vbColor(0x0080FF80);
  auto* button = new CommandButton("cmdAction", "Sterge", &w.form);
  button->setGeometry(20, 20, 120, 40);
  auto* list = new ListBox("lst", &w.form);
  list->setGeometry(160, 20, 200, 120);
  for (int i = 0; i < 8; ++i) list->AddItem(QStringLiteral("Rând %1 al listei").arg(i));
  button->show();
  list->show();
  // A child created after its window was shown stays hidden until show(), so the first two colour
  // checks still see the bare controls.
  auto* panel = new Frame("frmAdauga", QString(), &w.form);
  panel->setGeometry(10, 10, 380, 150);
  // Draws the form with its children into a picture, so points are in the form's own coordinates
  // and the top control at that point decides the colour.
  auto colourAt = [&](const QPoint& p) { return QColor(w.form.grab().toImage().pixel(p)); };
  // The points are (26, 26) on the button and (351, 131) on the list. Both lie inside the panel,
  // which covers x 10 to 389 and y 10 to 159.
  const QPoint onButton = button->geometry().topLeft() + QPoint(6, 6), onList = list->geometry().bottomRight() - QPoint(8, 8);
  // Shows first that the two points really hit the controls; otherwise finding green later would
  // prove nothing.
  EXPECT_NE(colourAt(onButton), green);
  EXPECT_NE(colourAt(onList), green);
  panel->show();
  panel->raise();
  EXPECT_TRUE(panel->autoFillBackground());
  EXPECT_EQ(colourAt(onButton), green);
  EXPECT_EQ(colourAt(onList), green);
  panel->setBackColor(0x00000000);
  EXPECT_EQ(colourAt(onButton), QColor(Qt::black));
  EXPECT_EQ(colourAt(onList), QColor(Qt::black));
}

// ------------------------------------------------------------------ date picker

TEST(DatePicker, ValuesOutsideTheBoundsFailAndEveryFormatShowsOneForm) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  DatePicker dt("Ladata", nullptr);
  dt.setMinDate(QDate(2007, 1, 1));
  dt.setMaxDate(QDate(2008, 1, 31));
  dt.setValue(QDate(2007, 3, 15));
  // Both bounds are themselves allowed. A date outside them fails and leaves the earlier value,
  // which the loop checks by reading the value before the call.
  struct Case { QDate date; long error; } cases[] = {
      {QDate(2008, 2, 10), err::DateOutOfRange}, {QDate(2006, 12, 31), err::DateOutOfRange},
      {QDate(2008, 1, 31), 0}, {QDate(2007, 1, 1), 0}};
  for (const auto& c : cases) {
    const QDate before = dt.Value();
    const long e = errorOf([&] { dt.setValue(c.date); });
    EXPECT_EQ(e, c.error) << c.date.toString().toStdString();
    EXPECT_EQ(dt.Value(), e ? before : c.date);
  }
  dt.setValue(QDate(2008, 1, 31));
  dt.setCustomFormat("dd/MMM/yy");  // every date shows one way
  EXPECT_EQ(dt.text(), "31/01/2008");
  dt.setCustomFormat("dd/MMM/yyyy");
  EXPECT_EQ(dt.text(), "31/01/2008");
  // The pattern is kept and read back as given, although the text shows the month as digits and
  // the year with four digits.
  EXPECT_EQ(dt.CustomFormat(), "dd/MMM/yyyy");
}

TEST(DatePicker, ArrowsChangeTheDateWithinTheBoundsAndTabLeaves) {
  Window w;
  auto* dt = new DatePicker("Deladata", &w.form);
  auto* next = new TextBox("Ladata", &w.form);
  dt->show();
  next->show();
  dt->setMinDate(QDate(2007, 1, 1));
  dt->setMaxDate(QDate(2008, 1, 31));
  dt->setCustomFormat("dd/MMM/yy");
  dt->setValue(QDate(2008, 1, 30));
  QList<int> keys;
  QObject::connect(dt, &DatePicker::KeyDown, [&](int& k, int) { keys << k; });
  w.focus(dt);
  // The arrow keys step the part that is current, so the day has to be chosen first.
  dt->setCurrentSection(QDateTimeEdit::DaySection);
  Window::key(Qt::Key_Up);
  EXPECT_EQ(dt->Value(), QDate(2008, 1, 31));
  Window::key(Qt::Key_Up);  // not past MaxDate
  EXPECT_EQ(dt->Value(), QDate(2008, 1, 31));
  // Tab leaves the control at once and does not move on to the month. KeyDown still reports it, as
  // it does the second Up, which had no effect.
  Window::key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_EQ(keys, (QList<int>{vbKeyUp, vbKeyUp, vbKeyTab}));
}

TEST(DatePicker, AClickSelectsThePartUnderTheMouseAndTypingReplacesIt) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  Window w;
  auto* dt = new DatePicker("Deladata", &w.form);
  // Positions and sizes are in twips; at 15 twips a pixel the picker is about 133 pixels wide and
  // 20 high.
  dt->Move(100, 100, 2000, 300);
  dt->setCustomFormat("dd/MM/yyyy");
  dt->show();
  struct Case { int part; const char* typed; QDate date; };
  // Only the clicked part may change, starting from 15 March 2026: the day becomes 7, the month 11
  // or the year 2025.
  const Case cases[] = {{0, "07", QDate(2026, 3, 7)}, {1, "11", QDate(2026, 11, 15)}, {2, "2025", QDate(2025, 3, 15)}};
  for (const Case& c : cases) {
    dt->setValue(QDate(2026, 3, 15));
    w.focus(new TextBox(&w.form));
    // A click inside the day, the month or the year of "15.03.2026", between two of its digits.
    auto* edit = dt->findChild<QLineEdit*>();
    // Caret positions in a text of the form dd.mm.yyyy: 1 lies within the day (0 to 2), 4 within
    // the month (3 to 5) and 8 within the year (6 to 10).
    const int inside[] = {1, 4, 8};
    // Walks to the right until the caret position under the pixel reaches the wanted one, so the
    // click does not depend on the width of the digits. The edit's width ends the search.
    int x = 0;
    while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) < inside[c.part]) ++x;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, edit->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the typed date is read
    EXPECT_EQ(dt->Value(), c.date) << c.typed;
  }
}

TEST(MonthView, TheDayNamesFitTheirColumns) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  for (const int widthTwips : {2895, 6000}) {  // the rate picker's calendar, and a wide one
    Window w;
    auto* cal = new MonthView("dtaTrans", &w.form);
    cal->Move(240, 150, widthTwips, 2460);
    cal->show();
    QApplication::processEvents();
    auto* days = cal->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // The names are measured in bold, which is usually wider than the plain face.
    QFont bold = days->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QStringList names;
    for (int c = 0; c < days->model()->columnCount(); ++c) {
      // Row 0 of the calendar's table model holds the day names.
      const QString name = days->model()->index(0, c).data().toString();
      names << name;
      EXPECT_LE(fm.horizontalAdvance(name), days->columnWidth(c)) << name.toStdString() << " at " << widthTwips;
    }
    // Only the wide calendar has to show this name in full; the narrow one just has to show names
    // that fit.
    if (widthTwips == 6000) {
      EXPECT_TRUE(names.contains(QString::fromUtf8("sâm."))) << names.join(' ').toStdString();
    }
  }
}

// ------------------------------------------------------------------ others

TEST(CommonDialog, CancelFailsWith32755WhenAskedAndTheChosenFileComesBack) {
  QTemporaryDir dir;
  const QString file = dir.filePath("nota.rtf");
  // Pairs of name and pattern become Qt's list parted by ";;". The pattern is added in brackets,
  // but not a second time when the name already contains it.
  EXPECT_EQ(CommonDialog::qtFilter("Nota (*.rtf)|*.rtf|Toate|*.*"), "Nota (*.rtf);;Toate (*.*)");

  // Has to be called before the dialog is opened: ShowOpen and ShowSave block, and the zero timer
  // fires inside the dialog's own event loop. The values are captured by copy, since this function
  // has returned by then.
  auto answer = [](bool accept, const QString& path) {
    QTimer::singleShot(0, [accept, path] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      if (!accept) return dlg->reject();
      dlg->selectFile(path);
      // accept is a protected slot of QFileDialog, so it is called by name.
      QMetaObject::invokeMethod(dlg, "accept");
    });
  };
  CommonDialog cd;
  cd.Filter = "Nota (*.rtf)|*.rtf";
  cd.InitDir = dir.path();
  // This name must survive both cancelled dialogs; only an accepted one may replace it.
  cd.FileName = "ramane";
  cd.CancelError = true;
  answer(false, {});
  EXPECT_EQ(errorOf([&] { cd.ShowOpen(); }), err::CancelSelected);
  cd.CancelError = false;
  answer(false, {});
  EXPECT_EQ(errorOf([&] { cd.ShowSave(); }), 0);
  EXPECT_EQ(cd.FileName, "ramane");
  answer(true, file);
  cd.ShowSave();
  EXPECT_EQ(cd.FileName, file);
  EXPECT_EQ(cd.FileTitle(), "nota.rtf");
}

TEST(ControlArray, ElementsShareHandlersByIndex) {
  ControlArray<TextBox> txtCont;
  TextBox a, b;
  txtCont.add(0, &a);
  txtCont.add(1, &b);
  QList<int> seen;
  txtCont.on(&TextBox::Change, [&](int index) { seen << index; });
  // No key is sent in this test; the handler shows that on() also takes events with a by-reference
  // argument, with the index put in front.
  txtCont.on(&TextBox::KeyPress, [&](int index, int& k) {
    seen << index;
    k = 0;
  });
  b.setText("401");
  a.setText("4111");
  // The index comes from the element that raised the event, so changing b and then a gives 1 and
  // then 0.
  EXPECT_EQ(seen, (QList<int>{1, 0}));
  EXPECT_EQ(txtCont(1), &b);
  EXPECT_EQ(b.Index, 1);
  EXPECT_EQ(txtCont.UBound(), 1);
  EXPECT_EQ(errorOf([&] { txtCont(2); }), err::NoControlArrayElement);
}

TEST(TimerAndProgress, TimerTicksOnlyWhileEnabledWithAnInterval) {
  TimerControl t;
  int ticks = 0;
  QObject::connect(&t, &TimerControl::Timer, [&] { ++ticks; });
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0);  // interval 0: stopped
  t.setInterval(5);
  // Waiting for two ticks shows that the timer repeats; the 2000 ms are only an upper limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
  t.setEnabled(false);
  const int stopped = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, stopped);

  ProgressBar bar;
  bar.setMax(10);
  bar.setValue(10);
  // The maximum itself is allowed; one more fails and leaves the value at 10.
  EXPECT_EQ(errorOf([&] { bar.setValue(11); }), err::InvalidPropertyValue);
  EXPECT_EQ(bar.Value(), 10);
}
