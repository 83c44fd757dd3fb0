// The notes the program generates at the end of a period, on the demo company's December (its months before are
// validated): the profit-and-loss closing against 121, the VAT settlement and the month's depreciation. Each test
// works in a transaction rolled back at its end, over a few untidy notes of its own among the demo's.
#include "db/tests/rulecases.h"
#include "db/tests/secondrun.h"
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>


namespace {

const int kYear = testing_db::testYear();

QString day(int m, int d) { return QDate(kYear, m, d).toString("yyyy-MM-dd"); }
QDateTime at(const QString& day) { return QDateTime(QDate::fromString(day, "yyyy-MM-dd"), QTime(0, 0)); }

ado::Connection* demo() { return testing_db::connection(QStringLiteral("demo_%1").arg(kYear)); }

QVariant scalar(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  return rs->EOF_() ? QVariant() : rs->fields()[0].Value();
}

double amount(ado::Connection* c, const QString& sql) { return scalar(c, sql).toDouble(); }

QString rows(ado::Connection* c, const QString& sql) { return testing_db::rows(c, sql); }

struct Line {
  const char* cont;
  double debit;
  double credit;
};

// A note of journal OD typed by hand (no procedure).
void note(ado::Connection* c, const QString& date, bool storno, const QString& explic, const QList<Line>& lines) {
  c->Execute("INSERT INTO zConta_CapInregistrari (NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno) "
             "VALUES (?, ?, 'OD', ?, ?)",
             {QStringLiteral("MAN %1").arg(date), at(date), explic, storno ? 1 : 0});
  const int id = scalar(c, "SELECT max(IdDocument) FROM zConta_CapInregistrari").toInt();
  int crt = 0;
  for (const Line& l : lines)
    c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit, Explicatie) VALUES (?, ?, ?, ?, ?, ?)",
               {id, ++crt, QString::fromLatin1(l.cont), l.debit, l.credit, explic});
}

// The balance (debit less credit, storno notes negated) of the accounts LIKE `pattern`, over the notes dated from
// `from` (empty: from the first) to `to`, read straight from the notes.
QString balance(const QString& pattern, const QString& from, const QString& to) {
  return QStringLiteral("SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)), 0) "
                        "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                        "WHERE l.Cont LIKE '%1' AND CAST(h.DataDocument AS date) BETWEEN '%2' AND '%3'")
      .arg(pattern, from.isEmpty() ? QStringLiteral("1900-01-01") : from, to);
}

// The class 6 and 7 accounts that keep a balance over the notes dated `from` to `to` (December when not given),
// "account balance" each.
QString openAccounts(ado::Connection* c, const QString& from = day(12, 1), const QString& to = day(12, 31)) {
  return rows(c, QStringLiteral("SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) "
                                "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                "WHERE (l.Cont LIKE '6%' OR l.Cont LIKE '7%') AND CAST(h.DataDocument AS date) "
                                "BETWEEN '%1' AND '%2' GROUP BY l.Cont "
                                "HAVING round(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)), 2) <> 0 "
                                "ORDER BY l.Cont")
                     .arg(from, to));
}

int run(ado::Connection* c, const QString& call) { return scalar(c, "SELECT NrNote FROM " + call).toInt(); }

QString closing(bool t) {
  return QStringLiteral("Inchidere('%1', '%2', %3, '%2')").arg(day(12, 1), day(12, 31), t ? "1" : "0");
}

QString error(ado::Connection* c, const QString& call) {
  try {
    run(c, call);
  } catch (const ado::Error& e) {
    return e.Description;
  }
  return QStringLiteral("(no error)");
}

class ClosingNotes : public ::testing::Test {
protected:
  void SetUp() override {
    c = demo();
    c->BeginTrans();
    // December as before the year's end: the demo's own closing of the year set aside.
    c->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere')");
    c->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'");
    // December's untidy notes: an expense and its partial storno, two sales of one day (one reversed), a
    // production variation that leaves 711 with a debit balance.
    note(c, day(12, 3), false, "Servicii de curățenie „Ștefan & Fiii” — decembrie",
         {{"628", 1234.56, 0}, {"401", 0, 1234.56}});
    note(c, day(12, 5), true, "Stornare parțială servicii", {{"628", 200, 0}, {"401", 0, 200}});
    note(c, day(12, 5), false, "Prestări servicii client", {{"4111", 999.99, 0}, {"704", 0, 999.99}});
    note(c, day(12, 5), true, "Stornare prestări", {{"4111", 100, 0}, {"704", 0, 100}});
    note(c, day(12, 9), false, "Variația stocurilor de produse", {{"711", 5000.01, 0}, {"345", 0, 5000.01}});
  }
  void TearDown() override { c->RollbackTrans(); }
  // December as before its month-end run: the demo's own VAT settlement of it deleted inside the test's
  // transaction. Gives the statement that selects the December settlement notes.
  QString setDecemberSettlementAside() {
    const QString december =
        QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND PerioadaLa >= '%1'")
            .arg(day(12, 1));
    c->Execute(QStringLiteral("DELETE FROM zContaLinii_I WHERE Document IN (%1)").arg(december));
    c->Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (%1)").arg(december));
    return december;
  }
  ado::Connection* c = nullptr;
};

}  // namespace

// After the closing classes 6 and 7 have no balance, 121 takes revenues less expenses, and a rerun replaces the
// notes (T = 1) or books only what is left open (T = 0), never doubling them. A first closing of December in a year
// never closed covers the year (OMFP 1802/2014, account 121: the year ends with classes 6 and 7 closed).
TEST_F(ClosingNotes, ProfitAndLossClosesClassesSixAndSevenOnce) {
  const QString jan1 = day(1, 1), dec31 = day(12, 31);
  const double result = -(amount(c, balance("6%", jan1, dec31)) + amount(c, balance("7%", jan1, dec31)));
  const double before121 = amount(c, balance("121", jan1, dec31));
  const double net628 = amount(c, balance("628", jan1, dec31));
  ASSERT_NE(openAccounts(c), "");

  EXPECT_EQ(run(c, closing(true)), 2);  // debit balances (6xx, 711) and credit balances (7xx)
  EXPECT_EQ(openAccounts(c, jan1, dec31), "");
  EXPECT_NEAR(-(amount(c, balance("121", jan1, dec31)) - before121), result, 0.005);
  EXPECT_EQ(rows(c, "SELECT Jurnal, CAST(PerioadaDeLa AS date), CAST(PerioadaLa AS date), CAST(DataDocument AS date) "
                    "FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere' GROUP BY 1, 2, 3, 4"),
            QStringLiteral("OD %1 %2 %2").arg(jan1, dec31));
  // The expenses' note credits 628 by its net after the storno, against one 121 line.
  EXPECT_EQ(rows(c, "SELECT l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                    "WHERE h.Procedura = 'Inchidere' AND l.Cont = '628'"),
            QString::number(net628, 'f', 2));
  EXPECT_EQ(run(c, closing(true)), 2);
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'").toInt(), 2);
  EXPECT_EQ(openAccounts(c, jan1, dec31), "");
  EXPECT_NEAR(-(amount(c, balance("121", jan1, dec31)) - before121), result, 0.005);

  EXPECT_EQ(run(c, closing(false)), 0);
  note(c, day(12, 20), false, "Taxă poștală plătită din casă", {{"628", 50, 0}, {"5311", 0, 50}});
  EXPECT_EQ(run(c, closing(false)), 1);
  EXPECT_EQ(openAccounts(c, jan1, dec31), "");
  EXPECT_EQ(rows(c, "SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l WHERE l.Document = "
                    "(SELECT max(IdDocument) FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere') ORDER BY l.Crt"),
            "121 50.00 0.00 | 628 0.00 50.00");

  // Closed by notes dated after it, a period ending mid-December is still found closed by a T = 0 rerun.
  c->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere')");
  c->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'");
  const QString half = QStringLiteral("Inchidere('%1', '%2', %3, '%4')");
  EXPECT_EQ(run(c, half.arg(day(12, 1), day(12, 15), "1", dec31)), 2);
  EXPECT_EQ(run(c, half.arg(day(12, 1), day(12, 15), "0", dec31)), 0);
}

// A rerun that would remove a validated note, or one in the closed period of journal OD, is refused naming the
// note, and nothing changes; T = 0 removes nothing and still runs.
TEST_F(ClosingNotes, RerunRefusedOverValidatedOrClosedNotes) {
  ASSERT_EQ(run(c, closing(true)), 2);
  const QString numbers = rows(c, "SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere' "
                                  "ORDER BY IdDocument");
  const QString first = numbers.section(" | ", 0, 0);

  c->BeginTrans();
  c->Execute("UPDATE zConta_CapInregistrari SET Validat = 1 WHERE Procedura = 'Inchidere'");
  QString e = error(c, closing(true));
  EXPECT_TRUE(e.contains("sunt validate sau inchise")) << e.toStdString();
  EXPECT_TRUE(e.contains(first + " din " + QDate(kYear, 12, 31).toString("dd/MM/yyyy"))) << e.toStdString();
  c->RollbackTrans();

  c->BeginTrans();
  c->Execute("UPDATE admvarnel.Societati SET OD = ? WHERE Id = dbo.SocietateCurenta()", {at(day(12, 31))});
  e = error(c, closing(true));
  EXPECT_TRUE(e.contains(QStringLiteral("(OD %1)").arg(QDate(kYear, 12, 31).toString("dd/MM/yyyy")))) << e.toStdString();
  c->RollbackTrans();
  EXPECT_EQ(rows(c, "SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere' ORDER BY IdDocument"),
            numbers);
  EXPECT_EQ(run(c, closing(false)), 0);

  // A note dated in the demo's validated November is refused by the server's guard of validated periods.
  e = error(c, QStringLiteral("Inchidere('%1', '%2', 1, '%3')").arg(day(12, 1), day(12, 31), day(11, 30)));
  EXPECT_TRUE(e.contains("Data documentului introdus nu poate fi mai mica decit data ultimei validari")) << e.toStdString();
  EXPECT_EQ(rows(c, "SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere' ORDER BY IdDocument"),
            numbers);
}

// The VAT settlement at the period's end leaves 4426 and 4427 at zero, the difference on 4423 (to pay) or 4424 (to
// recover), and 4428 as it was; a rerun replaces its note.
TEST_F(ClosingNotes, VatSettlementZeroesDeductibleAndCollected) {
  struct Case {
    const char* name;
    const char* account;  // the side that gets the surplus in the fixture
    const char* rest;     // where the difference goes
  };
  const Case cases[] = {{"de plata", "4427", "4423"}, {"de recuperat", "4426", "4424"}};
  const QString dec31 = day(12, 31);
  const QString december = setDecemberSettlementAside();
  const QString settlements = QStringLiteral("SELECT count(*) FROM (%1) AS x").arg(december);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->BeginTrans();
    // A VAT note of the month that makes its side the larger by 1.234,57 whatever the demo's balances are.
    const double d = amount(c, balance("4426", "", dec31)), col = -amount(c, balance("4427", "", dec31));
    const double surplus = (QString(k.account) == "4427" ? std::max(0.0, d - col) : std::max(0.0, col - d)) + 1234.57;
    if (QString(k.account) == "4427")
      note(c, day(12, 14), false, "TVA colectată — vânzare „en-gros”", {{"4111", surplus, 0}, {"4427", 0, surplus}});
    else
      note(c, day(12, 14), false, "TVA deductibilă — utilaj", {{"4426", surplus, 0}, {"401", 0, surplus}});
    const double d1 = amount(c, balance("4426", "", dec31)), c1 = -amount(c, balance("4427", "", dec31));
    const double v4428 = amount(c, balance("4428", "", dec31));
    const double rest = amount(c, balance(k.rest, "", dec31));

    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(run(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), dec31)), 1);
      EXPECT_NEAR(amount(c, balance("4426", "", dec31)), 0, 0.00005);
      EXPECT_NEAR(amount(c, balance("4427", "", dec31)), 0, 0.00005);
      EXPECT_NEAR(amount(c, balance("4428", "", dec31)), v4428, 0.00005);
      EXPECT_NEAR(std::abs(amount(c, balance(k.rest, "", dec31)) - rest), std::abs(c1 - d1), 0.00005);
      EXPECT_EQ(scalar(c, settlements).toInt(), 1);
    }
    c->RollbackTrans();
  }

  // 4426 left on its credit side refuses the settlement, naming the account and its balance; nothing is booked.
  const double d = amount(c, balance("4426", "", dec31));
  note(c, day(12, 15), false, "Corecție TVA deductibilă „dublu înregistrată”", {{"401", d + 10, 0}, {"4426", 0, d + 10}});
  const QString e = error(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), dec31));
  EXPECT_TRUE(e.contains("Soldul contului 4426") && e.contains("(-10,00)")) << e.toStdString();
  EXPECT_FALSE(e.contains("Inclusiv Cele Transferate")) << e.toStdString();
  // With the period's notes kept, what moved the balance came after the period's note: the message says how to make
  // the note anew.
  const QString kept = error(c, QStringLiteral("IncTva('%1', '%2', 0, '%2')").arg(day(12, 1), dec31));
  EXPECT_TRUE(kept.endsWith(QStringLiteral("bifati „Inclusiv Cele Transferate” si generati din nou nota perioadei."))) << kept.toStdString();
  EXPECT_EQ(scalar(c, settlements).toInt(), 0);
}

// A settlement made again by the way that books only what is missing (T = 0) settles the rest against what the
// period's own settlement left on 4423 or 4424 first, so that the period ends with one of them, its return's VAT to
// pay or to recover (OMFP 1802/2014, 4423 "TVA de plata", 4424 "TVA de recuperat"; Fiscal Code art. 323 (1)): December
// made to recover 100,00 (or 10,00), then a sale's 21,00 of VAT; made to pay 100,00 (or 10,00), then a purchase's
// 21,00, or a sale's. Each as the way that books it all anew (T = 1) ends it.
TEST_F(ClosingNotes, ASettlementMadeAgainByTheMissingWayEndsWithOneRestOfItsPeriod) {
  struct Case {
    const char* name;
    double rest;           // collected less deductible of the first settlement
    const char* later;     // the account of the later 21,00: 4427 a sale's, 4426 a purchase's
    const char* period;    // the period's 4423 to pay, 4424 to recover at its end
  } cases[] = {
      {"to recover 100,00, then a sale", -100, "4427", "4423 0.00 | 4424 79.00"},
      {"to recover 10,00, then a sale", -10, "4427", "4423 11.00 | 4424 0.00"},
      {"to pay 100,00, then a purchase", 100, "4426", "4423 79.00 | 4424 0.00"},
      {"to pay 10,00, then a purchase", 10, "4426", "4423 0.00 | 4424 11.00"},
      {"to pay 100,00, then a sale", 100, "4427", "4423 121.00 | 4424 0.00"},
  };
  const QString dec1 = day(12, 1), dec31 = day(12, 31);
  setDecemberSettlementAside();
  const QString period = QStringLiteral(
      "SELECT '4423', coalesce(sum(CASE WHEN l.Cont = '4423' THEN l.Credit - l.Debit END), 0), '| 4424', "
      "coalesce(sum(CASE WHEN l.Cont = '4424' THEN l.Debit - l.Credit END), 0) FROM zContaLinii_I l "
      "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'IncTva' AND h.PerioadaLa >= '%1'")
                             .arg(dec1);
  const QString settle = QStringLiteral("IncTva('%1', '%2', %3, '%2')");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->BeginTrans();
    // December's collected less deductible made k.rest by a note of the 14th, whatever the demo's balances are
    const double rest = -amount(c, balance("4427", "", dec31)) - amount(c, balance("4426", "", dec31));
    const double by = k.rest - rest;
    if (by > 0)
      note(c, day(12, 14), false, "TVA colectată", {{"4111", by, 0}, {"4427", 0, by}});
    else
      note(c, day(12, 14), false, "TVA deductibilă", {{"4426", -by, 0}, {"401", 0, -by}});
    run(c, settle.arg(dec1, dec31, "1"));
    const QString first = k.rest > 0 ? QStringLiteral("4423 %1 | 4424 0.00").arg(k.rest, 0, 'f', 2)
                                     : QStringLiteral("4423 0.00 | 4424 %1").arg(-k.rest, 0, 'f', 2);
    EXPECT_EQ(rows(c, period), first);
    if (QString(k.later) == "4427")
      note(c, day(12, 20), false, "Vânzare după regularizare", {{"4111", 121, 0}, {"704", 0, 100}, {"4427", 0, 21}});
    else
      note(c, day(12, 20), false, "Achiziție după regularizare", {{"628", 100, 0}, {"4426", 21, 0}, {"401", 0, 121}});
    run(c, settle.arg(dec1, dec31, "0"));
    EXPECT_EQ(rows(c, period), QString::fromLatin1(k.period));
    EXPECT_NEAR(amount(c, balance("4426", "", dec31)), 0, 0.00005);
    EXPECT_NEAR(amount(c, balance("4427", "", dec31)), 0, 0.00005);
    run(c, settle.arg(dec1, dec31, "1"));
    EXPECT_EQ(rows(c, period), QString::fromLatin1(k.period));
    c->RollbackTrans();
  }
}

// VAT analytics settle with their synthetic accounts (a chart may keep collected VAT by rate, 4427.19): each
// analytic's balance is booked off by its own line, so 4426, 4427 and every analytic end at zero and the rest is
// collected less deductible over all of them (OMFP 1802/2014, 4423 / 4424). An analytic left on its opposite side is
// named. A period that ends before a validated settlement is refused, naming that note: the later note can no longer
// be made again with what the earlier one changes.
TEST_F(ClosingNotes, VatSettlementTakesAnalyticsAndRefusesAnEarlierPeriod) {
  const QString dec31 = day(12, 31);
  setDecemberSettlementAside();
  c->Execute("INSERT INTO zConta_Plan (Cont, [Titlu Cont]) VALUES ('4427.19', 'TVA colectată 19%'), "
             "('4426.9', 'TVA deductibilă 9%')");
  note(c, day(12, 14), false, "TVA colectată pe cote — „en-gros”", {{"4111", 1000, 0}, {"4427.19", 0, 1000}});
  note(c, day(12, 16), false, "TVA deductibilă 9% — făină", {{"4426.9", 90.45, 0}, {"401", 0, 90.45}});
  // by hand: what the notes hold before the run, per account
  const double d = amount(c, balance("4426", "", dec31)), col = -amount(c, balance("4427", "", dec31));
  const double dTotal = d + 90.45, cTotal = col + 1000;
  ASSERT_EQ(run(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), dec31)), 1);
  const QString lines = rows(c, "SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                                "h.IdDocument = l.Document WHERE h.Procedura = 'IncTva' AND h.PerioadaLa >= '" + day(12, 1) +
                                "' ORDER BY l.Crt");
  auto money = [](double v) { return QString::number(v, 'f', 2); };
  const QString rest = cTotal >= dTotal ? QStringLiteral("4423 0.00 %1").arg(money(cTotal - dTotal))
                                        : QStringLiteral("4424 %1 0.00").arg(money(dTotal - cTotal));
  QStringList expected = {QStringLiteral("4427 %1 0.00").arg(money(col)), "4427.19 1000.00 0.00"};
  if (cTotal < dTotal) expected << rest;
  expected << QStringLiteral("4426 0.00 %1").arg(money(d)) << "4426.9 0.00 90.45";
  if (cTotal >= dTotal) expected << rest;
  EXPECT_EQ(lines, expected.join(" | "));
  for (const char* a : {"4426", "4426.9", "4427", "4427.19"}) EXPECT_NEAR(amount(c, balance(a, "", dec31)), 0, 0.00005) << a;

  // November settled after a validated December: refused by the December note's number and day; nothing booked.
  // (The demo settles and validates November: its settlement is set aside in the reopened month, as if forgotten.)
  testing_db::reopenValidatedPeriods(*c, "glo", at(day(10, 31)));
  c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 1 WHERE Procedura = 'IncTva' AND PerioadaLa >= '%1'")
                 .arg(day(12, 1)));
  const QString november = QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND "
                                          "PerioadaLa >= '%1' AND PerioadaLa < '%2'").arg(day(11, 1), day(12, 1));
  c->Execute(QStringLiteral("DELETE FROM zContaLinii_I WHERE Document IN (%1)").arg(november));
  c->Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (%1)").arg(november));
  const QString decNote = rows(c, "SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND "
                                  "CAST(PerioadaLa AS date) = '" + dec31 + "'");
  const QString notes = QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'IncTva'");
  const QString before = rows(c, notes);
  for (const char* t : {"0", "1"}) {
    const QString e = error(c, QStringLiteral("IncTva('%1', '%2', %3, '%2')").arg(day(11, 1), day(11, 30), t));
    EXPECT_TRUE(e.startsWith("TVA este deja regularizata pentru o perioada care se incheie dupa") &&
                e.contains("nota " + decNote + " din " + QDate(kYear, 12, 31).toString("dd/MM/yyyy"))) << e.toStdString();
    EXPECT_EQ(rows(c, notes), before);
  }

  c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 0 WHERE Procedura = 'IncTva' AND PerioadaLa >= '%1'")
                 .arg(day(12, 1)));

  // an analytic on its opposite side, named
  note(c, day(12, 31), false, "Corecție TVA colectată 19%", {{"4427.19", 1025, 0}, {"4111", 0, 1025}});
  const QString e = error(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), dec31));
  EXPECT_TRUE(e.contains("Soldul contului 4427.19") && e.contains("(25,00)")) << e.toStdString();
}

// The VAT of each month stays in its month (Fiscal Code art. 323: the VAT to pay of each period is its return's):
// November changed after December's settlement is settled again by its own balances, and December's settlement is
// made again only when what it closed moved, so each settles its own month. Until November runs again the
// validation names its settlement. By hand: a note of 15 November, a service of 225,62 at 21 % with its VAT of
// 225,62 x 21 % = 47,3802 = 47,38 (4111 = 704 225,62, 4111 = 4427 47,38): November's settlement takes 47,38 more to
// pay, December's what it took before; run first, December's took November's 47,38 too, which goes back.
TEST_F(ClosingNotes, AnEarlierMonthSettledAgainKeepsEachMonthsVat) {
  testing_db::reopenValidatedPeriods(*c, "glo", at(day(10, 31)));
  // what each month's settlement leaves to pay (credit 4423 less debit 4424), and December's note
  auto toPay = [&](int m) {
    return amount(c, QStringLiteral("SELECT coalesce(sum(CASE l.Cont WHEN '4423' THEN l.Credit ELSE -l.Debit END), 0) FROM "
                                    "zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE "
                                    "h.Procedura = 'IncTva' AND l.Cont IN ('4423', '4424') AND h.PerioadaLa >= '%1' AND "
                                    "h.PerioadaLa <= '%2'").arg(day(m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1).toString("yyyy-MM-dd")));
  };
  const QString decNote = QStringLiteral("SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND "
                                         "PerioadaLa >= '%1'").arg(day(12, 1));
  const QString named = QStringLiteral("SELECT motiv FROM NoteInchidereNeinchise('%1', '%2') WHERE procedura = 'IncTva' "
                                       "ORDER BY luna").arg(day(11, 1), day(12, 31));
  const double nov = toPay(11), dec = toPay(12);
  const QString decBefore = rows(c, decNote);
  ASSERT_FALSE(decBefore.isEmpty());
  const QString y = QString::number(kYear);
  const QString novOpen = "nota de regularizare a TVA nu mai inchide la 30/11/" + y +
                          " contul 4427 (sold -47,38); generati din nou «Nota Contabila TVA» pentru 01/11/" + y + " - 30/11/" + y;
  const struct {
    const char* what;
    bool decemberFirst;  // December's settlement run after the change, before November's
    QString namedBefore;  // what the validation names before November runs again
    double decemberBetween;  // December's VAT to pay before November runs again
  } cases[] = {
      {"November settled again", false,
       novOpen + " | nota de regularizare a TVA nu mai inchide la 31/12/" + y +
           " contul 4427 (sold -47,38); generati din nou «Nota Contabila TVA» pentru 01/12/" + y + " - 31/12/" + y,
       dec},
      {"December settled first, taking November's VAT", true, novOpen, dec + 47.38},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->BeginTrans();
    note(c, day(11, 15), false, "Prestări „Ștefan” — noiembrie", {{"4111", 225.62, 0}, {"704", 0, 225.62}});
    note(c, day(11, 15), false, "TVA 21% prestări", {{"4111", 47.38, 0}, {"4427", 0, 47.38}});
    if (k.decemberFirst) ASSERT_EQ(run(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), day(12, 31))), 1);
    EXPECT_NEAR(toPay(12), k.decemberBetween, 0.005);
    EXPECT_EQ(rows(c, named), k.namedBefore);
    EXPECT_EQ(run(c, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(11, 1), day(11, 30))), 1);
    EXPECT_NEAR(toPay(11), nov + 47.38, 0.005);
    EXPECT_NEAR(toPay(12), dec, 0.005);
    EXPECT_EQ(rows(c, decNote) == decBefore, !k.decemberFirst) << "December's note made again only when it moved";
    for (const QString& end : {day(11, 30), day(12, 31)})
      for (const char* a : {"4426", "4427"}) EXPECT_NEAR(amount(c, balance(a, "", end)), 0, 0.00005) << a << " " << end.toStdString();
    EXPECT_EQ(rows(c, named), "");
    c->RollbackTrans();
  }
}

// The month's depreciation: 6811 against "28" and the 2nd-3rd characters of each asset's account, the note equal to
// mf_amortizari of the month; an account the chart lacks is refused by name; a rerun replaces the note.
TEST_F(ClosingNotes, DepreciationNoteEqualsTheMonthsDepreciation) {
  testing_db::reopenValidatedPeriods(*c, "vod", at(day(10, 31)));  // November's depreciation is in the demo's closed books
  // put into use in November, which the reopening left open
  testing_db::insertRows(c, "mf_coduri", {"cod", "NrInventar", "Descriere", "Stare", "TipAmo", "VI", "VA", "Ani", "conta", "ContAm", "dataa", "dataint"},
                         {{"NC-SOFT", "INV-9001", "Licență program de gestiune „Ardealul” – 5 posturi", "In curs de amortizare", "L", 6000, 6000, 3, "208", "2808", at(day(11, 2)), at(day(11, 2))},
                          {"NC-MOB", "INV-9002", "Birou director, lemn masiv", "In curs de amortizare", "L", 7200, 7200, 6, "214", "2814", at(day(11, 2)), at(day(11, 2))}});
  testing_db::insertRows(c, "mf_amortizari", {"cod", "data", "valoarea"},
                         {{"NC-SOFT", at(day(12, 31)), 166.6667}, {"NC-MOB", at(day(12, 31)), 100}, {"NC-MOB", at(day(11, 30)), 100}});
  const QString call = QStringLiteral("mf_nc('%1', 12)").arg(day(12, 31));
  c->Execute("DELETE FROM zConta_Plan WHERE Cont = '2808'");  // a chart without it, to see the refusal

  c->BeginTrans();
  const QString e = error(c, call);
  EXPECT_TRUE(e.contains("Contul 2808 nu exista in planul de conturi")) << e.toStdString();
  c->RollbackTrans();

  c->Execute("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('2808', 'Amortizarea altor imobilizari necorporale', '28')");
  const QString expected = rows(c, QStringLiteral("SELECT '28' || substring(k.conta, 2, 2), sum(a.valoarea) FROM mf_amortizari a "
                                                  "JOIN mf_coduri k ON k.cod = a.cod WHERE a.data BETWEEN '%1' AND '%2' "
                                                  "GROUP BY 1 ORDER BY 1").arg(day(12, 1), day(12, 31)));
  const double total = amount(c, QStringLiteral("SELECT sum(valoarea) FROM mf_amortizari WHERE data BETWEEN '%1' AND '%2'")
                                     .arg(day(12, 1), day(12, 31)));
  // The demo's own December depreciation note is replaced, the other months' notes stay.
  const int others = scalar(c, QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'mf_nc' "
                                              "AND PerioadaLa < '%1'").arg(day(12, 1))).toInt();
  const QString december = QStringLiteral("SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                                          "ON h.IdDocument = l.Document WHERE h.Procedura = 'mf_nc' AND h.PerioadaLa >= '%1' ")
                               .arg(day(12, 1));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run(c, call), 1);
    EXPECT_EQ(rows(c, "SELECT Cont, Credit FROM (" + december + ") l WHERE Cont LIKE '28%' ORDER BY Cont"), expected);
    EXPECT_NEAR(amount(c, "SELECT sum(Debit) FROM (" + december + "AND l.Cont = '6811') l"), total, 0.00005);
    EXPECT_TRUE(expected.contains("2808 166.67") && expected.contains("2814 ")) << expected.toStdString();
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'mf_nc' "
                                       "AND PerioadaLa >= '%1'").arg(day(12, 1))).toInt(), 1);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'mf_nc'").toInt(), others + 1);
  }
  EXPECT_TRUE(error(c, QStringLiteral("mf_nc('%1', 13)").arg(day(12, 31))).contains("Luna 13 nu este o luna a anului"));
}

// A company made from empty, whose assets nobody books month by month, has them depreciated by the month's end as
// their schedule goes (Fiscal Code art. 28: from the month after the one an asset is put into use; OMFP 1802/2014,
// 6811 against 28xx), a month the accountant booked for an asset (mf_amortizari) taken as booked:
//  a laptop (214) of 12.000,00 over 3 years, in use from 15 March: 12.000 / 36 = 333,33 a month from April, on 2814;
//  a programme (208) of 6.000,00 over 3 years, in use from 10 April: 6.000 / 36 = 166,67 from May, on 2808;
//  a machine (2131) of 60.000,00 over 10 years, in use since 20 June of the year before: 500,00 a month, on 2813,
//    April booked by hand at 450,00.
// March 6811 500,00 = 2813 500,00; April 6811 783,33 = 2813 450,00 + 2814 333,33; May 6811 1.000,00 = 2808 166,67 + 2813 500,00 + 2814 333,33.
TEST(ClosingNotesAssets, TheMonthsDepreciationFollowsTheScheduleOfTheMonthsNobodyBooked) {
  dbtool::Tool(testing_db::connectionString()).createCompany(QStringLiteral("Amortizari"), kYear, QStringLiteral("SC AMORTIZARI SRL"), true);
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Amortizari"), kYear));
  const auto date = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
  testing_db::insertRows(c, "mf_coduri", {"cod", "Descriere", "Stare", "TipAmo", "VI", "VA", "Ani", "conta", "ContAm", "ContC", "dataa", "dataint"},
                         {{"MF1", "Laptop", "In curs de amortizare", "Liniara", 12000, 12000, 3, "214", "2814", "6811",
                           date(kYear, 3, 10), date(kYear, 3, 15)},
                          {"MF2", "Program de gestiune", "In curs de amortizare", "Liniara", 6000, 6000, 3, "208", "2808", "6811",
                           date(kYear, 4, 10), date(kYear, 4, 10)},
                          {"MF3", "Strung", "In curs de amortizare", "Liniara", 60000, 60000, 10, "2131", "2813", "6811",
                           date(kYear - 1, 6, 20), date(kYear - 1, 6, 20)}});
  testing_db::insertRows(c, "mf_amortizari", {"cod", "data", "valoarea"}, {{"MF3", at(day(4, 30)), 450}});
  const QString note = QStringLiteral("SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                                      "ON h.IdDocument = l.Document WHERE h.Procedura = 'mf_nc' AND h.PerioadaDeLa = '%1' "
                                      "ORDER BY l.Debit DESC, l.Cont");
  const struct {
    int month;
    int notes;
    const char* lines;
  } cases[] = {{3, 1, "6811 500.00 0.00 | 2813 0.00 500.00"},
               {4, 1, "6811 783.33 0.00 | 2813 0.00 450.00 | 2814 0.00 333.33"},
               {5, 1, "6811 1000.00 0.00 | 2808 0.00 166.67 | 2813 0.00 500.00 | 2814 0.00 333.33"}};
  for (const auto& k : cases) {
    const QDate last = QDate(kYear, k.month, 1).addMonths(1).addDays(-1);
    EXPECT_EQ(run(c, QStringLiteral("mf_nc('%1', %2)").arg(last.toString("yyyy-MM-dd")).arg(k.month)), k.notes) << k.month;
    EXPECT_EQ(rows(c, note.arg(day(k.month, 1))).replace('\n', QStringLiteral(" | ")), QString::fromLatin1(k.lines)) << k.month;
  }
}

// Two runs for one company: the second waits for the first to commit, then finds the period closed and books
// nothing; the books keep one set of notes.
TEST(ClosingNotesRuns, SecondRunWaitsAndFindsItDone) {
  ado::Connection* a = demo();
  ado::Connection* b = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  a->BeginTrans();
  const int first = run(a, closing(true));
  ASSERT_GT(first, 0);
  int second = -1;
  const testing_db::SecondRun r = testing_db::runWhileHeld(a, [&] { second = run(b, closing(false)); });
  EXPECT_TRUE(r.waited) << "the second run did not wait for the first";
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(second, 0);
  EXPECT_EQ(openAccounts(a, day(1, 1), day(12, 31)), "");
  EXPECT_EQ(scalar(a, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'").toInt(), first);

  a->BeginTrans();  // the other tests start from the demo's December before the year's closing
  a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere')");
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'");
  a->CommitTrans();
}

// November settled again by one connection while another, as the program's role, settles December: the second waits
// for the first (the company's lock of note runs) and then settles December by what the first committed, so each
// month keeps its own VAT: November 47,38 more to pay (the note of 15 November, 21 % of 225,62 = 47,38), December
// what it had, one December note.
TEST(ClosingNotesRuns, AnEarlierMonthSettledAgainWhileALaterOneIsSettledKeepsEachMonthsVat) {
  ado::Connection* a = demo();
  ado::Connection* b = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  auto toPay = [&](int m) {
    return amount(a, QStringLiteral("SELECT coalesce(sum(CASE l.Cont WHEN '4423' THEN l.Credit ELSE -l.Debit END), 0) FROM "
                                    "zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE "
                                    "h.Procedura = 'IncTva' AND l.Cont IN ('4423', '4424') AND h.PerioadaLa >= '%1' AND "
                                    "h.PerioadaLa <= '%2'").arg(day(m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1).toString("yyyy-MM-dd")));
  };
  const QString hand = "SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'MAN " + day(11, 15) + "'";
  a->BeginTrans();
  testing_db::reopenValidatedPeriods(*a, "glo", at(day(10, 31)));
  const double nov = toPay(11), dec = toPay(12);
  note(a, day(11, 15), false, "Prestări „Ștefan” — noiembrie", {{"4111", 225.62, 0}, {"704", 0, 225.62}, {"4111", 47.38, 0}, {"4427", 0, 47.38}});
  a->CommitTrans();

  a->BeginTrans();
  ASSERT_EQ(run(a, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(11, 1), day(11, 30))), 1);
  int second = -1;
  const testing_db::SecondRun r = testing_db::runWhileHeld(
      a, [&] { second = run(b, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(12, 1), day(12, 31))); });
  EXPECT_TRUE(r.waited) << "the second run did not wait for the first";
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(toPay(11), nov + 47.38, 0.005);
  EXPECT_NEAR(toPay(12), dec, 0.005);
  EXPECT_EQ(scalar(a, QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND "
                                     "PerioadaLa >= '%1'").arg(day(12, 1))).toInt(), 1);
  EXPECT_EQ(rows(a, QStringLiteral("SELECT motiv FROM NoteInchidereNeinchise('%1', '%2') WHERE procedura = 'IncTva'")
                        .arg(day(11, 1), day(12, 31))), "");

  a->BeginTrans();  // November as the demo left it
  a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (" + hand + ")");
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + hand + ")");
  run(a, QStringLiteral("IncTva('%1', '%2', 1, '%2')").arg(day(11, 1), day(11, 30)));
  EXPECT_NEAR(toPay(11), nov, 0.005);
  a->CommitTrans();
}

// The runs that book a period's balances, made again for December after a save, with and without the tick, in a
// company that closes (or settles its VAT) once a year, never before, or by quarter: each covers the period of its
// procedure's note of that end (a closing to 121 also what no closing before it closed), never removing or booking
// against a note of a wider period; a month inside that wider period is refused naming its notes and the period to
// run. The trial balance at 31/12 worked by hand: the save of 20 December, 4111 = 704 100,00 and 4111 = 4427 21,00
// (a service at 21 %), adds 100,00 to the year's result on 121 and 21,00 to the VAT to pay on 4423, both credit;
// classes 6 and 7 (4426 and 4427) end without a balance, at 31/12 and at every earlier closing's end. As the
// program's role.
TEST(ClosingNotesRuns, ARunMadeAgainForDecemberCoversTheWiderPeriodItReplaces) {
  ado::Connection* a = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  const QString jan1 = day(1, 1), dec1 = day(12, 1), dec31 = day(12, 31), year = QString::number(kYear);
  const auto shown = [](const QString& d) { return QDate::fromString(d, "yyyy-MM-dd").toString("dd/MM/yyyy"); };
  using Periods = QList<QPair<QString, QString>>;
  const Periods quarters = {{jan1, day(3, 31)}, {day(4, 1), day(6, 30)}, {day(7, 1), day(9, 30)}, {day(10, 1), dec31}};
  const char* const closingWindow = "Nota Contabila Profit-Pierdere";
  const char* const vatWindow = "Nota Contabila TVA";
  const struct {
    const char* what;
    QString procedure;
    Periods made;    // the runs the company made before the save, T = 1, each dated its period's end
    QString covers;  // the first day December's run covers
    const char* window;
  } table[] = {
      {"closing to 121 once a year", "Inchidere", {{jan1, dec31}}, jan1, closingWindow},
      {"closing to 121 never made", "Inchidere", {}, jan1, closingWindow},
      {"closing to 121 by quarter", "Inchidere", quarters, day(10, 1), closingWindow},
      {"VAT settled once a year", "IncTva", {{jan1, dec31}}, jan1, vatWindow},
      {"VAT settled by quarter", "IncTva", quarters, day(10, 1), vatWindow},
  };
  a->BeginTrans();
  testing_db::reopenValidatedPeriods(*a, "glo");  // the runs of the year write in its months
  for (const auto& r : table) {
    SCOPED_TRACE(r.what);
    a->BeginTrans();
    const QString notes = "SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = '" + r.procedure + "'";
    a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (" + notes + ")");
    a->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = '" + r.procedure + "'");
    for (const auto& [from, to] : r.made) run(a, QStringLiteral("%1('%2', '%3', 1, '%3')").arg(r.procedure, from, to));
    const QString earlier = rows(a, notes + " AND PerioadaLa < '" + r.covers + "' ORDER BY 1");
    // what the runs left: 121 and the VAT to pay at 31/12, and classes 6 and 7 over the year (nil once closed)
    const double v121 = amount(a, balance("121", "", dec31)), v4423 = amount(a, balance("4423", "", dec31));
    const double v67 = amount(a, balance("6%", jan1, dec31)) + amount(a, balance("7%", jan1, dec31));
    if (r.procedure == "Inchidere" && !r.made.isEmpty()) ASSERT_NEAR(v67, 0, 0.005);
    note(a, day(12, 20), false, "Prestare „TST” — decembrie", {{"4111", 121, 0}, {"704", 0, 100}, {"4427", 0, 21}});
    const QString advice = QStringLiteral("generati din nou «%1» pentru %2 - %3").arg(r.window, shown(r.covers), shown(dec31));
    const QString named = "SELECT motiv FROM NoteInchidereNeinchise('" + dec1 + "', '" + dec31 + "') WHERE procedura = '" +
                          r.procedure + "'";
    if (!r.made.isEmpty()) EXPECT_TRUE(rows(a, named).endsWith(advice)) << rows(a, named).toStdString();
    for (const char* t : {"1", "0"}) {
      SCOPED_TRACE(t);
      a->BeginTrans();
      if (!r.made.isEmpty()) {
        // November inside the wider period: refused, naming the notes that end with it and their period
        const QString wider = rows(a, notes + " AND PerioadaLa >= '" + dec1 + "' ORDER BY 1");
        const QString e = error(a, QStringLiteral("%1('%2', '%3', %4, '%3')").arg(r.procedure, day(11, 1), day(11, 30), t));
        EXPECT_TRUE(e.contains(QStringLiteral("acopera perioada %1 - %2").arg(shown(r.made.last().first), shown(dec31))) &&
                    e.endsWith(QStringLiteral("Generati din nou «%1» pentru %2 - %3.").arg(r.window, shown(r.made.last().first), shown(dec31))))
            << e.toStdString();
        EXPECT_EQ(rows(a, notes + " AND PerioadaLa >= '" + dec1 + "' ORDER BY 1"), wider);
      }
      run(a, QStringLiteral("%1('%2', '%3', %4, '%3')").arg(r.procedure, dec1, dec31, t));
      EXPECT_EQ(rows(a, "SELECT DISTINCT CAST(PerioadaDeLa AS date) FROM zConta_CapInregistrari WHERE Procedura = '" +
                        r.procedure + "' AND PerioadaLa >= '" + dec1 + "'"),
                r.covers);
      EXPECT_EQ(rows(a, notes + " AND PerioadaLa < '" + r.covers + "' ORDER BY 1"), earlier);
      if (r.procedure == "Inchidere") {
        EXPECT_EQ(openAccounts(a, jan1, dec31), "");
        for (const auto& p : r.made) EXPECT_EQ(openAccounts(a, jan1, p.second), "") << p.second.toStdString();
        EXPECT_NEAR(amount(a, balance("121", "", dec31)) - v121, v67 - 100, 0.005);
      } else {
        for (const char* k : {"4426%", "4427%"}) EXPECT_NEAR(amount(a, balance(k, "", dec31)), 0, 0.005) << k;
        EXPECT_NEAR(amount(a, balance("4423", "", dec31)) - v4423, -21, 0.005);
      }
      EXPECT_EQ(rows(a, named), "");
      a->RollbackTrans();
    }
    a->RollbackTrans();
  }
  a->RollbackTrans();
}

// A save by the program's role committed while a closing to 121 made again for December is under way: the run did not
// read it, so the validation names the closing with its window and the period to run (the year, which the demo closes
// once); run as it says, the closing takes its 100,00 and classes 6 and 7 end without a balance at 31/12.
TEST(ClosingNotesRuns, ASaveDuringTheClosingIsNamedUntilTheClosingRunsAgain) {
  ado::Connection* o = demo();
  ado::Connection* a = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  const QString jan1 = day(1, 1), dec31 = day(12, 31), y = QString::number(kYear);
  const QString year = QStringLiteral("Inchidere('%1', '%2', 1, '%2')").arg(jan1, dec31);
  const bool closed = scalar(o, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'").toInt() > 0;
  o->BeginTrans();
  run(o, year);
  o->CommitTrans();
  const double v121 = amount(o, balance("121", "", dec31));

  o->BeginTrans();
  EXPECT_EQ(run(o, closing(false)), 0);
  // (whether the save waits for the run to commit or not, the run has not read it)
  const testing_db::SecondRun r = testing_db::runWhileHeld(
      o, [&] { note(a, day(12, 20), false, "Prestare „TST” — decembrie", {{"4111", 100, 0}, {"704", 0, 100}}); });
  EXPECT_EQ(r.failure, "");
  const QString named = "SELECT motiv FROM NoteInchidereNeinchise('" + day(12, 1) + "', '" + dec31 + "') WHERE procedura = 'Inchidere'";
  EXPECT_EQ(rows(a, named), "nota de inchidere a conturilor de venituri si cheltuieli nu mai inchide la 31/12/" + y +
                                " contul 704 (sold -100,00); generati din nou «Nota Contabila Profit-Pierdere» pentru 01/01/" + y +
                                " - 31/12/" + y);
  EXPECT_EQ(run(a, closing(false)), 1);
  EXPECT_EQ(rows(a, named), "");
  EXPECT_EQ(openAccounts(a, jan1, dec31), "");
  EXPECT_NEAR(amount(a, balance("121", "", dec31)) - v121, -100, 0.005);

  o->BeginTrans();  // the demo as the test found it
  const QString hand = "SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'MAN " + day(12, 20) + "'";
  o->Execute("DELETE FROM zContaLinii_I WHERE Document IN (" + hand + ")");
  o->Execute("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + hand + ")");
  o->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere')");
  o->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'");
  if (closed) run(o, year);
  o->CommitTrans();
}

// A closing of December alone in a year closed once (the year's closing removed, as a rerun of December used to
// leave it) leaves January to November on classes 6 and 7: the validation names it with the year's period, its first
// five accounts and how many more; the run made as it says, without the tick, closes the year and keeps the
// December note. As the program's role.
TEST(ClosingNotesRuns, AClosingOfDecemberAloneLeavesTheYearOpenUntilTheYearIsClosed) {
  ado::Connection* a = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  const QString jan1 = day(1, 1), dec1 = day(12, 1), dec31 = day(12, 31), y = QString::number(kYear);
  a->BeginTrans();
  a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere')");
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Inchidere'");
  const QString december = QStringLiteral("SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) AS sold "
                                          "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                          "WHERE (l.Cont LIKE '6%' OR l.Cont LIKE '7%') AND CAST(h.DataDocument AS date) BETWEEN '%1' AND '%2' "
                                          "GROUP BY l.Cont").arg(dec1, dec31);
  a->Execute("INSERT INTO zConta_CapInregistrari (NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Procedura, PerioadaDeLa, "
             "PerioadaLa) VALUES ('INCH 12', ?, 'OD', 'Inchidere decembrie', 'Inchidere', ?, ?)",
             {at(dec31), at(dec1), at(dec31)});
  const QString id = "(SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'INCH 12')";
  a->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit, Explicatie) SELECT " + id +
             ", row_number() OVER (ORDER BY s.Cont), s.Cont, CASE WHEN s.sold < 0 THEN -s.sold ELSE 0 END, "
             "CASE WHEN s.sold > 0 THEN s.sold ELSE 0 END, 'Inchidere decembrie' FROM (" + december + ") s WHERE s.sold <> 0");
  a->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit, Explicatie) SELECT " + id +
             ", 1000, '121', CASE WHEN sum(s.sold) > 0 THEN sum(s.sold) ELSE 0 END, CASE WHEN sum(s.sold) < 0 THEN -sum(s.sold) ELSE 0 END, "
             "'Inchidere decembrie' FROM (" + december + ") s");
  ASSERT_EQ(openAccounts(a, dec1, dec31), "");
  const QString open = openAccounts(a, jan1, dec31);
  const int accounts = open.count(" | ") + 1;
  ASSERT_GT(accounts, 5);
  ASSERT_LT(accounts, 105);  // (the count's "de" below reads its last two digits)
  const QString named = "SELECT motiv FROM NoteInchidereNeinchise('" + dec1 + "', '" + dec31 + "') WHERE procedura = 'Inchidere'";
  const QString first = open.section(" | ", 0, 0).section(' ', 0, 0);
  const QString reason = rows(a, named);
  EXPECT_TRUE(reason.startsWith("nota de inchidere a conturilor de venituri si cheltuieli nu mai inchide la 31/12/" + y +
                                " contul " + first + " (sold ") &&
              reason.endsWith(QStringLiteral(" si inca %1 %2conturi; generati din nou «Nota Contabila Profit-Pierdere» pentru "
                                             "01/01/%3 - 31/12/%3").arg(accounts - 5).arg(accounts - 5 >= 20 ? "de " : "").arg(y)))
      << reason.toStdString();
  const double result = -(amount(a, balance("6%", jan1, dec31)) + amount(a, balance("7%", jan1, dec31)));
  const double v121 = amount(a, balance("121", "", dec31));
  EXPECT_EQ(run(a, closing(false)), 2);
  EXPECT_EQ(openAccounts(a, jan1, dec31), "");
  EXPECT_NEAR(-(amount(a, balance("121", "", dec31)) - v121), result, 0.005);
  EXPECT_EQ(rows(a, "SELECT count(*) FROM zConta_CapInregistrari WHERE NumarDocument = 'INCH 12'"), "1");
  EXPECT_EQ(rows(a, named), "");
  a->RollbackTrans();
}

// A refusal's list is cut between whole items, the first always whole, and says how many more follow, the count
// agreeing with its noun; the validation's refusal of a December whose sales lost their notes names whole documents
// and counts the rest.
TEST(ClosingNotesRuns, ARefusalsListNamesWholeItemsAndCountsTheRest) {
  ado::Connection* a = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  const QStringList three = {"DMF 1", "DMF 2", "DMF 3"};
  const struct {
    QStringList items;
    int length;
    const char* shortened;
  } cases[] = {
      {three, 400, "DMF 1, DMF 2, DMF 3"},
      {three, 12, "DMF 1, DMF 2 si inca 1 document"},
      {three, 11, "DMF 1 si inca 2 documente"},
      {{"DMF 1 (Vanzari, nota mai veche decat documentul)", "DMF 2"}, 5,
       "DMF 1 (Vanzari, nota mai veche decat documentul) si inca 1 document"},
      {QString("abcdefghijklmnopqrstuv").split("", Qt::SkipEmptyParts), 1, "a si inca 21 de documente"},
      {{}, 400, ""},
  };
  for (const auto& k : cases)
    EXPECT_EQ(testing_db::rows(a, "SELECT ListaPrescurtata(string_to_array(?, '|'), ?, 'document', 'documente')",
                               {k.items.join("|"), k.length}),
              k.shortened) << k.items.join(", ").toStdString() << " " << k.length;

  a->BeginTrans();
  const QString december = QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura IN ('Vanzari', "
                                          "'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc') AND PerioadaLa >= '%1'").arg(day(12, 1));
  a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (" + december + ")");
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + december + ")");
  QString e;
  try {
    a->Execute(QStringLiteral("SELECT Validari('%1', '%2', 0, 'glo', SocietateCurenta())").arg(day(12, 1), day(12, 31)));
  } catch (const ado::Error& x) {
    e = x.Description;
  }
  a->RollbackTrans();
  const QRegularExpression refusal("(\\d+) document\\(e\\) nu au nota contabila sau au nota mai veche decat ultima lor salvare: "
                                   "(.*) si inca (\\d+) (de )?document(e)?[;.]");
  const QRegularExpressionMatch m = refusal.match(e);
  ASSERT_TRUE(m.hasMatch()) << e.toStdString();
  const int listed = m.captured(2).count(QRegularExpression(" \\((Vanzari|Cumparari|IncasariNc|PlatiNc|CorectiiNc), "));
  EXPECT_TRUE(m.captured(2).endsWith(")")) << m.captured(2).toStdString();
  EXPECT_EQ(m.captured(2).split(QStringLiteral("), ")).size(), listed);
  EXPECT_LE(m.captured(2).size(), 400);
  EXPECT_EQ(listed + m.captured(3).toInt(), m.captured(1).toInt());
}

// No run removes or books beside a note of its procedure of a wider period, whichever procedure and whoever wrote
// the note (here the program's role in plain SQL, as a run of an earlier version wrote a transfer's notes over the
// run's period): the run is refused, naming the note, its period and the period to run, and November's and
// December's trial balances stay as they were (the note's 100,00 on 4111 / 704 in November). Run as advised, the
// wider period is booked anew, after which December's run leaves November's trial balance as it was. A closing
// covers a note that starts before its period (the test above); November's is refused over 01/11 - 31/12.
TEST(ClosingNotesRuns, NoRunRemovesOrBooksBesideANoteOfAWiderPeriod) {
  ado::Connection* a = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  const QString nov1 = day(11, 1), nov30 = day(11, 30), dec1 = day(12, 1), dec31 = day(12, 31);
  const auto shown = [](const QString& d) { return QDate::fromString(d, "yyyy-MM-dd").toString("dd/MM/yyyy"); };
  const auto trialBalance = [&](const QString& from, const QString& to) {
    return rows(a, QStringLiteral("SELECT l.Cont, sum(l.Debit), sum(l.Credit) FROM zContaLinii_I l "
                                  "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                  "WHERE CAST(h.DataDocument AS date) BETWEEN '%1' AND '%2' GROUP BY l.Cont ORDER BY l.Cont")
                       .arg(from, to));
  };
  const char* const transfers = "Note Contabile de Inchidere";
  const struct {
    QString procedure;
    bool month;          // a month's run: (day, month), always booked anew; else (from, to, T, day)
    QString from;        // the run refused, from the first day it covers
    const char* window;  // the window the advice names (none for a month's run)
  } table[] = {
      {"Vanzari", false, dec1, transfers},        {"Cumparari", false, dec1, transfers},
      {"IncasariNc", false, dec1, transfers},     {"PlatiNc", false, dec1, transfers},
      {"CorectiiNc", false, dec1, transfers},     {"Descarcare", true, dec1, nullptr},
      {"InchidereAvansuri", true, dec1, nullptr}, {"InchidereRate", true, dec1, nullptr},
      {"AvansuriClienti", true, dec1, nullptr},   {"mf_nc", true, dec1, nullptr},
      {"sal_note", true, dec1, nullptr},
      // November, inside the note's period and ending before it; the closing to 121 covers the year before it
      {"Inchidere", false, day(1, 1), "Nota Contabila Profit-Pierdere"},
      {"IncTva", false, nov1, "Nota Contabila TVA"},
  };
  a->BeginTrans();
  testing_db::reopenValidatedPeriods(*a, "glo");
  for (const auto& r : table) {
    SCOPED_TRACE(r.procedure.toStdString());
    a->BeginTrans();
    const bool closing = r.procedure == "Inchidere" || r.procedure == "IncTva";
    const QString notes = "SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = '" + r.procedure + "'";
    if (closing) {  // the company's own closings set aside: the note below is the only one of the procedure
      a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (" + notes + ")");
      a->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = '" + r.procedure + "'");
    }
    a->Execute("INSERT INTO zConta_CapInregistrari (NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Procedura, "
               "PerioadaDeLa, PerioadaLa) VALUES ('NL 1', ?, 'OD', 'Nota noiembrie - decembrie', ?, ?, ?)",
               {at(nov30), r.procedure, at(nov1), at(dec31)});
    const int id = scalar(a, "SELECT max(IdDocument) FROM zConta_CapInregistrari").toInt();
    a->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, 1, '4111', 100, 0), (?, 2, '704', 0, 100)",
               {id, id});
    const QString november = trialBalance(nov1, nov30), december = trialBalance(dec1, dec31);
    const QString to = closing ? nov30 : dec31;
    QString expected = QStringLiteral("Nota NL 1 (%1) acopera perioada %2 - %3, mai larga decat %4 - %5: o rulare nu "
                                      "sterge si nu scrie peste nota unei perioade mai largi.")
                           .arg(r.procedure, shown(nov1), shown(dec31), shown(r.from), shown(to));
    if (r.window)
      expected += QStringLiteral(" Generati din nou «%1» pentru %2 - %3.").arg(r.window, shown(std::min(r.from, nov1)), shown(dec31));
    for (const char* t : r.month ? QList<const char*>{""} : QList<const char*>{"1", "0"}) {
      SCOPED_TRACE(t);
      const QString call = r.month ? QStringLiteral("%1('%2', 12)").arg(r.procedure, dec31)
                                   : QStringLiteral("%1('%2', '%3', %4, '%3')").arg(r.procedure, closing ? nov1 : dec1, to, t);
      EXPECT_EQ(error(a, call).toStdString(), expected.toStdString());
      EXPECT_EQ(trialBalance(nov1, nov30), november);
      EXPECT_EQ(trialBalance(dec1, dec31), december);
    }
    if (r.window && !closing) {
      // as advised: the note's period booked anew from the documents, then December alone
      run(a, QStringLiteral("%1('%2', '%3', 1, '%3')").arg(r.procedure, nov1, dec31));
      EXPECT_EQ(rows(a, "SELECT count(*) FROM zConta_CapInregistrari WHERE IdDocument = " + QString::number(id)), "0");
      const QString booked = trialBalance(nov1, nov30);
      run(a, QStringLiteral("%1('%2', '%3', 1, '%3')").arg(r.procedure, dec1, dec31));
      EXPECT_EQ(trialBalance(nov1, nov30), booked);
    }
    a->RollbackTrans();
  }
  a->RollbackTrans();
}

// A note of a wider period committed while a run of its procedure is under way (a writer that takes no lock of note
// runs, here the owner in plain SQL, committing after the run's refusal found none and before it removed its
// period's notes): the run, as the program's role, removes only the notes within its period, so the note is kept
// whole with its 100,00.
TEST(ClosingNotesRuns, ANoteOfAWiderPeriodCommittedDuringARunIsKept) {
  ado::Connection* a = demo();
  ado::Connection* b = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  a->BeginTrans();
  // the lock of the saves' stamps, which every run takes for an instant after its refusal and before its removal
  scalar(a, "SELECT pg_advisory_xact_lock(4303, coalesce(SocietateCurenta(), 0))");
  a->Execute("INSERT INTO zConta_CapInregistrari (NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Procedura, "
             "PerioadaDeLa, PerioadaLa) VALUES ('NL 2', ?, 'OD', 'Nota noiembrie - decembrie', 'Vanzari', ?, ?)",
             {at(day(12, 15)), at(day(11, 1)), at(day(12, 31))});
  const int id = scalar(a, "SELECT max(IdDocument) FROM zConta_CapInregistrari").toInt();
  a->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, 1, '4111', 100, 0), (?, 2, '704', 0, 100)",
             {id, id});
  const testing_db::SecondRun r = testing_db::runWhileHeld(
      a, [&] { run(b, QStringLiteral("Vanzari('%1', '%2', 1, '%2')").arg(day(12, 1), day(12, 31))); });
  EXPECT_TRUE(r.waited) << "the run did not wait for the save";
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(rows(a, "SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l WHERE l.Document = " + QString::number(id) +
                        " ORDER BY l.Crt").toStdString(),
            "4111 100.00 0.00 | 704 0.00 100.00");
  a->BeginTrans();  // the other tests start from the demo as it was
  a->Execute("DELETE FROM zContaLinii_I WHERE Document = ?", {id});
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE IdDocument = ?", {id});
  a->CommitTrans();
}

// A transaction that reads as of its first statement (REPEATABLE READ, SERIALIZABLE) would run on what the other
// stations saved before it: every run refuses it, whichever way the level was set (the transaction's BEGIN, SET
// TRANSACTION, the session's characteristics, default_transaction_isolation), naming the run and what to do, not the
// documents' save; READ COMMITTED and READ UNCOMMITTED (the same on this server) pass the guard.
TEST(RunsOutsideReadCommitted, AreRefusedNamingTheRun) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  app.must("SELECT set_config('catastif.jeton', '" + testing_db::everyRightToken() + "', false)");
  const QString y = testing_db::demoYear();
  struct Run {
    QString call;
    std::string named;
  };
  const Run runs[] = {
      {"Inchidere('" + y + "-12-01', '" + y + "-12-31', 0, '" + y + "-12-31')", "rularea Inchidere («Nota Contabila Profit-Pierdere»)"},
      {"IncTva('" + y + "-12-01', '" + y + "-12-31', 1, '" + y + "-12-31')", "rularea IncTva («Nota Contabila TVA»)"},
      {"Vanzari('" + y + "-12-01', '" + y + "-12-31', 0, '" + y + "-12-31')", "rularea Vanzari («Note Contabile de Inchidere»)"},
      {"Descarcare('" + y + "-12-31', 12)", "rularea Descarcare"},
      {"mf_nc('" + y + "-12-31', 12)", "rularea mf_nc"},
      {"PFL(12, (SELECT coalesce(nullif(upper(btrim(modalitatecalcul)), ''), 'CUMP') FROM admvarnel.societati "
       "WHERE id = SocietateCurenta()), NULL, SocietateCurenta())",
       "calculul preturilor de iesire din stoc (PFL)"},
      {"Validari('" + y + "-12-01', '" + y + "-12-10', NULL, 'vjv', SocietateCurenta())", "validarea perioadei"},
      {"RedeschidePerioada('vjv', NULL, '" + y + "-11-30', 'Perioada testului')", "redeschiderea perioadei"},
  };
  struct Writer {
    const char* what;
    QString setting, statement;  // %L the level, %R the run
  };
  const Writer writers[] = {
      {"BEGIN ISOLATION LEVEL", "", "BEGIN ISOLATION LEVEL %L; SELECT %R"},
      {"SET TRANSACTION", "", "BEGIN; SET TRANSACTION ISOLATION LEVEL %L; SELECT %R"},
      {"the session's characteristics, the run alone", "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL %L",
       "SELECT %R"},
      {"default_transaction_isolation", "SET default_transaction_isolation = '%L'", "BEGIN; SELECT %R"},
  };
  for (const Run& r : runs) {
    for (const char* level : {"REPEATABLE READ", "SERIALIZABLE", "READ COMMITTED", "READ UNCOMMITTED"}) {
      const bool refused = std::string(level).rfind("READ", 0) != 0;
      for (const Writer& w : writers) {
        // a run that passes the guard books: only in a transaction rolled back
        if (!refused && !w.setting.isEmpty()) continue;
        SCOPED_TRACE(r.named + ", " + level + ", " + w.what);
        if (!w.setting.isEmpty()) app.must(QString(w.setting).replace("%L", QString::fromLatin1(level)));
        const std::string said = app.run(QString(w.statement).replace("%L", QString::fromLatin1(level)).replace("%R", r.call));
        app.run("ROLLBACK");
        app.must("RESET default_transaction_isolation");
        if (refused)
          EXPECT_EQ(said, "Tranzacția are nivelul de izolare " + std::string(level) +
                              ": ea nu vede ce au salvat celelalte posturi după prima ei instrucțiune (documentele, "
                              "notele, perioadele validate), deci " + r.named + " nu se poate face în ea. Porniți din nou " +
                              r.named + " într-o tranzacție READ COMMITTED, nivelul obișnuit (fără ISOLATION LEVEL).");
        else
          EXPECT_EQ(said.find("nivelul de izolare"), std::string::npos) << said;
      }
    }
  }
}
