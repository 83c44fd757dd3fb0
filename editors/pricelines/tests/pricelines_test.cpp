// The price list's line area: its line window as tables of (list, key) cases, the price line's four
// decimals and currencies, and the public control created by ProgID with its search strip.
#include "editors/pricelines/multilinelp.h"
#include "editors/pricelines/pricewindow.h"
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

constexpr int Esc = 27, PgUp = 33, PgDn = 34, Down = 40, Del = 46;

// Builds records VIN-1 to VIN-count. Every third line is in EUR and the others in RON, so a
// currency drawn on the wrong line can show up. Kind 1 marks a record as loaded, and since a
// write-back leaves kind 0, the tests can tell which lines were written.
QList<LineRecord> listOf(int count) {
  QList<LineRecord> records;
  for (int k = 1; k <= count; ++k) {
    LineRecord r;
    r.code = QStringLiteral("VIN-%1").arg(k);
    r.name = QStringLiteral("Vin roșu sec Fetească Neagră 0,75 l, podgoria Dealu Mare %1").arg(k);
    r.price = 12.3456 * k;
    r.text = k % 3 == 0 ? QStringLiteral("EUR") : QStringLiteral("RON");
    r.kind = 1;
    records << r;
  }
  return records;
}

// Returns the setup step of a case. It captures by value because it runs after this function has
// returned. The extra step comes last, so it can change the line that the document has just
// focused.
std::function<void(Harness&)> priceList(int count, int top, int focusLine, int field = 2,
                                        std::function<void(Harness&)> more = {}) {
  return [=](Harness& h) {
    h.document(listOf(count), top, focusLine, field);
    if (more) more(h);
  };
}

// Clears only the code; name and price stay. That is enough to make the line empty, because the
// window's filled test looks at the code alone.
void emptyFocused(Harness& h) { h.line(h.focusedLine).code.clear(); }

const LineWindowSpec kPrices = pricelist::windowSetup();

}  // namespace

// Each case sets up a list, presses one key and compares the window, focus or events; verify then
// looks at what the case fields can't express. With 40 lines the last page starts at 40 - 23 + 1 =
// 18.
TEST(PriceLines, WritesBackMovesAndEnds) {
  checkKeys(kPrices, {
    {.name = "40 lines: Page Down shows the last page, Page Up the first again", .key = PgDn, .window = "18-40",
     .susJos = true, .setup = priceList(40, 1, 4),
     .verify = [](Harness& h) {
       h.press(4, PgUp);
       EXPECT_EQ(h.window(), "1-23");
     }},
    {.name = "Down on a loaded line writes it back: code, name, price and currency stay", .key = Down,
     .focusControl = 4, .events = {}, .checkEvents = true, .setup = priceList(5, 1, 3),
     .verify = [](Harness& h) {
       const clsLiniiS* l = h.collection.at(3);
       EXPECT_EQ(l->Tip(), 0);
       EXPECT_EQ(l->tText(), "EUR");
       EXPECT_EQ(l->CodProdus(), "VIN-3");
       EXPECT_DOUBLE_EQ(l->Pret(), 12.3456 * 3);
       // The neighbouring line keeps its loaded kind, so only the line that was left is written.
       EXPECT_EQ(h.collection.at(2)->Tip(), 1);
     }},
    {.name = "Down on the filled last of 5 lines appends line 6", .key = Down, .window = "1-6", .keys = "1-6",
     .focusControl = 6, .setup = priceList(5, 1, 5),
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(6)->Tip(), 100); }},
    {.name = "Down on an empty last line writes it back and stays", .key = Down, .keys = "1-5", .focusControl = 5,
     .setup = priceList(5, 1, 5, 0, emptyFocused),
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(5)->CodProdus(), ""); }},
    {.name = "Shift+Del on the only line empties it and keeps it", .key = Del, .shift = 1, .keys = "1",
     .setup = priceList(1, 1, 1),
     .verify = [](Harness& h) {
       // The record stays in the collection with its code and price cleared, so the list never
       // drops to zero lines here.
       EXPECT_EQ(h.collection.at(1)->CodProdus(), "");
       EXPECT_EQ(h.collection.at(1)->Pret(), 0);
     }},
    {.name = "Esc on the only empty line: ends, the line stays editable", .key = Esc,
     .events = {"escape"}, .checkEvents = true, .setup = priceList(1, 1, 1, 0, emptyFocused),
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "Esc on a filled line ends and locks all 23", .key = Esc, .setup = priceList(30, 8, 20),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.host.events, QStringList({"escape"}));
       // All 23 controls are checked, not just the one that had the focus.
       for (int j = 1; j <= 23; ++j) EXPECT_FALSE(h.line(j).enabled);
     }},
    {.name = "Esc on an empty middle line does nothing", .key = Esc, .events = {}, .checkEvents = true,
     .setup = priceList(5, 1, 2, 0, emptyFocused)},
  });
}

using OneLine = LineOnWindow<LinieLP>;

// Checks a single line apart from the full editor: the currency list, the price format and the
// keys it passes to its listener.
TEST(PriceLine, FourDecimalsAndCurrencies) {
  OneLine win;
  win.line->PuneValuta({"RON", "EUR"});
  win.line->PuneValuta({"USD"});
  win.line->PuneValuta({"RON"});
  // 2 + 1 + 1 = 4 entries: the second RON is kept as a duplicate.
  EXPECT_EQ(win.line->cmb->ListCount(), 4);  // every call appends
  win.line->PuneLinie("VIN-1", "Vin alb demisec", 0, 1, QString());
  // An empty currency selects the first entry, whatever the price.
  EXPECT_EQ(win.line->Valuta(), "RON");
  win.line->PuneLinie("VIN-1", "Vin alb demisec", 1000.5, 1, "EUR");
  EXPECT_EQ(win.line->txt[2]->Text(), "1.000,5000");
  EXPECT_EQ(win.line->Valuta(), "EUR");

  win.line->txt[2]->setFocus();
  win.line->txt[2]->selectAll();
  QTest::keyClicks(win.line->txt[2], "1234,56789");
  // While typing there is no thousands separator; it appears when Enter reformats the price below.
  EXPECT_EQ(win.line->txt[2]->Text(), "1234,5678");  // a fifth decimal is refused
  QTest::keyClicks(win.line->txt[2], ".-,");
  // A point, a minus sign and a second comma are all refused and leave the text as it was.
  EXPECT_EQ(win.line->txt[2]->Text(), "1234,5678");
  QTest::keyClick(win.line->txt[2], Qt::Key_Return);  // to the currency
  EXPECT_EQ(win.line->txt[2]->Text(), "1.234,5678");
  EXPECT_TRUE(win.line->cmb->hasFocus());
  // Enter on the currency leaves the line and is reported as Down, key 40.
  QTest::keyClick(win.line->cmb, Qt::Key_Return);
  win.line->txt[1]->setFocus();
  win.line->txt[1]->setText("ab/c");
  QTest::keyClick(win.line->txt[1], Qt::Key_Return);
  QTest::keyClick(win.line->txt[0], Qt::Key_Insert, Qt::ShiftModifier);  // ordinary editing
  QTest::keyClick(win.line->txt[0], Qt::Key_Up);
  // Five keys give three entries. Enter on the price only moves to the currency and Shift+Insert
  // stays in the field, so neither is reported. The slash typed in the name becomes a percent sign
  // in the lookup filter.
  EXPECT_EQ(win.listener.seen, QStringList({"key 1 40 0 0", "lookup [Denumire Produs] Like 'ab%c'", "key 1 38 0 0"}));
}

// Drives the control as a host would, by ProgID, named calls and events, through loading,
// searching and replacing a product.
TEST(PriceListLines, LoadsSearchesAndTakesTheChosenProduct) {
  auto host = std::make_unique<QWidget>();
  auto* ctl = qobject_cast<multilineLP*>(com::createObject("PriceLines.multilineLP", host.get()));
  ASSERT_NE(ctl, nullptr);
  QStringList ended;
  com::connectEvent(ctl, "EscapeDocument", host.get(), [&](QVariantList& a) { ended << a[0].toString(); });
  // Plays the host that answers a product request: passing false for Incarcare replaces the
  // current line instead of loading a new one.
  com::connectEvent(ctl, "ProdusNou", host.get(), [&](QVariantList&) {
    com::invoke(ctl, "PuneLinie", {"SUC-7", "Suc de mere natural 1 l", 12.5, false, "EUR"});
  });
  // Before any line had the focus the current line is the first one.
  com::invoke(ctl, "Foc", {0});
  // The currencies come before the lines, so that ROL is in the list when lines are drawn with it.
  com::invoke(ctl, "PuneValuta", {QStringList{"RON", "EUR", "ROL"}});
  com::invoke(ctl, "Initial", {false});
  for (int k = 1; k <= 30; ++k)
    com::invoke(ctl, "PuneLinie", {QStringLiteral("VIN-%1").arg(k), QStringLiteral("Vin roze %1").arg(k), 9.99, true, "ROL"});
  ColLiniiS* col = ctl->LiniiF();
  EXPECT_EQ(col->Count(), 30);
  EXPECT_EQ(col->at(30)->tText(), "ROL");
  EXPECT_EQ(col->at(30)->Tip(), 1);
  EXPECT_EQ(ctl->LinieDoc(23)->Valuta(), "ROL");
  EXPECT_EQ(ctl->LinieDoc(23)->Count(), 23);

  // The widget must be in an active window before focus and key presses can be checked.
  ASSERT_TRUE(showActive(host.get(), 900, 700));
  ctl->Foc(0);
  QApplication::processEvents();
  LinieLP* first = ctl->LinieDoc(1);
  QTest::keyClick(first->txt[0], Qt::Key_F, Qt::AltModifier);
  lines::SearchStrip* s = ctl->strip();
  EXPECT_TRUE(s->frmCauta->isVisible());
  // While the strip is open the lines are disabled.
  EXPECT_FALSE(first->isEnabled());
  s->cmb->setListIndex(1);
  QTest::keyClick(s->cmb, Qt::Key_Return);
  QTest::keyClicks(s->txtCod, "xyz");
  QTest::keyClick(s->txtCod, Qt::Key_Return);
  // A search without a match raises the event with true and leaves the strip open for another try.
  EXPECT_EQ(ended, QStringList({"true"}));
  EXPECT_TRUE(s->frmCauta->isVisible());
  EXPECT_FALSE(first->isEnabled());
  s->txtCod->setText("roze 28");
  QTest::keyClick(s->txtCod, Qt::Key_Return);
  EXPECT_FALSE(s->frmCauta->isVisible());
  EXPECT_EQ(ctl->LinieDoc(1)->Count(), 8);  // line 28 is among the last page
  EXPECT_TRUE(ctl->LinieDoc(21)->txt[0]->hasFocus());

  LinieLP* found = ctl->LinieDoc(21);
  found->txt[0]->setText("SUC");
  // Enter in the code raises ProdusNou, and the handler above fills the line during that call.
  QTest::keyClick(found->txt[0], Qt::Key_Return);
  EXPECT_EQ(found->txt[2]->Text(), "12,5000");
  EXPECT_EQ(found->Valuta(), "EUR");
  // The collection already holds the new product, though the user has not left the line.
  EXPECT_EQ(col->at(28)->CodProdus(), "SUC-7");
  EXPECT_EQ(col->at(28)->tText(), "EUR");
}
