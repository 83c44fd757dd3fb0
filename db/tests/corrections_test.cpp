// Balance corrections on the server: the document locks a correction window takes (AlteDoc, released by
// DeblocheazaDocument), the new and changed corrections (Corectii, CorectiiUP) with their allocation to
// the partner's open documents, and what they refuse.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below. With it a failed comparison
// prints the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The schema's name, the documents' dates and the year passed to the balance functions come from
// this one value. They have to agree, because a correction dated outside the company's year is
// refused.
const int kYear = testing_db::testYear();
QDateTime at(int month, int d) { return QDateTime(QDate(kYear, month, d), QTime(0, 0)); }

// The code and both names carry diacritics on purpose. Each name has 49 characters, one below the
// limit of 50 checked in the hostile texts test, but takes more than 50 bytes in UTF-8, so a limit
// counted in bytes would refuse it.
const QString kClient = QStringLiteral("CL-ȘTEFĂN");
const QString kClientName = QStringLiteral("Ștefănescu Ioana Întreprindere Individuală «Țară»");
const QString kSupplier = QStringLiteral("FZ-MOARA");
const QString kSupplierName = QStringLiteral("Moara de Grâu și Făină Câmpina SRL – depozit nord");

QString schema() { return dbtool::companySchema(QStringLiteral("Corectii"), kYear); }

// The company "Corectii": a client with diacritics and no tax code, with an invoice of 300.00 lei, one of
// 119.00 and an export of 1,000.00 EUR at 4.90; a supplier with a purchase of 500.00 lei.
ado::Connection* company() {
  // Built at the first call and shared by the later tests of the process. Each test therefore has
  // to take away the corrections and settlements it wrote: one expects F 300 and F 119 fully open
  // at its start, another expects LiniiCorectii to be empty.
  static ado::Connection* c = nullptr;
  if (c) return c;
  dbtool::Tool tool(testing_db::connectionString());
  tool.createCompany(QStringLiteral("Corectii"), kYear, QStringLiteral("SC CORECȚII ȘI SOLDURI SRL"));
  c = testing_db::connection(schema());
  testing_db::insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"}, {{"INT", "Clienți interni", "4111"}});
  testing_db::insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"}, {{"EN", "En-gros"}});
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client"},
                         {{kClient, kClientName, "EN", "INT"}});
  testing_db::insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"MARFA", "Marfuri", "401"}});
  testing_db::insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor"},
                         {{kSupplier, kSupplierName, "MARFA"}});
  // F 300 has no VAT and F 119 is 100 + 19. The discount test depends on this difference, and the
  // balances expected below on the totals of 300 and 119.
  testing_db::insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA"},
                         {{"F 300", 9, at(3, 1), at(3, 31), kClient, 300, 0},
                          {"F 119", 9, at(3, 1), at(3, 31), kClient, 100, 19}});
  // The value is kept in lei, 1,000.00 EUR x 4.9 = 4900, while an allocation to this export gives
  // its amounts in EUR. The column Furnizor holds the client's code here.
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXP 1", 77, at(3, 5), kClient, "EUR", 4.9, 4900, 0}});
  testing_db::insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Data Platii", "Furnizor", "Valoare Neta",
                                          "Valoare TVA", "Accize", "NrEx"},
                         {{"A 500", 59, at(3, 2), at(4, 1), kSupplier, 500, 0, 0, 0}});
  return c;
}

// A new connection with the application's own rights, as a separate station would have. Each call
// gives another server session, which the lock, waiting and killed session tests need; the caller
// owns it.
std::unique_ptr<ado::Connection> open() {
  auto c = std::make_unique<ado::Connection>();
  c->Open(testing_db::applicationConnectionString());
  c->SetCompany(schema());
  return c;
}

// The first field of the first row, or a null QVariant when there is no row. Through toInt() a
// missing row reads as 0, so a test that must tell the two apart checks isNull().
QVariant scalar(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  return rs->EOF_() ? QVariant() : rs->fields()[0].Value();
}

// Rows as text: fields joined by a blank, numbers with two decimals, rows by " | ".
QString rows(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  return testing_db::rows(c, sql, params, {.dateFormat = QStringLiteral("dd/MM")});
}

// ---------------------------------------------------------------- locks

int token(ado::Connection* c) { return scalar(c, "SELECT JetonBlocare()").toInt(); }

// AlteDoc as the window calls it: the answer in RETURN_VALUE.
int lock(ado::Connection* c, const QString& station, const QString& document, const QString& partner, int tok) {
  // The answer is 0 when the lock is granted and 1 when another holder refuses it. A refusal is an
  // ordinary answer here, not an ado::Error.
  ado::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandText = "AlteDoc";
  cmd.CommandType = ado::adCmdStoredProc;
  // As ADO requires, the return value is appended before the input parameters.
  cmd.Append(cmd.CreateParameter("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0));
  cmd.Append(cmd.CreateParameter("Name", ado::adVarWChar, ado::adParamInput, 50, station));
  cmd.Append(cmd.CreateParameter("Document", ado::adVarWChar, ado::adParamInput, 50, document));
  cmd.Append(cmd.CreateParameter("Tert", ado::adVarWChar, ado::adParamInput, 12, partner));
  cmd.Append(cmd.CreateParameter("Token", ado::adInteger, ado::adParamInput, 0, tok));
  cmd.Execute();
  return cmd.Parameter_("RETURN_VALUE").Value.toInt();
}

// The release names the station and the window's token but no document, so the caller need not
// know which document the window had locked.
void unlock(ado::Connection* c, const QString& station, int tok) {
  c->Execute("SELECT DeblocheazaDocument(?, ?)", {station, tok});
}

// In each case a first window locks {guid-1} for the client, then a second request is made as the
// flags describe. Either the same partner or the same document is enough for a refusal, unless the
// request comes from the same window or the holder's session has ended.
TEST(DocumentLocks, GrantedOrRefusedByWhoHoldsThePartnerOrTheDocument) {
  ado::Connection* owner = company();
  struct Case {
    const char* what;
    // Each flag describes the second request against the first: whether it comes over another
    // connection, with the same token, for the same partner or the same document, and whether the
    // holder's connection is closed before it.
    bool otherConnection, sameWindow, samePartner, sameDocument, holderGone;
    int expected;
  };
  const QVector<Case> cases = {
      {"another station, same partner", true, false, true, false, false, 1},
      {"another station, same document of another partner", true, false, false, true, false, 1},
      {"another station, another partner", true, false, false, false, false, 0},
      {"another window of the same connection, same partner", false, false, true, false, false, 1},
      {"another window of the same connection, another partner", false, false, false, false, false, 0},
      {"the same window asking again (a new document id)", false, true, true, false, false, 0},
      {"the holder's station was cut off: its row is dead", true, false, true, false, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A lock left by the case before would change the answer of this one.
    owner->Execute("DELETE FROM Lockup");
    auto holder = open();
    const int held = token(holder.get());
    ASSERT_EQ(lock(holder.get(), "STAȚIA-1", "{guid-1}", kClient, held), 0);

    std::unique_ptr<ado::Connection> other;
    ado::Connection* asker = holder.get();
    if (k.otherConnection) {
      other = open();
      asker = other.get();
    }
    // The token is what tells windows apart: the holder's own token makes this the same window
    // asking again, a new one makes it another window, even on the same connection.
    const int tok = k.sameWindow ? held : token(asker);
    if (k.holderGone) {
      // Cut off: its lock goes when its server process has ended, a moment after the connection drops.
      const int pid = scalar(holder.get(), "SELECT pg_backend_pid()").toInt();
      // The pid is read before this, as a closed connection can no longer be asked. Closing
      // returns before the server process has ended, so the loop asks for it in pg_stat_activity
      // through the owner's connection, up to 100 times 50 ms, about 5 seconds.
      holder->Close();
      for (int i = 0; i < 100 && scalar(owner, "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt() > 0; ++i)
        QThread::msleep(50);
    }
    // The document and the partner are varied separately. {guid-1} with the supplier can be
    // refused only because of the document, {guid-2} with the client only because of the partner.
    EXPECT_EQ(lock(asker, "STAȚIA-2", k.sameDocument ? "{guid-1}" : "{guid-2}", k.samePartner ? kClient : kSupplier, tok),
              k.expected);
    // Only in these cases must the first row have given way to the new one. Where another partner
    // was granted to another window, the holder's row rightly stays beside the new one, so a
    // single row is not expected there.
    if (k.holderGone || k.sameWindow) {
      EXPECT_EQ(rows(owner, "SELECT Document, Name FROM Lockup ORDER BY Document"), "{guid-2} STAȚIA-2")
          << "the dead or replaced row is gone, the granted one written";
    }
    // When the holder was cut off, its connection has been closed above already.
    if (!k.holderGone) holder->Close();
  }
  owner->Execute("DELETE FROM Lockup");
}

// One station holds two partners from two windows while a second station asks for the first
// partner. The steps build on each other: the refusal, the holder's name, the heartbeat, then the
// two releases one by one.
TEST(DocumentLocks, ARefusalNamesTheHolderAndTheReleaseFreesOnlyItsWindow) {
  ado::Connection* owner = company();
  owner->Execute("DELETE FROM Lockup");
  // The rows of Crashed are counted below, so none may be left from another test.
  owner->Execute("DELETE FROM Crashed");
  auto a = open();
  auto b = open();
  // Two tokens taken on one connection stand for two correction windows open at the same station.
  const int first = token(a.get()), second = token(a.get());
  ASSERT_EQ(lock(a.get(), "CONTABILITATE-2", "COR 00001", kClient, first), 0);
  ASSERT_EQ(lock(a.get(), "CONTABILITATE-2", "COR 00002", kSupplier, second), 0);
  // Two locks of the same station still give a single row: Crashed is kept by station, not by
  // window.
  EXPECT_EQ(scalar(owner, "SELECT COUNT(*) FROM Crashed WHERE ComputerName = 'CONTABILITATE-2'").toInt(), 1);

  const int asking = token(b.get());
  EXPECT_EQ(lock(b.get(), "CASIERIE", "{nou}", kClient, asking), 1);
  // The function is asked with the same document and partner as the refused request. Its answer
  // starts with the holder's station, followed by a bracket, so only that beginning is compared.
  const QString holder = scalar(b.get(), "SELECT DetinatorBlocare(?, ?)", {"{nou}", kClient}).toString();
  EXPECT_TRUE(holder.startsWith("CONTABILITATE-2 (din ")) << holder.toStdString();

  // The heartbeat: the station's row is refreshed.
  owner->Execute("UPDATE Crashed SET Data = '2000-01-01'");
  // The row was first set back to the year 2000, so a date after 2001 can come only from this
  // update, made over the application's connection as the window would make it.
  a->Execute("UPDATE Crashed SET Data = GETDATE() WHERE ComputerName = ?", {"CONTABILITATE-2"});
  EXPECT_EQ(scalar(owner, "SELECT COUNT(*) FROM Crashed WHERE Data > '2001-01-01'").toInt(), 1);

  // Only the lock with the first token goes, and the station's row in Crashed goes with it,
  // although COR 00002 is still held.
  unlock(a.get(), "CONTABILITATE-2", first);
  EXPECT_EQ(rows(owner, "SELECT Document FROM Lockup"), "COR 00002") << "the other window's lock stays";
  EXPECT_EQ(scalar(owner, "SELECT COUNT(*) FROM Crashed").toInt(), 0);
  // The same token that was refused above now succeeds, so a window can ask again without taking a
  // new one.
  EXPECT_EQ(lock(b.get(), "CASIERIE", "{nou}", kClient, asking), 0) << "granted at once after the release";
  EXPECT_EQ(lock(b.get(), "CASIERIE", "{alt}", kSupplier, token(b.get())), 1) << "the second window still holds";
  EXPECT_TRUE(scalar(b.get(), "SELECT DetinatorBlocare(?, ?)", {"{x}", kClient}).toString().startsWith("CASIERIE"));
  unlock(a.get(), "CONTABILITATE-2", second);
  unlock(b.get(), "CASIERIE", asking);
  EXPECT_EQ(scalar(owner, "SELECT COUNT(*) FROM Lockup").toInt(), 0);
  // With no lock left there is no holder to name, and the answer is NULL, not an empty text.
  EXPECT_TRUE(scalar(owner, "SELECT DetinatorBlocare('{x}', ?)", {kClient}).isNull());
}

// ---------------------------------------------------------------- corrections

struct Cor {
  // The defaults are a client's debit correction of 100 lei. In these tests ec 200 is a client
  // debit, 201 a client credit and 202 a supplier debit. The amount is in the currency of valuta:
  // 100 EUR at 5.0 is stored as 500.00 lei.
  int ec = 200;
  double valoare = 100;
  QString tert = kClient, denumire = kClientName;
  QDateTime data = at(3, 20);
  QString observatii = "Discount ulterior", valuta = "ROL";
  double curs = 1;
  int tip = 2;
  double cota = -1;  // CotaTVA: the rate of a later discount's part no invoice takes, 0 among them; below 0: none
};

// Corectii (document empty) or CorectiiUP as the window calls them; returns the new number (or the one given).
QString save(ado::Connection* c, const Cor& k, const QString& document = {}) {
  // The two procedures take their parameters in different orders: Corectii has the amount before
  // the partner, CorectiiUP the document first and the amount after the partner's name, with the
  // rate before the currency. One common list would not fit both.
  ado::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandText = document.isEmpty() ? "Corectii" : "CorectiiUP";
  cmd.CommandType = ado::adCmdStoredProc;
  // Every input is declared with size 50, but the text must not be cut to it: the tests with 51
  // and 10,000 characters expect a refusal, and a shortened text would be stored without one.
  auto in = [&](const char* n, int t, const QVariant& v) { cmd.Append(cmd.CreateParameter(n, t, ado::adParamInput, 50, v)); };
  if (document.isEmpty()) {
    cmd.Append(cmd.CreateParameter("RETURN_VALUE", ado::adVarWChar, ado::adParamReturnValue, 50));
    in("ec", ado::adInteger, k.ec);
    in("Valoare", ado::adDouble, k.valoare);
    in("Tert", ado::adVarWChar, k.tert);
    in("DataDoc", ado::adDBTimeStamp, k.data);
    in("DenumireTert", ado::adVarWChar, k.denumire);
    in("Observatii", ado::adVarWChar, k.observatii);
    in("TipValuta", ado::adVarWChar, k.valuta);
    in("CursValutar", ado::adDouble, k.curs);
    in("TipCorectie", ado::adInteger, k.tip);
    // A negative rate means none and is sent as NULL. The test is >= 0 and not > 0 because 0 % is
    // a real rate that has to arrive as 0.
    in("CotaTVA", ado::adDouble, k.cota >= 0 ? QVariant(k.cota) : QVariant());
  } else {
    in("Document", ado::adVarWChar, document);
    in("ec", ado::adInteger, k.ec);
    in("Tert", ado::adVarWChar, k.tert);
    in("DenumireTert", ado::adVarWChar, k.denumire);
    in("Valoare", ado::adDouble, k.valoare);
    in("DataDoc", ado::adDBTimeStamp, k.data);
    in("Observatii", ado::adVarWChar, k.observatii);
    in("CursValutar", ado::adDouble, k.curs);
    in("TipValuta", ado::adVarWChar, k.valuta);
    in("TipCorectie", ado::adInteger, k.tip);
    in("CotaTVA", ado::adDouble, k.cota >= 0 ? QVariant(k.cota) : QVariant());
  }
  cmd.Execute();
  return document.isEmpty() ? cmd.Parameter_("RETURN_VALUE").Value.toString() : document;
}

// One settled document. valini is its original amount and suma the part settled now, both in its
// own currency: for EXP 1, 1000 EUR at 4.9, of which 100. The part left on no document goes under
// NEREPARTIZAT, with the correction's own ec, date and amount.
struct Part {
  QString document;
  QDateTime data;
  int ec;
  double valini, curs, suma;
};

// The allocation as the window writes it: #CorectiiDefalcate on the connection, then the procedure, in
// one transaction.
QString allocate(ado::Connection* c, const Cor& k, const QVector<Part>& parts, const QString& document = {}) {
  // The temporary table belongs to the connection's session, so creating it, filling it and
  // calling the procedure must all happen on the same connection.
  c->BeginTrans();
  try {
    c->Execute("CREATE TABLE #CorectiiDefalcate (DocumentIncasat nvarchar(50) COLLATE SQL_Latin1_General_CP1_CI_AS, "
               "DataF smalldatetime, EcF int, ValIniF float, CursF float, Suma float)");
    for (const Part& p : parts)
      c->Execute("INSERT INTO #CorectiiDefalcate (DocumentIncasat, DataF, EcF, ValIniF, CursF, Suma) VALUES (?, ?, ?, ?, ?, ?)",
                 {p.document, p.data, p.ec, p.valini, p.curs, p.suma});
    const QString number = save(c, k, document);
    // Dropped before the commit so that the same connection can allocate again: the credit test
    // saves and then changes its correction on one connection, and a second CREATE TABLE would
    // fail if the table were still there.
    c->Execute("DROP TABLE #CorectiiDefalcate");
    c->CommitTrans();
    return number;
  } catch (...) {
    c->RollbackTrans();  // the table made in the transaction goes with it
    // The error goes on to the test only after the rollback. PostgreSQL refuses further statements
    // in a failed transaction, and the discount test keeps using its connection after a refusal.
    throw;
  }
}

// An allocation of `suma` to F 300 written on `c` in a transaction left open.
void beginAllocation(ado::Connection* c, double suma) {
  // The caller has to finish the work: save, drop the table and commit, or let the session end.
  // This gap lets a test act while the allocation is written but not committed.
  c->BeginTrans();
  c->Execute("CREATE TABLE #CorectiiDefalcate (DocumentIncasat nvarchar(50), DataF smalldatetime, EcF int, ValIniF float, "
             "CursF float, Suma float)");
  c->Execute("INSERT INTO #CorectiiDefalcate VALUES ('F 300', ?, 9, 300, 1, ?)", {at(3, 1), suma});
}

// Despite its name it lists all the client's open invoices in lei, F 119 too; one settled in full
// drops out. `except` names a correction whose own settlements are not counted, which gives the
// balances as they were before it.
QString open300(ado::Connection* c, const QString& except = {}) {
  return rows(c, "SELECT Document, Sold FROM repRetCust(?, ?, ?) ORDER BY Document", {kClient, kYear, except});
}

TEST(Corectii, NumbersFollowTheDemoAndAmountsAreStoredInLei) {
  ado::Connection* demo = testing_db::connection(QStringLiteral("demo_%1").arg(kYear));
  // The number starts at the fifth character: 'COR 00012' gives 12, so the next correction must be
  // COR 00013, padded to five digits.
  const int last = scalar(demo, "SELECT max(CAST(SUBSTRING(Document, 5, 5) AS int)) FROM LiniiCorectii WHERE Document LIKE 'COR %'").toInt();
  ASSERT_GT(last, 0) << "the demo has its own corrections";
  const QString client = scalar(demo, "SELECT MIN(Magazin) FROM Magazine").toString();
  Cor k;
  k.tert = client;
  k.valuta = "EUR";
  k.curs = 4.9752;
  k.data = at(12, 10);
  k.cota = 21;  // the demo's type 2 is "Discount ulterior": a discount withdrawn carries the rate of its VAT
  const QString number = save(demo, k);
  EXPECT_EQ(number, QString("COR %1").arg(last + 1, 5, 10, QChar('0')));
  // 100 EUR x 4.9752 = 497.52 lei. The rate is multiplied by 10000 because rows() writes two
  // decimals, which would hide the last digits of 4.9752.
  EXPECT_EQ(rows(demo, "SELECT [Cod Tert], Valoare, EC, [Tip Valuta], [Curs Valutar] * 10000, TipCorectie, Observatii, Validat "
                       "FROM LiniiCorectii WHERE Document = ?", {number}),
            client + " 497.52 200 EUR 49752.00 2 Discount ulterior 0");
  // The demo company is not this test's own, so the correction is taken out of it again.
  demo->Execute("DELETE FROM LiniiCorectii WHERE Document = ?", {number});
}

// One correction goes through its whole life: allocated, moved to another invoice, changed into a
// debit, then validated. Each step starts from the state the step before left.
TEST(Corectii, AnAllocatedCreditSettlesTheInvoicesItNames) {
  ado::Connection* c = company();
  ASSERT_EQ(open300(c), "F 119 119.00 | F 300 300.00");
  Cor k;
  k.ec = 201;
  k.valoare = 150;
  // A zero part is not written; the rest is the window's own "NEREPARTIZAT" item.
  const QString number = allocate(c, k, {{"F 300", at(3, 1), 9, 300, 1, 100}, {"F 119", at(3, 1), 9, 119, 1, 0},
                                         {"NEREPARTIZAT", at(3, 20), 201, 150, 1, 50}});
  EXPECT_EQ(rows(c, "SELECT NrDocumentIncasat, Suma, EcF, ValIniF, CursF FROM IncasariDefalcate "
                    "WHERE NrDocumentIncasare = ? ORDER BY NrDocumentIncasat", {number}),
            "F 300 100.00 9 300.00 1.00 | NEREPARTIZAT 50.00 201 150.00 1.00");
  EXPECT_EQ(open300(c), "F 119 119.00 | F 300 200.00") << "a credit of 100 on an invoice of 300 leaves 200 open";
  EXPECT_EQ(open300(c, number), "F 119 119.00 | F 300 300.00") << "the list for changing it leaves it out";

  // Changed to 119 on the other invoice: no old settlement stays.
  k.valoare = 119;
  allocate(c, k, {{"F 119", at(3, 1), 9, 119, 1, 119}}, number);
  EXPECT_EQ(rows(c, "SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = ?", {number}), "F 119 119.00");
  EXPECT_EQ(open300(c), "F 300 300.00");

  // Changed into a debit correction: stored directly, its settlements gone.
  k.ec = 200;
  // No temporary table is made for this call. The old settlements must go all the same, or F 119
  // would stay settled by a correction that is now a debit.
  save(c, k, number);
  EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = ?", {number}).toInt(), 0);
  EXPECT_EQ(rows(c, "SELECT EC, Valoare FROM LiniiCorectii WHERE Document = ?", {number}), "200 119.00");

  // Validated: refused, nothing changed.
  c->Execute("UPDATE LiniiCorectii SET Validat = 1 WHERE Document = ?", {number});
  k.valoare = 5;
  EXPECT_THROW(save(c, k, number), ado::Error);
  EXPECT_EQ(rows(c, "SELECT Valoare FROM LiniiCorectii WHERE Document = ?", {number}), "119.00");
  // Its settlements went when it became a debit, so deleting this row alone leaves both invoices
  // fully open for the tests that follow.
  c->Execute("DELETE FROM LiniiCorectii WHERE Document = ?", {number});
}

// A later discount changes the base and the VAT of the supplies it lowers (Fiscal Code, Law 227/2015, art. 287 c)):
// its VAT is taken from the invoices it is allocated to, and the part no invoice takes (all of a discount withdrawn,
// 200, which has none) carries the rate the user gives it, or the save is refused and nothing is written, as the
// application's own role, whoever calls. Client with F 119 (100 + 19) and F 300 (300, no VAT: an exempt supply, which a
// discount takes no VAT from), type "Discount ulterior" (709 for a client, 609 for a supplier) beside a penalty (7581).
TEST(Corectii, ALaterDiscountLeftOffItsInvoicesCarriesItsRateOrIsRefused) {
  // The owner prepares the types and rates and reads the results; the saves themselves go through
  // the application's connection.
  ado::Connection* owner = company();
  owner->Execute("INSERT INTO TipCorectie (Descriere, [Cont Debit Client], [Cont Credit Client], [Cont Debit Furnizor], "
                 "[Cont Credit Furnizor]) VALUES ('Discount ulterior', '709', '709', '609', '609'), "
                 "('Penalitati', '7581', '6581', '7581', '6581')");
  // the rates of 2026 (a new company has none), 0 % of the exports and exempt supplies among them
  owner->Execute("INSERT INTO TVA (TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat]) VALUES "
                 "(21, 'Cota standard 21%', '4426', '4427'), (11, 'Cota redusă 11%', '4426', '4427'), "
                 "(0, 'Scutit', '4426', '4427')");
  const int discount = scalar(owner, "SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = 'Discount ulterior'").toInt();
  const int penalty = scalar(owner, "SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = 'Penalitati'").toInt();
  const auto app = open();
  // Counted before the first case. Each successful save adds one to `saved`, so the check after
  // every case sees both a refusal that wrote a row and a save that wrote none.
  const long before = scalar(owner, "SELECT COUNT(*) FROM LiniiCorectii").toLongLong();
  // In the cases with a rest, the amount is 69 and an invoice takes 50, so 69 - 50 = 19 is the
  // part that needs a rate. -1 stands for no rate given.
  const struct {
    const char* what;
    int ec;
    double amount;
    QVector<Part> allocation;  // empty: none
    int type;
    double rate;
    const char* refusal;  // null: saved
  } cases[] = {
      {"a discount on its invoices entirely: their VAT, no rate needed", 201, 59.5, {{"F 119", at(3, 1), 9, 119, 1, 59.5}},
       discount, -1, nullptr},
      {"19.00 of it on no invoice, with no rate", 201, 69,
       {{"F 119", at(3, 1), 9, 119, 1, 50}, {"NEREPARTIZAT", at(3, 20), 201, 69, 1, 19}}, discount, -1,
       "Discountul ulterior are 19,00 lei nealocati facturilor pe care le reduce"},
      // F 300 carries no VAT (an exempt supply): a discount on it has no VAT to take back
      {"on an invoice of no VAT, with no rate", 201, 50, {{"F 300", at(3, 1), 9, 300, 1, 50}}, discount, -1, nullptr},
      {"19.00 on no invoice at the 21 % it carries", 201, 69,
       {{"F 119", at(3, 1), 9, 119, 1, 50}, {"NEREPARTIZAT", at(3, 20), 201, 69, 1, 19}}, discount, 21, nullptr},
      {"a discount withdrawn with no rate", 200, 50, {}, discount, -1,
       "Retragerea discountului ulterior (50,00 lei) nu are cota de TVA"},
      {"a discount withdrawn at 11 %", 200, 50, {}, discount, 11, nullptr},
      // 0 % is a rate of the table: a discount to a client of exports or exempt supplies, on no invoice, with no VAT
      {"19.00 on no invoice at 0 %", 201, 69,
       {{"F 300", at(3, 1), 9, 300, 1, 50}, {"NEREPARTIZAT", at(3, 20), 201, 69, 1, 19}}, discount, 0, nullptr},
      {"a penalty is no discount", 200, 50, {}, penalty, -1, nullptr},
      {"a rate the company has no rate of", 200, 50, {}, discount, 7, "Cota de TVA 7.00 nu este una dintre cotele de TVA."},
  };
  long saved = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const Cor cor{.ec = k.ec, .valoare = k.amount, .tip = k.type, .cota = k.rate};
    QString number;
    try {
      // A case without an allocation is saved without the temporary table, as the window does for
      // a discount withdrawn.
      number = k.allocation.isEmpty() ? save(app.get(), cor) : allocate(app.get(), cor, k.allocation);
      EXPECT_EQ(k.refusal, nullptr) << "saved " << number.toStdString();
      ++saved;
      // A rate of 0 must be read back as 0.00 and a missing one as an empty text, so a 0 stored as
      // NULL would fail here.
      EXPECT_EQ(rows(owner, "SELECT CotaTVA FROM LiniiCorectii WHERE Document = ?", {number}),
                k.rate >= 0 ? QString::number(k.rate, 'f', 2) : QString());
    } catch (const ado::Error& e) {
      EXPECT_NE(k.refusal, nullptr) << e.Description.toStdString();
      if (k.refusal) EXPECT_TRUE(e.Description.contains(QString::fromUtf8(k.refusal))) << e.Description.toStdString();
    }
    EXPECT_EQ(scalar(owner, "SELECT COUNT(*) FROM LiniiCorectii").toLongLong(), before + saved) << "a refusal writes nothing";
  }
  // The settlements go first because they are found through the corrections, and the corrections
  // before the types, whose ids select them.
  owner->Execute("DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare IN (SELECT Document FROM LiniiCorectii WHERE TipCorectie IN (?, ?))",
                 {discount, penalty});
  owner->Execute("DELETE FROM LiniiCorectii WHERE TipCorectie IN (?, ?)", {discount, penalty});
  owner->Execute("DELETE FROM TipCorectie WHERE IdTipCorectie IN (?, ?)", {discount, penalty});
  owner->Execute("DELETE FROM TVA WHERE TVA IN (21, 11, 0)");
}

TEST(Corectii, AEurCorrectionAndASupplierDebitSettleInTheirCurrency) {
  ado::Connection* c = company();
  Cor eur;
  eur.ec = 201;
  eur.valoare = 100;
  eur.valuta = "EUR";
  eur.curs = 5.0;
  // The correction's rate of 5.0 gives the stored value, 100 x 5.0 = 500.00 lei. The export is
  // settled in EUR, 1000 - 100 = 900, so its own rate of 4.9 makes no difference to what stays
  // open.
  const QString a = allocate(c, eur, {{"EXP 1", at(3, 5), 77, 1000, 4.9, 100}});
  EXPECT_EQ(rows(c, "SELECT Valoare, [Tip Valuta] FROM LiniiCorectii WHERE Document = ?", {a}), "500.00 EUR");
  EXPECT_EQ(rows(c, "SELECT Document, Sold FROM IncasariValuta(?, ?, '', 'EUR')", {kClient, kYear}), "EXP 1 900.00");

  Cor sup;
  sup.ec = 202;
  sup.valoare = 80;
  sup.tert = kSupplier;
  sup.denumire = kSupplierName;
  // A supplier's settlement goes into PlatiDefalcate, not IncasariDefalcate, and leaves 500 - 80 =
  // 420 open.
  const QString b = allocate(c, sup, {{"A 500", at(3, 2), 59, 500, 1, 80}});
  EXPECT_EQ(rows(c, "SELECT NrDocumentPlatit, Suma FROM PlatiDefalcate WHERE NrDocumentPlata = ?", {b}), "A 500 80.00");
  EXPECT_EQ(rows(c, "SELECT Document, Sold FROM repRetSup(?, ?, '')", {kSupplier, kYear}), "A 500 420.00");
  // Each correction has settlements in only one of the two tables; the other delete simply finds
  // no rows.
  for (const QString& d : {a, b}) {
    c->Execute("DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = ?", {d});
    c->Execute("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = ?", {d});
    c->Execute("DELETE FROM LiniiCorectii WHERE Document = ?", {d});
  }
}

// Two credits of 200 each want the same invoice of 300. The second must wait for the first and
// then count again: 300 - 200 = 100 is left, so it is refused instead of settling 400.
TEST(Corectii, TwoAllocationsAtOnceNeverSettleMoreThanIsOpen) {
  ado::Connection* c = company();
  Cor k;
  k.ec = 201;
  k.valoare = 200;
  auto a = open();
  beginAllocation(a.get(), 200);
  const QString first = save(a.get(), k);
  QString error;
  // The thread opens its own connection, since the wait has to be between two server sessions. The
  // error is caught inside because an exception leaving a std::thread ends the program, and
  // `error` is read only after join().
  std::thread other([&] {
    try {
      allocate(open().get(), k, {{"F 300", at(3, 1), 9, 300, 1, 200}});  // waits for the first save's partner
    } catch (const ado::Error& e) {
      error = e.Description;
    }
  });
  // Gives the other thread time to reach its wait while the first save is uncommitted. On a slow
  // machine it may arrive after the commit, and is then refused with the same 100.00 left.
  QThread::msleep(300);
  a->Execute("DROP TABLE #CorectiiDefalcate");
  a->CommitTrans();
  other.join();
  EXPECT_TRUE(error.contains("F 300 mai are de incasat sau de platit 100.00")) << error.toStdString();
  EXPECT_EQ(open300(c), "F 119 119.00 | F 300 100.00");
  c->Execute("DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = ?", {first});
  c->Execute("DELETE FROM LiniiCorectii WHERE Document = ?", {first});
}

// The session is ended after the save but before any commit. The correction, its settlements, the
// number it took and the temporary table must all be gone.
TEST(Corectii, AKilledAllocationSaveLeavesNothing) {
  ado::Connection* c = company();
  // The counter may have no row yet, in which case coalesce gives 0. It is compared again at the
  // end: a number used by a lost save would leave a gap in the numbering.
  const int counter = scalar(c, "SELECT coalesce(max(Ultimul), 0) FROM ContoareDocumente WHERE Contor = 'COR'").toInt();
  auto a = open();
  const int pid = scalar(a.get(), "SELECT pg_backend_pid()").toInt();
  beginAllocation(a.get(), 50);
  Cor k;
  k.ec = 201;
  k.valoare = 50;
  save(a.get(), k);
  c->Execute("SELECT pg_terminate_backend(?)", {pid});
  // pg_terminate_backend only sends the signal, so the server process gets a moment to end and
  // roll back.
  QThread::msleep(200);
  // The whole table is counted, which is why the tests before this one must have deleted their
  // corrections.
  EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM LiniiCorectii").toInt(), 0);
  EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM IncasariDefalcate").toInt(), 0);
  EXPECT_EQ(scalar(c, "SELECT coalesce(max(Ultimul), 0) FROM ContoareDocumente WHERE Contor = 'COR'").toInt(), counter);
  // pg_class lists the temporary tables of other sessions too, marked 't' in relpersistence, so
  // this connection can see whether the ended one left its table behind.
  EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM pg_class WHERE relname = 'corectiidefalcate' AND relpersistence = 't'").toInt(), 0);
}

TEST(Corectii, HostileTextsAreRefusedNamingTheFieldOrStoredAsTyped) {
  ado::Connection* c = company();
  struct Case {
    const char* what;
    QString observatii, denumire;
    double valoare, curs;
    // Three meanings: empty expects the text stored unchanged, "?" expects a refusal whatever its
    // words, and any other text must appear in the error's description.
    QString refusal;  // empty: stored as typed
    QDateTime data = at(3, 20);
  };
  // Each limit is tried on both sides: 50 characters are stored and 51 refused, the year's last
  // day is taken and a day of the next year is not. The 50 characters are two bytes each in UTF-8,
  // so the limit has to count characters.
  const QVector<Case> cases = {
      {"quotes and diacritics", "O'Brien \"Țară\"; DROP TABLE x; --", kClientName, 10, 1, ""},
      {"remarks of 50 characters", QString(50, QChar(u'ș')), kClientName, 10, 1, ""},
      {"remarks of 51 characters", QString(51, 'x'), kClientName, 10, 1, "Campul Observatii are mai mult de 50 de caractere."},
      {"a name of 10,000 characters", "x", QString(10000, 'N'), 10, 1, "Denumirea tertului are mai mult de 50 de caractere."},
      {"an amount of 0", "x", kClientName, 0, 1, "Valoarea corectiei trebuie sa fie mai mare decat 0."},
      {"a negative amount", "x", kClientName, -5, 1, "Valoarea corectiei trebuie sa fie mai mare decat 0."},
      {"a rate of 0", "x", kClientName, 10, 0, "Cursul valutar trebuie sa fie mai mare decat 0."},
      {"a NUL", QString("a") + QChar(0) + "b", kClientName, 10, 1, "?"},
      // this year's books take no day of another year
      {"a day of the next year", "x", kClientName, 10, 1,
       QStringLiteral("Data 05/01/%1 nu este în anul %2 al societății").arg(kYear + 1).arg(kYear),
       QDateTime(QDate(kYear + 1, 1, 5), QTime())},
      {"a day far out", "x", kClientName, 10, 1, QStringLiteral("Data 31/12/2099 nu este în anul %1").arg(kYear),
       QDateTime(QDate(2099, 12, 31), QTime())},
      {"the year's last day", "x", kClientName, 10, 1, "", QDateTime(QDate(kYear, 12, 31), QTime())},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Cor cor;
    cor.observatii = k.observatii;
    cor.denumire = k.denumire;
    cor.valoare = k.valoare;
    cor.curs = k.curs;
    cor.data = k.data;
    const int before = scalar(c, "SELECT COUNT(*) FROM LiniiCorectii").toInt();
    if (k.refusal.isEmpty()) {
      const QString number = save(c, cor);
      // Reading both texts back shows that the quotes, the semicolon and the SQL words went in as
      // plain data, neither changed nor run.
      EXPECT_EQ(rows(c, "SELECT Observatii, DenumireTert FROM LiniiCorectii WHERE Document = ?", {number}),
                k.observatii + " " + k.denumire);
      c->Execute("DELETE FROM LiniiCorectii WHERE Document = ?", {number});
    } else {
      try {
        save(c, cor);
        ADD_FAILURE() << "stored";
      } catch (const ado::Error& e) {
        if (k.refusal != "?") {
          EXPECT_TRUE(e.Description.contains(k.refusal)) << e.Description.toStdString();
        }
      }
      // An error alone is not enough; the unchanged count shows that the refused correction left
      // no row.
      EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM LiniiCorectii").toInt(), before);
    }
  }
}

}  // namespace
