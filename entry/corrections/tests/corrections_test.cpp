// Balance corrections: the save's route by partner kind, option and currency, and the window's document
// lock (refusal naming the holder, the heartbeat, the release, also when the window goes holding it).
#include "entry/corrections/documentlock.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using corrections::DocumentLock;

namespace {

QString schema() { return QStringLiteral("demo_%1").arg(QDate::currentDate().year()); }
std::unique_ptr<ado::Connection> open() {
  auto c = std::make_unique<ado::Connection>();
  c->Open(testing_db::applicationConnectionString());
  c->SetCompany(schema());
  return c;
}
int count(const QString& sql, const QVariantList& p = {}) {
  return testing_db::connection(schema())->Execute(sql, p)->fields()[0].Value().toInt();
}

}  // namespace

TEST(Corrections, TheSaveRouteByPartnerOptionAndCurrency) {
  struct Case {
    int tipGrid, option;
    const char* currency;
    int kind;
    const char* list;
    const char* function;
  };
  const QList<Case> cases = {
      {2, 1, "ROL", 200, "", ""},
      {2, -1, "EUR", 200, "", ""},
      {2, 0, "ROL", 201, "Alocare Corectii Clienti", "repRetCust"},
      {2, 0, "EUR", 201, "Alocare Corectii Clienti", "IncasariValuta"},
      {2, 0, "rol", 201, "Alocare Corectii Clienti", "IncasariValuta"},  // the letter case counts
      {1, 1, "ROL", 202, "Alocare Corectii Furnizori", "repRetSup"},
      {1, 1, "USD", 202, "Alocare Corectii Furnizori", "PlatiValuta"},
      {1, 0, "ROL", 203, "", ""},
      {1, -1, "ROL", 203, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("TipGrid %1, option %2, %3").arg(c.tipGrid).arg(c.option).arg(c.currency).toStdString());
    const corrections::SaveRoute r = corrections::routeFor(c.tipGrid, c.option, c.currency);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.allocated, QString(c.list) != "");
    EXPECT_EQ(r.list, c.list);
    EXPECT_EQ(r.function, c.function);
  }
}

TEST(Corrections, TheLockRefusesNamingTheHolderAndIsReleasedWhenTheWindowGoes) {
  testing_db::connection(schema())->Execute("DELETE FROM Lockup");
  auto a = open();
  auto b = open();
  const QString partner = a->Execute("SELECT MIN(Magazin) FROM Magazine")->fields()[0].Value().toString();
  auto first = std::make_unique<DocumentLock>(a.get(), "CONTABILITATE-Ș");
  QString refusal;
  ASSERT_TRUE(first->request("{guid-1}", partner, &refusal));
  EXPECT_TRUE(first->heartbeat().Enabled());
  EXPECT_EQ(first->heartbeat().Interval(), 30000);
  ASSERT_TRUE(first->request("{guid-2}", partner, &refusal)) << "the same window asking again";
  EXPECT_EQ(count("SELECT COUNT(*) FROM Lockup"), 1) << "no orphan row from the retry";

  DocumentLock second(b.get(), "CASIERIE");
  EXPECT_FALSE(second.request("{guid-3}", partner, &refusal));
  EXPECT_TRUE(refusal.startsWith("Unul dintre utilizatori a parasit aplicatia intr-un mod nepermis!\r\n"));
  EXPECT_TRUE(refusal.contains("In lucru la: CONTABILITATE-Ș (din ")) << refusal.toStdString();
  EXPECT_FALSE(second.heartbeat().Enabled());
  DocumentLock third(a.get(), "CONTABILITATE-Ș");
  EXPECT_FALSE(third.request("{guid-4}", partner, &refusal)) << "another window of the same connection";

  // The heartbeat refreshes the station's row.
  testing_db::connection(schema())->Execute("UPDATE Crashed SET Data = '2000-01-01'");
  first->signalPresence();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Crashed WHERE ComputerName = ? AND Data > '2001-01-01'", {"CONTABILITATE-Ș"}), 1);

  first.reset();  // the window closes holding the lock
  EXPECT_EQ(count("SELECT COUNT(*) FROM Lockup"), 0);
  EXPECT_TRUE(second.request("{guid-3}", partner, &refusal));
  second.release();
  EXPECT_FALSE(second.heartbeat().Enabled());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Lockup"), 0);
}
