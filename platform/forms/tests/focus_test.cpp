// Keyboard and focus: the focus chain table, the validate-cancel guard, key preview, window events.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

namespace {

// The key goes to whichever widget holds the focus at that moment, so successive calls follow the
// focus as it moves. A window must be shown and active first, or there is no widget to send to.
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }

// The ASSERT needs a void function and returns only from this helper: if the window does not
// become active, the calling test is marked failed but still runs on.
void show(Form& f) {
  f.Show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// A filter panel like the report windows': a combo, a check box, a hidden-when-disabled combo, a
// date picker, a lookup field and three buttons, with their keyboard table.
struct Panel : Form {
  ComboBox* cmbTipRaport = new ComboBox("cmbTipRaport", this);
  CheckBox* chkTotale = new CheckBox("chkTotale", "Totale", this);
  ComboBox* cmbSortare = new ComboBox("cmbSortare", this);
  DatePicker* Deladata = new DatePicker("Deladata", this);
  TextBox* txtProducator = new TextBox("txtProducator", this);
  CommandButton* Raport = new CommandButton("Raport", "  Raporteaza", this);
  CommandButton* cmdExit = new CommandButton("cmdExit", "  Iesire", this);
  // Declared after the controls because members are initialised in order. The controls are
  // children of the window, while the chain is a plain member and goes before them.
  FocusChain keys{this};
  // comboKeys counts the keys that reach the combo's own KeyDown handler, which tells a key taken
  // by the table from one left to the control.
  int closes = 0, reports = 0, comboKeys = 0;

  Panel() {
    setClientSize(9000, 3000);
    cmbTipRaport->Move(100, 100, 2500, 360);
    chkTotale->Move(2700, 100, 900, 375);
    cmbSortare->Move(3700, 100, 2100, 360);
    Deladata->Move(5900, 100, 1335, 330);
    txtProducator->Move(100, 600, 3600, 360);
    Raport->Move(100, 1200, 2700, 480);
    cmdExit->Move(3000, 1200, 2700, 480);
    // Three entries, so index 0 is the first and index 2 the last. The cases that depend on the
    // combo's edges rely on these numbers.
    for (const char* s : {"Categorii de produse", "Tipuri de produse", "Produse"}) cmbTipRaport->AddItem(s);
    for (const char* s : {"Data", "Numar Document"}) cmbSortare->AddItem(s);
    cmbTipRaport->setListIndex(0);
    cmbSortare->setListIndex(0);
    QObject::connect(cmbTipRaport, &ComboBox::KeyDown, [this](int&, int) { ++comboKeys; });
    QObject::connect(Raport, &CommandButton::Click, [this] { ++reports; });

    keys.on(cmbTipRaport, {vbKeyTab, vbKeyReturn, vbKeyRight}).to(chkTotale);
    // The condition is tested when the key arrives: at index 2 Down leaves for chkTotale, at index
    // 0 or 1 the rule does not apply and the combo moves its own entry.
    keys.on(cmbTipRaport, {vbKeyDown}).when(atLastEntry(cmbTipRaport)).to(chkTotale);
    // A rule with no target and no action just consumes its key, here only while the first entry
    // is chosen. Left, in the next rule, is consumed at any entry.
    keys.on(cmbTipRaport, {vbKeyUp}).when(atFirstEntry(cmbTipRaport));
    keys.on(cmbTipRaport, {vbKeyLeft});
    // The targets are tried in order: cmbSortare takes the focus when it can, and if it is
    // disabled the focus goes on to Deladata.
    keys.on(chkTotale, {vbKeyTab, vbKeyReturn, vbKeyRight}).to({cmbSortare, Deladata});
    // Tab with Shift needs a rule of its own. The plain Tab rule above does not match it,
    // otherwise Shift+Tab would go forward to cmbSortare.
    keys.on(chkTotale, {vbKeyTab}).shift(vbShiftMask).to(cmbTipRaport);
    keys.on(chkTotale, {vbKeyLeft}).to(cmbTipRaport);
    keys.on(cmbSortare, {vbKeyTab, vbKeyReturn, vbKeyRight}).to(Deladata);
    keys.on(cmbSortare, {vbKeyLeft}).to(chkTotale);
    keys.on(Deladata, {vbKeyTab, vbKeyReturn}).to(txtProducator);
    keys.on(txtProducator, {vbKeyTab, vbKeyDown}).to(Raport);
    // Right and Left leave the field only from the ends of the text. With "ab" and the caret at 1
    // neither condition holds, so the arrows move the caret inside the field.
    keys.on(txtProducator, {vbKeyRight}).when(caretAtEnd(txtProducator)).to(Raport);
    keys.on(txtProducator, {vbKeyUp}).to(Deladata);
    keys.on(txtProducator, {vbKeyLeft}).when(caretAtStart(txtProducator)).to(Deladata);
    keys.on(Raport, {vbKeyTab, vbKeyRight, vbKeyDown}).to(cmdExit);
    keys.on(Raport, {vbKeyLeft, vbKeyUp}).to(txtProducator);
    keys.on(cmdExit, {vbKeyLeft, vbKeyUp}).to(Raport);
    keys.on({cmbTipRaport, chkTotale, cmbSortare, Deladata, txtProducator, Raport, cmdExit}, {vbKeyEscape})
        .run([this] { ++closes; });
    // keep() hands Return and Space to the button itself, which turns them into a Click. Without
    // it the catch-all rule below would consume them and the buttons could not be pressed from the
    // keyboard.
    keys.on({Raport, cmdExit}, {vbKeyReturn, vbKeySpace}).keep();
    // An empty key list stands for any key. Keys named in the other rules still get through: Down
    // on Raport moves to cmdExit, while A does nothing. cmdExit has no Tab rule, so its Tab ends
    // here.
    keys.on({Raport, cmdExit}, {});  // every other key is consumed
  }
};

}  // namespace

// Each row puts the focus on one control, sends one key and names the control that must hold the
// focus afterwards. A row whose "to" equals its "from" checks that the focus did not move.
TEST(FocusChain, TheTableMovesTheFocusAndSwallowsItsKeys) {
  struct Case {
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<void(Panel&)> setup;
    const char* to;
  };
  const Case cases[] = {
      {"cmbTipRaport", Qt::Key_Tab, {}, nullptr, "chkTotale"},
      {"cmbTipRaport", Qt::Key_Return, {}, nullptr, "chkTotale"},
      {"cmbTipRaport", Qt::Key_Right, {}, nullptr, "chkTotale"},
      {"cmbTipRaport", Qt::Key_Down, {}, [](Panel& p) { p.cmbTipRaport->setListIndex(2); }, "chkTotale"},
      {"cmbTipRaport", Qt::Key_Down, {}, nullptr, "cmbTipRaport"},  // not at the last entry: the combo's
      {"cmbTipRaport", Qt::Key_Up, {}, nullptr, "cmbTipRaport"},
      {"chkTotale", Qt::Key_Tab, {}, nullptr, "cmbSortare"},
      {"chkTotale", Qt::Key_Tab, {}, [](Panel& p) { p.cmbSortare->setEnabled(false); }, "Deladata"},
      {"chkTotale", Qt::Key_Tab, Qt::ShiftModifier, nullptr, "cmbTipRaport"},
      {"chkTotale", Qt::Key_Left, {}, nullptr, "cmbTipRaport"},
      {"Deladata", Qt::Key_Tab, {}, nullptr, "txtProducator"},
      {"Deladata", Qt::Key_Return, {}, nullptr, "txtProducator"},
      {"txtProducator", Qt::Key_Right, {}, [](Panel& p) { p.txtProducator->setText("ab"); }, "Raport"},
      {"txtProducator", Qt::Key_Right, {}, [](Panel& p) { p.txtProducator->setText("ab"); p.txtProducator->setSelStart(1); }, "txtProducator"},
      {"txtProducator", Qt::Key_Left, {}, [](Panel& p) { p.txtProducator->setText("ab"); p.txtProducator->setSelStart(1); }, "txtProducator"},
      // after select-all the caret counts as at the start: Left leaves at once
      {"txtProducator", Qt::Key_Left, {}, [](Panel& p) { p.txtProducator->setText("ab"); p.txtProducator->selectAll(); }, "Deladata"},
      {"Raport", Qt::Key_Down, {}, nullptr, "cmdExit"},
      {"Raport", Qt::Key_A, {}, nullptr, "Raport"},
      {"cmdExit", Qt::Key_Tab, {}, nullptr, "cmdExit"},  // the last control: Tab is consumed
      {"cmdExit", Qt::Key_Up, {}, nullptr, "Raport"},
  };
  for (const auto& c : cases) {
    // A new panel for each row, so a combo disabled or a text set by one row's setup does not
    // carry over into the next.
    Panel p;
    show(p);
    p.findChild<QWidget*>(c.from)->setFocus();
    // Runs after the focus is set, so the caret, selection or list entry it prepares is exactly
    // what the key meets. Rows with nullptr start from the panel's initial state.
    if (c.setup) c.setup(p);
    key(c.key, c.mods);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.to) << c.from << " key " << c.key;
  }
}

TEST(FocusChain, RulesComeBeforeTheControlsHandlersAndLeaveTheRestToThem) {
  Panel p;
  show(p);
  p.cmbTipRaport->setFocus();
  key(Qt::Key_Down);  // left to the combo: its handler sees it, the entry moves
  EXPECT_EQ(p.comboKeys, 1);
  EXPECT_EQ(p.cmbTipRaport->ListIndex(), 1);
  key(Qt::Key_Tab);  // the table's: the combo's handler never sees it
  EXPECT_EQ(p.comboKeys, 1);
  EXPECT_EQ(QApplication::focusWidget(), p.chkTotale);

  p.Raport->setFocus();
  // Return and Space are kept for the button and give one Click each; X is consumed by the
  // catch-all rule. Hence two reports from three keys.
  key(Qt::Key_Return);
  key(Qt::Key_Space);
  key(Qt::Key_X);
  EXPECT_EQ(p.reports, 2);
  // Escape has an action but no target: the action runs once and the focus stays on Raport.
  key(Qt::Key_Escape);
  EXPECT_EQ(p.closes, 1);
  EXPECT_EQ(QApplication::focusWidget(), p.Raport);
}

TEST(FocusChain, WidgetsThatAreNotControlsFollowTheTableToo) {
  Form f;
  f.setClientSize(4000, 2000);
  auto* viewer = new QLineEdit(&f);  // a widget of another kind, e.g. the report viewer
  auto* txt = new TextBox("txt", &f);
  viewer->move(0, 0);
  txt->move(0, 40);
  // Created after the form on the stack, so it is destroyed before the form whose keys it handles.
  FocusChain keys(&f);
  int closes = 0;
  keys.on(viewer, {vbKeyTab}).to(txt);
  keys.on(viewer, {vbKeyEscape}).run([&] { ++closes; });
  show(f);
  viewer->setFocus();
  // Letters have no rule for this widget, so they reach the line edit as usual. Escape and Tab,
  // sent next, are taken by the table and leave the text at "ab".
  QTest::keyClicks(viewer, "ab");
  key(Qt::Key_Escape);
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), txt);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(viewer->text(), "ab");
}

namespace {
// Only txtA validates, and its answer is the refuse flag, which a test can change before moving.
// The counters separate being asked (validates) from the focus really moving (lostA, gotB) and
// from the button being pressed (clicks). Tab follows the order of creation: txtA, txtB, cmd. The
// & in the caption makes Alt+B the button's access key.
struct ValidatePanel : Form {
  TextBox* txtA = new TextBox("txtA", this);
  TextBox* txtB = new TextBox("txtB", this);
  CommandButton* cmd = new CommandButton("cmd", "&Buton", this);
  bool refuse = true;
  int validates = 0, lostA = 0, gotB = 0, clicks = 0;
  ValidatePanel() {
    setClientSize(6000, 3000);
    txtA->Move(100, 100, 2000, 360);
    txtB->Move(100, 600, 2000, 360);
    cmd->Move(100, 1200, 2000, 480);
    QObject::connect(txtA, &TextBox::Validate, [this](bool& cancel) {
      ++validates;
      cancel = refuse;
    });
    QObject::connect(txtA, &TextBox::LostFocus, [this] { ++lostA; });
    QObject::connect(txtB, &TextBox::GotFocus, [this] { ++gotB; });
    QObject::connect(cmd, &CommandButton::Click, [this] { ++clicks; });
  }
};
}  // namespace

TEST(Validate, ACancelKeepsTheFocusAgainstKeyboardMouseAndAccessKeys) {
  ValidatePanel p;
  show(p);
  p.txtA->setFocus();
  QApplication::processEvents();

  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), p.txtA);
  // Qt reports Shift+Tab as Key_Backtab, so the backward move is sent that way here.
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), p.txtA);
  QTest::mouseClick(p.txtB, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), p.txtA);
  QTest::mouseClick(p.cmd, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), p.txtA);
  key(Qt::Key_B, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), p.txtA);
  // One question for each of the five attempts: Tab, Shift+Tab, the click on txtB, the click on
  // the button and Alt+B. A higher count would mean that one move asked twice.
  EXPECT_EQ(p.validates, 5);
  EXPECT_EQ(p.clicks, 0);   // the refused click does not press the button
  EXPECT_EQ(p.lostA, 0);    // nothing was lost or got
  EXPECT_EQ(p.gotB, 0);

  // typing still works in the field that keeps the focus
  QTest::keyClicks(p.txtA, "x");
  EXPECT_EQ(p.txtA->Text(), "x");

  // code moves the focus without asking
  p.txtB->SetFocus();
  EXPECT_EQ(QApplication::focusWidget(), p.txtB);
  // Still 5: SetFocus from code raises LostFocus and GotFocus but not Validate, although refuse is
  // still true.
  EXPECT_EQ(p.validates, 5);
  EXPECT_EQ(p.lostA, 1);
  EXPECT_EQ(p.gotB, 1);
}

// The same ways of leaving txtA, this time accepted. The clicks column checks that an accepted
// mouse click or access key not only moves the focus to the button but presses it too.
TEST(Validate, AnAcceptedMoveAsksOnceAndGoesOn) {
  struct Case { const char* how; std::function<void(ValidatePanel&)> move; const char* to; int clicks; };
  const Case cases[] = {
      {"tab", [](ValidatePanel&) { key(Qt::Key_Tab); }, "txtB", 0},
      {"mouse", [](ValidatePanel& p) { QTest::mouseClick(p.txtB, Qt::LeftButton); }, "txtB", 0},
      {"button", [](ValidatePanel& p) { QTest::mouseClick(p.cmd, Qt::LeftButton); }, "cmd", 1},
      {"access key", [](ValidatePanel&) { key(Qt::Key_B, Qt::AltModifier); }, "cmd", 1},
  };
  for (const auto& c : cases) {
    ValidatePanel p;
    p.refuse = false;
    show(p);
    p.txtA->setFocus();
    QApplication::processEvents();
    c.move(p);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.to) << c.how;
    EXPECT_EQ(p.validates, 1) << c.how;
    EXPECT_EQ(p.lostA, 1) << c.how;
    EXPECT_EQ(p.clicks, c.clicks) << c.how;
  }
}

TEST(Validate, APickGridKeepsTheFocusUntilItsFrameIsHidden) {
  Form f;
  f.setClientSize(8000, 5000);
  auto* txt = new TextBox("txtCodClient", &f);
  txt->Move(100, 100, 3000, 360);
  auto* fraGrid = new Frame("fraGrid", "Alege Produse", &f);
  fraGrid->Move(100, 600, 7170, 3435);
  auto* Grid = new FlexGrid("Grid", fraGrid);
  Grid->Move(240, 240, 6750, 2850);
  // This grid refuses every move, so neither the click on the field nor Tab can take the focus
  // from it. The only way out is the Escape handler below.
  QObject::connect(Grid, &FlexGrid::Validate, [](bool& cancel) { cancel = true; });
  QObject::connect(Grid, &FlexGrid::KeyPress, [&](int& k) {
    if (k == 27) {  // Esc ends the pick: the frame goes, the focus goes back to the field
      // The frame is hidden first, and the grid goes out of view with it. The focus is then placed
      // explicitly, so it lands on the field rather than on whatever control Qt would pick.
      fraGrid->setVisible(false);
      txt->SetFocus();
    }
  });
  show(f);
  Grid->setFocus();
  QTest::mouseClick(txt, Qt::LeftButton);
  QApplication::processEvents();
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Grid);
  key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), txt);
}

TEST(Form, KeyPreviewSeesKeysFirst) {
  Form f;
  auto* txt = new TextBox("txt", &f);
  f.setClientSize(3000, 1000);
  QStringList log;
  QObject::connect(&f, &Form::KeyDown, [&](int& k, int) {
    log << QString("form down %1").arg(k);
    // Setting the key to 0 swallows it: the text box gets no KeyDown, and no KeyPress follows for
    // the form or the text box.
    if (k == vbKeyEscape) k = 0;
  });
  QObject::connect(&f, &Form::KeyPress, [&](int& k) { log << QString("form press %1").arg(k); });
  QObject::connect(txt, &TextBox::KeyDown, [&](int& k, int) { log << QString("txt down %1").arg(k); });
  QObject::connect(txt, &TextBox::KeyPress, [&](int& k) { log << QString("txt press %1").arg(k); });
  show(f);
  txt->setFocus();
  f.KeyPreview = true;
  key(Qt::Key_Escape);
  QTest::keyClicks(txt, "a");
  // KeyDown carries the key code (65 for the A key) and KeyPress the character (97 for "a"). At
  // each stage the form comes before the control. Escape appears once, because the form zeroed it.
  EXPECT_EQ(log, (QStringList{"form down 27", "form down 65", "txt down 65", "form press 97", "txt press 97"}));
  log.clear();
  f.KeyPreview = false;
  key(Qt::Key_Escape);
  EXPECT_EQ(log, (QStringList{"txt down 27", "txt press 27"}));
}

TEST(Form, LoadUnloadAndSizes) {
  auto* f = new Form;
  // Becomes null when the form is deleted, which the last line checks. The raw pointer f must not
  // be used after that point.
  QPointer<Form> alive(f);
  int loads = 0, unloads = 0, resizes = 0;
  QList<int> modes;
  bool refuse = true;
  QObject::connect(f, &Form::Load, [&] { ++loads; });
  QObject::connect(f, &Form::Resize, [&] { ++resizes; });
  // A non-zero cancel keeps the window open. The mode tells who asked: the close box or the
  // program.
  QObject::connect(f, &Form::QueryUnload, [&](int& cancel, int mode) {
    modes << mode;
    cancel = refuse ? 1 : 0;
  });
  QObject::connect(f, &Form::Unload, [&](int&) { ++unloads; });
  f->setClientSize(14610, 9390);
  f->setCaption("Raport Vanzari");
  f->setBackColor(0x00C0C0C0);
  f->Show();
  f->Show();
  EXPECT_EQ(loads, 1);
  // At 96 pixels an inch a pixel is 15 twips, so 14610 x 9390 is 974 x 626 whole pixels and the
  // size reads back without rounding. It is checked before maximizing, which may change it.
  EXPECT_EQ(f->ScaleWidth(), 14610);
  EXPECT_EQ(f->ScaleHeight(), 9390);
  EXPECT_GE(resizes, 1);
  f->setWindowState(vbMaximized);
  EXPECT_EQ(f->WindowState(), vbMaximized);

  EXPECT_FALSE(f->close());  // the close box, refused
  EXPECT_FALSE(f->UnloadForm());
  refuse = false;
  EXPECT_TRUE(f->UnloadForm());
  // The refused close(), the refused UnloadForm() and the accepted one, in that order. Unload is
  // raised only for the last, after QueryUnload lets it through.
  EXPECT_EQ(modes, (QList<int>{vbFormControlMenu, vbFormCode, vbFormCode}));
  EXPECT_EQ(unloads, 1);
  // The deletion is deferred and no event loop runs here to carry it out, so the pending delete
  // events are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());  // unloading lets go of the window and its controls
}

TEST(Form, TopmostAndDraggingWithoutACaption) {
  Form f;
  f.setBorderStyle(vbBSNone);
  f.setClientSize(1725, 4650);
  show(f);
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(f.isActiveWindow());
  // Kept for comparison: changing window flags the usual Qt way can make the native window again,
  // which would lose the keyboard focus.
  const QWindow* native = f.windowHandle();
  f.setTopmost(true);  // as a utility window does when it is activated
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.isVisible());
  // kept above without being made again: the window keeps the keyboard it took
  EXPECT_EQ(f.windowHandle(), native);
  EXPECT_TRUE(f.isActiveWindow());
  f.move(10, 10);
  QCursor::setPos(100, 100);
  // The grab offset is the mouse less the window's corner: (100, 100) - (10, 10) = (90, 90). With
  // the mouse at (150, 120) the window must then stand at (60, 30).
  f.DragWindow();  // no window manager here: the window follows the mouse itself
  QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), QPointF(150, 120), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(&f, &move);
  EXPECT_EQ(f.pos(), QPoint(60, 30));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(150, 120), Qt::LeftButton, {}, {});
  QApplication::sendEvent(&f, &release);
  // The release ended the drag, so this move, with no button held, must leave the window at (60,
  // 30).
  QMouseEvent after(QEvent::MouseMove, QPointF(0, 0), QPointF(300, 300), Qt::NoButton, {}, {});
  QApplication::sendEvent(&f, &after);
  EXPECT_EQ(f.pos(), QPoint(60, 30));
}

TEST(Form, ModalShowWaitsUntilTheWindowIsHidden) {
  Form f;
  bool returned = false;
  // Queued before Show because a modal Show blocks. The timer fires in the loop running inside it,
  // so returned is still false, and Hide is what lets Show come back.
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(returned);
    f.Hide();
  });
  f.Show(vbModal);
  returned = true;
  EXPECT_FALSE(f.isVisible());
}

TEST(Screen, TheHourglassCoversTheApplication) {
  Screen::setMousePointer(Screen::vbHourglass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack. If the second call pushed another one, the single
  // vbDefault below would remove only one and leave the hourglass showing.
  Screen::setMousePointer(Screen::vbHourglass);  // again: one pointer to restore
  Screen::setMousePointer(Screen::vbDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Screen::MousePointer(), Screen::vbDefault);
}
