// The accounting entry's line area: its line window as tables of (entry, key) cases, the entry line's
// fields, and the public control created by ProgID, loaded and answered late-bound.
#include "editors/entrylines/entrywindow.h"
#include "editors/entrylines/multilineconta.h"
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

// Windows virtual key codes, which the line window takes in place of Qt::Key values.
constexpr int Esc = 27, PgDn = 34, Down = 40, Ins = 45, Del = 46;

// Debit stands before credit here, the reverse of PuneLinie on the control and on the line.
// entryOf puts the debit in the price and the credit in the quantity, so {"707", 0, 60} is a
// credit of 60.
struct Amount {
  const char* account;
  double debit;
  double credit;
};

// An entry as the host loads it: account, title, debit, credit.
QList<LineRecord> entryOf(const QList<Amount>& amounts) {
  QList<LineRecord> records;
  for (const Amount& a : amounts) {
    LineRecord r;
    r.code = QString::fromLatin1(a.account);
    // An empty account gets an empty title too, so that {"", 0, 0} gives a record with nothing in
    // it. The other titles carry Romanian letters outside Latin-1.
    r.name = r.code.isEmpty() ? QString() : QStringLiteral("Furnizori de bunuri și servicii %1 ăâîșț").arg(r.code);
    r.price = a.debit;
    r.quantity = a.credit;
    records << r;
  }
  return records;
}

// The returned function runs later, when checkKeys has a harness, so it captures its arguments by
// value. The extra step runs after the document is loaded and focused, because typed() needs
// focusedLine.
std::function<void(Harness&)> anEntry(const QList<Amount>& amounts, int focusLine, int field = 2,
                                    std::function<void(Harness&)> more = {}) {
  return [=](Harness& h) {
    h.document(entryOf(amounts), 1, focusLine, field);
    if (more) more(h);
  };
}

// What the user typed into the focused line before the key.
std::function<void(Harness&)> typed(double debit, double credit) {
  // Only the screen line changes here, not the collection. The key under test must therefore bring
  // the amounts into the collection through its own write-back.
  return [=](Harness& h) {
    h.line(h.focusedLine).price = debit;
    h.line(h.focusedLine).quantity = credit;
  };
}

const LineWindowSpec kEntry = entry::windowSetup();

}  // namespace

TEST(EntryLines, BalancingClosingAndCompoundEntries) {
  // TotalDocument carries the credit before the debit. In the compound case the debits are 100 +
  // 50 = 150 and the credits 150 + 10 = 160, which gives "160 150"; two debit lines then face two
  // credit lines, and the message names the debit side. Three credit lines of 20 against two debit
  // lines of 30 balance at 60, yet the message names the credit side.
  checkKeys(kEntry, {
    {.name = "Alt+S on line 3 balances 100 debit and 60 credit with 40 credit, then closes", .key = 83,
     .shift = 4, .keys = "1-3",
     .events = {"TotalDocument 60 100", "TotalDocument 100 100", "TotalDocument 100 100", "escape"},
     .checkEvents = true, .setup = anEntry({{"4111", 100, 0}, {"707", 0, 60}, {"4427", 0, 0}}, 3),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(3)->Cantitate(), 40);
       EXPECT_EQ(h.collection.at(3)->Pret(), 0);
       EXPECT_EQ(h.line(3).quantity, 40);
       EXPECT_TRUE(h.line(1).enabled);  // the host decides what follows
     }},
    {.name = "Alt+S on the only line of 100 debit empties it: the entry is empty", .key = 83, .shift = 4,
     .events = {"TotalDocument 0 0", "TotalDocument 0 0", "Mesajul Doriti anularea operatiei?"},
     .checkEvents = true, .setup = anEntry({{"5311", 100, 0}}, 1)},
    {.name = "Debit 100, 50, credit 150 and a credit of 10 typed on line 4: compound, equal counts",
     .key = Down, .keys = "1-4", .focusControl = 4, .focusField = 2,
     .events = {"TotalDocument 160 150", "Mesajul Exista deja o inregistrare cu suma  debitoare !!"},
     .checkEvents = true,
     .setup = anEntry({{"371", 100, 0}, {"4426", 50, 0}, {"401", 0, 150}, {"401", 0, 0}}, 4, 3, typed(0, 10)),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.line(4).quantity, 0);  // cleared on screen
       EXPECT_EQ(h.collection.at(4)->Cantitate(), 10);  // kept until the next write-back
     }},
    {.name = "Three credit lines and two debit lines: creditoare", .key = Down, .keys = "1-5",
     .events = {"TotalDocument 60 60", "Mesajul Exista deja o inregistrare cu suma   creditoare !!"},
     .checkEvents = true,
     .setup = anEntry({{"371", 30, 0}, {"4426", 30, 0}, {"401", 0, 20}, {"401", 0, 20}, {"462", 0, 20}}, 5)},
    {.name = "Three lines are never checked for the compound rule", .key = Down, .keys = "1-4",
     .setup = anEntry({{"371", 30, 0}, {"4426", 0, 0}, {"401", 0, 30}}, 3)},
    {.name = "Totals 100.00 and 100.50 are refused", .key = Esc, .focusControl = 2, .focusField = 2,
     .events = {"TotalDocument 100.5 100", "Mesajul Inregistrare Neechilibrata"}, .checkEvents = true,
     .setup = anEntry({{"5121", 100, 0}, {"411", 0, 100.5}}, 2)},
    {.name = "Totals that differ by the sums' rounding noise close", .key = Esc,
     .setup = anEntry({{"5121", 0.1, 0}, {"5121", 0.2, 0}, {"411", 0, 0.3}}, 3),
     .verify = [](Harness& h) {
       // In doubles 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3, so an exact
       // comparison of the totals would refuse this entry. An escape as the last event shows that
       // the difference was tolerated.
       EXPECT_EQ(h.host.events.last(), "escape");
       EXPECT_TRUE(h.line(3).enabled);
     }},
    {.name = "Esc on the only empty line asks to cancel the entry", .key = Esc,
     .events = {"TotalDocument 0 0", "Mesajul Doriti anularea operatiei?"}, .checkEvents = true,
     .setup = anEntry({{"", 0, 0}}, 1, 0)},
    {.name = "Esc on the empty last line of a balanced entry drops it and closes", .key = Esc,
     .window = "1-2", .keys = "1-2",
     .events = {"TotalDocument 250 250", "TotalDocument 250 250", "escape"}, .checkEvents = true,
     .setup = anEntry({{"6022", 250, 0}, {"302", 0, 250}, {"", 0, 0}}, 3, 0)},
    {.name = "Esc with a line that carries no amount", .key = Esc, .focusControl = 1, .focusField = 2,
     .events = {"TotalDocument 80 80", "Mesajul Introduceti o valoare valida !"}, .checkEvents = true,
     .setup = anEntry({{"6022", 80, 0}, {"4426", 0, 0}, {"401", 0, 80}}, 1)},
    {.name = "Esc on an empty line inside the entry does nothing", .key = Esc,
     .events = {"TotalDocument 80 80"}, .checkEvents = true,
     .setup = anEntry({{"6022", 80, 0}, {"", 0, 0}, {"401", 0, 80}}, 2, 0)},
    {.name = "A loaded line with debit 10 and credit 5 counts only its credit", .key = Down, .keys = "1-2",
     .events = {"TotalDocument 5 0"}, .checkEvents = true, .setup = anEntry({{"473", 10, 5}}, 1)},
  });
}

TEST(EntryLines, CostCentreRequests) {
  checkKeys(kEntry, {
    {.name = "Alt+C on a line with credit 250", .key = 67, .shift = 4,
     .events = {"TotalDocument 250 250", "Centre 250 2"}, .checkEvents = true,
     .setup = anEntry({{"6022", 250, 0}, {"401", 0, 250}}, 2)},
    {.name = "Alt+C on a line with debit 80", .key = 67, .shift = 4,
     .events = {"TotalDocument 80 80", "Centre 80 1"}, .checkEvents = true,
     .setup = anEntry({{"6022", 80, 0}, {"401", 0, 80}}, 1)},
    {.name = "Insert on line 3 asks the centres to move before the empty line comes", .key = Ins,
     .keys = "1-6", .events = {"TotalDocument 30 30", "Centre -2 3"}, .checkEvents = true,
     .setup = anEntry({{"371", 10, 0}, {"371", 10, 0}, {"371", 10, 0}, {"401", 0, 30}, {"5311", 0, 0}}, 3),
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(3)->CodProdus(), ""); }},
    {.name = "Shift+Del on line 3 drops its centres before the line goes", .key = Del, .shift = 1,
     .keys = "1-4", .events = {"TotalDocument 30 30", "Centre -1 3"}, .checkEvents = true,
     .setup = anEntry({{"371", 10, 0}, {"371", 10, 0}, {"371", 10, 0}, {"401", 0, 30}, {"5311", 0, 0}}, 3),
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(3)->CodProdus(), "401"); }},
    {.name = "View only: the window moves, nothing is written, added or deleted", .key = PgDn,
     .window = "10-30", .susJos = true, .events = {}, .checkEvents = true,
     .setup = [](Harness& h) {
       // Thirty lines are more than the 21 on screen, so PgDn can move the window down to its last
       // full position, which starts at 30 - 21 + 1 = 10.
       QList<Amount> many;
       for (int k = 1; k <= 30; ++k) many << Amount{"4111", double(k), 0};
       h.document(entryOf(many), 1, 4, 2);
       // With view only on, not even TotalDocument goes out, hence the empty list of expected
       // events.
       h.driver->state.viewOnly = true;
     }},
  });
}

TEST(EntryLines, AccountLookupKeepsTheLineUntilTheHostAnswers) {
  Harness h(kEntry);
  h.document(entryOf({{"371", 100, 0}, {"4426", 19, 0}, {"401", 0, 119}, {"4111", 0, 0}, {"707", 0, 0}}), 1, 5, 0);
  h.driver->requestProduct(5, "[Cont]  Like '70%'");
  EXPECT_EQ(h.host.events.join(" | "), "TotalDocument 119 119 | Centre -1 5 | product [Cont]  Like '70%'");
  // Nothing answers the lookup in this harness, so the old account must still stand on screen and
  // in the collection.
  EXPECT_EQ(h.line(5).code, "707");
  EXPECT_EQ(h.collection.at(5)->CodProdus(), "707");
}

using OneLine = LineOnWindow<LinieConta>;

TEST(EntryLine, AmountsAccountsAndKeys) {
  OneLine win;
  // The credit 0 is passed before the debit 250.5, so field 2 shows the debit and field 3 the
  // credit, both with a decimal comma and two decimals.
  win.line->PuneLinie(3, "401", "Furnizori", 0, 250.5);
  EXPECT_EQ(win.line->lbl->text(), "3");
  EXPECT_EQ(win.line->txt[2]->Text(), "250,50");
  EXPECT_EQ(win.line->txt[3]->Text(), "0,00");
  EXPECT_EQ(win.line->Debit(), 250.5);

  // A digit typed into one amount zeroes the other.
  win.line->setCredit(150);
  win.focus(2);
  QTest::keyClicks(win.line->txt[2], "7");
  EXPECT_EQ(win.line->txt[3]->Text(), "0,00");
  // The field holds the new digit alone: typing after the focus arrives replaces the old content
  // instead of adding to it.
  EXPECT_EQ(win.line->txt[2]->Text(), "7");
  win.focus(3);
  QTest::keyClicks(win.line->txt[3], "1");
  EXPECT_EQ(win.line->txt[2]->Text(), "0,00");

  // An amount that is no number reads 0.
  win.line->txt[2]->setValidator(nullptr);
  win.line->txt[2]->setText("abc");
  EXPECT_EQ(win.line->Debit(), 0);
  // The dot groups thousands and the comma marks the decimals, so this text reads as 1234.5.
  win.line->txt[2]->setText("1.234,5");
  EXPECT_EQ(win.line->Debit(), 1234.5);

  // Enter on an unchanged account moves on; a typed one asks for a lookup, "/" read as "%".
  win.focus(0);
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  EXPECT_TRUE(win.line->txt[1]->hasFocus());
  win.focus(0);
  win.line->txt[0]->setText("401/2");
  QTest::keyClick(win.line->txt[0], Qt::Key_Return);
  win.focus(3);
  // Enter in the credit, the last field, is reported to the owner as key 40, the Down key, so that
  // it leads to the next line.
  QTest::keyClick(win.line->txt[3], Qt::Key_Return);
  QTest::keyClick(win.line->txt[3], Qt::Key_S, Qt::AltModifier);
  QTest::keyClick(win.line->txt[3], Qt::Key_C, Qt::AltModifier);
  // Each key entry gives the line's position on screen, the key code, the shift state and the
  // field. The position is 1 although the line shows number 3, and Alt counts as 4. The first
  // Enter, on the unchanged account, left no entry.
  EXPECT_EQ(win.listener.seen, QStringList({"lookup [Cont]  Like '401%2'", "key 1 40 0 3", "key 1 83 4 3",
                                            "key 1 67 4 3"}));
  EXPECT_EQ(win.line->Cont(), "401");  // the typed account is not the line's until chosen

  // Without an account Alt+C stays in the line and the amounts cannot be entered.
  win.listener.seen.clear();
  win.line->Init();
  win.focus(1);
  QTest::keyClick(win.line->txt[1], Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(win.listener.seen.isEmpty());
  // Init removed the stored account, so mayEnter refuses the amount fields and the focus ends up
  // in the account field.
  win.focus(2);
  EXPECT_TRUE(win.line->txt[0]->hasFocus());

  // A line locked for viewing: a digit changes neither amount.
  win.line->PuneLinie(4, "5311", "Casa în lei", 0, 80);
  win.line->Vizual();
  // On an unlocked line this digit in the credit would zero the debit of 80, so an unchanged debit
  // shows that the lock stops the zeroing as well.
  win.focus(3);
  QTest::keyClicks(win.line->txt[3], "5");
  EXPECT_EQ(win.line->txt[2]->Text(), "80,00");
}

TEST(AccountingEntryLines, LoadsThroughTheRegistryAndAnswersTheLookup) {
  auto host = std::make_unique<QWidget>();
  auto* ctl = qobject_cast<multilineConta*>(com::createObject("EntryLines.multilineConta", host.get()));
  ASSERT_NE(ctl, nullptr);
  QStringList events;
  com::connectEvent(ctl, "ProdusNou", host.get(), [&](QVariantList& a) {
    events << "lookup " + a[0].toString();
    // The host answers while the event is still being delivered. The last argument is false, so
    // the account and its debit of 120 go into the current line instead of being loaded as a new
    // one.
    com::invoke(ctl, "PuneLinie", {"707", "Venituri din vânzarea mărfurilor", 0, 120, false});
  });
  com::connectEvent(ctl, "Centre", host.get(), [&](QVariantList& a) {
    events << QStringLiteral("centre %1 %2").arg(a[0].toString(), a[1].toString());
  });
  // Before anything was loaded the current line is the first one.
  com::invoke(ctl, "Foc", {0});
  com::invoke(ctl, "Initial", {false});
  for (int k = 1; k <= 30; ++k)
    com::invoke(ctl, "PuneLinie", {QStringLiteral("4111"), "Clienți", 0, double(k), true});
  ColLiniiS* col = qvariant_cast<ColLiniiS*>(com::getProperty(ctl, "LiniiF"));
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->Count(), 30);
  EXPECT_EQ(col->at(30)->Pret(), 30);
  EXPECT_EQ(col->at(30)->Tip(), 0);
  // Thirty lines are loaded but only 21 fit; the last screen line still shows number 21 and the
  // current line is 1, so loading does not scroll the window.
  EXPECT_EQ(ctl->LinieDoc(21)->Count(), 21);
  EXPECT_EQ(ctl->current(), 1);

  // Qt gives a widget the keyboard focus only in an active window, so the focus checks below
  // depend on this.
  ASSERT_TRUE(showActive(host.get(), 900, 600));
  ctl->Foc(0);
  QApplication::processEvents();
  LinieConta* first = ctl->LinieDoc(1);
  ASSERT_TRUE(first->txt[0]->hasFocus());
  first->txt[0]->setText("70");
  QTest::keyClick(first->txt[0], Qt::Key_Return);
  EXPECT_EQ(events, QStringList({"centre -1 1", "lookup [Cont]  Like '70'"}));
  EXPECT_EQ(first->Cont(), "707");
  EXPECT_EQ(first->txt[2]->Text(), "120,00");
  EXPECT_EQ(col->at(1)->CodProdus(), "707");
  EXPECT_EQ(col->at(1)->Pret(), 120);

  // Esc locks nothing: the host decides (here the entry does not balance, so it stays open).
  QString told;
  QObject::connect(ctl, &multilineConta::Mesajul, [&](const QString& b) { told = b; });
  ctl->Foc(2);
  QApplication::processEvents();
  QTest::keyClick(first->txt[2], Qt::Key_Escape);
  EXPECT_EQ(told, "Inregistrare Neechilibrata");
  EXPECT_TRUE(first->isEnabled());
  EXPECT_TRUE(first->txt[2]->hasFocus());
}
