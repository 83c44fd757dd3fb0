// The production note's line area: its line window as tables of (note, key) cases, the note line's
// fields and keys, and the public control created by ProgID.
#include "editors/handoverlines/handoverwindow.h"
#include "editors/handoverlines/multilinienp.h"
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

constexpr int Esc = 27, PgDn = 34, End = 35, Home = 36, Down = 40, Ins = 45, Del = 46;

struct NoteLine {
  const char* type;
  const char* code;
  double quantity;
  double price;
  double standardQuantity = 0;
  double standardPrice = 0;
};

QList<LineRecord> noteOf(const QList<NoteLine>& lines) {
  QList<LineRecord> records;
  for (const NoteLine& l : lines) {
    LineRecord r;
    r.text = QString::fromLatin1(l.type);
    r.code = QString::fromLatin1(l.code);
    r.name = QStringLiteral("Cozonac cu nucă și stafide %1 ăîșț").arg(r.code);
    r.quantity = l.quantity;
    r.price = l.price;
    r.discount = l.standardQuantity;
    r.excise = l.standardPrice;
    r.kind = 100;
    records << r;
  }
  return records;
}

const QList<NoteLine> kNote = {{"P", "FAINA", 4, 2.5, 4.5, 2.4}, {"O", "COACERE", 1.5, 40, 1, 40},
                               {"R", "COZONAC", 1, 70, 1, 65}};

std::function<void(Harness&)> note(const QList<NoteLine>& lines, int focusLine, int field,
                                   std::function<void(Harness&)> more = {}) {
  return [=](Harness& h) {
    h.document(noteOf(lines), 1, focusLine, field);
    if (more) more(h);
  };
}

std::function<void(Harness&)> longNote(int top, int focusLine) {
  return [=](Harness& h) {
    QList<NoteLine> lines;
    for (int k = 1; k <= 45; ++k) lines << NoteLine{"R", "C", 1, 1};
    h.document(noteOf(lines), top, focusLine, 1);
  };
}

// The quantity 6 typed over the 4 the line held; the host grants 5.
void typedSixGrantedFive(Harness& h) {
  h.line(h.focusedLine).quantity = 6;
  h.host.answer = [](const QString& event, QVariantList& args) {
    if (event == "ScadeStoc") args[3] = 5.0;
  };
}

const LineWindowSpec kHandover = handover::windowSetup();

}  // namespace

TEST(HandoverLines, TotalsAndStockForProducts) {
  checkKeys(kHandover, {
    {.name = "Totals by type; the quantity of a product asks for stock even unchanged", .field = 0, .key = Down,
     .shift = 1, .focusControl = 2,
     .events = {"ScadeStoc false FAINA 4 4 1", "TotalDocument 10 60 70"}, .checkEvents = true,
     .setup = note(kNote, 1, 0)},
    {.name = "A product's quantity from 4 to 6, granted 5", .field = 0, .key = Down, .shift = 1,
     .events = {"ScadeStoc false FAINA 4 6 1", "TotalDocument 12.5 60 70"}, .checkEvents = true,
     .setup = note(kNote, 1, 0, typedSixGrantedFive),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.line(1).quantity, 5);
       EXPECT_EQ(h.collection.at(1)->Cantitate(), 5);
       EXPECT_EQ(h.collection.at(1)->Discount(), 4.5);  // the standard stays
       EXPECT_EQ(h.collection.at(1)->Accize(), 2.4);
     }},
    {.name = "A granted 0 stays in the line", .field = 0, .key = Down, .shift = 1,
     .setup = note(kNote, 1, 0, [](Harness& h) {
       h.host.answer = [](const QString& event, QVariantList& args) {
         if (event == "ScadeStoc") args[3] = 0.0;
       };
     }),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(1)->Cantitate(), 0);
       EXPECT_EQ(h.collection.at(1)->CodProdus(), "FAINA");
     }},
    {.name = "An operation asks no stock", .field = 0, .key = Down, .shift = 1,
     .events = {"TotalDocument 10 60 70"}, .checkEvents = true, .setup = note(kNote, 2, 0)},
    {.name = "A result asks no stock", .field = 0, .key = Down, .shift = 1, .susJos = true,
     .events = {"TotalDocument 10 60 70"}, .checkEvents = true, .setup = note(kNote, 3, 0)},
    {.name = "The key from the price field asks no stock", .field = 1, .key = Down, .shift = 0,
     .events = {"TotalDocument 10 60 70"}, .checkEvents = true, .setup = note(kNote, 1, 1)},
    {.name = "A note only looked at asks no stock but still totals", .field = 0, .key = Down, .shift = 1,
     .events = {"TotalDocument 10 60 70"}, .checkEvents = true,
     .setup = note(kNote, 1, 0, [](Harness& h) { h.driver->state.Ec = 2; })},
  });
}

TEST(HandoverLines, TheListIsTheHosts) {
  checkKeys(kHandover, {
    {.name = "Down on the last line adds none", .key = Down, .keys = "1-3", .susJos = true, .setup = note(kNote, 3, 1)},
    {.name = "Insert adds none", .key = Ins, .window = "1-3", .keys = "1-3", .setup = note(kNote, 2, 1)},
    {.name = "Shift+Delete deletes none", .key = Del, .shift = 1, .keys = "1-3", .setup = note(kNote, 2, 1)},
    {.name = "Esc ends and locks the 20 lines", .key = Esc, .events = {"TotalDocument 10 60 70", "escape"},
     .checkEvents = true, .setup = note(kNote, 2, 1),
     .verify = [](Harness& h) {
       for (int j = 1; j <= 20; ++j) EXPECT_FALSE(h.line(j).enabled);
     }},
    {.name = "45 lines: Page Down from the top", .key = PgDn, .window = "21-40", .susJos = true,
     .setup = longNote(1, 3),
     .verify = [](Harness& h) {
       h.press(3, PgDn);
       EXPECT_EQ(h.window(), "26-45");
     }},
    {.name = "45 lines: End", .key = End, .window = "26-45", .focusControl = 20, .susJos = true,
     .setup = longNote(1, 3)},
    {.name = "45 lines: Home", .key = Home, .window = "1-20", .focusControl = 1, .susJos = true,
     .setup = longNote(26, 40)},
  });
}

using OneLine = LineOnWindow<handover::Aviz>;

TEST(NoteLine, FieldsLabelsAndKeys) {
  OneLine win;
  win.line->PuneLinie("P", "ZAHAR", "Zahăr tos", 2, 12.5, 3, 12, 2.25);
  EXPECT_EQ(win.line->lbl->text(), "3");
  EXPECT_EQ(win.line->txt[0]->Text(), "2,00");
  EXPECT_EQ(win.line->txt[1]->Text(), "12,50");
  EXPECT_EQ(win.line->lblS[0]->text(), "2,25");
  EXPECT_EQ(win.line->lblS[1]->text(), "12,00");
  EXPECT_EQ(win.line->Qs(), 2.25);
  EXPECT_EQ(win.line->PretS(), 12);

  win.line->FocusOn(0);
  QTest::keyClick(win.line->txt[0], Qt::Key_Insert);
  QTest::keyClick(win.line->txt[0], Qt::Key_Delete, Qt::ShiftModifier);
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  EXPECT_TRUE(win.line->txt[1]->hasFocus());
  win.line->txt[1]->setSelStart(0);
  QTest::keyClick(win.line->txt[1], Qt::Key_Left);  // at the very start: nothing
  EXPECT_TRUE(win.line->txt[1]->hasFocus());
  QTest::keyClick(win.line->txt[1], Qt::Key_Return);
  EXPECT_EQ(win.listener.seen, QStringList({"key 1 13 1 0", "key 1 40 0 1"}));

  win.line->txt[0]->setFocus();
  win.line->txt[0]->selectAll();
  QTest::keyClicks(win.line->txt[0], "1234,5");
  win.line->txt[1]->setFocus();
  EXPECT_EQ(win.line->txt[0]->Text(), "1234,5");  // shown as typed until the line is put again
  EXPECT_EQ(win.line->Cantitate(), 1234.5);
}

TEST(ProductionNoteLines, LoadsTheNoteAndAsksStockWithTheLineNumber) {
  auto host = std::make_unique<QWidget>();
  auto* ctl = qobject_cast<multilinieNP*>(com::createObject("HandoverLines.multilinieNP", host.get()));
  ASSERT_NE(ctl, nullptr);
  QStringList asked;
  QObject::connect(ctl, &multilinieNP::ScadeStoc, [&](bool, const QString& code, double held, double& typed, short crt) {
    asked << QStringLiteral("%1 %2 %3 %4").arg(code).arg(held).arg(typed).arg(crt);
    typed = 3;
  });
  for (int k = 1; k <= 22; ++k)
    com::invoke(ctl, "PuneLinie", {k == 2 ? "P" : "R", QStringLiteral("C%1").arg(k), "Cozonac", 4, 2.5, 2.4, 4.5});
  com::invoke(ctl, "AmIncarcat", {});
  ColLiniiS* col = ctl->LiniiF();
  EXPECT_EQ(col->Count(), 22);
  EXPECT_EQ(col->at(2)->Discount(), 4.5);
  EXPECT_EQ(col->at(2)->Accize(), 2.4);
  EXPECT_EQ(ctl->LinieDoc(2)->lblS[0]->text(), "4,50");
  EXPECT_EQ(ctl->current(), 1);

  ASSERT_TRUE(showActive(host.get(), 900, 600));
  ctl->Foc(0);
  QTest::keyClick(ctl->LinieDoc(1)->txt[0], Qt::Key_Down);
  handover::Aviz* second = ctl->LinieDoc(2);
  second->txt[0]->setText("6");
  QTest::keyClick(second->txt[0], Qt::Key_Down);
  EXPECT_EQ(asked, QStringList({"C2 4 6 2"}));
  EXPECT_EQ(col->at(2)->Cantitate(), 3);
  EXPECT_EQ(second->txt[0]->Text(), "3,00");

  com::setProperty(ctl, "Vizualizaeaza", true);
  ctl->Foc(0);
  QTest::keyClick(ctl->LinieDoc(2)->txt[0], Qt::Key_Up);
  QTest::keyClick(ctl->LinieDoc(2)->txt[0], Qt::Key_Down);
  EXPECT_EQ(asked.size(), 1);
}
