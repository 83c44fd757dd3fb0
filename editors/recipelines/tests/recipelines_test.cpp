// The technical sheet's line area: its line window as tables of (sheet, key) cases, the sheet line's
// type box and keys, and the public control created by ProgID.
#include "editors/recipelines/multilinieft.h"
#include "editors/recipelines/recipewindow.h"
#include "editors/template/testkit/harness.h"
#include "editors/template/testkit/linewidget.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace lines;
using namespace lines::testkit;

namespace {

// Key codes as the line window receives them; in the cases below shift 1 is Shift and 4 is Alt.
constexpr int Esc = 27, Down = 40, Ins = 45, Del = 46;

struct SheetLine {
  const char* type;
  const char* code;
  double quantity;
  double price;
  const char* phase = "";
};

// Turns the short table rows into records the way the sheet stores them: the type in the text
// column and the phase in the customs code column.
QList<LineRecord> sheetOf(const QList<SheetLine>& lines) {
  QList<LineRecord> records;
  for (const SheetLine& l : lines) {
    LineRecord r;
    r.text = QString::fromLatin1(l.type);
    r.code = QString::fromLatin1(l.code);
    r.name = r.code.isEmpty() ? QString() : QStringLiteral("Pâine de secară feliată %1 ăîșț").arg(r.code);
    r.quantity = l.quantity;
    r.price = l.price;
    r.customsCode = QString::fromLatin1(l.phase);
    r.kind = 100;
    records << r;
  }
  return records;
}

// Returns a setup step instead of running it, because checkKeys supplies the harness. The lines
// are captured by value, so temporary lists may be passed.
std::function<void(Harness&)> sheet(const QList<SheetLine>& lines, int focusLine, int field = 2) {
  return [=](Harness& h) { h.document(sheetOf(lines), 1, focusLine, field); };
}

// Products come to 2 x 10 + 1 x 5.5 = 25.5, the operation to 3 x 20 = 60 and the result to 1 x 100
// = 100, the three totals expected below.
const QList<SheetLine> kBread = {{"P", "FAINA", 2, 10}, {"P", "DROJDIE", 1, 5.5}, {"O", "FRAMANT", 3, 20},
                                 {"R", "PAINE", 1, 100}};

// Joined with commas, so an empty phase shows as a gap: "1,,2".
QString phases(const Harness& h) {
  QStringList p;
  for (int i = 1; i <= h.collection.Count(); ++i) p << h.collection.at(i)->CodVamal();
  return p.join(',');
}

const LineWindowSpec kSheet = recipe::windowSetup();

}  // namespace

TEST(RecipeLines, TotalsByTypeAndCentres) {
  // The untyped line (1 x 5) is left out at first, giving 20, and joins the products only when it
  // is written back. In the Alt+C case the six products add up to 2 + 2 + 2 + 2 + 4 + 8 = 20 and
  // the operation to 1.5 x 20 = 30.
  checkKeys(kSheet, {
    {.name = "Two products, an operation and a result", .key = Down, .events = {"TotalDocument 25.5 60 100"},
     .checkEvents = true, .setup = sheet(kBread, 1)},
    {.name = "A line stored without a type counts once written back, as a product",
     .key = Down, .events = {"TotalDocument 20 0 0"}, .checkEvents = true,
     .setup = sheet({{"P", "FAINA", 2, 10}, {"", "SARE", 1, 5}, {"R", "PAINE", 0, 0}}, 1),
     .verify = [](Harness& h) {
       h.press(2, Down);
       EXPECT_EQ(h.host.events.last(), "TotalDocument 25 0 0");
       EXPECT_EQ(h.collection.at(2)->tText(), "P");
     }},
    {.name = "Alt+C on the operation line 7", .key = 67, .shift = 4,
     .events = {"TotalDocument 20 30 0", "Centre 7"}, .checkEvents = true,
     .setup = sheet({{"P", "A", 1, 2}, {"P", "B", 1, 2}, {"P", "C", 1, 2}, {"P", "D", 1, 2}, {"P", "E", 1, 4},
                     {"P", "F", 1, 8}, {"O", "COACERE", 1.5, 20}}, 7)},
    {.name = "A line with a code and quantity 0 is not filled: Down neither moves nor appends", .key = Down,
     .keys = "1-2", .focusControl = 2, .setup = sheet({{"P", "FAINA", 2, 10}, {"P", "SARE", 0, 1}}, 2)},
  });
}

TEST(RecipeLines, EscEndsTheSheet) {
  // What Esc does depends on the line it is pressed in. A filled line ends editing; an empty last
  // line is dropped before the sheet ends; a sheet with a single empty line ends but stays
  // enabled; an empty line between others only reports totals.
  checkKeys(kSheet, {
    {.name = "Esc on a filled line ends and locks the 20 lines", .key = Esc, .keys = "1-4",
     .events = {"TotalDocument 25.5 60 100", "escape"}, .checkEvents = true, .setup = sheet(kBread, 2),
     .verify = [](Harness& h) {
       for (int j = 1; j <= 20; ++j) EXPECT_FALSE(h.line(j).enabled);
     }},
    {.name = "Esc on the empty last line of three removes it first", .key = Esc, .window = "1-2", .keys = "1-2",
     .setup = sheet({{"P", "FAINA", 2, 10}, {"R", "PAINE", 1, 30}, {"P", "", 0, 0}}, 3, 0),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.host.events.last(), "escape");
       EXPECT_FALSE(h.line(1).enabled);
     }},
    {.name = "Esc on the only empty line ends and locks nothing", .key = Esc,
     .events = {"TotalDocument 0 0 0", "escape"}, .checkEvents = true, .setup = sheet({{"P", "", 0, 0}}, 1, 0),
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "Esc on an empty middle line does nothing", .key = Esc,
     .events = {"TotalDocument 20 0 30"}, .checkEvents = true,
     .setup = sheet({{"P", "FAINA", 2, 10}, {"P", "", 0, 0}, {"R", "PAINE", 1, 30}}, 2, 0)},
  });
}

TEST(RecipeLines, EveryLineKeepsItsPhase) {
  // Two lines share phase 3, so the phases follow the records and not the line numbers: an insert
  // opens a gap and a delete takes out just its own phase.
  const QList<SheetLine> phased = {{"P", "FAINA", 2, 10, "1"}, {"O", "FRAMANT", 3, 20, "2"},
                                   {"O", "COACERE", 1, 40, "3"}, {"R", "PAINE", 1, 100, "3"}};
  checkKeys(kSheet, {
    {.name = "Written back", .key = Down, .setup = sheet(phased, 2),
     .verify = [](Harness& h) { EXPECT_EQ(phases(h), "1,2,3,3"); }},
    {.name = "An empty line inserted before line 2", .key = Ins, .keys = "1-5", .setup = sheet(phased, 2),
     .verify = [](Harness& h) { EXPECT_EQ(phases(h), "1,,2,3,3"); }},
    {.name = "Line 2 deleted", .key = Del, .shift = 1, .keys = "1-3", .setup = sheet(phased, 2),
     .verify = [](Harness& h) { EXPECT_EQ(phases(h), "1,3,3"); }},
  });
}

TEST(RecipeLines, LookupEmptiesTheLineAndKeepsItsType) {
  Harness h(kSheet);
  h.document(sheetOf(kBread), 1, 3, 0);
  h.driver->requestProduct(3, "Cod  Like '12'");
  // The operations total falls from 60 to 0 because the line is emptied before the host is asked
  // for a product. Its type stays, so the host can still tell that an operation is wanted.
  EXPECT_EQ(h.host.events.join(" | "), "TotalDocument 25.5 0 100 | product Cod  Like '12'");
  EXPECT_EQ(h.collection.at(3)->CodProdus(), "");
  EXPECT_EQ(h.collection.at(3)->tText(), "O");
  EXPECT_EQ(h.line(3).tag, "O");
}

using OneLine = LineOnWindow<recipe::Aviz>;

TEST(SheetLine, TypeBoxLookupsAndKeys) {
  OneLine win;
  // The empty type becomes "P", and the value is computed at once: 2 x 3.5 = 7,00.
  win.line->PuneLinie(QString(), "FAINA", "Făină albă tip 650", 2, 3.5, 1);
  EXPECT_EQ(win.line->Tip(), "P");
  EXPECT_EQ(win.line->txt[4]->Text(), "7,00");

  win.line->txt[0]->setFocus();
  // The slash is a wildcard for the user and reaches the filter as a percent sign: AB/1 becomes
  // 'AB%1'.
  win.line->txt[0]->setText("AB/1");
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  QTest::keyClick(win.line->txt[0], Qt::Key_C, Qt::AltModifier);  // not an operation: stays here
  win.line->txt[2]->setFocus();
  win.line->txt[2]->setText("4");
  QTest::keyClick(win.line->txt[2], Qt::Key_Down);
  // The quantity is now 4, but the value still holds 2 x 3,50.
  EXPECT_EQ(win.line->txt[4]->Text(), "7,00");  // only the price field recomputes the value
  win.line->txt[4]->setFocus();
  QTest::keyClick(win.line->txt[4], Qt::Key_Return);

  // Another type empties the line at once.
  win.line->setTip("O");
  EXPECT_EQ(win.line->CodProdus(), "");
  EXPECT_EQ(win.line->txt[2]->Text(), "");
  // The type is already "O", so putting the line does not change it; code, name and figures are
  // filled after it.
  win.line->PuneLinie("O", "FRAMANT", "Frământare aluat", 0.5, 40, 1);
  win.line->txt[0]->setFocus();
  win.line->txt[0]->setText("12");
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  QTest::keyClick(win.line->txt[1], Qt::Key_C, Qt::AltModifier);
  // A key is recorded as line, key, shift and field. Enter in the value appears as 40, the code
  // for Down, and the Alt+C pressed on the product line is absent.
  EXPECT_EQ(win.listener.seen, QStringList({"lookup [Cod Produs] Like 'AB%1'", "key 1 40 0 2", "key 1 40 0 4",
                                            "lookup Cod  Like '12'", "key 1 67 4 1"}));

  // Left at the start of the code goes to the type box, Right comes back.
  win.line->txt[0]->setFocus();
  // Left changes field only from the start of the text; elsewhere it just moves the caret.
  win.line->txt[0]->setSelStart(0);
  QTest::keyClick(win.line->txt[0], Qt::Key_Left);
  EXPECT_TRUE(win.line->cmb->hasFocus());
  QTest::keyClick(win.line->cmb, Qt::Key_Right);
  EXPECT_TRUE(win.line->txt[0]->hasFocus());
}

TEST(TechnicalSheetLines, LoadsWithPhasesAndAsksForOperations) {
  auto host = std::make_unique<QWidget>();
  auto* ctl = qobject_cast<multilinieFt*>(com::createObject("RecipeLines.multilinieFt", host.get()));
  ASSERT_NE(ctl, nullptr);
  QStringList asked;
  // Plays the host, answering the request with an operation while the Enter key is still being
  // handled. That is why the checks after the key press need no waiting.
  com::connectEvent(ctl, "ProdusNou", host.get(), [&](QVariantList& a) {
    asked << a[0].toString() + " / " + a[1].toString();
    // The 0 before `false` is the phase: none is given, so the one stored with the line has to
    // survive.
    com::invoke(ctl, "PuneLinie", {"O", "COACERE", "Coacere în cuptor cu vatră", 1.5, 40, 0, false});
  });
  ColLiniiS* before = ctl->LiniiF();
  com::invoke(ctl, "Initial", {false, false});
  // Initial starts a new collection, so a pointer taken before it must not be used afterwards;
  // `col` is fetched again below.
  EXPECT_NE(ctl->LiniiF(), before);
  for (int k = 1; k <= 21; ++k)
    com::invoke(ctl, "PuneLinie", {k == 2 ? "O" : "P", QStringLiteral("M%1").arg(k), "Materie primă", 1, 2, k % 3 + 1, true});
  com::invoke(ctl, "AmIncarcat", {});
  ColLiniiS* col = ctl->LiniiF();
  EXPECT_EQ(col->Count(), 21);
  EXPECT_EQ(col->at(21)->CodVamal(), "1");
  EXPECT_EQ(col->at(2)->CodVamal(), "3");
  // isHidden() tells whether the row itself was hidden; isVisible() would be false here because
  // the host is not shown yet.
  EXPECT_FALSE(ctl->LinieDoc(20)->isHidden());
  EXPECT_EQ(ctl->current(), 1);

  ASSERT_TRUE(showActive(host.get(), 900, 600));
  ctl->Foc(2);
  QTest::keyClick(ctl->LinieDoc(1)->txt[2], Qt::Key_Down);
  ctl->Foc(0);
  QApplication::processEvents();
  recipe::Aviz* second = ctl->LinieDoc(2);
  ASSERT_TRUE(second->txt[0]->hasFocus());
  // Differs from the stored code M2, so Enter asks for a lookup instead of moving to the name.
  second->txt[0]->setText("COAC");
  QTest::keyClick(second->txt[0], Qt::Key_Return);
  EXPECT_EQ(asked, QStringList({"Cod  Like 'COAC' / O"}));
  EXPECT_EQ(col->at(2)->CodProdus(), "COACERE");
  EXPECT_EQ(col->at(2)->tText(), "O");
  EXPECT_EQ(col->at(2)->CodVamal(), "3");  // the operation chosen keeps the line's phase
  // The chosen operation is priced at once: 1.5 x 40 = 60,00.
  EXPECT_EQ(second->txt[4]->Text(), "60,00");
}
