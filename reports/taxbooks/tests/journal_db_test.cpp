// The VAT journals on a small company with every kind of document: which lines each choice of filters
// gives, their amounts and marks.
#include "platform/ado/ado.h"
#include "reports/taxbooks/journal.h"
#include "reports/taxbooks/tests/fixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace taxbooks;

namespace {

const int kYear = QDate::currentDate().year();

// One line as "number total net excise vat mark" (and " rosu" in the purchase journal).
QStringList run(const Filters& f) {
  const frame::Statement st = composeJournal(f);
  QStringList lines;
  if (st.isEmpty()) return lines;
  ado::RecordsetPtr rs = fixture::company().connection->Execute(st.text, st.params);
  auto money = [](const QVariant& v) { return QString::number(v.isNull() ? 0 : v.toDouble(), 'f', 2); };
  for (; !rs->EOF_(); rs->MoveNext()) {
    auto fl = rs->fields();
    QStringList l = {fl.Item(2).Value().toString(), money(fl.Item("TotalFactura").Value()), money(fl.Item("Net").Value()),
                     money(fl.Item("Accize").Value()), money(fl.Item("TVA").Value())};
    if (f.journal == Journal::Sales) {
      l << fl.Item("Exigibil").Value().toString();
    } else {
      l << fl.Item("Neexigibil").Value().toString() << fl.Item("Rosu").Value().toString();
    }
    lines << l.join(' ');
  }
  return lines;
}

Filters march(Journal j, int source, int exigibility, bool validated = false, const QString& account = {}) {
  return {j, QDate(kYear, 3, 1), QDate(kYear, 3, 31), source, exigibility, account, validated, {}};
}

const QStringList salesAll = {
    "FV1 1190.00 1000.00 0.00 190.00 0", "FV2 -119.00 -100.00 0.00 -19.00 0", "FV3 595.00 450.00 50.00 95.00 0",
    "FV5 1190.00 1000.00 0.00 190.00 1", "FV6 0.00 0.00 0.00 0.00 1", "IM1 3927.00 3300.00 0.00 627.00 0",
    "EX1 5000.00 5000.00 0.00 0.00 0", "EX2 -200.00 -200.00 -10.00 0.00 0", "NC 100 119.00 100.00 0.00 19.00 0",
    "NC 100 238.00 200.00 0.00 38.00 0", "NC 101 -119.00 -100.00 0.00 -19.00 0", "CH 1 119.00 100.00 0.00 19.00 0",
    "FV5 595.00 500.00 0.00 95.00 0", "FV6 205.00 0.00 0.00 0.00 0", "FV7 2380.00 2000.00 0.00 380.00 1"};

const QStringList purchasesAll = {
    "FF1 1190.00 1000.00 0.00 190.00 0 0", "FF2 117.99 100.00 0.00 17.99 0 1", "FF3 118.00 100.00 0.00 18.00 0 0",
    "IM1 3927.00 3300.00 0.00 627.00 0 0", "FF4 -59.50 -50.00 0.00 -9.50 0 0", "FF5 357.00 300.00 0.00 57.00 0 1",
    "FF7 1190.00 1000.00 0.00 190.00 1 0", "FF8 0.00 0.00 0.00 0.00 1 0", "NC 200 238.00 200.00 0.00 38.00 0 0",
    "NC 200 119.00 100.00 0.00 19.00 0 0", "CHT 9 238.00 200.00 0.00 38.00 0 0", "FF7 595.00 500.00 0.00 95.00 0 0",
    "FF8 105.00 0.00 0.00 0.00 0 0"};

QStringList without(QStringList all, const QStringList& prefixes) {
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const QString& l) {
                             for (const QString& p : prefixes)
                               if (l.startsWith(p)) return true;
                             return false;
                           }),
            all.end());
  return all;
}
QStringList only(const QStringList& all, const QStringList& prefixes) {
  QStringList out;
  for (const QString& l : all)
    for (const QString& p : prefixes)
      if (l.startsWith(p)) {
        out << l;
        break;
      }
  return out;
}

}  // namespace

TEST(VatJournals, FiltersGiveTheirLinesAndMarks) {
  struct Case {
    const char* name;
    Filters filters;
    QStringList expected;
  };
  const QStringList notExigibleSales = {"FV5 1190", "FV6 0.00", "FV7"};
  const QStringList notExigiblePurchases = {"FF7 1190", "FF8 0.00"};
  const QList<Case> cases = {
      {"sales, every source", march(Journal::Sales, 0, 0), salesAll},
      {"sales, exigible VAT only", march(Journal::Sales, 0, 1), without(salesAll, notExigibleSales)},
      {"sales, VAT not exigible only", march(Journal::Sales, 0, 2), only(salesAll, notExigibleSales)},
      {"sales, validated only", march(Journal::Sales, 0, 0, true), without(salesAll, {"FV2"})},
      {"sales documents of the 4118 clients", march(Journal::Sales, 1, 0, false, "4118"), only(salesAll, {"FV3", "FV7"})},
      {"sales notes", march(Journal::Sales, 2, 0), only(salesAll, {"NC"})},
      {"sales notes, VAT not exigible", march(Journal::Sales, 2, 2), {}},
      {"other receipts", march(Journal::Sales, 3, 0), {"CH 1 119.00 100.00 0.00 19.00 0"}},
      {"no source chosen", march(Journal::Sales, -1, 0), {}},
      {"purchases, every source", march(Journal::Purchases, 0, 0), purchasesAll},
      {"purchases, VAT not exigible only", march(Journal::Purchases, 0, 2), only(purchasesAll, notExigiblePurchases)},
      {"purchases, validated only", march(Journal::Purchases, 0, 0, true), without(purchasesAll, {"FF2"})},
      {"purchase documents of the 404 suppliers", march(Journal::Purchases, 1, 0, false, "404"), only(purchasesAll, {"FF4"})},
      {"purchase notes", march(Journal::Purchases, 2, 0), only(purchasesAll, {"NC"})},
      {"other payments", march(Journal::Purchases, 3, 1), {"CHT 9 238.00 200.00 0.00 38.00 0 0"}},
  };
  for (const Case& c : cases) {
    QStringList got = run(c.filters), want = c.expected;
    got.sort();
    want.sort();
    EXPECT_EQ(got, want) << c.name << "\n got: " << got.join(" | ").toStdString();
  }
}

TEST(VatJournals, LinesComeInDateOrderAndTheLastDayCountsWhole) {
  // FV7 was issued at 23:00 on the last day of the period.
  const QStringList lines = run(march(Journal::Sales, 1, 0));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().startsWith("FV1")) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.last().startsWith("FV7")) << lines.join(" | ").toStdString();
  const QStringList notes = run(march(Journal::Sales, 2, 0));
  EXPECT_EQ(notes.size(), 3);
  EXPECT_TRUE(notes.last().startsWith("NC 101"));
}

TEST(VatJournals, DeferredForeignTradeAroundTheCutoff) {
  auto period = [](Journal j, int month, int exigibility) {
    const QDate from(2003, month, 1);
    return Filters{j, from, from.addMonths(1).addDays(-1), 1, exigibility, {}, false, {}};
  };
  // Dated on the cut-off day: at its own date not yet exigible, at DinData exigible.
  EXPECT_EQ(run(period(Journal::Sales, 2, 0)), QStringList{"EX3 1190.00 1000.00 0.00 190.00 1"});
  EXPECT_EQ(run(period(Journal::Sales, 2, 2)), QStringList{"EX3 1190.00 1000.00 0.00 190.00 1"});
  EXPECT_TRUE(run(period(Journal::Sales, 2, 1)).isEmpty());
  // The day after: listed once, exigible; in date order behind it, the first at its DinData.
  EXPECT_EQ(run(period(Journal::Sales, 3, 0)),
            (QStringList{"EX4 476.00 400.00 0.00 76.00 0", "EX3 1190.00 1000.00 0.00 190.00 0"}));
  EXPECT_EQ(run(period(Journal::Sales, 3, 1)),
            (QStringList{"EX4 476.00 400.00 0.00 76.00 0", "EX3 1190.00 1000.00 0.00 190.00 0"}));
}

TEST(VatJournals, NoteExplanationGivesNameAndFiscalCode) {
  Filters f = march(Journal::Sales, 2, 0);
  const frame::Statement st = composeJournal(f);
  ado::RecordsetPtr rs = fixture::company().connection->Execute(st.text, st.params);
  QStringList got;
  for (; !rs->EOF_(); rs->MoveNext())
    got << rs->fields().Item("Denumirea").Value().toString() + "|" + rs->fields().Item("CodulFiscal").Value().toString();
  EXPECT_EQ(got, (QStringList{"SC ALFA ȘTIINȚĂ SRL|RO123", "SC ALFA ȘTIINȚĂ SRL|RO123", "|Stornare factura"}));
}

TEST(VatJournals, PartnerAccountLookup) {
  ado::Connection* c = fixture::company().connection;
  auto accounts = [c](Journal j, const QString& typed) {
    const frame::Statement st = partnerAccounts(j, {}, typed);
    ado::RecordsetPtr rs = c->Execute(st.text, st.params);
    QStringList got;
    for (; !rs->EOF_(); rs->MoveNext()) got << rs->fields().Item("Cont").Value().toString();
    return got;
  };
  EXPECT_EQ(accounts(Journal::Sales, {}), (QStringList{"4111", "4118"}));
  EXPECT_EQ(accounts(Journal::Purchases, {}), (QStringList{"401", "404"}));
  EXPECT_EQ(accounts(Journal::Purchases, "40"), QStringList{});
  EXPECT_EQ(accounts(Journal::Purchases, "40/"), (QStringList{"401", "404"}));
  EXPECT_EQ(accounts(Journal::Sales, "4111"), QStringList{"4111"});
}

TEST(VatJournals, TheCompanysOwnQualifierReadsTheSameLines) {
  for (Journal j : {Journal::Sales, Journal::Purchases}) {
    Filters f = march(j, 0, 0);
    QStringList plain = run(f);
    f.soc = QStringLiteral("Jurnale_%1.dbo.").arg(kYear);
    QStringList qualified = run(f);
    plain.sort();
    qualified.sort();
    EXPECT_EQ(qualified, plain);
    EXPECT_FALSE(plain.isEmpty());
  }
}
