// The registers of a company made from empty (`catastif-db company`, the standard chart), opened as the first steps
// say: each bank and cash desk by a note against 891, 456 or 1012, typed in the note window or written by plain SQL
// as the program's role, in lei and, for the currency bank and desk, in EUR at its rate. Every register reads its own
// account's notes where the ledger has them: before its start in its opening, from its start on as its rows, and a
// receipt's or payment's own note never beside its document.
#include "db/tool/dbtool.h"
#include "host/documents/documentkinds.h"
#include "host/documents/documentstore.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/cashbankbook/query.h"
#include "reports/frame/testkit/e2e.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using cashbankbook::Layout;
using cashbankbook::Opening;
using cashbankbook::Register;

namespace {

const int kYear = testing_db::testYear();
const QString kCompany = QStringLiteral("Deschideri");

QDate on(int month, int day) { return QDate(kYear, month, day); }
QDateTime at(int month, int day, int hour = 9) { return QDateTime(on(month, day), QTime(hour, 0)); }

struct Desk {
  bool cash;
  QString code, account, currency;
};
// Two lei banks opened on 1 January (by 456 in the note window, by 1012 by SQL), the EUR bank by SQL (891, 1.000 EUR
// at 4,9750), a lei bank of the company's start in March (891 on 2 March, in the window), the lei cash desk (891, in
// the window) and the EUR one (891, 200 EUR at 4,9750, by SQL).
const Desk kBank1{false, "1", "5121.1", "ROL"}, kBank2{false, "2", "5121.2", "ROL"}, kBankEur{false, "3", "5124.1", "EUR"},
    kBankMarch{false, "4", "5121.3", "ROL"}, kCash{true, "1", "5311.1", "ROL"}, kCashEur{true, "2", "5314.1", "EUR"};

ado::Connection* admin() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    tool.createCompany(kCompany, kYear, QStringLiteral("SC DESCHIDERI COMERȚ SRL"), true);
    return testing_db::connection(dbtool::companySchema(kCompany, kYear));
  }();
  return c;
}

ado::Connection* app() {
  static ado::Connection* c = [] {
    admin();
    return testing_db::applicationConnection(dbtool::companySchema(kCompany, kYear));
  }();
  return c;
}

// A note typed in the note window and saved by it, as the program's role.
void typedNote(const QDateTime& when, const QString& remarks, const QString& debit, const QString& credit, double amount) {
  documents::DocumentStore store(app(), *documents::findKind(QStringLiteral("Nota contabila")));
  documents::Document d;
  d.date = when;
  d.remarks = remarks;
  for (const auto& [account, dr, cr] : {std::tuple{debit, amount, 0.0}, std::tuple{credit, 0.0, amount}}) {
    lines::LineRecord l;
    l.code = account;
    l.price = dr;
    l.quantity = cr;
    d.lines << l;
  }
  store.save(d);
  ASSERT_TRUE(d.saved) << remarks.toStdString();
}

// A note written by plain SQL as the program's role, in `currency` at `rate` (its lines in lei).
void sqlNote(const QDateTime& when, const QString& number, const QString& debit, const QString& credit, double lei,
             const QString& currency = "ROL", double rate = 1) {
  ado::Connection* c = app();
  c->BeginTrans();
  c->Execute("INSERT INTO [zConta_CapInregistrari] ([NumarDocument], [DataDocument], [Jurnal], [ExplicatieDoc], [TipValuta], [RataCurs]) "
             "VALUES (?, ?, 'OD', 'Sold de deschidere', ?, ?)",
             {number, when, currency, rate});
  const int id = c->Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
  c->Execute("INSERT INTO [zContaLinii_I] ([Document], [Crt], [Cont], [Debit], [Credit]) VALUES (?, 1, ?, ?, 0), (?, 2, ?, 0, ?)",
             {id, debit, lei, id, credit, lei});
  c->CommitTrans();
}

// The company's settings, as the settings windows make them: the analytics, the banks and cash desks, a client and
// a supplier with their categories, an operation of bank charges. Then its opening notes, and its documents of
// January and February with their notes (IncasariNc, PlatiNc) as the month's end makes them:
//   PL 1   15/01 the supplier paid from bank 1         1.210,00      AP 1  31/01 bank 2's charges (627)     12,50
//   IN 1   20/01 the client's cash at the desk         1.815,00      IN 2  10/02 bank 3 from the client 200 EUR at
//                                                                                4,98 = 996,00 lei
void makeTheCompany() {
  static bool made = false;
  if (made) return;
  made = true;
  ado::Connection* c = admin();
  testing_db::insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
                         {{"5121.1", "Banca Transilvania lei"}, {"5121.2", "BCR lei"}, {"5121.3", "ING lei (din martie)"},
                          {"5124.1", "Banca Transilvania EUR"}, {"5311.1", "Casa sediu"}, {"5314.1", "Casa în valută"}});
  testing_db::insertRows(c, "Banci", {"Cod Banca", "Descriere", "Cont"},
                         {{"1", "Banca Transilvania lei", "5121.1"}, {"2", "BCR lei", "5121.2"}, {"3", "Banca Transilvania EUR", "5124.1"},
                          {"4", "ING lei", "5121.3"}});
  testing_db::insertRows(c, "Casierii", {"Cod Casierie", "Denumire Casierie", "Analitic"},
                         {{"1", "Casa sediu", "5311.1"}, {"2", "Casa în valută", "5314.1"}});
  testing_db::insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"}, {{"INTERNI", "Clienți interni", "4111"}});
  testing_db::insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"INTERNI", "Furnizori interni", "401"}});
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Categorie Client", "Tip Client", "Cod Fiscal"},
                         {{"C001", "SC Ștefănescu & Fiii SRL", "INTERNI", "EN GROS", "RO12345678"}});
  testing_db::insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor", "Tip Furnizor", "Cod Fiscal"},
                         {{"F001", "Țesătoria Ardeleana SRL", "INTERNI", "EN GROS", "RO12345686"}});
  testing_db::insertRows(c, "TipuriApi", {"DenumireOp", "Cont", "ContTva", "Incasare"}, {{"Comisioane bancare", "627", "", 0}});

  typedNote(at(1, 1), "Capital vărsat de asociați", "5121.1", "456", 20000);
  sqlNote(at(1, 1), "SI 2", "5121.2", "1012", 5000);
  sqlNote(at(1, 1), "SI 3", "5124.1", "891", 4975, "EUR", 4.975);
  typedNote(at(1, 1), "Sold inițial casă", "5311.1", "891", 1500);
  sqlNote(at(1, 1), "SI 5", "5314.1", "891", 995, "EUR", 4.975);
  typedNote(at(3, 2), "Sold inițial la începerea activității", "5121.3", "891", 8000);

  ado::Connection* a = app();
  a->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, ValutaIni, CursValutar) "
             "VALUES ('PL 1', 'PL 1', ?, 102, 'F001', '1', 1210, 1210, 'ROL', 'ROL', 1)",
             {at(1, 15)});
  a->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, ValutaIni, CursValutar) "
             "VALUES ('IN 1', 'IN 1', ?, 111, 'C001', '1', 1815, 1815, 'ROL', 'ROL', 1), "
             "('IN 2', 'IN 2', ?, 112, 'C001', '3', 996, 200, 'EUR', 'EUR', 4.98)",
             {at(1, 20), at(2, 10)});
  a->Execute("INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, IdOp, ContOP, TipValuta, CursValutar, Valoare, Tert) "
             "VALUES ('AP 1', 'AP 1', ?, 104, '2', (SELECT MIN(IdOp) FROM TipuriApi), '627', 'ROL', 1, 12.5, 'BCR')",
             {at(1, 31)});
  const QVariantList year = {at(1, 1), at(12, 31), at(12, 31)};
  a->Execute("SELECT IncasariNc(?, ?, 0, ?)", year);
  a->Execute("SELECT PlatiNc(?, ?, 0, ?)", year);
}

Register reg(const Desk& k, const QDate& from, const QDate& to, Layout layout) {
  return Register{k.cash, k.code, k.account, k.currency, layout, from, to};
}

Opening opening(const Register& r) {
  return cashbankbook::openingBalance(r, [](const frame::Statement& st) {
    const ado::RecordsetPtr rs = app()->Execute(st.text, st.params);
    return qMakePair(static_cast<long>(rs->valueAt(0, 0).toLongLong()), rs->valueAt(0, 1).toDouble());
  });
}

// The ledger's balance of the account at the end of `to`, by SQL: in lei every note's lines, in a currency those of
// its notes in it over their rate.
double ledger(const QString& account, const QDate& to, const QString& currency = "ROL") {
  return app()
      ->Execute("SELECT COALESCE(SUM(CASE WHEN h.Storno = 0 THEN l.Debit - l.Credit ELSE l.Credit - l.Debit END "
                "/ CASE WHEN ? = 'ROL' THEN 1 ELSE h.RataCurs END), 0) AS S "
                "FROM zContaLinii_I l INNER JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                "WHERE l.Cont = ? AND h.DataDocument < ? AND (? = 'ROL' OR h.TipValuta = ?)",
                {currency, account, QDateTime(to.addDays(1), QTime(0, 0)), currency, currency})
      ->fields()["S"]
      .toDouble();
}

// The register's rows as "day receipt payment counter-account", and its balance after the last row (in lei too for
// a currency register).
struct Listed {
  QStringList rows;
  double end = 0, endLei = 0;
};
Listed listed(const Register& r, const Opening& o) {
  Listed out{{}, o.balance, o.lei};
  const frame::Statement st = cashbankbook::registerStatement(r, o.balance, o.lei);
  for (ado::RecordsetPtr rs = app()->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
    ado::Recordset& x = *rs;
    out.rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(x["DataSort"].Value().toDate().toString("dd/MM"))
                    .arg(x["INC"].toDouble(), 0, 'f', 2)
                    .arg(x["PLATI"].toDouble(), 0, 'f', 2)
                    .arg(x["Cont"].toString().trimmed());
    out.end = x["SOLD"].toDouble();
    if (!r.inLei()) out.endLei = x["SOLDLEI"].toDouble();
  }
  return out;
}

}  // namespace

// Each register from its start to its end: the opening (the notes before the start), the rows (the notes from the
// start on, the documents, each once) and the balance after them, which is the opening of the day after the period
// and the ledger's balance of the account at its end, in the currency and in lei, in both layouts. By hand:
//   bank 1     456 20.000,00 on 1/1, PL 1 -1.210,00 on 15/1: 18.790,00 at 31/1 and at 31/12
//   bank 2     1012 5.000,00 on 1/1, AP 1 -12,50 on 31/1: 4.987,50
//   bank 3     891 1.000 EUR (4.975,00 lei) on 1/1, IN 2 +200 EUR (996,00 lei) on 10/2: 1.200 EUR, 5.971,00 lei
//   bank 4     891 8.000,00 on 2/3 (the company's first day): nothing in January, 8.000,00 from March
//   cash 1     891 1.500,00 on 1/1, IN 1 +1.815,00 on 20/1: 3.315,00
//   cash 2     891 200 EUR (995,00 lei) on 1/1: 200 EUR, 995,00 lei
TEST(CashBankBookNotes, EachRegisterReadsItsAccountsNotesAsTheLedgerHasThem) {
  makeTheCompany();
  struct Case {
    const char* name;
    Desk desk;
    QDate from, to;
    double opening, end, openingLei, endLei;
    QStringList rows;
  };
  const QList<Case> cases = {
      {"banca 1, ianuarie", kBank1, on(1, 1), on(1, 31), 0, 18790, 0, 0, {"01/01 20000.00 0.00 456", "15/01 0.00 1210.00 401"}},
      {"banca 1, anul", kBank1, on(1, 1), on(12, 31), 0, 18790, 0, 0, {"01/01 20000.00 0.00 456", "15/01 0.00 1210.00 401"}},
      {"banca 1, februarie", kBank1, on(2, 1), on(2, 28), 18790, 18790, 0, 0, {}},
      {"banca 1, din 2 ianuarie", kBank1, on(1, 2), on(1, 31), 20000, 18790, 0, 0, {"15/01 0.00 1210.00 401"}},
      {"banca 2, ianuarie", kBank2, on(1, 1), on(1, 31), 0, 4987.5, 0, 0, {"01/01 5000.00 0.00 1012", "31/01 0.00 12.50 627"}},
      {"banca 3 EUR, anul", kBankEur, on(1, 1), on(12, 31), 0, 1200, 0, 5971, {"01/01 1000.00 0.00 891", "10/02 200.00 0.00 4111"}},
      {"banca 3 EUR, februarie", kBankEur, on(2, 1), on(2, 28), 1000, 1200, 4975, 5971, {"10/02 200.00 0.00 4111"}},
      {"banca 4, ianuarie", kBankMarch, on(1, 1), on(1, 31), 0, 0, 0, 0, {}},
      {"banca 4, martie", kBankMarch, on(3, 1), on(3, 31), 0, 8000, 0, 0, {"02/03 8000.00 0.00 891"}},
      {"banca 4, anul", kBankMarch, on(1, 1), on(12, 31), 0, 8000, 0, 0, {"02/03 8000.00 0.00 891"}},
      {"banca 4, aprilie", kBankMarch, on(4, 1), on(4, 30), 8000, 8000, 0, 0, {}},
      {"casa 1, ianuarie", kCash, on(1, 1), on(1, 31), 0, 3315, 0, 0, {"01/01 1500.00 0.00 891", "20/01 1815.00 0.00 4111"}},
      {"casa 1, anul", kCash, on(1, 1), on(12, 31), 0, 3315, 0, 0, {"01/01 1500.00 0.00 891", "20/01 1815.00 0.00 4111"}},
      {"casa 2 EUR, ianuarie", kCashEur, on(1, 1), on(1, 31), 0, 200, 0, 995, {"01/01 200.00 0.00 891"}},
  };
  for (const Case& c : cases) {
    for (const Layout layout : {Layout::Detailed, Layout::Cumulated}) {
      SCOPED_TRACE(std::string(c.name) + (layout == Layout::Cumulated ? " cumulat" : " tipizat"));
      const Register r = reg(c.desk, c.from, c.to, layout);
      const Opening o = opening(r);
      EXPECT_NEAR(o.balance, c.opening, 0.005);
      const Listed l = listed(r, o);
      EXPECT_EQ(l.rows, c.rows);
      EXPECT_NEAR(l.end, c.end, 0.005);
      Register next = r;
      next.from = c.to.addDays(1);
      EXPECT_NEAR(opening(next).balance, c.end, 0.005);
      EXPECT_NEAR(ledger(c.desk.account, c.to, c.desk.currency), c.end, 0.005);
      if (!r.inLei()) {
        EXPECT_NEAR(o.lei, c.openingLei, 0.005);
        EXPECT_NEAR(l.endLei, c.endLei, 0.005);
        EXPECT_NEAR(opening(next).lei, c.endLei, 0.005);
        EXPECT_NEAR(ledger(c.desk.account, c.to), c.endLei, 0.005);
      }
    }
  }
}

// The bank register of January run by `catastif run` as a script runs it, the bank chosen by its name in the lookup:
// its first row the partners' capital (456) of 1 January, the supplier's payment, the final balance 18.790,00.
TEST(CashBankBookNotes, TheBankRegisterRunHeadlessPrintsTheOpeningNote) {
  makeTheCompany();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("casiera", "Registre-Banca7");
  tool.setRight("casiera", kCompany, {}, {}, true);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("registru.pdf");
  const QStringList args = {"run", "CashBankBook.clsCashBankBook", "--user", "casiera", "--password-stdin", "--company", kCompany,
                            "--date", on(1, 31).toString("dd/MM/yyyy"), "--method", "Apel", "--arg", "@Priza", "--arg",
                            "@DataProgram", "--arg", "@SocPrefix", "--arg", "@IdSoc", "--arg", "False",
                            "--set", "DeLaData=" + on(1, 1).toString("dd/MM/yyyy"), "--set", "txtCont=Banca Transilvania lei",
                            "--key", "txtCont=Enter", "--key", "Grid=Enter", "--click", "Raport", "--export", pdf};
  const frame::testkit::ProgramRun run = frame::testkit::runProgram(CATASTIF_EXE, args, "Registre-Banca7\n");
  EXPECT_EQ(run.status, 0) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains("[EROARE!]")) << run.out.toStdString();
  const QString text = frame::testkit::pdfText(pdf);
  for (const char* shown : {"REGISTRU DE BANCA", "5121.1", "Capital vărsat de asociați", "20.000,00", "1.210,00", "18.790,00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString() << run.out.toStdString();
}
