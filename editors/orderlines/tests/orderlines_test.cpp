// The order's line area: its line window as tables of (order, key) cases, the order line's value,
// price and mark, and the public control created by ProgID.
#include "editors/orderlines/multilineco.h"
#include "editors/orderlines/orderwindow.h"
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

constexpr int Esc = 27, PgUp = 33, PgDn = 34, Down = 40, Ins = 45;

// `count` order lines; the even ones are marked (reserved).
QList<LineRecord> orderOf(int count) {
  QList<LineRecord> records;
  for (int k = 1; k <= count; ++k) {
    LineRecord r;
    // The code keeps the original position, so a line can be recognised after others were inserted
    // before it.
    r.code = QStringLiteral("ULEI-%1").arg(k);
    r.name = QStringLiteral("Ulei de floarea-soarelui presat la rece 1 l, lot %1 ăîșț").arg(k);
    // Each line is worth 10, which makes expected totals easy to derive: five lines with one
    // emptied give 40.
    r.quantity = 1;
    r.price = 10;
    r.vat = k % 2 == 0 ? 1 : 0;
    r.kind = 1;
    records << r;
  }
  return records;
}

std::function<void(Harness&)> anOrder(int count, int top, int focusLine, int field = 2,
                                    std::function<void(Harness&)> more = {}) {
  // Captured by value, because the set-up runs later, when the arguments of this call are gone;
  // more comes last so that it can alter the finished document.
  return [=](Harness& h) {
    h.document(orderOf(count), top, focusLine, field);
    if (more) more(h);
  };
}

void emptyFocused(Harness& h) {
  // Only the control is emptied while the collection still holds the filled line, so the key under
  // test has to write the change back before the total can drop.
  FakeLine& l = h.line(h.focusedLine);
  l.code.clear();
  l.quantity = 0;
}

// The shown lines carry the marks of their own lines.
void marksFollowLines(Harness& h) {
  for (int j = 1; j <= 20; ++j) {
    if (!h.line(j).shown) continue;
    const int n = h.line(j).number;
    EXPECT_EQ(h.line(j).mark, h.collection.at(n)->Tva() != 0) << "control " << j << " line " << n;
  }
}

const LineWindowSpec kOrder = order::windowSetup();

}  // namespace

TEST(OrderLines, TotalsMarksAndMoves) {
  // Page Up goes back 19 lines, from 30-49 to 11-30, so the old top line stays in view, whereas
  // Page Down goes from 1-20 to 21-40 with no line shared.
  checkKeys(kOrder, {
    {.name = "A marked line of 2 x 5.00 and an unmarked 1 x 3.00 total 13", .key = Down,
     .events = {"Total 13"}, .checkEvents = true,
     .setup = [](Harness& h) {
       QList<LineRecord> r = orderOf(2);
       r[0].quantity = 2, r[0].price = 5, r[0].vat = 1;
       r[1].quantity = 1, r[1].price = 3, r[1].vat = 0;
       // orderOf marks the even line, so both marks are turned round here: the marked line must
       // count in the total like the other.
       h.document(r, 1, 1, 2);
     },
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(1)->Tva(), 1);  // still marked once written back
       // Loaded as kind 1, the line comes back as 0 because write-back starts from an empty
       // record.
       EXPECT_EQ(h.collection.at(1)->Tip(), 0);
       EXPECT_EQ(h.collection.at(1)->ValoareNeta(), 10);
     }},
    {.name = "Down on control 20 showing the filled last of 20 lines appends an unmarked line",
     .key = Down, .window = "2-21", .keys = "1-21", .focusControl = 20, .susJos = true,
     .setup = anOrder(20, 1, 20, 2, [](Harness& h) { h.line(20).mark = true; }),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(21)->Tip(), 100);
       EXPECT_EQ(h.collection.at(21)->Tva(), 0);
       EXPECT_FALSE(h.line(20).mark);
       EXPECT_TRUE(h.line(19).mark);
       marksFollowLines(h);
     }},
    {.name = "Page Up from a window at 30", .key = PgUp, .window = "11-30", .susJos = true,
     .setup = anOrder(60, 30, 35), .verify = marksFollowLines},
    {.name = "Page Down over 60 lines", .key = PgDn, .window = "21-40", .susJos = true, .setup = anOrder(60, 1, 4),
     .verify = marksFollowLines},
    {.name = "Insert on line 3 of 5: an empty unmarked line, the old lines move with their marks", .key = Ins,
     .window = "1-6", .keys = "1-6", .focusControl = 3, .focusField = 0, .setup = anOrder(5, 1, 3),
     .verify = [](Harness& h) {
       EXPECT_FALSE(h.line(3).mark);
       // Before the key control 4 was marked and control 5 was not, so these checks fail if marks
       // stay with the controls.
       EXPECT_EQ(h.line(4).code, "ULEI-3");
       EXPECT_TRUE(h.line(5).mark);  // the old line 4
       EXPECT_EQ(h.collection.at(5)->Tva(), 1);
     }},
  });
}

TEST(OrderLines, EscEndsTheLines) {
  // What Esc does depends on the line: an empty one inside the order is kept and nothing ends, an
  // empty last one is removed and editing ends, and a sole empty line ends but stays. With 30
  // lines shown from 11 the removal leaves 29, so the window steps back to 10-29 and keeps 20
  // lines shown.
  checkKeys(kOrder, {
    {.name = "Esc on an empty line inside the order raises nothing", .key = Esc, .keys = "1-5",
     .events = {"Total 40"}, .checkEvents = true, .setup = anOrder(5, 1, 3, 0, emptyFocused)},
    {.name = "Esc on the only line, empty, ends and leaves it editable", .key = Esc, .keys = "1",
     .events = {"Total 0", "escape"}, .checkEvents = true, .setup = anOrder(1, 1, 1, 0, emptyFocused),
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "Esc on the empty last line of 5 drops it and locks the lines", .key = Esc, .window = "1-4",
     .keys = "1-4", .events = {"Total 40", "escape"}, .checkEvents = true,
     .setup = anOrder(5, 1, 5, 0, emptyFocused),
     .verify = [](Harness& h) { EXPECT_FALSE(h.line(1).enabled); }},
    {.name = "Esc on the empty last of 30 lines moves the window up", .key = Esc, .window = "10-29",
     .keys = "1-29", .setup = anOrder(30, 11, 30, 0, emptyFocused)},
    {.name = "Esc on a filled line ends and locks every line, nothing removed", .key = Esc, .keys = "1-5",
     .setup = anOrder(5, 1, 2),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.host.events.last(), "escape");
       for (int j = 1; j <= 20; ++j) EXPECT_FALSE(h.line(j).enabled);
     }},
  });
}

using OneLine = LineOnWindow<LinieCo>;

TEST(OrderLine, ValueGivesThePriceRoundedUpToTheCent) {
  struct Case { const char* quantity; const char* value; const char* price; const char* shownValue; };
  for (const Case& c : {Case{"3", "10", "3,34", "10,00"}, Case{"4", "10", "2,50", "10,00"},
                        Case{"0", "12", "0,00", "0,00"}}) {
    OneLine win;
    // Quantity and price start at 0, so a price found afterwards can only come from the
    // recalculation.
    win.line->PuneLinie("P1", "Făină albă 000", 0, 0, 1, false);
    win.line->txt[2]->setText(c.quantity);
    win.line->txt[4]->setText(c.value);
    win.line->RecalcLineValue(4);
    EXPECT_EQ(win.line->txt[3]->Text(), c.price) << c.quantity << " " << c.value;
    EXPECT_EQ(win.line->txt[4]->Text(), c.shownValue) << c.quantity << " " << c.value;
  }
}

TEST(OrderLine, KeysOfTheFieldsAndTheMark) {
  OneLine win;
  win.line->PuneLinie("AB1", "Zahăr tos", 2.5, 4, 2, true);
  EXPECT_EQ(win.line->txt[4]->Text(), "10,00");
  EXPECT_EQ(win.line->Cantitate(), 2.5);
  EXPECT_TRUE(win.line->C());
  win.line->txt[0]->setFocus();
  // The slash reaches the lookup as the wildcard %, as the expected filter below shows.
  win.line->txt[0]->setText("AB/12");
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  // Fields from the quantity on can be entered because PuneLinie stored a code; the text typed
  // above does not count.
  win.line->txt[4]->setFocus();
  QTest::keyClick(win.line->txt[4], Qt::Key_Return);  // to the mark
  EXPECT_TRUE(win.line->chk->hasFocus());
  QTest::keyClick(win.line->chk, Qt::Key_Left);  // back to the value, nothing raised
  EXPECT_TRUE(win.line->txt[4]->hasFocus());
  win.line->chk->setFocus();
  QTest::keyClick(win.line->chk, Qt::Key_Return);
  QTest::keyClick(win.line->chk, Qt::Key_Right);
  // Return and Right on the mark are both reported as 40, the Down key; the three entries also
  // show that Return on the value reported nothing.
  EXPECT_EQ(win.listener.seen,
            QStringList({"lookup [Cod Produs] Like 'AB%12'", "key 1 40 0 0", "key 1 40 0 0"}));
  win.line->Init();
  EXPECT_FALSE(win.line->C());
  EXPECT_EQ(win.line->CodProdus(), "");
}

TEST(OrderEditor, LoadsMarkedLinesAndAnswersTheLookup) {
  auto host = std::make_unique<QWidget>();
  auto* ctl = qobject_cast<multilineCo*>(com::createObject("OrderLines.multilineCo", host.get()));
  ASSERT_NE(ctl, nullptr);
  QStringList totals;
  com::connectEvent(ctl, "Total", host.get(), [&](QVariantList& a) { totals << a[0].toString(); });
  // Answers from within the event, so the product is put on the line while the lookup key is still
  // being handled.
  com::connectEvent(ctl, "ProdusNou", host.get(), [&](QVariantList&) {
    com::invoke(ctl, "PuneLinie", {"CAF-01", "Cafea boabe 1 kg", 55.5, false, 2, true});
  });
  com::invoke(ctl, "Initial", {false});
  // Five lines more than there are controls; each is worth 4 x 2.5 = 10, and only the third is
  // marked.
  for (int k = 1; k <= 25; ++k)
    com::invoke(ctl, "PuneLinie", {QStringLiteral("P%1").arg(k), "Apă plată 2 l", 2.5, true, 4, k == 3});
  ColLiniiS* col = ctl->LiniiF();
  EXPECT_EQ(col->Count(), 25);
  EXPECT_EQ(col->at(3)->Tva(), 1);
  EXPECT_EQ(col->at(3)->Tip(), 1);
  EXPECT_EQ(ctl->LinieDoc(20)->Count(), 20);
  EXPECT_TRUE(ctl->LinieDoc(3)->C());
  EXPECT_EQ(ctl->current(), 1);

  ASSERT_TRUE(showActive(host.get(), 900, 600));
  ctl->Foc(0);
  QApplication::processEvents();
  LinieCo* first = ctl->LinieDoc(1);
  first->txt[0]->setText("CAF");
  QTest::keyClick(first->txt[0], Qt::Key_Return);
  // The lookup emptied the line (total of the other 24 lines) before the product came.
  EXPECT_EQ(totals, QStringList({"240"}));
  EXPECT_EQ(col->at(1)->CodProdus(), "CAF-01");
  EXPECT_EQ(col->at(1)->Tva(), 1);
  EXPECT_EQ(first->txt[4]->Text(), "111,00");

  // Esc on line 3 locks every line; unlocked again, the focus goes back to line 3, not to the line
  // the focus fled to while the lines were locked one by one.
  bool ended = false;
  QObject::connect(ctl, &multilineCo::EscapeDocument, [&] { ended = true; });
  ctl->Foc(2);
  QTest::keyClick(first->txt[2], Qt::Key_Down);
  QTest::keyClick(ctl->LinieDoc(2)->txt[2], Qt::Key_Down);
  ASSERT_TRUE(ctl->LinieDoc(3)->txt[2]->hasFocus());
  QTest::keyClick(ctl->LinieDoc(3)->txt[2], Qt::Key_Escape);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(first->isEnabled());
  EXPECT_EQ(ctl->current(), 3);
  ctl->Initial(true);
  EXPECT_TRUE(first->isEnabled());
  // Esc was pressed in the quantity field, but the focus returns to the code.
  EXPECT_TRUE(ctl->LinieDoc(3)->txt[0]->hasFocus());
  EXPECT_EQ(ctl->LiniiF(), col);
}
