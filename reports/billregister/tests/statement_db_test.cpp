// The invoice balance window's statement on the settlement report's fixture company, with an invoice
// settled on its own day at an earlier hour and the day before: each document's value and balance counted
// once in a partner's totals (value = settled + rate differences + balance, the balance that of the open
// items), in both currency modes and at several dates; the advance lines compared by days.
#include "fixture.h"
#include "platform/testing/testdb.h"
#include "reports/billregister/run.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kLate = QStringLiteral("CL-ZIUA");

QDateTime at(int month, int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }

ado::Connection* company() {
  static ado::Connection* c = [] {
    ado::Connection* conn = settlement_fixture::connection();
    // a name of the 50 characters the record allows
    testing_db::insertRows(conn, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                           {{kLate, "Cooperativa Agricolă „Răsăritul Ţării” Fălticeni-2", "EN",
                             "INT", 7}});
    testing_db::insertRows(conn, "Cap_IESIRI",
                           {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
                           {{"F 301", 9, at(3, 10, 16, 30), at(4, 9), kLate, 1000, 190, 7}});
    testing_db::insertRows(conn, "CapIncasari",
                           {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Banca", "Valoare", "ValIni", "ValutaIni",
                            "TipValuta", "CursValutar", "Agent", "DenumireAgent"},
                           {{"IN 31", "OP 31", at(3, 10, 8), 112, kLate, "11", 300, 300, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
                            {"IN 32", "CH 32", at(3, 9, 23, 59), 111, kLate, "1", 200, 200, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
                            {"IN 33", "OP 33", at(4, 20, 11), 112, kLate, "11", 690, 690, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"}});
    testing_db::insertRows(conn, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                           {{"IN 31", kLate, "F 301", 300, 9}, {"IN 32", kLate, "F 301", 200, 9}, {"IN 33", kLate, "F 301", 690, 9}});
    return conn;
  }();
  return c;
}

billregister::Balance balance(const QString& kind, bool lei, const QDate& date, bool advancesOnly = false) {
  billregister::Balance b;
  b.kind = kind;
  b.lei = lei;
  b.date = date;
  b.advancesOnly = advancesOnly;
  return b;
}

struct Totals {
  double value = 0, settled = 0, difference = 0, balance = 0, advance = 0, late = 0;
};

// The report's rows added up per partner and currency, as its footers add them.
QHash<QString, Totals> reportTotals(const billregister::Balance& b) {
  const frame::Statement st = billregister::balanceStatement(b);
  ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
  QHash<QString, Totals> out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    auto v = [&](const char* c) { return rs->fields().Item(QString::fromLatin1(c)).Value(); };
    Totals& t = out[v("Cod").toString() + " " + v("Valuta").toString()];
    t.value += v("ValoareFactura").toDouble();
    t.settled += v("Suma").toDouble();
    t.difference += v("DifCurs").toDouble();
    t.balance += v("RestFactura").toDouble();
    t.advance += v("InAvans").toDouble();
    t.late += v("Intarziat").toDouble();
  }
  return out;
}

// The open items' balance per partner and currency at the date.
QHash<QString, double> openBalances(const QString& side, bool lei, const QDate& date) {
  ado::RecordsetPtr rs = company()->Execute(
      QStringLiteral("SELECT Tert, Valuta, SUM(%1) AS B FROM dbo.SolduriTerti(?, ?, NULL) GROUP BY Tert, Valuta")
          .arg(lei ? QStringLiteral("RestLei") : QStringLiteral("Rest")),
      {side, QDateTime(date, QTime())});
  QHash<QString, double> out;
  for (; !rs->EOF_(); rs->MoveNext())
    out.insert(rs->fields().Item("Tert").Value().toString() + " " + rs->fields().Item("Valuta").Value().toString(),
               rs->fields().Item("B").Value().toDouble());
  return out;
}

}  // namespace

TEST(BillRegisterStatement, EachDocumentCountsOnceAndThePartsMakeItsValue) {
  for (const QString& kind : {QStringLiteral("Clienti"), QStringLiteral("Furnizori")})
    for (const bool lei : {false, true})
      for (const QDate& d : {QDate(2026, 3, 9), QDate(2026, 3, 31), QDate(2026, 4, 30), QDate(2026, 12, 31)}) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(kind).arg(lei).arg(d.toString()).toStdString());
        const QHash<QString, Totals> report = reportTotals(balance(kind, lei, d));
        const QHash<QString, double> open = openBalances(kind.left(1), lei, d);
        ASSERT_FALSE(report.isEmpty());
        for (auto it = report.begin(); it != report.end(); ++it) {
          const Totals& t = it.value();
          EXPECT_NEAR(t.value, t.settled + t.difference + t.balance, 0.01) << it.key().toStdString();
          EXPECT_NEAR(t.balance, open.value(it.key()), 0.01) << it.key().toStdString();
        }
        for (auto it = open.begin(); it != open.end(); ++it)
          if (std::abs(it.value()) > 0.005) {
            EXPECT_TRUE(report.contains(it.key())) << it.key().toStdString();
          }
      }
  // At 31 March: the client's 1,190 + 595 + 238 with the receipt's 100 not allocated; the export's
  // 1,000.00 EUR, in lei at its rate 4.90 and settled in April at 5.00 (100 lei of rate difference).
  const QHash<QString, Totals> march = reportTotals(balance("Clienti", false, QDate(2026, 3, 31)));
  const Totals& client = march.value(QString(settlement_fixture::kClient) + " ROL");
  EXPECT_DOUBLE_EQ(client.value, 1923);
  EXPECT_DOUBLE_EQ(client.settled, 1469);
  EXPECT_DOUBLE_EQ(client.balance, 454);
  EXPECT_DOUBLE_EQ(client.advance, 800);
  const Totals& export_ = reportTotals(balance("Clienti", true, QDate(2026, 4, 30))).value(QString(settlement_fixture::kClient) + " EUR");
  EXPECT_DOUBLE_EQ(export_.value, 4900);
  EXPECT_DOUBLE_EQ(export_.settled, 5000);
  EXPECT_DOUBLE_EQ(export_.difference, -100);
  EXPECT_DOUBLE_EQ(export_.balance, 0);
}

TEST(BillRegisterStatement, AdvanceAndLateSettlementsAreComparedByDays) {
  // F 301 of 10 March 16:30, due 9 April: 200 received on 9 March 23:59 (in advance), 300 on 10 March at
  // 08:00 (its own day, an earlier hour: not in advance), 690 on 20 April (late).
  struct Case {
    bool advancesOnly;
    QDate date;
    QString rows;  // DocumentI, InAvans, Intarziat, ValoareFactura, RestFactura
  };
  const QList<Case> cases = {
      {false, QDate(2026, 3, 31), "CH 32 200 0 1190 690 | OP 31 0 0 0 0"},
      {true, QDate(2026, 3, 31), "CH 32 200 0 1190 690"},
      {false, QDate(2026, 4, 30), "CH 32 200 0 1190 0 | OP 31 0 0 0 0 | OP 33 0 690 0 0"},
      {true, QDate(2026, 4, 30), "CH 32 200 0 1190 0"},
      // before the invoice: the advance alone, as an unallocated credit
      {false, QDate(2026, 3, 9), "<nimic> 0 0 -200 -200"},
      {true, QDate(2026, 3, 9), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.advancesOnly).arg(c.date.toString()).toStdString());
    billregister::Balance b = balance("Clienti", false, c.date, c.advancesOnly);
    b.filters.partnerCode = kLate;
    const frame::Statement st = billregister::balanceStatement(b);
    ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
    QStringList rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
      QStringList f;
      const QVariant doc = rs->fields().Item("DocumentI").Value();
      f << (doc.isNull() ? QStringLiteral("<nimic>") : doc.toString());
      for (const char* col : {"InAvans", "Intarziat", "ValoareFactura", "RestFactura"})
        f << QString::number(rs->fields().Item(QString::fromLatin1(col)).Value().toDouble(), 'f', 0);
      rows << f.join(' ');
    }
    EXPECT_EQ(rows.join(" | "), c.rows);
  }
}
