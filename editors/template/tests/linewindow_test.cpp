// The line window over the goods line collection: moves, appends, inserts and deletes, the line
// limit, stock requests and the end of editing, as tables of (window, key) cases.
#include "editors/template/testkit/harness.h"

#include <gtest/gtest.h>

using namespace lines;
using namespace lines::testkit;

namespace {

constexpr int Esc = 27, PgUp = 33, PgDn = 34, End = 35, Home = 36, Up = 38, Down = 40, Ins = 45, Del = 46,
              NotPositive = 32;

const LineWindowSpec kGoods = LineWindowSpec::goods(21);

void emptyControl(Harness& h) {
  FakeLine& l = h.line(h.focusedLine);
  l.code.clear();
  l.name.clear();
  l.quantity = 0;
}

}  // namespace

TEST(LineWindow, MovesAppendsInsertsAndDeletes) {
  checkKeys(kGoods, {
    {.name = "Down on the last filled line appends an empty line and sends the focus to its code",
     .lines = 3, .focusLine = 3, .key = Down, .window = "1-4", .keys = "1-4", .focusControl = 4,
     .focusField = 0, .events = {"total 30"}, .checkEvents = true,
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(4)->Tip(), 100); }},
    {.name = "Down on control 21 showing the last line 21 moves the window", .lines = 21, .focusLine = 21,
     .key = Down, .window = "2-22", .keys = "1-22", .focusControl = 21, .susJos = true},
    {.name = "Up on line 1 of a filled line stays", .lines = 3, .focusLine = 1, .key = Up, .window = "1-3",
     .focusControl = 1, .susJos = true},
    {.name = "Up on an empty last line drops it", .lines = 3, .focusLine = 3, .key = Up, .window = "1-2",
     .keys = "1-2", .focusControl = 2, .setup = emptyControl},
    {.name = "Shift+Delete on the last of 5 lines", .lines = 5, .focusLine = 5, .field = 1, .key = Del,
     .shift = 1, .window = "1-4", .keys = "1-4", .focusControl = 4, .focusField = 0},
    {.name = "Shift+Delete on line 10 of 40 renumbers the window", .lines = 40, .focusLine = 10, .field = 1,
     .key = Del, .shift = 1, .window = "1-21", .keys = "1-39", .focusControl = 10, .focusField = 1,
     .verify = [](Harness& h) {
       EXPECT_EQ(h.line(10).code, "P11");
       EXPECT_EQ(h.line(21).code, "P22");
       EXPECT_EQ(h.collection.at(10)->CodProdus(), "P11");
     }},
    {.name = "Shift+Delete in a window at the end of 30 lines starts the window one line earlier",
     .lines = 30, .top = 10, .focusLine = 20, .field = 1, .key = Del, .shift = 1, .window = "9-29",
     .keys = "1-29", .focusControl = 11,
     .verify = [](Harness& h) { EXPECT_EQ(h.line(12).code, "P21"); }},
    {.name = "Shift+Delete on the only line empties it and keeps it", .lines = 1, .field = 0, .key = Del,
     .shift = 1, .window = "1", .keys = "1", .focusControl = 1, .focusField = 0,
     .events = {"stock release P1 1 0", "total 10", "total 0"}, .checkEvents = true,
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(1)->CodProdus(), "");
       EXPECT_TRUE(h.collection.SChange());
     }},
    {.name = "Insert on line 3 of 5", .lines = 5, .focusLine = 3, .key = Ins, .window = "1-6", .keys = "1-6",
     .focusControl = 3, .focusField = 0,
     .verify = [](Harness& h) {
       EXPECT_EQ(h.line(3).code, "");
       EXPECT_EQ(h.line(4).code, "P3");
       EXPECT_EQ(h.line(6).code, "P5");
     }},
    {.name = "Insert on control 21 empties it for the new line", .lines = 30, .top = 5, .focusLine = 25,
     .key = Ins, .window = "5-25", .keys = "1-31", .focusControl = 21, .focusField = 0,
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(26)->CodProdus(), "P25"); }},
  });
}

TEST(LineWindow, PagesHomeAndEnd) {
  checkKeys(kGoods, {
    {.name = "Page Up from a window at 30", .lines = 50, .top = 30, .focusLine = 35, .key = PgUp,
     .window = "10-30", .focusControl = 6, .susJos = true},
    {.name = "Page Up from a window at 22", .lines = 50, .top = 22, .focusLine = 22, .key = PgUp,
     .window = "2-22", .susJos = true},
    {.name = "Page Up from a window at 15", .lines = 50, .top = 15, .focusLine = 20, .key = PgUp,
     .window = "1-21", .susJos = true},
    {.name = "Page Up at the top on control 1", .lines = 5, .focusLine = 1, .key = PgUp, .window = "1-5",
     .focusControl = 1, .susJos = true},
    {.name = "Page Up on a line that is not filled", .lines = 50, .top = 30, .focusLine = 35, .key = PgUp,
     .window = "30-50", .focusControl = 6, .setup = emptyControl},
    {.name = "Page Down over 60 lines", .lines = 60, .focusLine = 4, .key = PgDn, .window = "22-42",
     .focusControl = 4, .susJos = true},
    {.name = "Page Down near the end shows the last page", .lines = 30, .focusLine = 4, .key = PgDn,
     .window = "10-30", .focusControl = 4, .susJos = true},
    {.name = "Page Down in a short document goes to its last line", .lines = 5, .focusLine = 2, .key = PgDn,
     .window = "1-5", .focusControl = 5, .susJos = true},
    {.name = "Home", .lines = 50, .top = 30, .focusLine = 40, .key = Home, .window = "1-21",
     .focusControl = 1, .susJos = true},
    {.name = "Home on a line that is not filled", .lines = 50, .top = 30, .focusLine = 40, .key = Home,
     .window = "30-50", .setup = emptyControl},
    {.name = "End from an empty line", .lines = 40, .focusLine = 3, .key = End, .window = "20-40",
     .focusControl = 21, .susJos = true, .setup = emptyControl},
  });
}

TEST(LineWindow, LineLimitComesBeforeAnyChange) {
  const auto limited = [](Harness& h) { h.driver->state.NrLiniiDoc = 6; };
  const QStringList told = {"total 60",
                            "tell: Ati depasit numarul admis de linii pentru a putea tipari corect documentul !!"};
  checkKeys(kGoods, {
    {.name = "Down on line 6 of 6", .lines = 6, .focusLine = 6, .field = 1, .key = Down, .window = "1-6",
     .keys = "1-6", .focusControl = 6, .focusField = 1, .events = told, .checkEvents = true, .setup = limited},
    {.name = "Insert on line 2 of 6", .lines = 6, .focusLine = 2, .field = 1, .key = Ins, .window = "1-6",
     .keys = "1-6", .focusControl = 2, .events = told, .checkEvents = true, .setup = limited,
     .verify = [](Harness& h) { EXPECT_EQ(h.line(2).code, "P2"); }},
    {.name = "A loaded document already past the limit grows no further", .lines = 8, .focusLine = 8,
     .key = Down, .keys = "1-8", .setup = limited},
  });
}

TEST(LineWindow, StockAndQuantities) {
  const auto typed = [](double q, double granted) {
    return [q, granted](Harness& h) {
      h.line(h.focusedLine).quantity = q;
      h.host.grant = [granted](double) { return granted; };
    };
  };
  checkKeys(kGoods, {
    {.name = "A quantity of 10 granted 7 shows 7", .lines = 3, .focusLine = 2, .key = Down, .shift = 1,
     .focusControl = 3, .events = {"stock ask P2 1 10", "total 90"}, .checkEvents = true,
     .setup = typed(10, 7),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.line(2).quantity, 7);
       EXPECT_EQ(h.collection.at(2)->Cantitate(), 7);
       EXPECT_EQ(h.collection.at(2)->ValoareNeta(), 70);
     }},
    {.name = "Granted 0 empties the line and puts the focus on its code", .lines = 3, .focusLine = 2,
     .key = Down, .shift = 1, .focusControl = 2, .focusField = 0, .setup = typed(10, 0),
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(2)->CodProdus(), "");
       EXPECT_EQ(h.collection.at(2)->ValoareNeta(), 0);
     }},
    {.name = "Document kind 2 asks no stock", .lines = 3, .focusLine = 2, .key = Down, .shift = 1,
     .events = {"total 30"}, .checkEvents = true,
     .setup = [](Harness& h) { h.driver->state.Ec = 2; }},
    {.name = "Shift+Down on a text line asks no stock and keeps the text", .lines = 3, .focusLine = 2,
     .field = 0, .key = Down, .shift = 1, .focusControl = 3, .events = {"total 20"}, .checkEvents = true,
     .setup = [](Harness& h) {
       h.document(3, 1, 2, 0, {2});
       h.host.grant = [](double) { return 0.0; };
     },
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(2)->tText(), "Text liber 2 ă î ș ț"); }},
    {.name = "Quantity not positive, answered No: back to the quantity", .lines = 3, .focusLine = 2,
     .field = 2, .key = NotPositive, .keys = "1-3", .focusControl = 2, .focusField = 2,
     .events = {"ask: Valoare Cantiate <= 0 ! Doriti stergerea liniei?"}, .checkEvents = true},
    {.name = "Quantity not positive, answered Yes: the line is deleted", .lines = 3, .focusLine = 2,
     .field = 2, .key = NotPositive, .window = "1-2", .keys = "1-2",
     .events = {"ask: Valoare Cantiate <= 0 ! Doriti stergerea liniei?", "stock release P2 1 0", "total 30"},
     .checkEvents = true, .setup = [](Harness& h) { h.host.answerYes = true; },
     .verify = [](Harness& h) { EXPECT_EQ(h.collection.at(2)->CodProdus(), "P3"); }},
  });
}

TEST(LineWindow, EscEndsTheEditing) {
  checkKeys(kGoods, {
    {.name = "Esc on an empty middle line does nothing", .lines = 3, .focusLine = 2, .key = Esc,
     .keys = "1-3", .events = {"total 20"}, .checkEvents = true, .setup = emptyControl,
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "Esc on the only empty line, answered No", .lines = 1, .key = Esc, .focusField = 0,
     .events = {"total 0", "ask: Doriti anularea documentului?"}, .checkEvents = true, .setup = emptyControl},
    {.name = "Esc on the only empty line, answered Yes cancels the document", .lines = 1, .key = Esc,
     .events = {"total 0", "ask: Doriti anularea documentului?", "escape"}, .checkEvents = true,
     .setup = [](Harness& h) {
       emptyControl(h);
       h.host.answerYes = true;
     },
     .verify = [](Harness& h) {
       EXPECT_EQ(h.collection.at(1)->tText(), "ANULAT");
       EXPECT_EQ(h.line(1).Text(), "ANULAT");
       EXPECT_FALSE(h.line(1).enabled);
     }},
    {.name = "Esc on an empty last line drops it and ends", .lines = 4, .focusLine = 4, .key = Esc,
     .window = "1-3", .keys = "1-3", .setup = emptyControl,
     .verify = [](Harness& h) { EXPECT_EQ(h.host.events.last(), "escape"); }},
    {.name = "Esc on a filled line ends and disables every line", .lines = 3, .focusLine = 2, .key = Esc,
     .events = {"total 30", "escape"}, .checkEvents = true,
     .verify = [](Harness& h) {
       for (int j = 1; j <= 21; ++j) EXPECT_FALSE(h.line(j).enabled);
     }},
  });
}

TEST(LineWindow, ViewOnlyMovesButChangesNothing) {
  const auto viewOnly = [](Harness& h) { h.driver->state.viewOnly = true; };
  checkKeys(kGoods, {
    {.name = "Down on the last line", .lines = 3, .focusLine = 3, .key = Down, .keys = "1-3",
     .focusControl = 3, .events = {}, .checkEvents = true, .setup = viewOnly},
    {.name = "Shift+Delete", .lines = 3, .focusLine = 2, .key = Del, .shift = 1, .keys = "1-3",
     .events = {}, .checkEvents = true, .setup = viewOnly},
    {.name = "Insert", .lines = 3, .focusLine = 2, .key = Ins, .keys = "1-3", .setup = viewOnly},
    {.name = "Page Down still moves", .lines = 60, .focusLine = 4, .key = PgDn, .window = "22-42",
     .susJos = true, .setup = viewOnly,
     .verify = [](Harness& h) { EXPECT_FALSE(h.collection.SChange()); }},
  });
}

TEST(LineWindow, ProductRequestReleasesTheReplacedProduct) {
  Harness h(kGoods);
  h.document(2, 1, 2, 0);
  h.line(2).quantity = 4;
  h.driver->requestProduct(2, "[Cod Produs] Like 'AB%'");
  EXPECT_EQ(h.host.events.join(" | "),
            "stock release P2 1 4 | total 10 | product [Cod Produs] Like 'AB%'");
  EXPECT_EQ(h.collection.at(2)->CodProdus(), "");
  EXPECT_EQ(h.collection.at(2)->Tip(), 100);
}

TEST(LineWindow, CurrentLineBeforeAnyFocusIsTheFirst) {
  Harness h(kGoods);
  EXPECT_EQ(h.driver->current(), 1);
}

TEST(LineWindow, NavigationOnlyListsMoveOverEveryLine) {
  const LineWindowSpec config = LineWindowSpec::navigationOnly(21);
  checkKeys(config, {
    {.name = "Down on the last line adds nothing", .lines = 5, .focusLine = 5, .key = Down, .keys = "1-5",
     .focusControl = 5, .susJos = true},
    {.name = "Page Up works on an empty line", .lines = 50, .top = 30, .focusLine = 35, .key = PgUp,
     .window = "10-30", .focusControl = 6, .susJos = true, .setup = emptyControl},
    {.name = "Home works on an empty line", .lines = 50, .top = 30, .focusLine = 40, .key = Home,
     .window = "1-21", .focusControl = 1, .susJos = true, .setup = emptyControl},
    {.name = "Down on control 21 scrolls and keeps the focus there", .lines = 30, .focusLine = 21, .key = Down,
     .window = "2-22", .focusControl = 21, .susJos = true},
    {.name = "Shift+Delete changes nothing", .lines = 5, .focusLine = 3, .key = Del, .shift = 1,
     .keys = "1-5", .events = {"total 50"}, .checkEvents = true},
    {.name = "Insert changes nothing", .lines = 5, .focusLine = 3, .key = Ins, .window = "1-5", .keys = "1-5"},
    {.name = "Esc on an empty only line ends without a question", .lines = 1, .key = Esc,
     .events = {"total 0", "escape"}, .checkEvents = true, .setup = emptyControl},
  });
}

TEST(LineWindow, FindsALineAndBringsItIntoView) {
  Harness h(kGoods);
  h.document(40);
  h.collection.at(33)->setDenumireProdus("Vin roșu sec Fetească Neagră");
  h.collection.at(12)->setCodProdus("VIN-12");
  struct Case { int start; bool byCode; const char* text; int found; QString window; int control; };
  const Case cases[] = {
      {1, false, "fetească", 33, "20-40", 14},  // among the last page
      {1, true, "vin-", 12, "12-32", 1},        // brought to the top
      {13, true, "VIN", 0, "", 0},              // no wrap-around
      {5, true, "", 5, "5-25", 1},              // an empty text matches at once
  };
  for (const Case& c : cases) {
    const int found = h.driver->findLine(c.start, c.byCode, c.text);
    EXPECT_EQ(found, c.found) << c.text;
    if (found == 0) continue;
    EXPECT_EQ(h.driver->bringIntoView(found), c.control) << c.text;
    EXPECT_EQ(h.window(), c.window) << c.text;
  }
}

namespace {

// A hook that leaves its name among the host's events.
void mark(LineWindow& w, const QString& what) {
  QVariantList args;
  w.host().notify(what, args);
}

}  // namespace

TEST(LineWindow, EndEditingWithoutAQuestion) {
  LineWindowSpec ending = kGoods;
  ending.esc = EscPolicy::EndEditing;
  LineWindowSpec open = ending;
  open.lockOnEscape = false;
  checkKeys(ending, {
    {.name = "The only line empty: ends, every line stays editable", .lines = 1, .key = Esc, .keys = "1",
     .events = {"total 0", "escape"}, .checkEvents = true, .setup = emptyControl,
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "An empty last line is dropped, then the lines lock", .lines = 4, .focusLine = 4, .key = Esc,
     .window = "1-3", .keys = "1-3", .setup = emptyControl,
     .verify = [](Harness& h) { EXPECT_FALSE(h.line(1).enabled); }},
  });
  checkKeys(open, {
    {.name = "lockOnEscape off: a filled line ends and nothing locks", .lines = 3, .focusLine = 2, .key = Esc,
     .events = {"total 30", "escape"}, .checkEvents = true,
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(2).enabled); }},
  });
}

TEST(LineWindow, HooksComeAtTheirSteps) {
  LineWindowSpec s = kGoods;
  s.esc = EscPolicy::EndEditing;
  s.stock = StockPolicy::None;
  s.hooks.beforeKey = [](LineWindow& w, int, int& K, int& S, int) {
    if (K == 83 && S == 4) {  // a key the editor turns into Esc
      K = 27;
      S = 0;
    }
    if (K == 67 && S == 4) {  // a key the editor takes whole
      mark(w, "taken");
      return true;
    }
    return false;
  };
  s.hooks.afterWriteBack = [](LineWindow& w, int, int K) {
    if (K != 33) return false;
    mark(w, "refused");
    return true;
  };
  s.hooks.removing = [](LineWindow& w, int p) { mark(w, QStringLiteral("removing %1 of %2").arg(p).arg(w.store().count())); };
  s.hooks.inserting = [](LineWindow& w, int p) { mark(w, QStringLiteral("inserting %1 of %2").arg(p).arg(w.store().count())); };
  s.hooks.escapeGuard = [](LineWindow& w, int) { return w.store().count() != 5; };
  s.hooks.escapeChecks = [](LineWindow& w, int I) {
    mark(w, QStringLiteral("checks %1 of %2").arg(I).arg(w.store().count()));
    return w.store().count() != 2;
  };
  checkKeys(s, {
    {.name = "A key turned into Esc ends the editing", .lines = 3, .focusLine = 2, .key = 83, .shift = 4,
     .events = {"total 30", "checks 2 of 3", "escape"}, .checkEvents = true},
    {.name = "A key taken whole", .lines = 3, .focusLine = 2, .key = 67, .shift = 4, .events = {"taken"},
     .checkEvents = true},
    {.name = "Refused after the write-back: the window stays", .lines = 50, .top = 30, .focusLine = 35,
     .key = PgUp, .window = "30-50", .events = {"total 500", "refused"}, .checkEvents = true},
    {.name = "Removing is told before the line goes", .lines = 5, .focusLine = 3, .key = Del, .shift = 1,
     .keys = "1-4", .events = {"total 50", "removing 3 of 5"}, .checkEvents = true},
    {.name = "Inserting is told before the line comes", .lines = 5, .focusLine = 3, .key = Ins, .keys = "1-6",
     .events = {"total 50", "inserting 3 of 5"}, .checkEvents = true},
    {.name = "The guard keeps the editing going", .lines = 5, .focusLine = 3, .key = Esc,
     .events = {"total 50"}, .checkEvents = true},
    {.name = "The checks come after the empty last line was dropped, on the line above it", .lines = 3,
     .focusLine = 3, .key = Esc, .keys = "1-2", .events = {"total 20", "checks 2 of 2"}, .checkEvents = true,
     .setup = emptyControl},
  });
}

// The policies an editor adds to the goods window: stock per product kind, document kinds in which
// the lines are fixed, cost-centre notices, Alt keys, a check of the line just written back, and
// the host keeping the editing on after Esc.
TEST(LineWindow, PoliciesAnEditorAdds) {
  LineWindowSpec config = LineWindowSpec::goods(16);
  config.stock = StockPolicy::PerLine;
  config.movesStock = [](int Ec, int kind) { return Ec == 9 && kind == 1; };
  config.edit.noInsertKinds = {12};
  config.edit.noRemoveKinds = {12};
  config.edit.centreNotices = true;
  config.altKeys = {{68, [](LineWindow& w, int i) {
                     w.host().tell(QStringLiteral("Alt+D %1").arg(w.line(i).Count()));
                     return true;
                   }},
                  {80, [](LineWindow&, int) { return false; }}};
  config.checkWritten = [](LineWindow& w, int i, int key) {
    if (key != 65) return true;
    w.host().tell("refused");
    w.line(i).FocusOn(4);
    return false;
  };
  const auto kinds = [](int Ec, int kindOfLine2) {
    return [=](Harness& h) {
      h.driver->state.Ec = Ec;
      for (int k = 1; k <= h.collection.Count(); ++k) h.collection.at(k)->setTip(k == 2 ? kindOfLine2 : 1);
    };
  };
  checkKeys(config, {
    {.name = "a stocked product asks with its line", .lines = 3, .focusLine = 2, .key = Down, .shift = 1,
     .events = {"stock ask P2 1 1", "total 30"}, .checkEvents = true, .setup = kinds(9, 1)},
    {.name = "a service asks nothing", .lines = 3, .focusLine = 2, .key = Down, .shift = 1,
     .events = {"total 30"}, .checkEvents = true, .setup = kinds(9, 5)},
    {.name = "a kind that moves no stock asks nothing", .lines = 3, .focusLine = 2, .key = Down, .shift = 1,
     .events = {"total 30"}, .checkEvents = true, .setup = kinds(2, 1)},
    {.name = "Insert tells the cost centres, then inserts", .lines = 3, .focusLine = 2, .field = 1, .key = Ins,
     .keys = "1-4", .events = {"total 30", "centre -2 2"}, .checkEvents = true, .setup = kinds(9, 1)},
    {.name = "Insert past the limit is refused before the cost centres hear of it", .lines = 3, .focusLine = 2,
     .field = 1, .key = Ins, .keys = "1-3", .focusField = 1,
     .events = {"total 30", "tell: " + QString(texts::kLimit)}, .checkEvents = true,
     .setup = [&](Harness& h) {
       kinds(9, 1)(h);
       h.driver->state.NrLiniiDoc = 3;
     }},
    {.name = "Shift+Delete tells the cost centres and deletes", .lines = 3, .focusLine = 2, .field = 1,
     .key = Del, .shift = 1, .keys = "1-2",
     .events = {"stock release P2 1 0", "total 30", "centre -1 2"}, .checkEvents = true, .setup = kinds(9, 1)},
    {.name = "kind 12: Shift+Delete and Insert change no line", .lines = 3, .focusLine = 2, .field = 1,
     .key = Del, .shift = 1, .keys = "1-3", .setup = kinds(12, 1)},
    {.name = "kind 12: Insert", .lines = 3, .focusLine = 2, .field = 1, .key = Ins, .keys = "1-3",
     .setup = kinds(12, 1)},
    {.name = "an Alt key the editor finishes", .lines = 3, .focusLine = 2, .field = 1, .key = 68, .shift = 4,
     .events = {"tell: Alt+D 2"}, .checkEvents = true},
    {.name = "an Alt key that goes on like any other", .lines = 3, .focusLine = 2, .field = 1, .key = 80,
     .shift = 4, .events = {"total 30"}, .checkEvents = true},
    {.name = "a refused line keeps the focus", .lines = 3, .focusLine = 2, .field = 4, .key = 65,
     .focusControl = 2, .focusField = 4, .events = {"total 30", "tell: refused"}, .checkEvents = true},
    {.name = "Esc answered: the editing goes on", .lines = 3, .focusLine = 2, .field = 1, .key = Esc,
     .focusControl = 2, .focusField = 0, .events = {"total 30", "escape"}, .checkEvents = true,
     .setup = [](Harness& h) { h.host.keepEditing = true; },
     .verify = [](Harness& h) { EXPECT_TRUE(h.line(1).enabled); }},
    {.name = "Esc: the lines wait", .lines = 3, .focusLine = 2, .field = 1, .key = Esc,
     .verify = [](Harness& h) { EXPECT_FALSE(h.line(1).enabled); }},
  });
}
