// The entry windows' base through a window made of its tables alone: which keys of a lookup field open its list
// and which move on, what a choice and a change do to the mark and the value label, and a save that fails in each
// way the write can fail: rolled back, told with the right title, the window usable with everything typed kept.
#include "entry/common/entrywindow.h"
#include "entry/common/testkit/demo.h"
#include "entry/common/testkit/doubles.h"
#include "platform/com/error.h"
#include "platform/forms/decor.h"
#include "platform/forms/textbox.h"

#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using entry::testkit::Opened;
using entry::testkit::settle;
using forms::TextBox;

// A code with its name shown beside it, a free remark and an order looked up by Enter alone.
class Probe : public entry::EntryWindow {
public:
  Probe() {
    refused = QStringLiteral("';,");
    code = greenText(QStringLiteral("txt"), 0, 100, 100, 2000);
    name = greenLabel(QStringLiteral("z"), QString(), 2200, 100, 3000);
    remark = greenText(QStringLiteral("txt"), 1, 100, 500, 2000);
    order = greenText(QStringLiteral("txt"), 2, 100, 900, 2000);
    watchText(code, 0, {name});
    watchText(remark);
    watchText(order);
    using entry::to;
    auto list = [this](TextBox* t, const QString& listName) {
      return [this, t, listName] { openList(QStringLiteral("SELECT 1"), {entry::likePattern(t->Text())}, listName); };
    };
    moves = {
        {.field = code, .next = to(remark), .previous = to(order), .lookup = list(code, QStringLiteral("Coduri"))},
        {.field = remark, .next = to(order), .previous = to(code)},
        {.field = order, .next = to(code), .previous = to(remark), .lookup = list(order, QStringLiteral("Comenzi")),
         .lookupOnEnterOnly = true},
    };
    setClientSize(6000, 1500);
  }
  TextBox *code, *remark, *order;
  forms::Label* name;

protected:
  void picked(const QString&, const QStringList& cells) override {
    code->setText(cells.value(0));
    name->setCaption(cells.value(1));
    code->DataChanged = false;
    remark->setFocus();
  }
};

struct Window : Opened<Probe> {
  Window() {
    auto* p = new Probe;
    p->Show();
    shown(p);
  }
};

TEST(EntryWindowBase, AMarkedLookupFieldOpensItsListOnAForwardKeyAndAnUnmarkedOneMovesOn) {
  struct Case {
    const char* what;
    int field;  // 0 code, 2 order
    bool marked;
    QString text;
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* list;  // the list opened; empty: none
    int focus;         // the field the focus is on after the key: 0 code, 1 remark, 2 order
  } cases[] = {
      {"Enter", 0, true, "AB/", 3, Qt::Key_Return, Qt::NoModifier, "Coduri", 0},
      {"Tab", 0, true, "AB/", 3, Qt::Key_Tab, Qt::NoModifier, "Coduri", 0},
      {"Down", 0, true, "AB/", 3, Qt::Key_Down, Qt::NoModifier, "Coduri", 0},
      {"Right at the end", 0, true, "AB/", 3, Qt::Key_Right, Qt::NoModifier, "Coduri", 0},
      {"Right inside the text", 0, true, "AB/", 1, Qt::Key_Right, Qt::NoModifier, "", 0},
      {"Shift+Tab goes back, marked or not", 0, true, "AB/", 3, Qt::Key_Tab, Qt::ShiftModifier, "", 2},
      {"a chosen code moves on", 0, false, "AB", 2, Qt::Key_Return, Qt::NoModifier, "", 1},
      {"Enter-only list: Tab moves on", 2, true, "CMD", 3, Qt::Key_Tab, Qt::NoModifier, "", 0},
      {"Enter-only list: Enter opens it", 2, true, "CMD", 3, Qt::Key_Return, Qt::NoModifier, "Comenzi", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Window win;
    TextBox* fields[] = {win.w->code, win.w->remark, win.w->order};
    TextBox* t = fields[k.field];
    win.type(t, k.text);
    t->DataChanged = k.marked;
    t->setCursorPosition(k.caret);
    win.key(t, k.key, k.modifiers);
    if (*k.list) {
      ASSERT_TRUE(win.children.grid);
      EXPECT_EQ(win.children.grid->list, k.list);
      EXPECT_EQ(win.children.grid->params, QVariantList{entry::likePattern(k.text)});
      EXPECT_FALSE(win.w->isEnabled()) << "disabled until the list answers";
      emit win.children.grid->ApasaEscape();
      settle();
      EXPECT_TRUE(win.w->isEnabled());
    } else {
      EXPECT_EQ(win.children.grids, 0);
    }
    EXPECT_EQ(win.focus(), fields[k.focus]);
    EXPECT_EQ(t->Text(), k.text);
  }
}

TEST(EntryWindowBase, AChoiceClearsTheMarkAndAChangeEmptiesTheValueLabelAndMarksAgain) {
  Window win;
  win.type(win.w->code, "S'T;E,F");  // the refused characters never get in
  EXPECT_EQ(win.w->code->Text(), "STEF");
  win.choose(win.w->code, "ȘTEF/", ";ȘTEFAN-01;Ștefan și fiii SRL");
  EXPECT_EQ(win.w->code->Text(), "ȘTEFAN-01");
  EXPECT_EQ(win.w->name->Caption(), "Ștefan și fiii SRL");
  EXPECT_FALSE(win.w->code->DataChanged);
  EXPECT_EQ(win.focus(), win.w->remark);
  // Enter on the chosen code moves on; a change marks it and empties what the choice showed.
  win.key(win.w->code, Qt::Key_Return);
  EXPECT_EQ(win.focus(), win.w->remark);
  EXPECT_EQ(win.children.grids, 1);
  win.type(win.w->code, "ȘTEFAN-02");
  EXPECT_TRUE(win.w->code->DataChanged);
  EXPECT_EQ(win.w->name->Caption(), "");
}

TEST(EntryWindowBase, AFailedSaveIsRolledBackToldAndKeepsWhatWasTyped) {
  ado::Connection* c = entry::testkit::demo::app();
  c->Execute("CREATE TABLE #Probe (Cod nvarchar(20))");
  struct Case {
    const char* what;
    std::function<void()> fails;  // after the row is written; none: the save goes through
    QString title;                // the window's title of a failure; empty: the base's
    const char* prompt;           // a part of the message; empty: none
    int icon;
    const char* shownTitle;
  } cases[] = {
      {"committed", {}, "", "", 0, ""},
      // the server's own text goes to the error log, never to the user
      {"the server refuses a statement", [c] { c->Execute("SELECT Cod FROM TabelInexistent"); }, "",
       "-2147217865 - Citirea datelor nu a reusit", 16, "EROARE!"},
      {"the window's own refusal", [] { throw entry::Refusal{"Acest document a fost sters!!", 16, "Inregistrare Stearsa"}; },
       "Eroare la salvare", "Acest document a fost sters!!", 16, "Inregistrare Stearsa"},
      {"a component's error", [] { throw com::Error(91, "Obiectul nu exista"); }, "Eroare la salvare",
       "91 - Obiectul nu exista", 16, "Eroare la salvare"},
      {"any other failure", [] { throw std::runtime_error("conexiune pierduta"); }, "", "conexiune pierduta", 16, "EROARE!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c->Execute("DELETE FROM #Probe");
    Window win;
    win.w->connection = c;
    if (!k.title.isEmpty()) win.w->saveErrorTitle = k.title;
    win.type(win.w->code, "ĂȘȚÎÂ-ăștîâ");
    win.type(win.w->remark, "o observație");
    bool disabledWhileWriting = false;
    const bool saved = win.w->saveInTransaction([&] {
      disabledWhileWriting = !win.w->isEnabled();
      c->Execute("INSERT INTO #Probe (Cod) VALUES (?)", {win.w->code->Text()});
      if (k.fails) k.fails();
    });
    EXPECT_TRUE(disabledWhileWriting);
    EXPECT_EQ(saved, !k.fails);
    EXPECT_EQ(c->TransactionLevel(), 0);
    EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM #Probe")->fields().Item(0).Value().toInt(), k.fails ? 0 : 1);
    EXPECT_TRUE(win.w->isEnabled());
    EXPECT_EQ(win.focus(), win.w->remark) << "the focus back where it was";
    EXPECT_EQ(win.w->code->Text(), "ĂȘȚÎÂ-ăștîâ");
    EXPECT_TRUE(win.w->code->DataChanged);
    EXPECT_EQ(win.w->remark->Text(), "o observație");
    if (!k.fails) {
      EXPECT_TRUE(win.messages.calls().isEmpty());
      continue;
    }
    ASSERT_EQ(win.messages.calls().size(), 1);
    EXPECT_TRUE(win.messages.last().prompt.contains(k.prompt, Qt::CaseInsensitive)) << win.messages.last().prompt.toStdString();
    EXPECT_EQ(win.messages.last().icon, k.icon);
    EXPECT_EQ(win.messages.last().title, k.shownTitle);
  }
  c->Execute("DROP TABLE #Probe");
}

}  // namespace
