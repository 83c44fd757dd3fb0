// Accounting notes on the demo company: a note saved and read back with its number from the
// counter, unbalanced entries refused by the save and by the server, closed periods and inactive
// accounts refused, two connections numbering at once, a save cut between header and lines, hostile
// texts, and the trial balance still balanced after the saves. Customer orders numbered by their
// counter past the numbers typed by hand.
#include "db/tool/dbtool.h"
#include "host/documents/documentstore.h"
#include "host/documents/tests/democompany.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;

namespace {

const int kYear = testing_db::testYear();
using demo_company::company;
using demo_company::ownConnection;
using demo_company::refusal;

int count(const QString& sql, const QVariantList& params = {}) {
  return company()->Execute(sql, params)->fields()[0].toInt();
}

// Accounts of the note's fixture, the longest title the chart holds among them.
void ensureAccounts() {
  const QList<QStringList> accounts = {
      {"6022.01", "Cheltuieli privind combustibilii – autoturisme de serviciu și utilaje agricole în leasing ăâîșț", "0"},
      {"5311.01", "Casa în lei – punct de lucru Târgu Mureș", "0"},
      {"4426.01", "TVA deductibilă", "0"},
      {"8039.01", "Alte valori în afara bilanțului – garanții primite", "0"},
      {"6588.01", "Alte cheltuieli de exploatare (cont închis)", "1"}};
  for (const QStringList& a : accounts)
    if (count("SELECT COUNT(*) FROM [zConta_Plan] WHERE [Cont] = ?", {a[0]}) == 0)
      company()->Execute("INSERT INTO [zConta_Plan] ([Cont], [Titlu Cont], [Inactiv]) VALUES (?, ?, ?)",
                         {a[0], a[1], a[2].toInt()});
}

lines::LineRecord entry(const QString& account, double debit, double credit) {
  lines::LineRecord r;
  r.code = account;
  r.price = debit;
  r.quantity = credit;
  return r;
}

// Fuel paid in cash with its VAT.
Document note(const QString& remarks = "Bon fiscal combustibil – stația Petroșani, plătit în numerar") {
  Document d;
  d.date = QDateTime(testing_db::testToday(), QTime(16, 45));
  d.remarks = remarks;
  d.lines = {entry("6022.01", 250.42, 0), entry("4426.01", 47.58, 0), entry("5311.01", 0, 298)};
  return d;
}

const DocumentKind& kind() { return *findKind("Nota contabila"); }

QString describe(const Document& d) {
  QStringList out;
  for (const lines::LineRecord& r : d.lines)
    out << QStringLiteral("%1|%2|%3|%4").arg(r.code, r.name).arg(r.price, 0, 'f', 2).arg(r.quantity, 0, 'f', 2);
  return out.join('\n');
}

int lastNumberOf(const QString& counter) {
  return count("SELECT COALESCE(MAX([Ultimul]), 0) FROM [ContoareDocumente] WHERE [Contor] = ?", {counter});
}
int lastNumber() { return lastNumberOf("OD"); }

// The note `d` with `lines` saved (`outcome` "") or refused with `outcome`, nothing written and no number taken.
void expectOutcome(DocumentStore& store, Document d, const QList<lines::LineRecord>& lines, const QString& outcome) {
  const int notes = count("SELECT COUNT(*) FROM [zConta_CapInregistrari]");
  const int number = lastNumber();
  d.lines = lines;
  const QString got = refusal(store, d);
  if (outcome.isEmpty()) {
    EXPECT_TRUE(got.startsWith("saved")) << got.toStdString();
    return;
  }
  EXPECT_EQ(got, outcome);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [zConta_CapInregistrari]"), notes);
  EXPECT_EQ(lastNumber(), number);
}

}  // namespace

TEST(AccountingNote, SavedWithItsNumberAndReadBackWhole) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  const int before = lastNumber();
  Document d = note();
  store.save(d);
  ASSERT_TRUE(d.saved);
  EXPECT_EQ(d.number, QString::number(before + 1));
  Document back = store.load(QString::number(d.id));
  EXPECT_EQ(back.number, d.number);
  EXPECT_EQ(back.remarks, d.remarks);
  EXPECT_EQ(back.date, d.date);
  EXPECT_EQ(describe(back),
            "6022.01|Cheltuieli privind combustibilii – autoturisme de serviciu și utilaje agricole în leasing ăâîșț|"
            "250.42|0.00\n"
            "4426.01|TVA deductibilă|47.58|0.00\n5311.01|Casa în lei – punct de lucru Târgu Mureș|0.00|298.00");
  EXPECT_EQ(count("SELECT COUNT(*) FROM [zConta_CapInregistrari] WHERE [IdDocument] = ? AND [Jurnal] = 'OD'", {d.id}),
            1);
  // Saved again (one line changed, the number kept), it reads back as saved.
  back.lines[0].price = 200.42;
  back.lines[2].quantity = 248;
  store.save(back);
  EXPECT_EQ(back.number, d.number);
  EXPECT_EQ(describe(store.load(QString::number(d.id))).section('\n', 2, 2),
            "5311.01|Casa în lei – punct de lucru Târgu Mureș|0.00|248.00");
  EXPECT_EQ(lastNumber(), before + 1);
}

TEST(AccountingNote, UnbalancedEntriesAreRefusedByTheSaveAndByTheServer) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  struct Case {
    const char* name;
    QList<lines::LineRecord> lines;
    QString outcome;  // "" : saved
  };
  const QList<Case> cases = {
      {"100.00 against 100.50", {entry("6022.01", 100, 0), entry("5311.01", 0, 100.5)}, "Inregistrare Neechilibrata !"},
      {"a line with both sides counts both",
       {entry("6022.01", 100, 0), entry("4426.01", 40, 60), entry("5311.01", 0, 40)},
       "Inregistrare Neechilibrata !"},
      {"a ban apart", {entry("6022.01", 10.01, 0), entry("5311.01", 0, 10)}, "Inregistrare Neechilibrata !"},
      {"an off-balance-sheet line alone", {entry("8039.01", 700, 0)}, "Inregistrare Neechilibrata !"},
      {"debit and credit on one line", {entry("8039.01", 700, 700)}, ""},
      {"a credit entry (negative amounts)", {entry("6022.01", -80, 0), entry("5311.01", 0, -80)}, ""},
      {"an inactive account", {entry("6588.01", 5, 0), entry("5311.01", 0, 5)},
       "Contul 6588.01 (linia 1) nu există sau este inactiv. Se adaugă din „Setari” → „Contabilitate si productie” → „Plan de conturi”."},
      {"an account not in the chart", {entry("6022.01", 5, 0), entry("5311.99", 0, 5)},
       "Contul 5311.99 (linia 2) nu există sau este inactiv. Se adaugă din „Setari” → „Contabilitate si productie” → „Plan de conturi”."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectOutcome(store, note(), c.lines, c.outcome);
  }

  // Written by hand in one transaction, an unbalanced entry is refused when it commits; a balanced one
  // written the same way is kept.
  for (const double credit : {100.5, 100.0}) {
    auto c = ownConnection();
    const int notes = count("SELECT COUNT(*) FROM [zConta_CapInregistrari]");
    c->BeginTrans();
    c->Execute("INSERT INTO [zConta_CapInregistrari] ([NumarDocument], [DataDocument], [Jurnal]) VALUES ('MAN 1', ?, 'OD')",
               {QDateTime(testing_db::testToday(), QTime(8, 0))});
    const int id = c->Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
    c->Execute("INSERT INTO [zContaLinii_I] ([Document], [Crt], [Cont], [Debit], [Credit]) VALUES (?, 1, '6022.01', 100, 0)",
               {id});
    c->Execute("INSERT INTO [zContaLinii_I] ([Document], [Crt], [Cont], [Debit], [Credit]) VALUES (?, 2, '5311.01', 0, ?)",
               {id, credit});
    if (credit == 100.5) {
      try {
        c->CommitTrans();
        ADD_FAILURE() << "an unbalanced entry was committed";
      } catch (const ado::Error& e) {
        EXPECT_TRUE(e.Description.contains("Inregistrare Neechilibrata !")) << e.Description.toStdString();
      }
      if (c->TransactionLevel() > 0) c->RollbackTrans();
      EXPECT_EQ(count("SELECT COUNT(*) FROM [zConta_CapInregistrari]"), notes);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [zContaLinii_I] WHERE [Document] = ?", {id}), 0);
    } else {
      c->CommitTrans();
      EXPECT_EQ(count("SELECT COUNT(*) FROM [zContaLinii_I] WHERE [Document] = ?", {id}), 2);
    }
  }
}

// A cash desk's register and a bank's register list documents, never a note typed by hand: a note with a line on a
// register's account (or the synthetic above it) is refused, naming the register and the way to book the movement
// (a document; cash carried to the bank through 581; a partner's loan a receipt), so that every movement of a
// register has its document. The notes the registers read as their balances are saved: an opening balance (891, or
// the capital paid in: 456, 1012) and a currency account's revaluation (765). The demo's registers: "Casa centrala"
// 5311.1, "Casa magazin" 5311.2, the banks 5121.1, 5121.2 and 5124.1.
TEST(AccountingNote, ANoteOnACashOrBankRegistersAccountIsRefusedNamingTheWayToBookIt) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  const QString way = QStringLiteral(
      "arată numai documentele, nu și notele contabile. O încasare sau o plată se introduce în „Incasari Diverse” sau "
      "„Plati Diverse”; banii duși între casă și bancă trec prin 581 „Viramente interne”: ");
  // and the lawful way of an opening balance
  const QString opening = QStringLiteral(
      " Soldul de deschidere al unei bănci sau case se introduce printr-o notă cu 891 „Bilant de deschidere” (sau 456 ori "
      "1012, pentru capitalul vărsat de asociați), pe care registrul o citește la data ei.");
  struct Case {
    const char* name;
    QList<lines::LineRecord> lines;
    QString outcome;  // "" : saved
  };
  const QList<Case> cases = {
      {"the shop's till deposited at the bank",
       {entry("5121.1", 1000, 0), entry("5311.2", 0, 1000)},
       "Contul 5121.1 (linia 1) este contul băncii „Banca Comerciala - cont curent lei”: registrul de bancă " + way +
           "o plată din bancă pe 581 și o încasare pe 581 în casă." + opening},
      {"a bank charge", {entry("627", 12.5, 0), entry("5121.2", 0, 12.5)},
       "Contul 5121.2 (linia 2) este contul băncii „Banca de Dezvoltare - cont curent lei”: registrul de bancă " + way +
           "o plată din bancă pe 581 și o încasare pe 581 în casă." + opening},
      {"the synthetic account above the cash desks", {entry("6022.01", 50, 0), entry("5311", 0, 50)},
       "Contul 5311 (linia 2) este contul casieriei „Casa centrala”: registrul de casă " + way +
           "o plată din casă pe 581 și o încasare pe 581 în bancă." + opening},
      {"the shop's till opened by a balance", {entry("5311.2", 500, 0), entry("891", 0, 500)}, ""},
      {"the bank opened by the partners' capital", {entry("5121.1", 2000, 0), entry("456", 0, 2000)}, ""},
      {"the bank opened by the capital paid in", {entry("5121.2", 3000, 0), entry("1012", 0, 3000)}, ""},
      {"a loan of a partner is a receipt", {entry("5121.2", 3000, 0), entry("4551", 0, 3000)},
       "Contul 5121.2 (linia 1) este contul băncii „Banca de Dezvoltare - cont curent lei”: registrul de bancă " + way +
           "o plată din bancă pe 581 și o încasare pe 581 în casă." + opening},
      {"the currency account revalued", {entry("5124.1", 12.34, 0), entry("765", 0, 12.34)}, ""},
      {"a cash account no register holds", {entry("6022.01", 5, 0), entry("5311.01", 0, 5)}, ""},
  };
  const QString remarks = QStringLiteral("Probă registre – casă și bancă");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectOutcome(store, note(remarks), c.lines, c.outcome);
  }
  // Written by any other writer of the program's role (a tool, SQL), the same note is refused by the server when
  // its transaction commits, with the same words, and nothing of it is kept; the notes the registers read pass.
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  app.SetCompany(demo_company::kSchema);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int notes = count("SELECT COUNT(*) FROM [zConta_CapInregistrari]");
    app.BeginTrans();
    app.Execute("INSERT INTO [zConta_CapInregistrari] ([NumarDocument], [DataDocument], [Jurnal], [ExplicatieDoc]) "
                "VALUES ('MAN 2', ?, 'OD', ?)",
                {QDateTime(testing_db::testToday(), QTime(8, 0)), remarks});
    const int id = app.Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
    int crt = 0;
    for (const lines::LineRecord& r : c.lines)
      app.Execute("INSERT INTO [zContaLinii_I] ([Document], [Crt], [Cont], [Debit], [Credit]) VALUES (?, ?, ?, ?, ?)",
                  {id, ++crt, r.code, r.price, r.quantity});
    QString got;
    try {
      app.CommitTrans();
    } catch (const ado::Error& e) {
      got = e.Description;
    }
    if (app.TransactionLevel() > 0) app.RollbackTrans();
    if (c.outcome.isEmpty()) {
      EXPECT_EQ(got, QString());
      EXPECT_EQ(count("SELECT COUNT(*) FROM [zContaLinii_I] WHERE [Document] = ?", {id}), c.lines.size());
    } else {
      EXPECT_TRUE(got.contains(c.outcome)) << got.toStdString();
      EXPECT_EQ(count("SELECT COUNT(*) FROM [zConta_CapInregistrari]"), notes);
    }
  }
  // The demo's books as they were for the other tests (an opening balance dated today leaves class 8 apart).
  company()->Execute("DELETE FROM [zContaLinii_I] WHERE [Document] IN (SELECT [IdDocument] FROM [zConta_CapInregistrari] "
                     "WHERE [ExplicatieDoc] = ?)", {remarks});
  company()->Execute("DELETE FROM [zConta_CapInregistrari] WHERE [ExplicatieDoc] = ?", {remarks});
}

TEST(AccountingNote, ADateInTheClosedPeriodIsRefused) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  const QVariant closed =
      company()->Execute("SELECT [OD] FROM AdmVarnel.dbo.Societati WHERE [Societate] = 'Demo'")->fields()[0].Value();
  // the closing day and the day after it, both in the company's year
  const QDate today = testing_db::testToday().addDays(testing_db::testToday().dayOfYear() == testing_db::testToday().daysInYear() ? -1 : 0);
  company()->Execute("UPDATE AdmVarnel.dbo.Societati SET [OD] = ? WHERE [Societate] = 'Demo'",
                     {QDateTime(today, QTime(0, 0))});
  Document onTheDay = note();  // 16:45 of the closing day itself
  onTheDay.date = QDateTime(today, QTime(16, 45));
  const QString got = refusal(store, onTheDay);
  Document after = note();
  after.date = QDateTime(today.addDays(1), QTime(7, 0));
  const QString next = refusal(store, after);
  testing_db::reopenValidatedPeriods(*company(), "vod", closed);  // back to the demo's date
  EXPECT_EQ(got, QStringLiteral("Data %1 este în perioada închisă a jurnalului OD (închis până la %1 inclusiv).")
                     .arg(today.toString("dd/MM/yyyy")));
  EXPECT_TRUE(next.startsWith("saved")) << next.toStdString();
}

// The books are kept by year: a document dated in another year is refused by its save, naming the year, and
// nothing is written; the first and the last day of the year are the year's.
TEST(AccountingNote, ADateOutsideTheCompanysYearIsRefused) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  const QString remarks = QStringLiteral("Probă an – nota din afara anului");
  const QString refused = QStringLiteral("Data %1 nu este în anul %2 al societății: un document al altui an se introduce "
                                         "în societatea acelui an.");
  const struct {
    QDate date;
    QString outcome;  // "" : saved
  } cases[] = {
      {QDate(kYear - 1, 12, 31), refused.arg(QStringLiteral("31/12/%1").arg(kYear - 1)).arg(kYear)},
      {QDate(kYear + 1, 1, 1), refused.arg(QStringLiteral("01/01/%1").arg(kYear + 1)).arg(kYear)},
      {QDate(kYear, 12, 31), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    Document d = note(remarks);
    d.date = QDateTime(c.date, QTime(23, 59));
    expectOutcome(store, d, d.lines, c.outcome);
  }
  company()->Execute("DELETE FROM [zContaLinii_I] WHERE [Document] IN (SELECT [IdDocument] FROM [zConta_CapInregistrari] "
                     "WHERE [ExplicatieDoc] = ?)", {remarks});
  company()->Execute("DELETE FROM [zConta_CapInregistrari] WHERE [ExplicatieDoc] = ?", {remarks});
}

TEST(AccountingNote, HostileTextsAreRefusedByNameOrStoredAsTyped) {
  ensureAccounts();
  DocumentStore store(company(), kind());
  Document quotes = note("Plată 'avans' ]] [x]; DROP TABLE [zContaLinii_I]; --\" către O'Brien");
  store.save(quotes);
  EXPECT_EQ(store.load(QString::number(quotes.id)).remarks, quotes.remarks);
  struct Case {
    QString remarks;
    QString message;
  };
  const QList<Case> cases = {
      {QString(10000, QChar(u'ș')), "Câmpul „Explicație” are 10000 caractere; încap cel mult 100."},
      {QStringLiteral("Avans") + QChar(0) + "salariu", "Câmpul „Explicație” conține caracterul NUL; scrieți textul fără el."},
  };
  for (const Case& c : cases) {
    const int number = lastNumber();
    EXPECT_EQ(refusal(store, note(c.remarks)), c.message);
    EXPECT_EQ(lastNumber(), number);
  }
}

TEST(AccountingNote, ASaveCutBetweenHeaderAndLinesLeavesNeither) {
  ensureAccounts();
  auto own = ownConnection();
  const int pid = own->Execute("SELECT pg_backend_pid() AS [Pid]")->fields()["Pid"].toInt();
  DocumentStore store(own.get(), kind());
  const int notes = count("SELECT COUNT(*) FROM [zConta_CapInregistrari]");
  const int lines = count("SELECT COUNT(*) FROM [zContaLinii_I]");
  const int number = lastNumber();
  store.afterHeader = [pid] { company()->Execute("SELECT pg_terminate_backend(?)", {pid}); };
  Document d = note();
  EXPECT_ANY_THROW(store.save(d));
  EXPECT_FALSE(d.saved);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [zConta_CapInregistrari]"), notes);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [zContaLinii_I]"), lines);
  EXPECT_EQ(lastNumber(), number);
}

TEST(AccountingNote, TwoConnectionsGetDistinctNumbersAndTheBooksStayBalanced) {
  ensureAccounts();
  const int before = lastNumber();
  constexpr int kEach = 6;
  QList<int> ids[2];
  QStringList numbers[2];
  std::thread workers[2];
  for (int w = 0; w < 2; ++w)
    workers[w] = std::thread([w, &ids, &numbers] {
      auto c = ownConnection();
      DocumentStore store(c.get(), kind());
      for (int i = 0; i < kEach; ++i) {
        Document d = note(QStringLiteral("Salvare paralelă %1.%2").arg(w).arg(i));
        store.save(d);
        ids[w] << d.id;
        numbers[w] << d.number;
      }
    });
  for (auto& t : workers) t.join();
  QList<int> all;
  for (const QStringList& n : numbers)
    for (const QString& s : n) all << s.toInt();
  std::sort(all.begin(), all.end());
  QList<int> expected;
  for (int i = 1; i <= 2 * kEach; ++i) expected << before + i;
  EXPECT_EQ(all, expected);
  for (const QList<int>& list : ids)
    for (int id : list) EXPECT_EQ(count("SELECT COUNT(*) FROM [zContaLinii_I] WHERE [Document] = ?", {id}), 3) << id;

  // Every trial balance variant still has its debit total equal to its credit total.
  auto day = [](QDate d) { return d.toString("yyyy-MM-dd"); };
  const QDate start(kYear, 1, 1), end(kYear, 12, 31);
  for (const char* f : {"FisaContLei", "FisaContVAL"})
    for (const char* valuta : {"%", "ROL", "EUR", "USD"})
      for (const char* exclus : {"8%", ","}) {
        ado::RecordsetPtr rs = company()->Execute(
            QString("SELECT SUM(Debit), SUM(Credit) FROM dbo.%1(?,?,?,?,?,?,?,?,?,?,?) F").arg(f),
            {day(start.addYears(-2)), day(start.addDays(-1)), day(start), day(end), "%", "%", "%", "%", "%", valuta,
             exclus});
        EXPECT_NEAR(rs->fields()[0].Value().toDouble(), rs->fields()[1].Value().toDouble(), 0.005)
            << f << " " << valuta << " " << exclus;
      }
  for (const char* f : {"CrMareLei1", "CrMareVal1"}) {
    ado::RecordsetPtr rs = company()->Execute(
        QString("SELECT SUM(CASE WHEN Parte = 'D' THEN Suma ELSE 0 END), SUM(CASE WHEN Parte = 'C' THEN -Suma ELSE 0 END) "
                "FROM dbo.%1(?,?,?,?,?,?,?,?,?) F")
            .arg(f),
        {day(start.addDays(-1)), day(end), "%", "%", "%", "%", "%", "%", "8%"});
    EXPECT_NEAR(rs->fields()[0].Value().toDouble(), rs->fields()[1].Value().toDouble(), 0.005) << f;
  }
}

namespace {
Document order(const QString& partnerName = "SC Întreprinderea Științifică Țesătoria SRL") {
  Document d;
  d.date = QDateTime(testing_db::testToday(), QTime(9, 5));
  d.partner = "C00001";
  d.partnerName = partnerName;
  d.depot = 1;
  d.currency = "EUR";
  d.remarks = "Livrare până la 30 ale lunii, paletizat";
  lines::LineRecord reserved, open;
  reserved.code = "VOPS-ALB-15L";
  reserved.name = "Vopsea lavabilă albă pentru interior, găleată 15 l";
  reserved.quantity = 12;
  reserved.price = 24.1234;
  reserved.vat = 1;  // the mark C: reserved
  open.code = "TRANSPORT";
  open.name = "Transport marfă";
  open.quantity = 1;
  open.price = 150;
  d.lines = {reserved, open};
  return d;
}
}  // namespace

TEST(CustomerOrder, SavedWithItsMarkNumberedPastHandTypedOnes) {
  DocumentStore store(company(), *findKind("Comanda client"));
  // A number the counter would give next, already typed by hand on an order.
  const int next = lastNumberOf("CC") + 1;
  const QString taken = QStringLiteral("CC %1").arg(next, 5, 10, QLatin1Char('0'));
  if (count("SELECT COUNT(*) FROM [CC] WHERE [Document] = ?", {taken}) == 0)
    company()->Execute("INSERT INTO [CC] ([Document], [Ec], [Data], [Tert]) VALUES (?, 161, ?, 'C00001')",
                       {taken, QDateTime(testing_db::testToday(), QTime(8, 0))});
  Document d = order();
  store.save(d);
  EXPECT_TRUE(d.number.startsWith("CC ")) << d.number.toStdString();
  EXPECT_GT(d.number.mid(3).toInt(), next);
  const Document back = store.load(d.number);
  EXPECT_EQ(back.partnerName, d.partnerName);
  EXPECT_EQ(back.currency, "EUR");
  EXPECT_EQ(back.remarks, d.remarks);
  ASSERT_EQ(back.lines.size(), 2);
  EXPECT_EQ(back.lines[0].name, d.lines[0].name);
  EXPECT_EQ(back.lines[0].price, 24.1234);
  EXPECT_EQ(back.lines[0].vat, 1);
  EXPECT_EQ(back.lines[1].vat, 0);
  EXPECT_EQ(refusal(store, order(QString(51, QChar(u'ț')))), "Câmpul „Denumire” are 51 caractere; încap cel mult 50.");

  // Two connections at once: distinct numbers, every order whole.
  QStringList numbers[2];
  std::thread workers[2];
  for (int w = 0; w < 2; ++w)
    workers[w] = std::thread([w, &numbers] {
      auto c = ownConnection();
      DocumentStore s(c.get(), *findKind("Comanda client"));
      for (int i = 0; i < 5; ++i) {
        Document o = order();
        s.save(o);
        numbers[w] << o.number;
      }
    });
  for (auto& t : workers) t.join();
  QSet<QString> all;
  for (const QStringList& n : numbers)
    for (const QString& s : n) {
      all << s;
      EXPECT_EQ(count("SELECT COUNT(*) FROM [CL] WHERE [Document] = ?", {s}), 2) << s.toStdString();
    }
  EXPECT_EQ(all.size(), 10);
}
