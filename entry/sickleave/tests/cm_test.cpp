// The medical-leave window through its controls: the month's list, adding, changing and deleting a
// certificate with the month's totals and pay row following, the days check, a validated month, a
// failed save that leaves nothing behind, and the one window reused by a new entry call.
#include "db/tool/dbtool.h"
#include "entry/sickleave/clscm.h"
#include "entry/sickleave/cm.h"
#include "entry/common/testkit/doubles.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "platform/outside/numbercaption.h"
#include "platform/testing/testdb.h"
#include "shared/numericfield/numericfield.h"

#include <QDate>
#include <QThread>
#include <atomic>
#include <thread>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using sickleave::CM;

namespace {

const int kCmYear = QDate::currentDate().year();
const QString kGrupa = QStringLiteral("Condiții normale");

ado::Connection* certificate() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  dbtool::Tool tool(testing_db::connectionString());
  tool.createCompany(QStringLiteral("Certificate"), kCmYear);
  c = testing_db::connection(dbtool::companySchema(QStringLiteral("Certificate"), kCmYear));
  testing_db::insertRows(c, "sal_para", {"T", "Grupa", "NrLuniCm", "TLL", "MaxCIC", "V"},
                         {{2, kGrupa, 2, 20, 3000, 1}, {3, kGrupa, 2, 22, 5000, 0}, {4, kGrupa, 2, 21, 3000, 0}});
  testing_db::insertRows(c, "Sal_Pers", {"Cod", "Nume", "Prenume", "GrupaMunca", "Tip", "Timp", "Salariu"},
                         {{"0201", "Șerban", "Ioana", kGrupa, "Permanent", "Normal", 4400},
                          {"0202", "Ionescu", "Maria", kGrupa, "Permanent", "Normal", 3300}});
  // Base of March: January and February, 4400 + 4400 -> 4400 a month, 200 a day over 22 days.
  testing_db::insertRows(c, "sal_sal", {"Cod", "T", "GrupaMunca", "SALARIUREALIZAT"},
                         {{"0201", 1, kGrupa, 4400}, {"0201", 2, kGrupa, 4000}, {"0201", 3, kGrupa, 4400},
                          {"0202", 1, kGrupa, 3300}, {"0202", 2, kGrupa, 3300}});
  c->Execute("UPDATE sal_sal SET Stimulente = 400 WHERE Cod = '0201' AND T = 2");
  return c;
}

CM* open(sickleave::clsCM& cls, const QString& marca, int month) {
  cls.SetazaGrid(certificate(), "Șerban", "Ioana", marca, short(month), kGrupa);
  return sickleave::clsCM::window();
}

QString totals(const QString& marca, int t) {
  ado::RecordsetPtr rs = certificate()->Execute(
      "SELECT ZileCm, ZileCIC, INDCMS, INDCMF, INDCIC, SALARIUREALIZAT FROM sal_sal WHERE Cod = ? AND T = ?", {marca, t});
  QStringList f;
  for (int i = 0; i < 6; ++i) f << QString::number(rs->fields()[i].toDouble(), 'f', 2);
  return f.join(" ");
}

int certificates(const QString& marca) {
  return certificate()->Execute("SELECT count(*) FROM sal_CMsal WHERE Cod = ?", {marca})->fields()[0].toInt();
}

// Another user's save of a certificate of employee 0202 (3 days paid by the firm, 450 lei) on `day`: it takes the
// month's lock as the window does, holds the month 300 ms and commits. Returns once the month is held.
std::thread otherSaveHoldingTheMonth(const QString& number, const QDate& day) {
  auto holding = std::make_shared<std::atomic<bool>>(false);
  std::thread other([=] {
    ado::Connection o;
    o.Open(testing_db::connectionString());
    o.SetCompany(dbtool::companySchema(QStringLiteral("Certificate"), kCmYear));
    o.BeginTrans();
    o.Execute("SELECT pg_advisory_xact_lock(hashtext(?))", {QStringLiteral("sal_CMsal/0202/%1").arg(day.month())});
    o.Execute("INSERT INTO sal_CMsal (Cod, Document, Data, Tip, ZileCM, PlatiteFirma, SumaF) VALUES ('0202', ?, ?, 0, 3, 3, 450)",
              {number, QDateTime(day, QTime())});
    *holding = true;
    QThread::msleep(300);
    o.CommitTrans();
  });
  while (!*holding) QThread::msleep(5);
  return other;
}

// A certificate typed the way a user types it: number, day, days, kind.
void type(CM* w, const QString& number, int day, double days, int kind) {
  w->txt->setText(number);
  w->dta->setValue(w->dta->MinDate().addDays(day - 1));  // a day of the window's month
  w->txtX(0)->setValoare(days);
  w->recomputeAfterField(0);
  QTest::mouseClick(w->opt(kind), Qt::LeftButton);
  if (!w->opt(kind)->Value()) w->chooseKind(kind);
}

TEST(LeaveWindow, CertificatesOfTheMonthAndItsTotals) {
  ado::Connection* c = certificate();
  outside::FakeMessages messages;
  sickleave::clsCM cls;
  int closed = 0;
  QObject::connect(&cls, &sickleave::clsCM::FaUnload, [&] { ++closed; });
  CM* w = open(cls, "0201", 3);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Caption(), "Concedii Medicale");
  EXPECT_EQ(w->dta->MinDate(), QDate(kCmYear, 3, 1));
  EXPECT_EQ(w->dta->MaxDate(), QDate(kCmYear, 3, 31));
  // An empty month.
  EXPECT_TRUE(w->fraAtentie->isVisible());
  EXPECT_FALSE(w->listShown());
  w->Action(1);
  EXPECT_EQ(messages.last().prompt, "Nu este nimic de modificat ! ");
  w->Action(2);
  EXPECT_EQ(messages.last().prompt, "Nu este nimic de sters ! ");

  // Added: the base of January and February, the split of the ordinary illness.
  w->Action(0);
  ASSERT_TRUE(w->panelOpen());
  EXPECT_DOUBLE_EQ(w->lblX(0)->Valoare(), 8800);
  EXPECT_DOUBLE_EQ(w->lblX(1)->Valoare(), 4400);
  EXPECT_DOUBLE_EQ(w->txtX(1)->Valoare(), 4400);
  EXPECT_DOUBLE_EQ(w->txtX(2)->Valoare(), 200);
  EXPECT_TRUE(w->opt(0)->Value());
  type(w, "  CM 0012 ", 4, 10, 5);
  EXPECT_DOUBLE_EQ(w->txtX(4)->Valoare(), 1050);  // 7 x 200 x 0.75
  EXPECT_DOUBLE_EQ(w->txtX(7)->Valoare(), 450);   // 3 x 200 x 0.75
  // The split's days must add up to the certificate's.
  w->txtX(5)->setValoare(1);
  w->SaveClick(0);
  EXPECT_EQ(messages.last().prompt, "Atentie numarul zilelor de CM este inegal !!");
  EXPECT_TRUE(w->panelOpen());
  EXPECT_EQ(certificates("0201"), 0);
  w->txtX(5)->setValoare(0);
  w->SaveClick(0);
  EXPECT_FALSE(w->panelOpen());
  EXPECT_EQ(c->TransactionLevel(), 0);
  ado::RecordsetPtr row = c->Execute("SELECT * FROM sal_CMsal WHERE Cod = '0201'");
  QStringList stored;
  for (int i = 1; i < row->fields().Count(); ++i)
    stored << (row->fields()[i].Value().userType() == QMetaType::QDateTime ? row->fields()[i].Value().toDate().toString("dd/MM")
                                                                           : row->fields()[i].toString());
  EXPECT_EQ(stored.join("|"), "0201|CM 0012|04/03|5|4400|200|10|0|7|3|0|1050|450|0");
  // Totals: 10 days; the pay row follows: 22 - 10 = 12 days worked of 22 -> 4400 x 12 / 22.
  EXPECT_EQ(totals("0201", 3), "10.00 0.00 450.00 1050.00 0.00 2400.00");
  EXPECT_TRUE(w->listShown());
  EXPECT_EQ(w->Grid->Rows(), 2);

  // A child-care certificate of 5 days; the totals sum both. The entry panel covers the list: where it lies (a
  // point of the list clear of the panel's fields) the window shows the panel's fill, not the list.
  const QPoint inList(forms::twipsToPixelsX(3000), forms::twipsToPixelsY(2900));
  ASSERT_TRUE(w->Grid->geometry().contains(inList));
  const QColor listThere(w->grab().toImage().pixel(inList));
  w->Action(0);
  ASSERT_TRUE(w->frmAdauga->isVisible());
  EXPECT_TRUE(w->frmAdauga->autoFillBackground());
  EXPECT_EQ(QColor(w->grab().toImage().pixel(inList)), w->frmAdauga->palette().color(QPalette::Window));
  EXPECT_NE(listThere, w->frmAdauga->palette().color(QPalette::Window));
  type(w, "CIC 7", 20, 5, 3);
  EXPECT_DOUBLE_EQ(w->txtX(9)->Valoare(), 850);  // 5 x 200 x 0.85
  w->SaveClick(0);
  EXPECT_EQ(totals("0201", 3), "10.00 5.00 450.00 1050.00 850.00 1400.00");  // 22 - 15 days worked

  // Changed: the second certificate, its days 4; totals again over both.
  w->Grid->setRow(2);
  w->Action(1);
  ASSERT_TRUE(w->panelOpen());
  EXPECT_TRUE(w->certificateLoaded());
  EXPECT_EQ(w->txt->text(), "CIC 7");
  EXPECT_TRUE(w->opt(3)->Value());
  EXPECT_DOUBLE_EQ(w->txtX(9)->Valoare(), 850);  // as stored
  w->txtX(0)->setValoare(4);
  w->recomputeAfterField(0);
  w->SaveClick(0);
  EXPECT_EQ(certificates("0201"), 2);
  EXPECT_EQ(totals("0201", 3), "10.00 4.00 450.00 1050.00 680.00 1600.00");

  // Deleted: the totals and the pay row follow at once.
  messages.answer(outside::mb::Yes);
  w->Grid->setRow(1);
  w->Action(2);
  EXPECT_EQ(messages.last().prompt, "Sunteti sigur ca doriti stergere inregistrarii \r\n - CM 0012");
  EXPECT_EQ(certificates("0201"), 1);
  EXPECT_EQ(totals("0201", 3), "0.00 4.00 0.00 0.00 680.00 3600.00");

  messages.answer(outside::mb::Yes);
  w->Action(3);
  EXPECT_EQ(messages.last().prompt, "Doriti sa parasiti aceasta forma ? ");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(closed, 1);
}

TEST(LeaveWindow, ValidatedMonthAndFailedSave) {
  ado::Connection* c = certificate();
  testing_db::insertRows(c, "sal_CMsal", {"Cod", "Document", "Data", "Tip", "ZileCM", "PlatiteStat", "SumaS"},
                         {{"0202", "VECHI 1", QDateTime(QDate(kCmYear, 2, 10), QTime()), 2, 3, 3, 300}});
  outside::FakeMessages messages;
  sickleave::clsCM cls;
  CM* w = open(cls, "0202", 2);
  ASSERT_TRUE(w->listShown());
  w->Action(0);
  EXPECT_EQ(messages.last().prompt, "Perioada Validata Operatiune Imposibila !");
  EXPECT_FALSE(w->panelOpen());
  w->Action(2);
  EXPECT_EQ(messages.last().prompt, "Perioada Validata Operatiune Imposibila !");
  w->Action(1);
  EXPECT_EQ(messages.last().prompt, "Acest document nu se poate modifica !");
  EXPECT_TRUE(w->txt->Locked());
  EXPECT_TRUE(w->txtX(0)->Locked());
  EXPECT_FALSE(w->opt(2)->isEnabled());
  w->SaveClick(0);  // closes the panel, writes nothing
  EXPECT_FALSE(w->panelOpen());
  EXPECT_EQ(c->Execute("SELECT ZileCM FROM sal_CMsal WHERE Document = 'VECHI 1'")->fields()[0].toDouble(), 3);

  // A save the server refuses (the month's pay row cannot be made: the employee is gone) leaves the
  // certificate and the month as they were, shows why and keeps the panel.
  w = open(cls, "0202", 4);
  w->Action(0);
  type(w, "NOU 1", 1, 2, 0);
  c->Execute("UPDATE Sal_Pers SET Cod = '0299' WHERE Cod = '0202'");
  w->SaveClick(0);
  EXPECT_TRUE(messages.last().prompt.contains("Salariatul cu marca 0202 nu exista.")) << messages.last().prompt.toStdString();
  EXPECT_EQ(messages.last().title, "EROARE!");
  EXPECT_EQ(c->TransactionLevel(), 0);
  EXPECT_TRUE(w->panelOpen());
  EXPECT_EQ(c->Execute("SELECT count(*) FROM sal_CMsal WHERE Document = 'NOU 1'")->fields()[0].toInt(), 0);
  EXPECT_EQ(c->Execute("SELECT count(*) FROM sal_sal WHERE Cod = '0202' AND T = 4")->fields()[0].toInt(), 0);
  c->Execute("UPDATE Sal_Pers SET Cod = '0202' WHERE Cod = '0299'");

  // A new entry call closes the open panel unsaved: nothing of it reaches the other month's list.
  w = open(cls, "0201", 3);
  EXPECT_FALSE(w->panelOpen());
  EXPECT_EQ(c->Execute("SELECT count(*) FROM sal_CMsal WHERE Document = 'NOU 1'")->fields()[0].toInt(), 0);
  // A month without salary parameters: named.
  w = open(cls, "0201", 9);
  EXPECT_EQ(messages.last().prompt, "Lipsesc parametrii de salarizare ai lunii 9 pentru grupa \"Condiții normale\" (sal_para).");
}

TEST(LeaveWindow, FromTheMenuTheEmployeeIsChosenFirst) {
  certificate();
  outside::FakeMessages messages;
  entry::testkit::FakeGrids grids;
  QObject* o = com::createObject("SickLeave.clsCM");
  ASSERT_TRUE(o);
  int closed = 0;
  com::connectEvent(o, "FaUnload", o, [&](QVariantList&) { ++closed; });
  const QVariant conn = QVariant::fromValue(static_cast<QObject*>(certificate()));
  com::invoke(o, "Apel", {conn, QDateTime(QDate(kCmYear, 3, 17), QTime())});
  ASSERT_TRUE(grids.last());
  EXPECT_EQ(grids.last()->list, "Salariati");
  EXPECT_EQ(grids.last()->rows, (QStringList{";0202;Ionescu;Maria;" + kGrupa, ";0201;Șerban;Ioana;" + kGrupa}));
  grids.last()->choose(1);
  CM* w = sickleave::clsCM::window();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->lblNume->Caption() + " " + w->lblPrenume->Caption(), "Șerban Ioana");
  EXPECT_EQ(w->dta->MinDate(), QDate(kCmYear, 3, 1));
  EXPECT_EQ(w->Grupa, kGrupa);
  w->UnloadForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(closed, 1);
  // Esc in the list ends the entry at once.
  com::invoke(o, "Apel", {conn, QDateTime(QDate(kCmYear, 3, 17), QTime())});
  grids.last()->escape();
  EXPECT_EQ(closed, 2);
  delete o;
}

TEST(LeaveWindow, TwoSavesOfOneMonthWaitForEachOtherAndTheTotalsAreTheCertificates) {
  certificate();
  outside::FakeMessages messages;
  sickleave::clsCM cls;
  CM* w = open(cls, "0202", 3);
  w->Action(0);
  type(w, "PAR 1", 5, 2, 0);  // 2 days at 150 a day, paid by the firm
  // Another user saves a certificate of the same employee's month and holds the month a while.
  std::thread other = otherSaveHoldingTheMonth("ALT 1", QDate(kCmYear, 3, 20));
  w->SaveClick(0);  // waits for the other save, then sums both certificates
  other.join();
  EXPECT_EQ(totals("0202", 3).section(' ', 0, 4), "5.00 0.00 0.00 750.00 0.00");
}

// A certificate deleted while another user saves one of the same employee's month: the delete waits for the
// month, and the month's totals are then those of the certificate left (3 days paid by the firm, 450 lei).
TEST(LeaveWindow, ADeleteWaitsForASaveOfTheSameMonthAndTheTotalsAreTheCertificateLeft) {
  ado::Connection* c = certificate();
  testing_db::insertRows(c, "sal_CMsal", {"Cod", "Document", "Data", "Tip", "ZileCM", "PlatiteFirma", "SumaF"},
                         {{"0202", "DEL 1", QDateTime(QDate(kCmYear, 4, 6), QTime()), 0, 2, 2, 300}});
  outside::FakeMessages messages;
  sickleave::clsCM cls;
  CM* w = open(cls, "0202", 4);
  std::thread other = otherSaveHoldingTheMonth("ALT 2", QDate(kCmYear, 4, 20));
  messages.answer(outside::mb::Yes);
  w->Grid->setRow(1);
  w->Action(2);  // waits for the other save, then sums what is left
  other.join();
  EXPECT_EQ(messages.last().prompt.section('-', -1).trimmed(), "DEL 1");
  EXPECT_EQ(totals("0202", 4).section(' ', 0, 4), "3.00 0.00 0.00 450.00 0.00");
}

TEST(LeaveWindow, KeysOfTheCertificateFields) {
  certificate();
  outside::FakeMessages messages;
  sickleave::clsCM cls;
  CM* w = open(cls, "0201", 4);
  w->Action(0);
  ASSERT_TRUE(w->panelOpen());
  struct Case {
    int field;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QWidget* expected;
  } cases[] = {
      {0, Qt::Key_Return, Qt::NoModifier, w->opt(0)},      {1, Qt::Key_Tab, Qt::NoModifier, w->txtX(2)},
      {1, Qt::Key_Up, Qt::NoModifier, w->opt(5)},          {4, Qt::Key_Down, Qt::NoModifier, w->txtX(6)},
      {9, Qt::Key_Return, Qt::NoModifier, w->txtX(5)},     {5, Qt::Key_Return, Qt::NoModifier, w->cmdSal(0)},
      {0, Qt::Key_Backtab, Qt::ShiftModifier, w->dta},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "field " << k.field << " key " << k.key);
    w->txtX(k.field)->txt->setFocus();
    QTest::keyClick(w->txtX(k.field)->txt, k.key, k.mods);
    QWidget* f = w->focusWidget();
    EXPECT_TRUE(f && (f == k.expected || k.expected->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
  }
  // A base changed and confirmed: the amount a day and the split follow (W = 21 in April).
  w->txtX(0)->setValoare(8);
  w->chooseKind(5);
  w->txtX(1)->txt->setFocus();
  w->txtX(1)->setValoare(2100);
  QTest::keyClick(w->txtX(1)->txt, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(w->txtX(2)->Valoare(), 100);
  EXPECT_DOUBLE_EQ(w->txtX(4)->Valoare(), 525);
  EXPECT_DOUBLE_EQ(w->txtX(7)->Valoare(), 75);
  // Esc leaves the panel unsaved.
  QTest::keyClick(w->txtX(2)->txt, Qt::Key_Escape);
  EXPECT_FALSE(w->panelOpen());
  EXPECT_EQ(certificate()->Execute("SELECT count(*) FROM sal_CMsal WHERE Cod = '0201' AND MONTH(Data) = 4")->fields()[0].toInt(), 0);
}

}  // namespace
