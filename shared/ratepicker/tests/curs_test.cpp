// The rate picker's window: the rate shown, accepting, leaving, its keys, and a read that brings
// no rate.
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "shared/ratepicker/clscurs.h"
#include "shared/ratepicker/curs.h"
#include "shared/ratepicker/tests/ratefixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A caller that records the picker's events.
struct Caller {
  std::unique_ptr<clsCurs> picker = std::make_unique<clsCurs>();
  std::vector<QString> events;
  Caller() {
    QObject::connect(picker.get(), &clsCurs::FaUnload, [this] { events.push_back("FaUnload"); });
    QObject::connect(picker.get(), &clsCurs::IesireCuCurs, [this](double v) { events.push_back(QString("Curs %1").arg(v)); });
  }
  Curs* open(const QString& currency, QDate day = ratefixture::kDay) {
    picker->SetazaGrid(ratefixture::company(), currency, day.startOfDay());
    Curs* w = clsCurs::window();
    EXPECT_NE(w, nullptr);
    if (w) {
      QApplication::setActiveWindow(w);
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
  }
};

void settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(RatePickerWindow, ShowsTheRateAndHandsItBackOnAccept) {
  outside::FakeMessages messages;
  Caller caller;
  Curs* w = caller.open("EUR");
  EXPECT_EQ(w->Caption(), "Alegeti Data Cursului Valutar");
  EXPECT_EQ(w->dtaTrans->Value(), ratefixture::kDay);
  EXPECT_TRUE(w->lblCurs->isVisible());
  EXPECT_EQ(w->lblCurs->Valoare(), 4.9712);

  // Enter on the calendar only moves the focus to "Accepta".
  w->dtaTrans->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->cmdT(0));
  EXPECT_TRUE(caller.events.empty());

  w->cmdT(0)->click();
  settle();
  EXPECT_EQ(caller.events, (std::vector<QString>{"Curs 4.9712", "FaUnload"}));
  EXPECT_EQ(clsCurs::window(), nullptr);
  EXPECT_TRUE(messages.calls().isEmpty());
}

TEST(RatePickerWindow, EveryWayOfLeavingRaisesFaUnloadOnce) {
  outside::FakeMessages messages;
  using Leave = std::function<void(Curs*)>;
  const std::vector<std::pair<const char*, Leave>> ways = {
      {"Renunta", [](Curs* w) { w->cmdT(1)->click(); }},
      {"Esc on the calendar", [](Curs* w) {
         w->dtaTrans->setFocus();
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
       }},
      {"Esc on a button", [](Curs* w) {
         w->cmdT(0)->SetFocus();
         QTest::keyClick(w->cmdT(0), Qt::Key_Escape);
       }},
      {"close box", [](Curs* w) { w->close(); }},
  };
  for (const auto& [name, leave] : ways) {
    Caller caller;
    leave(caller.open("EUR"));
    settle();
    EXPECT_EQ(caller.events, std::vector<QString>{"FaUnload"}) << name;
    EXPECT_EQ(clsCurs::window(), nullptr) << name;
  }
}

TEST(RatePickerWindow, ButtonKeys) {
  outside::FakeMessages messages;
  Caller caller;
  Curs* w = caller.open("EUR");
  struct Step { int from; Qt::Key key; Qt::KeyboardModifiers mods; QWidget* to; };
  const Step steps[] = {
      {0, Qt::Key_Tab, Qt::NoModifier, w->cmdT(1)},     {0, Qt::Key_Right, Qt::NoModifier, w->cmdT(1)},
      {0, Qt::Key_Down, Qt::NoModifier, w->cmdT(1)},    {0, Qt::Key_Left, Qt::NoModifier, w->cmdT(0)},
      {0, Qt::Key_Backtab, Qt::ShiftModifier, w->cmdT(0)}, {1, Qt::Key_Tab, Qt::NoModifier, w->cmdT(1)},
      {1, Qt::Key_Left, Qt::NoModifier, w->cmdT(0)},    {1, Qt::Key_Backtab, Qt::ShiftModifier, w->cmdT(0)},
      {0, Qt::Key_Up, Qt::NoModifier, w->dtaTrans},     {1, Qt::Key_Up, Qt::NoModifier, w->dtaTrans},
  };
  for (const Step& s : steps) {
    w->cmdT(s.from)->SetFocus();
    QTest::keyClick(w->cmdT(s.from), s.key, s.mods);
    QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f == s.to || s.to->isAncestorOf(f)) << s.from << " key " << s.key;
  }
  EXPECT_TRUE(caller.events.empty());
  w->UnloadForm();
  settle();
}

TEST(RatePickerWindow, AReadWithoutARateIsReportedAndCannotBeAccepted) {
  struct Case { const char* currency; QDate day; const char* prompt; };
  const Case cases[] = {
      {"ROL", ratefixture::kDay, "Valuta ROL nu are curs in tabela cursurilor valutare !"},
      {"GBP", ratefixture::kDay, "Valuta GBP nu are curs in tabela cursurilor valutare !"},
      {"USD", ratefixture::kDay, "Nu exista curs valutar USD la data de "},
      {"EUR", ratefixture::kDay.addDays(1), "Nu exista curs valutar EUR la data de "},
  };
  for (const Case& c : cases) {
    outside::FakeMessages messages;
    Caller caller;
    Curs* w = caller.open(c.currency, c.day);
    ASSERT_EQ(messages.calls().size(), 1) << c.currency;
    EXPECT_TRUE(messages.last().prompt.startsWith(c.prompt)) << messages.last().prompt.toStdString();
    EXPECT_EQ(messages.last().title, "ATENTIE!");
    EXPECT_FALSE(w->lblCurs->isVisible());
    w->cmdT(0)->click();  // refused: told again, the window stays
    settle();
    EXPECT_EQ(messages.calls().size(), 2);
    EXPECT_TRUE(caller.events.empty()) << c.currency;
    ASSERT_EQ(clsCurs::window(), w);
    w->UnloadForm();
    settle();
    EXPECT_EQ(caller.events, std::vector<QString>{"FaUnload"});
  }
}

TEST(RatePickerWindow, ASecondCallReusesTheWindowForTheLatestCaller) {
  outside::FakeMessages messages;
  Caller first;
  Curs* w = first.open("EUR");
  w->dtaTrans->setValue(ratefixture::kDay.addDays(1));  // no row: told once
  ASSERT_EQ(messages.calls().size(), 1);
  Caller second;
  EXPECT_EQ(second.open("USD", ratefixture::kDay.addDays(5)), w);
  EXPECT_EQ(w->dtaTrans->Value(), ratefixture::kDay.addDays(1));  // keeps the day it shows
  w->dtaTrans->setValue(ratefixture::kDay);  // USD from now on: NULL that day
  EXPECT_EQ(messages.calls().size(), 2);
  w->UnloadForm();
  settle();
  EXPECT_TRUE(first.events.empty());
  EXPECT_EQ(second.events, std::vector<QString>{"FaUnload"});
}

TEST(RatePickerWindow, CreatedByProgIdAndCalledLateBound) {
  outside::FakeMessages messages;
  std::unique_ptr<QObject> picker(com::createObject("RatePicker.clsCurs"));
  ASSERT_NE(qobject_cast<clsCurs*>(picker.get()), nullptr);
  std::vector<double> rates;
  com::connectEvent(picker.get(), "IesireCuCurs", picker.get(), [&](QVariantList& args) { rates.push_back(args[0].toDouble()); });
  com::invoke(picker.get(), "SetazaGrid",
              {QVariant::fromValue(ratefixture::company()), "EUR", ratefixture::kDay.startOfDay()});
  ASSERT_NE(clsCurs::window(), nullptr);
  clsCurs::window()->cmdT(0)->click();
  settle();
  EXPECT_EQ(rates, std::vector<double>{4.9712});
}
