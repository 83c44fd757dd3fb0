// The cash and bank rows: each register against its account, in lei and in its currency, the receipts and
// payments report against the treasury's turnover, no desk or bank below zero on any day, cash within the
// legal limit.
#include "reports/reconciliation/kit.h"

#include "reports/cashbankbook/query.h"
#include "reports/cashmovements/query.h"
#include "shared/ratetable/ratetable.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace recon;

namespace {

// The cash desks and bank accounts with their ledger accounts, and the currencies other than the lei.
struct Desk {
  bool cash;
  QString code, account;
  bool inCurrency() const { return account.startsWith(QLatin1String("5124")) || account.startsWith(QLatin1String("5314")); }
  QString name() const { return (cash ? QStringLiteral("registrul de casa ") : QStringLiteral("registrul de banca ")) + code; }
};

QList<Desk> desks() {
  QList<Desk> out;
  for (const bool cash : {true, false})
    for (ado::RecordsetPtr rs = books().c()->Execute(cash ? QStringLiteral("SELECT [Cod Casierie], Analitic FROM Casierii ORDER BY 1")
                                                          : QStringLiteral("SELECT [Cod Banca], Cont FROM Banci ORDER BY 1"));
         !rs->EOF_(); rs->MoveNext())
      out << Desk{cash, rs->fields()[0].toString(), rs->fields()[1].toString()};
  return out;
}

// The currencies of the company's rates ([Curs Valutar]), as the register's window offers them: a company made from
// empty has no price-list rates (LpVal) to name them.
QStringList currencies() { return ratetable::currencies(books().c()); }

// A desk's register from 1 January to `to` in `currency` (cumulated), with its opening balance.
cashbankbook::Register deskRegister(const Desk& k, const QString& currency, const QDate& to) {
  cashbankbook::Register r;
  r.cash = k.cash;
  r.code = k.code;
  r.account = k.account;
  r.currency = currency;
  r.layout = cashbankbook::Layout::Cumulated;
  r.from = yearStart();
  r.to = to;
  return r;
}

cashbankbook::Opening deskOpening(const cashbankbook::Register& r) {
  return cashbankbook::openingBalance(r, [](const frame::Statement& st) {
    ado::RecordsetPtr rs = books().run(st);
    return qMakePair(long(rs->valueAt(0, 0).toLongLong()), rs->valueAt(0, 1).toDouble());
  });
}

// A desk's register from 1 January to `to`: its closing balance in `currency`, and added to `leiTotal` its lei.
double registerEnd(const Desk& k, const QString& currency, const QDate& to, double* leiTotal) {
  const cashbankbook::Register r = deskRegister(k, currency, to);
  const cashbankbook::Opening o = deskOpening(r);
  double sum = o.balance, inLei = o.lei;
  for (ado::RecordsetPtr rs = books().run(cashbankbook::registerStatement(r)); !rs->EOF_(); rs->MoveNext()) {
    sum += rs->fields()["INC"].toDouble() - rs->fields()["PLATI"].toDouble();
    if (!r.inLei()) inLei += rs->fields()["LEID"].toDouble() - rs->fields()["LEIC"].toDouble();
  }
  if (leiTotal) *leiTotal += inLei;
  return sum;
}

// Day by day no cash desk or bank account pays more than it holds: each register's balance at the end of
// every day of the year is at least 0, in its own currency.
QList<Pair> overdraftRows() {
  QList<Pair> pairs;
  const QDate last = lastEntryDay();
  const QStringList others = currencies();
  for (const Desk& k : desks()) {
    for (const QString& cur : k.inCurrency() ? others : QStringList{cashbankbook::Lei}) {
      const cashbankbook::Register r = deskRegister(k, cur, last);
      const cashbankbook::Opening o = deskOpening(r);
      // a day's last row holds its closing balance
      QMap<QDate, double> closing;
      closing.insert(yearStart().addDays(-1), o.balance);
      for (ado::RecordsetPtr rs = books().run(cashbankbook::registerStatement(r, o.balance)); !rs->EOF_(); rs->MoveNext())
        closing.insert(rs->fields()["DataSort"].Value().toDateTime().date(), rs->fields()["SOLD"].toDouble());
      auto lowest = closing.cbegin();
      for (auto it = closing.cbegin(); it != closing.cend(); ++it)
        if (it.value() < lowest.value() - 0.005) lowest = it;
      pairs << Pair{k.name() + u' ' + cur + QStringLiteral(": niciun sold zilnic negativ"),
                    day(lowest.key()), "cel mai mic sold zilnic", lowest.value(), "zero", 0, 0.005, true};
    }
  }
  return pairs;
}

// Cash within the legal limit (Law 70/2015, art. 3 (1) a) and c)): a client pays a company at most 5,000 lei a day in
// cash, a private person (a client of type "PERSOANA FIZICA" whose fiscal code is a personal numeric code, 13 digits)
// 10,000 lei. The law limits a person, not a code of the program's: the clients are known as the server's check knows
// them (CheieCodFiscal: the fiscal code without blanks, case or "RO"; CheieNume: the name of a client without one), so
// two client codes of one company pay within one limit. One row per such partner that paid in cash (its codes): its
// largest cash day within its limit.
double cashLimit(const QString& type, const QString& code) {
  static const QRegularExpression personal(QStringLiteral("^[0-9]{13}$"));
  return type.trimmed() == QLatin1String("PERSOANA FIZICA") && personal.match(code.trimmed()).hasMatch() ? 10000 : 5000;
}

QList<Pair> cashLimitRows() {
  struct Day {
    QStringList clients;
    QString type, code;
    double paid = 0;
  };
  QMap<QString, QMap<QDate, Day>> days;  // per partner, per day
  for (ado::RecordsetPtr rs = books().c()->Execute(
           "SELECT i.Tert, COALESCE(NULLIF(dbo.CheieCodFiscal(m.[Cod Fiscal]), ''), "
           "dbo.CheieNume(COALESCE(m.[Denumire Magazin], i.DenumireTert, i.Tert))) AS Cheie, CAST(i.DataDoc AS date) AS Zi, "
           "SUM(i.Valoare) AS Suma, MAX(m.[Tip Client]) AS Tip, MAX(m.[Cod Fiscal]) AS Cod FROM CapIncasari i "
           "LEFT JOIN Magazine m ON m.Magazin = i.Tert WHERE i.EC = 111 GROUP BY i.Tert, m.[Cod Fiscal], m.[Denumire Magazin], "
           "i.DenumireTert, CAST(i.DataDoc AS date)");
       !rs->EOF_(); rs->MoveNext()) {
    Day& d = days[rs->fields()["Cheie"].toString()][rs->fields()["Zi"].Value().toDate()];
    const QString client = rs->fields()["Tert"].toString().trimmed();
    if (!d.clients.contains(client)) d.clients << client;
    if (d.type.isEmpty()) d.type = rs->fields()["Tip"].toString(), d.code = rs->fields()["Cod"].toString();
    d.paid += rs->fields()["Suma"].toDouble();
  }
  QList<Pair> pairs;
  for (const QMap<QDate, Day>& partner : days) {
    QStringList clients;
    for (const Day& d : partner)
      for (const QString& c : d.clients)
        if (!clients.contains(c)) clients << c;
    clients.sort();
    const Pair* tightest = nullptr;
    QList<Pair> rows;
    for (auto it = partner.cbegin(); it != partner.cend(); ++it)
      rows << Pair{"numerar incasat intr-o zi de la " + clients.join(QStringLiteral(", ")) + " in plafonul Legii 70/2015",
                   day(it.key()), "plafon - incasarile in numerar ale zilei", cashLimit(it->type, it->code) - it->paid, "zero", 0,
                   0.005, true};
    for (const Pair& p : rows)
      if (!tightest || p.a < tightest->a) tightest = &p;
    pairs << *tightest;
  }
  return pairs;
}

// Cash paid within the legal limits (Law 70/2015, art. 3 (1) c) and art. 4 (4)): to one supplier at most 5,000 lei a
// day in cash (a private person 10,000), to companies 10,000 lei a day in all. A supplier is known by its fiscal code,
// so an other payment (CapApi 101) naming it counts with its payments (101); an other payment on wages, social
// insurance, taxes (42x, 43x, 44x), an advance to settle (542) or money carried to the bank (581) is outside them. One
// row per supplier (its tightest day) and one for the company's tightest day.
QList<Pair> cashPaymentRows() {
  QMap<QString, Pair> largest;
  QMap<QDate, double> companies;
  for (ado::RecordsetPtr rs = books().c()->Execute(
           "SELECT k.Cheie, k.Zi, SUM(k.Suma) AS Suma, MAX(k.Tip) AS Tip, MAX(k.Cod) AS Cod FROM ("
           "SELECT COALESCE(NULLIF(f.[Cod Fiscal], ''), p.Tert) AS Cheie, CAST(p.DataDoc AS date) AS Zi, p.Valoare AS Suma, "
           "f.[Tip Furnizor] AS Tip, f.[Cod Fiscal] AS Cod FROM CapPlati p LEFT JOIN Furnizori f ON f.Furnizor = p.Tert "
           "WHERE p.EC = 101 "
           "UNION ALL SELECT COALESCE(NULLIF(a.CF, ''), a.Tert), CAST(a.DataDoc AS date), a.Valoare, 'PERSOANA FIZICA', a.CF "
           "FROM CapApi a WHERE a.Ec = 101 AND (COALESCE(a.CF, '') <> '' OR COALESCE(a.Tert, '') <> '') "
           "AND LEFT(a.ContOP, 2) NOT IN ('42', '43', '44') AND LEFT(a.ContOP, 3) NOT IN ('542', '581')) k "
           "GROUP BY k.Cheie, k.Zi");
       !rs->EOF_(); rs->MoveNext()) {
    const QString supplier = rs->fields()["Cheie"].toString().trimmed();
    const QDate d = rs->fields()["Zi"].Value().toDate();
    const double limit = cashLimit(rs->fields()["Tip"].toString(), rs->fields()["Cod"].toString());
    const double room = limit - rs->fields()["Suma"].toDouble();
    if (limit < 10000) companies[d] += rs->fields()["Suma"].toDouble();
    if (largest.contains(supplier) && largest[supplier].a <= room) continue;
    largest[supplier] = Pair{"numerar platit intr-o zi lui " + supplier + " in plafonul Legii 70/2015", day(d),
                             "plafon - platile in numerar ale zilei", room, "zero", 0, 0.005, true};
  }
  QList<Pair> pairs = largest.values();
  auto tightest = companies.cbegin();
  for (auto it = companies.cbegin(); it != companies.cend(); ++it)
    if (it.value() > tightest.value()) tightest = it;
  if (tightest != companies.cend())
    pairs << Pair{"numerar platit intr-o zi persoanelor juridice in plafonul Legii 70/2015", day(tightest.key()),
                  "10.000 - platile in numerar ale zilei", 10000 - tightest.value(), "zero", 0, 0.005, true};
  return pairs;
}

// Each cash desk's and bank's register, from 1 January to the date: its opening, receipts and payments end
// where its ledger account ends, in lei and, for a currency account, in each currency.
QList<Pair> registerRows(const QList<QDate>& dates) {
  QList<Pair> pairs;
  for (const QDate& d : dates) {
    const QMap<QString, TbRow> lei = trialBalance(yearStart(), d, true);
    for (const Desk& k : desks()) {
      const bool inCurrency = k.inCurrency();
      const QString what = k.name();
      auto total = [&](const QString& currency, double* leiTotal) { return registerEnd(k, currency, d, leiTotal); };
      if (!inCurrency) {
        pairs << Pair{what + " = cont " + k.account, day(d), "sold final registru", total(cashbankbook::Lei, nullptr),
                      "sold cont", ledgerBalance(lei, k.account)};
        continue;
      }
      double inLei = 0;
      for (const QString& cur : currencies()) {
        const QMap<QString, TbRow> val = trialBalance(yearStart(), d, true, cur);
        pairs << Pair{what + " " + cur + " = cont " + k.account + " in " + cur, day(d), "sold final registru " + cur,
                      total(cur, &inLei), "sold cont in " + cur, ledgerBalance(val, k.account)};
      }
      pairs << Pair{what + " in lei = cont " + k.account, day(d), "sold final registru in lei", inLei, "sold cont in lei",
                    ledgerBalance(lei, k.account)};
    }
  }
  return pairs;
}

}  // namespace


TEST(Reconciliation, RegistersEqualTheirLedgerAccounts) { expectAll(registerRows(books().dates())); }

// The receipts and payments report, every instrument but the forecasts, in lei, from 1 January: what it lists
// for a cash desk or bank is what its account received (debit) or paid (credit) in the period by documents, its
// turnover less the notes typed by hand on it (an opening, the partners' capital paid in: the register lists them,
// the report lists documents).
TEST(Reconciliation, ReceiptsAndPaymentsReportEqualsTheTreasuryTurnover) {
  QList<Pair> pairs;
  QMap<QString, QString> accountOf;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT [Cod Casierie], Analitic FROM Casierii UNION ALL SELECT [Cod Banca], Cont FROM Banci");
       !rs->EOF_(); rs->MoveNext())
    accountOf.insert(rs->fields()[0].toString(), rs->fields()[1].toString());
  for (const QDate& d : books().dates()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
    for (const bool receipts : {true, false}) {
      cashmovements::Movements m;
      m.receipts = receipts;
      m.api = 2;  // partners' documents and the other ones
      m.ticked = cashmovements::instrumentLabels();
      m.ticked.removeAll(QStringLiteral("Previziuni"));
      m.lei = true;
      m.from = yearStart();
      m.to = d;
      QMap<QString, double> listed;
      for (ado::RecordsetPtr rs = books().run(cashmovements::movementsStatement(m)); !rs->EOF_(); rs->MoveNext())
        listed[rs->fields()["BC"].toString().trimmed()] += rs->fields()["Valoare"].toDouble();
      EXPECT_FALSE(listed.isEmpty()) << day(d).toStdString();
      for (auto [code, account] : accountOf.asKeyValueRange()) {
        double turnover = 0;
        for (auto it = tb.cbegin(); it != tb.cend(); ++it)
          if (it.key() == account || it.key().startsWith(account + u'.')) turnover += receipts ? it->rcd : it->rcc;
        turnover -= books().scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * l.%1), 0) "
                                                  "FROM zContaLinii_I l INNER JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                                  "WHERE h.Procedura IS NULL AND (l.Cont = ? OR l.Cont LIKE ?) "
                                                  "AND h.DataDocument >= ? AND h.DataDocument < ?")
                                       .arg(receipts ? "Debit" : "Credit"),
                                   {account, account + ".%", yearStart().startOfDay(), d.addDays(1).startOfDay()});
        pairs << Pair{QStringLiteral("raport %1, %2 = rulaj %3 %4 fara notele contabile").arg(receipts ? "incasari" : "plati", code,
                                                                                         receipts ? "debit" : "credit", account),
                      day(d), "raport", listed.value(code), "rulaj cont din documente", turnover};
      }
    }
  }
  expectAll(pairs);
}

TEST(Reconciliation, NoCashOrBankOverdrawnOnAnyDay) { expectAll(overdraftRows()); }

TEST(Reconciliation, CashReceiptsStayWithinTheDailyLimit) { expectAll(cashLimitRows()); }

TEST(Reconciliation, CashPaymentsStayWithinTheDailyLimits) { expectAll(cashPaymentRows()); }

// ---- Each row above goes red when its fault is put into a copy of the demo.

// A cash payment on 31 December of 1,000 lei more than the cash desk holds that day.
TEST(ReconciliationFaults, ACashDeskOverdrawn) {
  DEMO_ONLY();
  ado::RecordsetPtr desk = books().c()->Execute("SELECT [Cod Casierie], Analitic FROM Casierii ORDER BY 1");
  ASSERT_FALSE(desk->EOF_());
  const QString code = desk->fields()[0].toString(), account = desk->fields()[1].toString();
  const QDate last(books().year(), 12, 31);
  const double held = ledgerBalance(trialBalance(yearStart(), last, true), account);
  const QString supplier = books().c()->Execute("SELECT MIN(Furnizor) FROM Furnizori")->fields()[0].toString();
  BrokenCopy copy;
  copy.exec("INSERT INTO CapPlati (Document, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, ValutaIni, CursValutar, Explicatie) "
            "VALUES ('PROBA', ?, 101, ?, ?, ?, ?, 'ROL', 'ROL', 1, 'Plata de proba')",
            {QDateTime(last, QTime()), supplier, code, held + 1000, held + 1000});
  expectNewFault(overdraftRows(), "registrul de casa " + code + " ROL: niciun sold zilnic negativ", day(last), -1000, 0.005);
}

// A client's cash day over the legal limit: a company (the demo's C00001 under a code of the test's own) paying
// 5,000.00 lei in cash in a day is within it (5,000.00 - 5,000.00 = 0), 5,000.01 is a ban over; a private person
// (its personal numeric code 1800101400014) may pay 10,000.00, not 10,000.01; a person's type with a company's
// code is a company (10,000.00 is 5,000.00 over).
TEST(ReconciliationFaults, ACashDayOverTheLegalLimit) {
  DEMO_ONLY();
  const struct {
    const char* type;
    const char* code;
    double paid, room;
  } cases[] = {{"EN GROS", "RO17293846", 5000.00, 0},          {"EN GROS", "RO17293846", 5000.01, -0.01},
               {"PERSOANA FIZICA", "1800101400014", 10000.00, 0}, {"PERSOANA FIZICA", "1800101400014", 10000.01, -0.01},
               {"PERSOANA FIZICA", "RO17293846", 10000.00, -5000.00}};
  for (const auto& k : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.type, k.code).arg(k.paid).toStdString());
    BrokenCopy copy;
    copy.exec("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Tip Client], [Categorie Client], [Cod Fiscal]) "
              "SELECT 'TST01', 'Ștefănescu Ioana-Mădălina', ?, [Categorie Client], ? FROM Magazine WHERE Magazin = 'C00001'",
              {k.type, k.code});
    copy.exec("INSERT INTO CapIncasari (Document, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar) "
              "VALUES ('TST IN1', ?, 111, 'TST01', '1', ?, 'ROL', 1)",
              {QDateTime(QDate(books().year(), 11, 20), QTime(10, 0)), k.paid});
    const QList<Pair> rows = cashLimitRows();
    const Pair* p = findPair(rows, QStringLiteral("numerar incasat intr-o zi de la TST01 in plafonul Legii 70/2015"),
                             day(QDate(books().year(), 11, 20)));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->a, k.room, 0.005) << p->text().toStdString();
    EXPECT_EQ(p->holds(), k.room >= 0) << p->text().toStdString();
  }
}

// One company under two client codes: TST01 with "RO17293846" and TST02 with " ro 17293846 " are one fiscal code
// (17293846), so 3,000.00 and 2,000.01 lei paid in cash by them on 20 November are 5,000.01, a ban over the 5,000.00
// a company may pay in a day (5,000.00 - 5,000.01 = -0.01), on the one row of both codes; 2,000.00 would leave 0.00.
TEST(ReconciliationFaults, ACashDayOfOneCompanyUnderTwoClientCodes) {
  DEMO_ONLY();
  const QDate d(books().year(), 11, 20);
  for (const auto& [second, room] : {std::pair{2000.01, -0.01}, std::pair{2000.00, 0.0}}) {
    SCOPED_TRACE(second);
    BrokenCopy copy;
    for (const auto& [client, code] : {std::pair{"TST01", "RO17293846"}, std::pair{"TST02", " ro 17293846 "}})
      copy.exec("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Tip Client], [Categorie Client], [Cod Fiscal]) "
                "SELECT ?, 'Ștefănescu & Fiii S.R.L.', 'EN GROS', [Categorie Client], ? FROM Magazine WHERE Magazin = 'C00001'",
                {client, code});
    for (const auto& [document, client, paid] : {std::tuple{"TST IN1", "TST01", 3000.0}, std::tuple{"TST IN2", "TST02", second}})
      copy.exec("INSERT INTO CapIncasari (Document, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar) "
                "VALUES (?, ?, 111, ?, '1', ?, 'ROL', 1)",
                {document, QDateTime(d, QTime(10, 0)), client, paid});
    const QList<Pair> rows = cashLimitRows();
    const Pair* p = findPair(rows, QStringLiteral("numerar incasat intr-o zi de la TST01, TST02 in plafonul Legii 70/2015"), day(d));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->a, room, 0.005) << p->text().toStdString();
    EXPECT_EQ(p->holds(), room >= 0) << p->text().toStdString();
  }
}

// A supplier's cash day over the legal limit, on a Sunday of November the demo pays nobody in cash: an other payment
// of 3.000,00 naming the supplier by its fiscal code and its payment of 2.000,01 are 5.000,01, a ban over; two
// suppliers paid 5.000,00 each and a third 0,01 leave each within its limit, the company 0,01 over its 10.000,00.
TEST(ReconciliationFaults, ACashPaymentDayOverTheLegalLimits) {
  DEMO_ONLY();
  const QDate sunday(books().year(), 11, 22);
  const QString day0 = day(sunday);
  ado::RecordsetPtr f = books().c()->Execute("SELECT Furnizor, [Cod Fiscal] FROM Furnizori WHERE [Cod Fiscal] LIKE 'RO%' ORDER BY Furnizor");
  QStringList codes, fiscal;
  for (; !f->EOF_() && codes.size() < 3; f->MoveNext()) {
    codes << f->fields()[0].toString().trimmed();
    fiscal << f->fields()[1].toString().trimmed();
  }
  ASSERT_EQ(codes.size(), 3);
  const QVariant when = QDateTime(sunday, QTime(10, 0));
  const QString pay = "INSERT INTO CapPlati (Document, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, ValutaIni, CursValutar) "
                      "VALUES (?, ?, 101, ?, '1', ?, ?, 'ROL', 'ROL', 1)";
  {
    BrokenCopy copy;
    copy.exec("INSERT INTO CapApi (Document, DataDoc, Ec, Banca, IdOp, ContOP, TipValuta, CursValutar, Valoare, Tert, CF) "
              "VALUES ('TST AP1', ?, 101, '1', (SELECT MIN(IdOp) FROM TipuriApi), '628', 'ROL', 1, 3000, 'Furnizor (bon)', ?)",
              {when, fiscal[0]});
    copy.exec(pay, {"TST PL1", when, codes[0], 2000.01, 2000.01});
    const QList<Pair> rows = cashPaymentRows();
    const Pair* p = findPair(rows, "numerar platit intr-o zi lui " + fiscal[0] + " in plafonul Legii 70/2015", day0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->a, -0.01, 0.005) << p->text().toStdString();
    EXPECT_FALSE(p->holds());
  }
  BrokenCopy copy;
  copy.exec(pay, {"TST PL1", when, codes[0], 5000, 5000});
  copy.exec(pay, {"TST PL2", when, codes[1], 5000, 5000});
  copy.exec(pay, {"TST PL3", when, codes[2], 0.01, 0.01});
  const QList<Pair> rows = cashPaymentRows();
  // each supplier within its own limit, whatever its tightest day
  for (const QString& code : fiscal)
    for (const Pair& p : rows)
      if (p.row == "numerar platit intr-o zi lui " + code + " in plafonul Legii 70/2015") EXPECT_TRUE(p.holds()) << p.text().toStdString();
  const Pair* all = findPair(rows, "numerar platit intr-o zi persoanelor juridice in plafonul Legii 70/2015", day0);
  ASSERT_TRUE(all);
  EXPECT_NEAR(all->a, -0.01, 0.005) << all->text().toStdString();
  EXPECT_FALSE(all->holds());
}

// A bank payment written by plain SQL without its ValutaIni (the column has no default), 2.000,00 lei to a supplier on
// 20 November, booked by its note (PlatiNc, which reads TipValuta): the bank's account falls by 2.000,00, and its
// register lists the payment too, so the two still end alike on 31 December.
TEST(ReconciliationFaults, APaymentWrittenWithoutItsCurrencyStaysInItsRegister) {
  DEMO_ONLY();
  ado::RecordsetPtr bank = books().c()->Execute("SELECT [Cod Banca], Cont FROM Banci WHERE Cont LIKE '5121%' ORDER BY 1");
  ASSERT_FALSE(bank->EOF_());
  const QString code = bank->fields()[0].toString(), account = bank->fields()[1].toString();
  const QDate paid(books().year(), 11, 20), last(books().year(), 12, 31);
  const QString supplier = books().c()->Execute("SELECT MIN(Furnizor) FROM Furnizori")->fields()[0].toString();
  const double before = ledgerBalance(trialBalance(yearStart(), last, true), account);
  BrokenCopy copy;
  copy.exec("INSERT INTO CapPlati (Document, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, Explicatie) "
            "VALUES ('TST VI1', ?, 102, ?, ?, 2000, 2000, 'ROL', 1, 'Plată fără ValutaIni')",
            {QDateTime(paid, QTime(10, 0)), supplier, code});
  copy.exec("SELECT PlatiNc(?, ?, 0, ?)", {QDateTime(paid, QTime()), QDateTime(paid, QTime()), QDateTime(paid, QTime())});
  EXPECT_EQ(books().c()->Execute("SELECT ValutaIni FROM CapPlati WHERE Document = 'TST VI1'")->fields()[0].toString(), "ROL");
  // the fixture holds: the note booked the payment on the bank's account
  EXPECT_NEAR(ledgerBalance(trialBalance(yearStart(), last, true), account), before - 2000, 0.005);
  const QList<Pair> rows = registerRows({last});
  const Pair* p = findPair(rows, "registrul de banca " + code + " = cont " + account, day(last));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->holds()) << p->text().toStdString();
}

// An other payment without an operation (IdOp empty), 37,45 lei from the first cash desk on 15 December: its note
// credits the desk's account, so the register, the account and the desk's own balance (what the server checks a
// payment against) are each 37,45 lower at 31 December, and still equal.
TEST(ReconciliationFixtures, AnOtherPaymentWithoutAnOperationIsInTheRegisterTheAccountAndTheDesk) {
  DEMO_ONLY();
  const Desk k = desks().first();
  ASSERT_TRUE(k.cash);
  const QDate end(books().year(), 12, 31);
  const auto figures = [&] {
    return QList<double>{registerEnd(k, cashbankbook::Lei, end, nullptr), ledgerBalance(trialBalance(yearStart(), end, true), k.account),
                         books().scalar("SELECT SUM(suma) FROM MiscariCasierie(?, 'ROL') WHERE zi <= ?", {k.code, end.startOfDay()})};
  };
  const QList<double> before = figures();
  BrokenCopy copy;
  const QDateTime d = QDate(books().year(), 12, 15).startOfDay();
  copy.exec("INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, IdOp, ContOP, TipValuta, CursValutar, Valoare, Tert) "
            "VALUES ('PROBA AP', 'DP PROBA', ?, 101, ?, NULL, '628', 'ROL', 1, 37.45, 'Furnizor (bon)')",
            {d, k.code});
  copy.exec("SELECT NrNote FROM PlatiNc(?, ?, 0, ?)", {d, d, d});
  const QList<double> after = figures();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);  // the register, the account, the desk
    EXPECT_NEAR(after[i], before[i] - 37.45, 0.005);
    EXPECT_NEAR(after[i], after[0], 0.005);
  }
}
