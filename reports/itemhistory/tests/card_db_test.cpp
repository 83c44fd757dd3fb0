// The stock card's statement on the stock fixture: which lines each filter keeps, the opening lines, the
// order inside a day and depot, and the lookups of the product chain through the frame.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "reports/frame/stockfilters.h"
#include "reports/itemhistory/card.h"

#include <QMap>
#include <array>
#include <gtest/gtest.h>

namespace {

using stockfixture::day;

std::string run(const frame::Statement& st, const QStringList& columns) {
  ado::RecordsetPtr rs = stockfixture::connection()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (const QString& c : columns) {
      const QVariant v = rs->fields()[c].Value();
      if (c == QLatin1String("Data")) f << v.toDateTime().toString("dd.MM");
      else if (v.typeId() == QMetaType::Double) f << QString::number(v.toDouble(), 'g', 12);
      else f << v.toString();
    }
    out << f.join(u' ');
  }
  return out.join(QStringLiteral(" | ")).toStdString();
}

itemhistory::CardFilters card(QDate from, QDate to) {
  itemhistory::CardFilters f;
  f.from = from;
  f.to = to;
  return f;
}

const QStringList kLine = {"Depozit", "Data", "NumarDocument", "EC", "Exp", "Sort", "Miscare", "Pret"};

}  // namespace

TEST(ItemHistoryCard, EachFilterKeepsItsLines) {
  struct Case {
    const char* what;
    std::function<void(itemhistory::CardFilters&)> set;
    QStringList columns;
    const char* expected;
  };
  const QVector<Case> cases = {
      {"no filter: an opening line for every stocked product and depot that moved, the service has none",
       [](auto&) {}, {"Ordine", "CodProdus", "Depozit"}, ""},
      {"a kind", [](auto& f) { f.kindLabel = "Produse Finite"; }, {"CodProdus", "Depozit", "NumarDocument", "Miscare"},
       "PF-PAINE-03 1  Total pina la ... 0 | PF-PAINE-03 1 1 10 | PF-PAINE-03 2  Total pina la ... 0 | PF-PAINE-03 2 2 4"},
      {"two depots: their opening lines and lines, no other depot",
       [](auto& f) { f.productText = "x"; f.productCode = stockfixture::Marfa; f.depots = {2, 7}; },
       {"Depozit", "Data", "NumarDocument", "Exp", "Miscare"},
       "2 01.03  Total pina la ... 0 0 | 2 05.03 NIR 000450 - A: 450 0 10 | 2 10.03 AV 7 0 -1 | 2 15.03 TR 1 1 3 | "
       "7 01.03  Total pina la ... 0 0 | 7 12.03 CU 1 1 4 | 7 20.03 CU 2 1 -1"},
      {"a group, a subgroup and the chosen material",
       [](auto& f) { f.group = "ALIM"; f.subgroup = "ALIM-FAINA"; f.productText = "Drojdie"; f.productCode = stockfixture::Material; },
       kLine,
       "1 01.03  Total pina la ... 0 0 0 0 0 | 1 03.03 FA 2 59 0 1 40 2.5 | 1 04.03 BC 1 2 0 0 5 2.5 | "
       "1 06.03 BC 2 3 0 1 -1 2.5 | 1 08.03 BC 3 4 0 1 0 2.5 | 1 31.03 1 1 0 1 -2 2.5 | "
       "2 01.03  Total pina la ... 0 0 0 0 0 | 2 02.04 2 500 0 1 -1 2.5"},
  };
  for (const Case& k : cases) {
    itemhistory::CardFilters f = card(day(3, 1), day(12, 31));
    k.set(f);
    const std::string got = run(itemhistory::cardStatement(f, {}), k.columns);
    if (QByteArray(k.what).startsWith("no filter")) {
      QStringList openings;
      for (const QString& line : QString::fromStdString(got).split(" | "))
        if (line.startsWith("0 ")) openings << line.mid(2);
      EXPECT_EQ(openings.join(" | ").toStdString(),
                "MARFA-01 1 | MARFA-01 2 | MARFA-01 7 | MAT-FN-02 1 | MAT-FN-02 2 | PF-PAINE-03 1 | PF-PAINE-03 2");
      EXPECT_EQ(got.find("SRV-TRANSP"), std::string::npos) << got;
      continue;
    }
    EXPECT_EQ(got, k.expected) << k.what;
  }
}

// The opening line first; on one day and depot the entries come before the exits; a sale shows its price after
// the discount to the ban; nothing after the end date.
TEST(ItemHistoryCard, OrderInsideADayAndTheEndDate) {
  itemhistory::CardFilters f = card(day(3, 2), day(3, 15));
  f.productText = "Făină";
  f.productCode = stockfixture::Marfa;
  f.depots = {1};
  EXPECT_EQ(run(itemhistory::cardStatement(f, {}), kLine),
            "1 02.03  Total pina la ... 0 0 0 0 0 | 1 02.03 NIR 000045 - F: 45 64 0 -1 100 10.5 | "
            "1 10.03 F 100R 10 0 0 2 8.74 | 1 10.03 F 100 9 0 1 -5 8.74 | 1 12.03 CU 1 70 0 1 -4 12 | "
            "1 15.03 TR 1 4 0 1 -3 10.5");
}

// The card of a period: per chosen depot the stock at the start date, the period's lines, their totals and the
// closing stock; the header's stock at the start over the chosen depots. December on the flour, which moved
// from March on in three depots, with a sale of December in the central depot; April in the shop with the
// storno receipt, a receipt with a minus sign (the shop's 12 less 2: 10, as the stock balance has it).
TEST(ItemHistoryCard, ACardOfAPeriodOpensAndClosesEachChosenDepot) {
  ado::Connection* c = stockfixture::connection();
  c->BeginTrans();
  stockfixture::addStornoReceipt(c);
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit) "
             "VALUES ('AV 12', 5, ?, 'C1', 'SC Ţărănuşa Comerţ SRL', 1)",
             {stockfixture::at(12, 10, 9)});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount) VALUES ('AV 12', 1, ?, 5, 12, 0)",
             {stockfixture::Marfa});
  struct Case {
    const char* what;
    int fromMonth, toMonth;
    QList<int> depots;
    const char* lines;   // Depozit Data NumarDocument Miscare Intrare Iesire StocInitial
    const char* totals;  // per depot: receipts, issues, closing
  };
  const QList<Case> cases = {
      {"December, two of the three depots", 12, 12, {1, 2},
       "1 01.12  Total pina la ... 85.5 0 0 95.5 | 1 10.12 AV 12 -5 0 5 95.5 | 2 01.12  Total pina la ... 10 0 0 95.5",
       "1 0 5 80.5 | 2 0 0 10"},
      {"April in the shop: the storno among the receipts", 4, 4, {2},
       "2 01.04  Total pina la ... 12 0 0 12 | 2 03.04 NIR 000452 - A: 452 -2 -2 0 12", "2 -2 0 10"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    itemhistory::CardFilters f = card(day(k.fromMonth, 1), day(k.toMonth, 1).addMonths(1).addDays(-1));
    f.productText = "Făină";
    f.productCode = stockfixture::Marfa;
    f.depots = k.depots;
    const frame::Statement st = itemhistory::cardStatement(f, {});
    EXPECT_EQ(run(st, {"Depozit", "Data", "NumarDocument", "Miscare", "Intrare", "Iesire", "StocInitial"}), k.lines);
    // The depot footers add the period's receipts and issues and end at the closing stock.
    QMap<int, std::array<double, 3>> sums;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
      std::array<double, 3>& d = sums[rs->fields()["Depozit"].Value().toInt()];
      d[0] += rs->fields()["Intrare"].Value().toDouble();
      d[1] += rs->fields()["Iesire"].Value().toDouble();
      d[2] += rs->fields()["Miscare"].Value().toDouble();
    }
    QStringList totals;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
      totals << QStringLiteral("%1 %2 %3 %4").arg(it.key()).arg(it.value()[0]).arg(it.value()[1]).arg(it.value()[2]);
    EXPECT_EQ(totals.join(QStringLiteral(" | ")).toStdString(), k.totals);
  }
  c->RollbackTrans();
}

// The product chain's lists on the database: prefix and whole-value patterns, the kind, the group.
TEST(ItemHistoryCard, ProductChainLookups) {
  auto list = [](const frame::Statement& st) {
    ado::RecordsetPtr rs = stockfixture::connection()->Execute(st.text, st.params);
    QStringList out;
    for (; !rs->EOF_(); rs->MoveNext()) out << rs->fields()[0].Value().toString();
    return out.join(u',').toStdString();
  };
  auto ctx = [](QHash<QString, QString> texts, int kind = 0) {
    frame::LookupContext c;
    c.texts = std::move(texts);
    c.listIndexes.insert("cmbCategorie", kind);
    if (kind > 0) c.texts.insert("cmbCategorie", frame::stockKindEntries().at(kind));
    return c;
  };
  EXPECT_EQ(list(frame::stockGroupLookup(ctx({}))), "ALIM");  // services never appear
  EXPECT_EQ(list(frame::stockGroupLookup(ctx({{"txtGrupaProdus", "AL"}}))), "ALIM");
  EXPECT_EQ(list(frame::stockSubgroupLookup(ctx({{"txtSubGrupaProdus", "ALIM"}}))), "");  // the whole code
  EXPECT_EQ(list(frame::stockSubgroupLookup(ctx({{"txtSubGrupaProdus", "ALIM/"}}))), "ALIM-FAINA,ALIM-PAINE");
  EXPECT_EQ(list(frame::stockSubgroupLookup(ctx({{"txtSubGrupaProdus", "ALIM/"}}, 3))), "ALIM-PAINE");  // Produse Finite
  EXPECT_EQ(list(frame::stockProductLookup(ctx({{"txtCodProdus", "/albă/"}}))), "MARFA-01,PF-PAINE-03");
  EXPECT_EQ(list(frame::stockProductLookup(ctx({{"txtCodProdus", "/albă/"}, {"txtSubGrupaProdus", "ALIM-PAINE"}}))),
            "PF-PAINE-03");
  EXPECT_EQ(list(frame::stockProductLookup(ctx({{"txtCodProdus", "Pâine"}}))), "");  // a name without "/" is whole
}
