// The filter window as the user meets it, offscreen through the forms kit, on the cake maker's company:
// its defaults, the change rules, the keys, the pick lists and their prefix search, the refusals, and the
// way from a picked cake to its network.
#include "fixture.h"
#include "session.h"

#include "network/program/filterwindow.h"
#include "platform/forms/dates.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/decor.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/fakemessages.h"

#include <QMdiArea>
#include <QTest>

using namespace network;

namespace {

// The program started on a working date with the filter window active.
struct FilterWindow {
  outside::FakeMessages messages;
  ProgramUnderTest t;
  frmFiltreaza* w = nullptr;
  explicit FilterWindow(const QDate& working = QDate(fixture::year(), 3, 31)) {
    fixture::catalog();
    t.start(fixture::schema(), working);
    w = t.p.filter();
    QApplication::setActiveWindow(t.p.frame());
    EXPECT_TRUE(QTest::qWaitForWindowActive(t.p.frame()));
  }
  forms::TextBox* text(const QString& name) { return w->as<forms::TextBox>(name); }
  forms::ComboBox* combo(const QString& name) { return w->as<forms::ComboBox>(name); }
  forms::FlexGrid* grid() { return w->as<forms::FlexGrid>("Grid"); }
  forms::Frame* pick() { return w->as<forms::Frame>("fraGrid"); }
  QString focus() { return w->controls().focused(); }
  void key(const QString& control, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w->control(control), k, m);
  }
  // Types into a field: key by key where the test's keyboard has the letters, else set as an input method does.
  void type(const QString& field, const QString& typed) {
    bool ascii = true;
    for (QChar ch : typed) ascii = ascii && ch.unicode() < 128;
    if (ascii) QTest::keyClicks(text(field), typed);
    else text(field)->insert(typed);
  }
  // Types into a lookup field and presses Enter: the pick list opens or a message comes.
  void lookUp(const QString& field, const QString& typed) {
    text(field)->SetFocus();
    text(field)->setText(QString());
    type(field, typed);
    key(field, Qt::Key_Return);
  }
  // The pick list's rows as "cell | cell" from the statement's first column on.
  QStringList rows() {
    QStringList out;
    for (int r = 1; r < grid()->Rows(); ++r) {
      QStringList cells;
      for (int c = 1; c < grid()->Cols(); ++c) cells << grid()->TextMatrix(r, c);
      out << cells.join(" | ");
    }
    return out;
  }
  // Picks the row whose first cell is `first` with Enter.
  void pickRow(const QString& first) {
    for (int r = 1; r < grid()->Rows(); ++r)
      if (grid()->TextMatrix(r, 1) == first) {
        grid()->setRow(r);
        key("Grid", Qt::Key_Return);
        return;
      }
    ADD_FAILURE() << "no row " << first.toStdString() << " in " << rows().join("\n").toStdString();
  }
  QString chosen() {
    const Program& p = t.p;
    return QStringList{p.ChosenProductCode, p.ChosenClientCode, p.ChosenAgentCode, p.ChosenDepotCode}.join("/");
  }
};

}  // namespace

TEST(OrderNetworkFilter, OpensWithTheMonthAheadAndTheThreeProductionOrderKinds) {
  FilterWindow f(QDate(fixture::year(), 1, 31));
  EXPECT_EQ(f.w->Caption(), "Filtreaza Date");
  EXPECT_TRUE(f.w->isVisible());
  const int y = fixture::year();
  const QDate endOfFebruary = QDate(y, 3, 1).addDays(-1);
  const QList<QPair<QString, QDate>> dates = {{"DeLaCCE", {y, 1, 1}}, {"LaCCE", {y, 1, 31}}, {"DeLaCCL", {y, 1, 1}},
                                              {"LaCCL", endOfFebruary},  {"DeLaCP", {y, 1, 1}}, {"LaCP", {y, 1, 31}},
                                              {"delaCPL", {y, 1, 1}},    {"laCPL", endOfFebruary}};
  for (const auto& [picker, day] : dates) {
    SCOPED_TRACE(picker.toStdString());
    EXPECT_EQ(f.w->as<forms::DatePicker>(picker)->Value(), day);
    EXPECT_EQ(f.w->as<forms::DatePicker>(picker)->CustomFormat(), "dd/MMM/yy");
  }
  const auto entries = [&f](const QString& c) {
    QStringList out;
    for (int i = 0; i < f.combo(c)->ListCount(); ++i) out << f.combo(c)->List(i);
    return out.join(" | ") + " @" + QString::number(f.combo(c)->ListIndex());
  };
  EXPECT_EQ(entries("cmbTipCC"), "Toate comenzile | Cu rezervare de marfa | Fara rezervare de marfa @0");
  EXPECT_EQ(entries("cmbTipCP"), "Toate comenzile | Repartizate comenzilor de clienti | Nerepartizate comenzilor de clienti @0");
  // The drop button only while the list has the focus.
  EXPECT_EQ(f.combo("cmbTipCC")->ShowDropButtonWhen(), 1);
  EXPECT_EQ(f.combo("cmbTipCP")->ShowDropButtonWhen(), 1);
  // Frames and labels as laid out; the pick list hidden below the visible area.
  const QList<QPair<QString, QString>> captions = {
      {"frmProduse", "Filtrare Produse"}, {"frmCC", "Filtrare Comenzi Clienti"}, {"frmClient", "Filtrare Clienti"},
      {"Frame1", "Alte Filtrari"}, {"Frame3", "Filtrare Comenzi"},
      {"frmCP", "Filtrare Comenzi de Productie Aflate in Executie"}, {"fraGrid", "Alege Produse"}};
  for (const auto& [frame, caption] : captions) EXPECT_EQ(f.w->controls().caption(frame), caption);
  EXPECT_EQ(f.w->controls().caption("lblCodProdus"), "Denumire  Produs:");
  EXPECT_EQ(f.w->controls().caption("lblDeLaCCL"), "Data livrarii intre:");
  // Each field's label inside its frame and ending before the field, so none is cut.
  for (const QString field : {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus", "txtTipClient", "txtCatClient",
                               "txtCodClient", "txtCodAgent", "cmbDepozit", "cmbTipCC", "txtCC", "cmbTipCP", "txtCP"}) {
    SCOPED_TRACE(field.toStdString());
    const QWidget* label = f.w->control("lbl" + field.mid(3));
    ASSERT_TRUE(label);
    EXPECT_GE(label->x(), 0);
    EXPECT_LE(label->x() + label->width(), f.w->control(field)->x());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(f.w->controls().caption("lbl" + field.mid(3))));
  }
  EXPECT_FALSE(f.pick()->isVisible());
  // It opens with its left edge in view, whatever the screen's width (the frame's area not scrolled past it).
  QMdiArea* area = f.t.p.frame()->area();
  EXPECT_GE(f.w->mapTo(area->viewport(), QPoint()).x(), 0);
  EXPECT_TRUE(area->viewport()->rect().contains(f.w->control("txtTipClient")->mapTo(area->viewport(), QPoint())));
  EXPECT_EQ(f.text("txtCodProdus")->MaxLength(), 30);
  EXPECT_EQ(f.chosen(), "///");
}

TEST(OrderNetworkFilter, ChangesEmptyTheFieldsAndCodesThatHangOnThem) {
  FilterWindow f;
  const QStringList texts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus", "txtTipClient",
                             "txtCatClient", "txtCodClient", "txtCodAgent", "cmbDepozit", "txtCC", "txtCP"};
  // Every field filled and every code chosen, then one change; what is left shows.
  const auto fill = [&] {
    for (const QString& t : texts) f.text(t)->setText("x" + t.mid(3, 3));
    for (const auto& [slot, code] : {std::pair{QString("ChosenProductCode"), fixture::kTort}, {"ChosenClientCode", "C1"},
                                     {"ChosenAgentCode", "3"}, {"ChosenDepotCode", "12"}})
      f.w->controller().setChosen(slot, code);
    Program& p = f.t.p;
    p.ChosenProductCode = fixture::kTort, p.ChosenClientCode = "C1", p.ChosenAgentCode = "3", p.ChosenDepotCode = "12";
  };
  const auto emptied = [&] {
    QStringList out;
    for (const QString& t : texts)
      if (f.text(t)->Text().isEmpty()) out << t;
    for (const auto& [slot, code] : {std::pair{QString("produs"), f.t.p.ChosenProductCode}, {"client", f.t.p.ChosenClientCode},
                                     {"agent", f.t.p.ChosenAgentCode}, {"depozit", f.t.p.ChosenDepotCode}})
      if (code.isEmpty()) out << slot;
    return out.join(" ");
  };
  struct Case {
    QString change;  // a field (typed one character more) or "cmbTipCC=1"
    QString left;    // what is empty afterwards
  };
  const Case cases[] = {
      {"txtTipProdus", "txtGrupaProdus txtSubGrupaProdus txtCodProdus produs"},
      {"txtGrupaProdus", "txtSubGrupaProdus txtCodProdus produs"},
      {"txtSubGrupaProdus", "txtCodProdus produs"},
      {"txtCodProdus", "produs"},
      {"txtTipClient", "txtCodClient client"},
      {"txtCatClient", "txtCodClient client"},
      {"txtCodClient", "client"},
      {"txtCodAgent", "agent"},
      {"cmbDepozit", "depozit"},
      {"txtCC", ""},
      {"txtCP", ""},
      {"cmbTipCC=1", "txtCC txtCP"},
      {"cmbTipCP=2", "txtCP"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change.toStdString());
    f.combo("cmbTipCC")->setListIndex(0);
    f.combo("cmbTipCP")->setListIndex(0);
    fill();
    ASSERT_EQ(emptied(), "");
    if (k.change.contains(u'=')) {
      f.combo(k.change.left(8))->SetFocus();
      f.combo(k.change.left(8))->setListIndex(k.change.mid(9).toInt());
    } else {
      f.text(k.change)->SetFocus();
      QTest::keyClick(f.text(k.change), Qt::Key_End);
      QTest::keyClicks(f.text(k.change), "z");
      EXPECT_TRUE(f.text(k.change)->DataChanged);
    }
    EXPECT_EQ(emptied(), k.left);
  }
}

TEST(OrderNetworkFilter, KeysMoveAsTheTableSays) {
  FilterWindow f;
  struct Case {
    QString field;
    QString typed;  // text typed first (not picked), "" for none; "=text" set and focused anew
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString focus;  // where the focus is afterwards
    QString text;   // the field's text afterwards
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
  const Case cases[] = {
      {"txtTipProdus", "", Qt::Key_Tab, none, "txtGrupaProdus", ""},
      {"txtTipProdus", "", Qt::Key_Tab, shift, "txtGrupaProdus", ""},   // Shift is not looked at
      {"txtTipProdus", "", Qt::Key_Backtab, shift, "txtGrupaProdus", ""},
      {"txtTipProdus", "", Qt::Key_Up, none, "txtCP", ""},
      {"txtCodProdus", "", Qt::Key_Down, none, "txtTipClient", ""},
      {"cmbDepozit", "", Qt::Key_Tab, none, "DeLaCCE", ""},
      {"txtCC", "", Qt::Key_Tab, none, "DeLaCP", ""},
      {"txtCC", "", Qt::Key_Up, none, "cmbTipCC", ""},
      {"txtCP", "", Qt::Key_Tab, none, "txtTipProdus", ""},
      {"txtCP", "", Qt::Key_Up, none, "cmbTipCP", ""},
      // Entering a filled field selects it all from 0: Left goes back at once, Right only moves the caret.
      {"txtCatClient", "=HORECA", Qt::Key_Left, none, "txtTipClient", "HORECA"},
      {"txtCatClient", "=HORECA", Qt::Key_Right, none, "txtCatClient", "HORECA"},
      // Typed and never picked: the first move empties the field and stays.
      {"txtCodClient", "Hotel", Qt::Key_Tab, none, "txtCodClient", ""},
      {"cmbDepozit", "Braș", Qt::Key_Up, none, "cmbDepozit", ""},
      {"txtCodAgent", "Ște", Qt::Key_Down, none, "txtCodAgent", ""},
      // The kind lists and the dates.
      {"cmbTipCC", "", Qt::Key_Tab, none, "txtCC", ""},
      {"cmbTipCC", "", Qt::Key_Return, none, "txtCC", ""},
      {"cmbTipCC", "", Qt::Key_Left, none, "LaCCL", ""},
      {"cmbTipCC", "", Qt::Key_Up, none, "LaCCL", ""},
      {"cmbTipCP", "", Qt::Key_Right, none, "txtCP", ""},
      {"cmbTipCP", "", Qt::Key_Left, none, "laCPL", ""},
      {"DeLaCCE", "", Qt::Key_Return, none, "LaCCE", ""},
      {"LaCCL", "", Qt::Key_Return, none, "cmbTipCC", ""},
      {"delaCPL", "", Qt::Key_Return, none, "laCPL", ""},
      {"laCPL", "", Qt::Key_Return, none, "cmbTipCP", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.field + " " + QKeySequence(QKeyCombination(k.mods, k.key)).toString()).toStdString());
    QWidget* w = f.w->control(k.field);
    auto* t = qobject_cast<forms::TextBox*>(w);
    if (t) {
      t->setText(k.typed.startsWith('=') ? k.typed.mid(1) : QString());
      t->DataChanged = false;
    }
    f.text("txtTipProdus")->SetFocus();  // from elsewhere, so that entering selects
    if (t) t->SetFocus();
    else forms::Control::of(w)->SetFocus();
    if (t && !k.typed.isEmpty() && !k.typed.startsWith('=')) f.type(k.field, k.typed);
    QTest::keyClick(w, k.key, k.mods);
    EXPECT_EQ(f.focus(), k.focus);
    if (t) {
      EXPECT_EQ(t->Text(), k.text);
    }
  }
  // The field with the focus turns dark grey, black again when it is left; so do the kind lists.
  f.text("txtTipClient")->SetFocus();
  EXPECT_EQ(f.text("txtTipClient")->BackColor(), 0x00404040u);
  f.combo("cmbTipCC")->SetFocus();
  EXPECT_EQ(f.text("txtTipClient")->BackColor(), 0u);
  EXPECT_EQ(f.combo("cmbTipCC")->BackColor(), 0x00404040u);
}

TEST(OrderNetworkFilter, EachListPicksIntoItsFieldAndMovesOn) {
  FilterWindow f;
  struct Case {
    QString field, typed;
    QString caption;    // the pick frame's
    QStringList rows;   // the list shown
    QString pick;       // first cell of the row picked
    QString text;       // the field afterwards
    QString chosen;     // product/client/agent/depot codes afterwards
    QString focus;
  };
  const Case cases[] = {
      {"txtTipProdus", "PRODUSE", "Tipuri Produse", {"PRODUSE FINITE | Produse Finite", "PRODUSE ÎN LUCRU | Produse Finite"},
       "PRODUSE FINITE", "PRODUSE FINITE", "///", "txtGrupaProdus"},
      {"txtGrupaProdus", "", "Grupa Produs", {"COFETĂRIE | Cofetărie și patiserie"}, "COFETĂRIE", "COFETĂRIE", "///",
       "txtSubGrupaProdus"},
      {"txtCodProdus", "Tort/", "Coduri Produse", {fixture::kTort + " | " + fixture::kLongCakeName}, fixture::kTort,
       fixture::kLongCakeName.left(30), fixture::kTort + "///", "txtTipClient"},
      {"txtCodClient", "", "Clienti", {"C2 | Ana Ionescu-Pîrvu", "C1 | Hotel „Țara Bârsei” SRL"}, "C1",
       "Hotel „Țara Bârsei” SRL", fixture::kTort + "/C1//", "txtCodAgent"},
      {"txtCodAgent", "", "Agenti", {"4 | Ioana Țîru", "3 | Ștefan Mureșan"}, "3", "Ștefan Mureșan",
       fixture::kTort + "/C1/3/", "cmbDepozit"},
      {"cmbDepozit", "Depozit/", "Depozite", {"12 | Depozit Brașov – cofetărie"}, "12", "Depozit Brașov – cofetărie",
       fixture::kTort + "/C1/3/12", "DeLaCCE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field.toStdString());
    f.lookUp(k.field, k.typed);
    ASSERT_TRUE(f.pick()->isVisible()) << f.messages.prompts().join("|").toStdString();
    EXPECT_EQ(f.pick()->Caption(), k.caption);
    EXPECT_EQ(f.focus(), "Grid");
    EXPECT_NEAR(f.pick()->Left(), 150, 15);
    EXPECT_NEAR(f.pick()->Top(), 100, 15);
    EXPECT_EQ(f.rows(), k.rows);
    f.pickRow(k.pick);
    EXPECT_FALSE(f.pick()->isVisible());
    EXPECT_EQ(f.text(k.field)->Text(), k.text);
    EXPECT_FALSE(f.text(k.field)->DataChanged);
    EXPECT_EQ(f.chosen(), k.chosen);
    EXPECT_EQ(f.focus(), k.focus);
  }
  EXPECT_TRUE(f.messages.calls().isEmpty()) << f.messages.prompts().join("|").toStdString();
}

TEST(OrderNetworkFilter, OrderListsShowWhatIsStillOpenAndTheKindsNarrowThem) {
  FilterWindow f;
  const QString y = QString::number(fixture::year());
  // Client orders: the cream reserved 5, of which 2 are in production; the sponge 2 not reserved.
  f.lookUp("txtCC", "");
  ASSERT_TRUE(f.pick()->isVisible()) << f.messages.prompts().join("|").toStdString();
  EXPECT_EQ(f.pick()->Caption(), "Comenzi Clienti");
  QStringList shown = f.rows();
  shown.sort();
  EXPECT_EQ(shown, QStringList({"02/03/" + y + " | 20/03/" + y + " | CMD 8 | 2 | C1 Hotel „Țara Bârsei” SRL | BLAT Blat de pandișpan",
                                   "02/03/" + y + " | 20/03/" + y + " | CMD 8 | 3 | C1 Hotel „Țara Bârsei” SRL | CREMĂ Cremă de frișcă"}));
  EXPECT_NEAR(f.pick()->Width(), 11200, 15);
  f.pickRow("02/03/" + y);
  EXPECT_EQ(f.text("txtCC")->Text(), "CMD 8");
  EXPECT_EQ(f.focus(), "DeLaCP");

  // Production orders by the three kinds; the list stays 9700 wide.
  struct Case {
    int kind;
    QStringList orders;
  };
  for (const Case& k : {Case{0, {"CP 2", "CP 5", "CP 1"}}, Case{1, {"CP 5"}}, Case{2, {"CP 1"}}}) {
    SCOPED_TRACE(k.kind);
    f.combo("cmbTipCP")->setListIndex(k.kind);
    f.lookUp("txtCP", "");
    ASSERT_TRUE(f.pick()->isVisible()) << f.messages.prompts().join("|").toStdString();
    QStringList orders;
    for (int r = 1; r < f.grid()->Rows(); ++r) orders << f.grid()->TextMatrix(r, 3);
    EXPECT_EQ(orders, k.orders);
    EXPECT_NEAR(f.pick()->Width(), 9700, 15);
    f.key("Grid", Qt::Key_Escape);
    EXPECT_FALSE(f.pick()->isVisible());
    EXPECT_EQ(f.focus(), "txtCP");
  }
  // Choosing another client-order kind empties both numbers, another production-order kind only its own.
  f.text("txtCP")->setText("CP 5");
  f.combo("cmbTipCP")->setListIndex(0);
  EXPECT_EQ(f.text("txtCP")->Text(), "");
  EXPECT_EQ(f.text("txtCC")->Text(), "CMD 8");
  f.text("txtCP")->setText("CP 5");
  f.combo("cmbTipCC")->setListIndex(1);
  EXPECT_EQ(f.text("txtCC")->Text(), "");
  EXPECT_EQ(f.text("txtCP")->Text(), "");
  // A later list keeps the width the order lists left.
  f.lookUp("txtTipClient", "");
  EXPECT_NEAR(f.pick()->Width(), 9700, 15);
}

TEST(OrderNetworkFilter, PrefixSearchAndListsThatFindNothing) {
  FilterWindow f;
  f.lookUp("txtCodClient", "");
  ASSERT_TRUE(f.pick()->isVisible());
  f.grid()->setCol(2);
  QTest::keyClicks(f.grid(), "H");
  EXPECT_EQ(f.pick()->Caption(), "Clienti - H");
  EXPECT_EQ(f.rows(), QStringList{"C1 | Hotel „Țara Bârsei” SRL"});
  QTest::keyClicks(f.grid(), "o");
  EXPECT_EQ(f.pick()->Caption(), "Clienti - Ho");
  QTest::keyClicks(f.grid(), "q");  // nothing starts so: the whole list again, the caption the list's tag
  EXPECT_EQ(f.pick()->Caption(), "Clienti");
  EXPECT_EQ(f.rows().size(), 2);
  f.key("Grid", Qt::Key_Escape);
  EXPECT_EQ(f.focus(), "txtCodClient");

  f.lookUp("txtTipProdus", "");
  ASSERT_TRUE(f.pick()->isVisible());
  QTest::keyClicks(f.grid(), "Z");
  EXPECT_EQ(f.pick()->Caption(), "Tip Produs");  // the tag, not the list's caption
  f.key("Grid", Qt::Key_Escape);

  // Nothing found: the message titled with the list's name; the text and the focus stay.
  struct Case {
    QString field, typed, title;
  };
  for (const Case& k : {Case{"txtTipProdus", "ZZ", "Tipuri Produse"}, Case{"txtCodClient", "Hanul/", "Clienti"},
                        Case{"txtCodProdus", "Făină/", "Coduri Produse"}}) {
    SCOPED_TRACE(k.field.toStdString());
    const int before = f.messages.calls().size();
    f.lookUp(k.field, k.typed);
    ASSERT_EQ(f.messages.calls().size(), before + 1);
    EXPECT_EQ(f.messages.last().prompt, "Nu s-au gasit inregistrari!");
    EXPECT_EQ(f.messages.last().title, k.title);
    EXPECT_EQ(f.messages.last().icon, 16);
    EXPECT_FALSE(f.pick()->isVisible());
    EXPECT_EQ(f.text(k.field)->Text(), k.typed);
    EXPECT_EQ(f.focus(), k.field);
  }
}

TEST(OrderNetworkFilter, ThePickedCakeBuildsItsNetworkAndAnEditedPickIsRefused) {
  FilterWindow f;
  f.lookUp("txtCodProdus", "Tort/");
  ASSERT_TRUE(f.pick()->isVisible()) << f.messages.prompts().join("|").toStdString();
  f.pickRow(fixture::kTort);
  // Edited by one character after the pick: no product any more.
  f.text("txtCodProdus")->SetFocus();
  QTest::keyClick(f.text("txtCodProdus"), Qt::Key_End);
  QTest::keyClick(f.text("txtCodProdus"), Qt::Key_Backspace);
  f.t.choose("O&rderNetwork");
  EXPECT_EQ(f.messages.last().prompt, "Alegeti un produs!");
  EXPECT_EQ(f.messages.last().title, "Atentie!");
  EXPECT_EQ(f.messages.last().icon, 64);
  EXPECT_EQ(f.focus(), "txtCodProdus");
  EXPECT_FALSE(f.t.p.analysisLoaded());

  f.lookUp("txtCodProdus", "Tort/");
  f.pickRow(fixture::kTort);
  f.t.choose("O&rderNetwork");
  EXPECT_FALSE(f.w->isVisible());
  EXPECT_TRUE(f.t.p.analysis()->isVisible());
  EXPECT_EQ(f.t.p.AllNetwork.AllNodes.size(), 12);
  EXPECT_EQ(f.t.p.AllNetwork.node("Fn")->Distance, 1.5);
  EXPECT_TRUE(f.t.p.AllNetwork.link("BLAT-TORT-ȘĂ")->Critical);
  // Back to the filters: as they were left.
  f.t.choose("Filtreaza &Date");
  EXPECT_TRUE(f.w->isVisible());
  EXPECT_EQ(f.text("txtCodProdus")->Text(), fixture::kLongCakeName.left(30));
  EXPECT_EQ(f.t.p.ChosenProductCode, fixture::kTort);
  EXPECT_EQ(f.w->as<forms::DatePicker>("laCPL")->Value(), QDate(fixture::year(), 4, 30));
}
