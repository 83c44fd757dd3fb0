// The predefined accounting entries: the 13 lines' moves, the lines' collection under the driver's edits,
// and the entry's save (a new number, a change keeping its number, an emptied description refused) and
// delete with its lines.
#include "editors/template/testkit/harness.h"
#include "entry/ledgerentry/multelinii.h"
#include "entry/ledgerentry/tests/fixture.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace lines::testkit;
using ledgerentry::testing::storedEntry;

namespace {
ado::Connection* app() { return ledgerentry::testing::company(); }
QString stored(int number) { return storedEntry(number); }

QString linesOf(const MulteLinii& l) {
  QStringList out;
  for (int k = 1; k <= l.Count(); ++k) out << QString("%1 %2 %3").arg(l.Item(k).Crt).arg(l.Item(k).Cont, l.Item(k).Denum);
  return out.join(" | ");
}

}  // namespace

TEST(LedgerEntry, TheThirteenLinesMoveOverTheEntry) {
  const QList<KeyCase> cases = {
      {.name = "PageUp from 28-40", .lines = 40, .top = 28, .focusLine = 28, .key = 33, .window = "16-28", .susJos = true},
      {.name = "PageUp from 5-17", .lines = 40, .top = 5, .focusLine = 5, .key = 33, .window = "1-13", .susJos = true},
      {.name = "PageDown from the top of 40", .lines = 40, .key = 34, .window = "14-26", .susJos = true},
      {.name = "Down on the last complete line adds one", .lines = 3, .focusLine = 3, .key = 40, .window = "1-4",
       .keys = "1-4", .focusControl = 4},
      {.name = "Down on the 13th control scrolls", .lines = 13, .focusLine = 13, .key = 40, .window = "2-14",
       .keys = "1-14", .focusControl = 13, .susJos = true},
      {.name = "Insert on line 5 of 8", .lines = 8, .focusLine = 5, .key = 45, .window = "1-9", .keys = "1-9", .focusControl = 5},
      {.name = "Shift+Delete of a middle line of 20", .lines = 20, .focusLine = 3, .key = 46, .shift = 1, .window = "1-13",
       .keys = "1-19"},
  };
  checkKeys(predefined::lineSetup(), cases);
}

TEST(LedgerEntry, TheStoreKeepsTheLinesNumberedInOrder) {
  MulteLinii l;
  MulteLiniiStore store(&l);
  lines::LineRecord r;
  r.code = "4111";
  r.name = "Clienți";
  store.append(r);
  r.code = "707";
  r.name = "Venituri din vânzarea mărfurilor";
  store.append(r);
  r.code = "4427";
  r.name = "TVA colectată";
  store.append(r);
  EXPECT_FALSE(store.changed());
  store.insertEmpty(2);
  EXPECT_EQ(linesOf(l), "1 4111 Clienți | 2   | 3 707 Venituri din vânzarea mărfurilor | 4 4427 TVA colectată");
  store.remove(2);
  store.remove(1);
  EXPECT_EQ(linesOf(l), "1 707 Venituri din vânzarea mărfurilor | 2 4427 TVA colectată");
  EXPECT_TRUE(store.changed());
  EXPECT_EQ(store.read(2).code, "4427");
  EXPECT_EQ(store.read(2).name, "TVA colectată");
}

TEST(LedgerEntry, SaveNumbersChangesAndDeletesWithTheLines) {
  ado::Connection* c = app();
  c->Execute("DELETE FROM zConta_LiniiDef");
  c->Execute("DELETE FROM zConta_IDef");
  MulteLinii l;
  l.Add("4111", "Clienți");
  l.Add("707", "Venituri din vânzarea mărfurilor");
  const QString description = QString("Vânzare «en-gros» cu O'Brien; \"discount\" ") + QString(200, QChar(u'ț'));
  const int first = predefined::save(c, 0, description, l);
  EXPECT_EQ(first, 1) << "the first entry of an empty table";
  EXPECT_EQ(stored(first), description + ": 1 4111 Clienți | " + description + ": 2 707 Venituri din vânzarea mărfurilor");
  EXPECT_EQ(predefined::save(c, 0, "Plata furnizor", l), 2);

  // Changed: keeps its number, the lines replaced whole.
  l.Remove(1);
  l.Add("4427", "TVA colectată");
  EXPECT_EQ(predefined::save(c, first, "Vânzare", l), first);
  EXPECT_EQ(stored(first), "Vânzare: 1 707 Venituri din vânzarea mărfurilor | Vânzare: 2 4427 TVA colectată");
  MulteLinii back;
  EXPECT_EQ(predefined::load(c, first, back), "Vânzare");
  EXPECT_EQ(linesOf(back), "1 707 Venituri din vânzarea mărfurilor | 2 4427 TVA colectată");

  // An emptied description is refused; nothing changes.
  for (const QString& empty : {QString(), QString("   ")}) {
    try {
      predefined::save(c, first, empty, l);
      ADD_FAILURE() << "saved";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Introduceti descrierea inregistrarii!!");
    }
  }
  EXPECT_EQ(stored(first), "Vânzare: 1 707 Venituri din vânzarea mărfurilor | Vânzare: 2 4427 TVA colectată");

  // A description too long for its column: refused whole, the stored entry stays.
  EXPECT_THROW(predefined::save(c, first, QString(256, 'x'), l), ado::Error);
  EXPECT_EQ(stored(first), "Vânzare: 1 707 Venituri din vânzarea mărfurilor | Vânzare: 2 4427 TVA colectată");

  predefined::remove(c, first);
  EXPECT_EQ(stored(first), "");
  EXPECT_EQ(app()->Execute("SELECT COUNT(*) FROM zConta_LiniiDef WHERE CrtInreg = ?", {first})->fields()[0].Value().toInt(), 0);
  EXPECT_EQ(predefined::save(c, 0, "Alta", l), 3) << "the largest number plus one";
}
