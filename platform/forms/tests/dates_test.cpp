// Dates typed the Romanian ways: the text and the date it gives (or the refusal), and a date
// picker typed key by key, as a user does it.
#include "platform/forms/dates.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

namespace {
const QDate kToday(2026, 12, 17);  // the reference: the picker's date before typing
}

TEST(DateReader, TypedTextGivesTheDateOrARefusal) {
  struct Case { const char* typed; QDate date; const char* why; };
  const Case cases[] = {
      {"15/11/2026", {2026, 11, 15}, ""}, {"15.11.2026", {2026, 11, 15}, ""}, {"15-11-2026", {2026, 11, 15}, ""},
      {"15 11 2026", {2026, 11, 15}, ""}, {"15112026", {2026, 11, 15}, ""},   {"151126", {2026, 11, 15}, ""},
      {"1/1/26", {2026, 1, 1}, ""},       {"1.1.26", {2026, 1, 1}, ""},       {" 01/01/2026 ", {2026, 1, 1}, ""},
      {"15/11", {2026, 11, 15}, ""},      {"1511", {2026, 11, 15}, ""},       {"5", {2026, 12, 5}, ""},
      {"29/2/2028", {2028, 2, 29}, ""},   {"1/1/99", {1999, 1, 1}, ""},       {"2026-11-15", {2026, 11, 15}, ""},
      // the month by its name, with or without the dot and the diacritics
      {"15 noiembrie 2026", {2026, 11, 15}, ""}, {"15/nov./26", {2026, 11, 15}, ""}, {"01/ian/2026", {2026, 1, 1}, ""},
      {"1 IAN 2026", {2026, 1, 1}, ""},   {"3 mai 2026", {2026, 5, 3}, ""},   {"3 mar 2026", {2026, 3, 3}, ""},
      {"3 martie", {2026, 3, 3}, ""},     {"10 iun 26", {2026, 6, 10}, ""},   {"10 iul. 26", {2026, 7, 10}, ""},
      {"7 sept 2026", {2026, 9, 7}, ""},  {"15ian2026", {2026, 1, 15}, ""},
      // refused with the reason, never another date
      {"31/02/2026", {}, "Ziua 31 nu exista in februarie 2026"}, {"29/2/2026", {}, "februarie 2026"},
      {"15/13/2026", {}, "Luna 13 nu exista"}, {"0/1/2026", {}, "Ziua 0"}, {"15/11/202", {}, "Anul \"202\""},
      {"15/xyz/2026", {}, "Luna \"xyz\" nu este cunoscuta"}, {"15 ma 2026", {}, "Luna \"ma\""},
      {"1234567", {}, "8 cifre"}, {"", {}, "Data lipseste"}, {"15/11/2026/1", {}, "prea multe"},
      {"15;11;2026", {}, "Caracterul \";\""}, {"abc/11/2026", {}, "Ziua \"abc\""},
  };
  for (const Case& c : cases) {
    const DateRead r = readDate(c.typed, kToday);
    if (c.date.isValid()) {
      EXPECT_EQ(r.date, std::optional<QDate>(c.date)) << c.typed << ": " << r.error.toStdString();
    } else {
      EXPECT_FALSE(r.date.has_value()) << c.typed << " read as " << r.date->toString().toStdString();
      EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.why))) << c.typed << ": " << r.error.toStdString();
    }
  }
  EXPECT_EQ(dateText(QDate(2026, 3, 5)), "05/03/2026");
}

namespace {

struct PickerWindow {
  QWidget window;
  DatePicker* picker = new DatePicker(QStringLiteral("dtp"), &window);
  QLineEdit* next = new QLineEdit(&window);
  PickerWindow() {
    picker->setGeometry(10, 10, 140, 24);
    next->setGeometry(10, 40, 140, 24);
    picker->setValue(kToday);
    window.show();
    picker->setFocus();
    QApplication::processEvents();
  }
  QString shown() const { return picker->findChild<QLineEdit*>()->text(); }
};

}  // namespace

TEST(DatePickerTyping, ADateTypedKeyByKeyIsTheDateShown) {
  struct Case { const char* typed; QDate date; };
  for (const Case& c : {Case{"15/11/2026", {2026, 11, 15}}, Case{"15.11.2026", {2026, 11, 15}},
                        Case{"15112026", {2026, 11, 15}}, Case{"1/1/26", {2026, 1, 1}}, Case{"01/ian/2026", {2026, 1, 1}},
                        Case{"3 martie 2027", {2027, 3, 3}}}) {
    PickerWindow w;
    EXPECT_EQ(w.shown(), "17/12/2026");
    int changes = 0;
    QObject::connect(w.picker, &DatePicker::Change, [&] { ++changes; });
    QTest::keyClicks(w.picker, c.typed);
    EXPECT_EQ(w.shown(), c.typed);  // the separators neither jump nor vanish
    EXPECT_TRUE(w.picker->isTyping());
    QTest::keyClick(w.picker, Qt::Key_Return);
    EXPECT_EQ(w.picker->Value(), c.date) << c.typed;
    EXPECT_EQ(w.shown(), dateText(c.date));
    EXPECT_EQ(changes, 1);
  }
}

TEST(DatePickerTyping, AnImpossibleDateIsRefusedWithAMessage) {
  PickerWindow w;
  QTest::keyClicks(w.picker, "31/02/2026");
  QTest::keyClick(w.picker, Qt::Key_Tab);
  EXPECT_TRUE(w.picker->hasFocus());  // refused: the focus stays, with the typed text
  EXPECT_EQ(w.shown(), "31/02/2026");
  EXPECT_EQ(w.picker->Value(), kToday);
  EXPECT_TRUE(QToolTip::text().contains("Ziua 31 nu exista in februarie 2026")) << QToolTip::text().toStdString();

  // A key that has no place in a date is refused too.
  QTest::keyClicks(w.picker, "1;");
  EXPECT_EQ(w.shown(), "1");
  EXPECT_TRUE(QToolTip::text().contains("Data se scrie")) << QToolTip::text().toStdString();

  // Esc drops what was typed; leaving a wrong date puts the previous date back, said so.
  QTest::keyClick(w.picker, Qt::Key_Escape);
  EXPECT_EQ(w.shown(), "17/12/2026");
  QTest::keyClicks(w.picker, "45");
  w.next->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w.picker->Value(), kToday);
  EXPECT_EQ(w.shown(), "17/12/2026");

  // Outside the bounds the window set: refused, with the bounds.
  w.picker->setFocus();
  w.picker->setMinDate(QDate(2026, 1, 1));
  w.picker->setMaxDate(QDate(2026, 12, 31));
  QTest::keyClicks(w.picker, "1/1/2027");
  QTest::keyClick(w.picker, Qt::Key_Return);
  EXPECT_EQ(w.picker->Value(), kToday);
  EXPECT_TRUE(QToolTip::text().contains("intre 01/01/2026 si 31/12/2026")) << QToolTip::text().toStdString();
}

TEST(DatePickerTyping, OneDisplayFormWhateverTheCustomFormat) {
  PickerWindow w;
  for (const char* format : {"dd/MMM/yy", "dd/MMM/yyyy", "dd.MM.yy"}) {
    w.picker->setCustomFormat(format);
    EXPECT_EQ(w.shown(), "17/12/2026") << format;
    EXPECT_EQ(w.picker->CustomFormat(), format);
  }
  w.picker->setFormat(DatePicker::dtpShortDate);
  EXPECT_EQ(w.shown(), "17/12/2026");
  // Up and Down still change the part of the date the caret stands in.
  w.picker->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(w.picker, Qt::Key_Up);
  EXPECT_EQ(w.picker->Value(), QDate(2026, 12, 18));
}
