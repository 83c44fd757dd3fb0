// The month's closing notes booked from the documents, on the demo company's December (its months before are
// validated): the VAT on collection made due by the month's settlements, the advance invoices' parts of the month
// and the discharge of the stock. Each test works in a transaction rolled back at its end.
#include "platform/ado/ado.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"
#include "reports/taxbooks/journal.h"

#include <cmath>
#include <utility>
#include <vector>

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

const int kYear = testing_db::testYear();

QDateTime at(int m, int d) { return QDate(kYear, m, d).startOfDay(); }

ado::Connection* demo() { return testing_db::connection(QStringLiteral("demo_%1").arg(kYear)); }

QVariant scalar(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  return rs->EOF_() ? QVariant() : rs->fields()[0].Value();
}

QString money(double v) { return QString::number(v, 'f', 2); }

// A case of a table: what it shows, the query and the rows wanted, figures as exact as stored.
struct Shown {
  const char* what;
  QString sql;
  const char* want;
};

void expectShown(ado::Connection* c, std::initializer_list<Shown> cases) {
  testing_db::RowsFormat exact;
  exact.numberFormat = 'g', exact.precision = 10;
  for (const Shown& k : cases)
    EXPECT_EQ((k.what + QStringLiteral(": ") + testing_db::rows(c, k.sql, {}, exact)).toStdString(),
              (k.what + QStringLiteral(": ") + k.want).toStdString());
}

// What 371 stands above the stock balance's value of the goods on it at the end of December (the notes' balance of
// 371, a storno note counted negated).
QString gapOf371(ado::Connection* c) {
  return money(scalar(c, "SELECT coalesce((SELECT sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) "
                         "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = '371'), 0) "
                         "- (SELECT sum(SfVal) FROM balantastocuri(12, '%', -1, '%', '%', '%', '%', -1, 0, 1) WHERE TipRaport = '371')")
                   .toDouble());
}

// The notes of a procedure for December, one text per note: "account debit credit" for each line.
QStringList notes(ado::Connection* c, const QString& procedura) {
  QStringList out;
  ado::RecordsetPtr rs = c->Execute(
      "SELECT h.IdDocument FROM zConta_CapInregistrari h WHERE h.Procedura = ? AND h.PerioadaDeLa = ? ORDER BY h.IdDocument",
      {procedura, at(12, 1)});
  for (; !rs->EOF_(); rs->MoveNext())
    out << testing_db::rows(c, "SELECT Cont, Debit, Credit FROM zContaLinii_I WHERE Document = ? ORDER BY Crt",
                            {rs->fields()[0].Value()});
  return out;
}

int run(ado::Connection* c, const QString& procedura, int luna = 12) {
  return scalar(c, QStringLiteral("SELECT NrNote FROM %1(?, ?)").arg(procedura), {at(12, 31), luna}).toInt();
}

QString error(ado::Connection* c, const QString& procedura, int luna = 12) {
  try {
    run(c, procedura, luna);
  } catch (const ado::Error& e) {
    return e.Description;
  }
  return QStringLiteral("(no error)");
}

// The VAT of a part of a VAT journal over a period (December unless told), each line's VAT as printed: S6 of the
// sales journal (collections of invoices 74) or P5 of the purchase journal (payments of invoices 84) is what the
// settlements make exigible; S5 and P4 list the invoices 74 and 84 themselves.
double journalVat(ado::Connection* c, taxbooks::Journal j, const QString& id, const QDate& from = QDate(kYear, 12, 1),
                  const QDate& to = QDate(kYear, 12, 31)) {
  for (const taxbooks::Part& p : taxbooks::parts(j)) {
    if (p.id != id) continue;
    const frame::Statement st = taxbooks::composePart(p, {j, from, to, 0, 0, {}, false, {}});
    // the journal's VAT column, where every part of it has it (the invoices' parts leave it unnamed)
    const int vat = j == taxbooks::Journal::Sales ? 9 : 8;
    double total = 0;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext())
      total += std::round(rs->fields().Item(vat).Value().toDouble() * 100) / 100;
    return total;
  }
  ADD_FAILURE() << "no part " << id.toStdString();
  return 0;
}

// The VAT on collection made due (taken back, negative) in month m of the clients' invoices 74 or the suppliers' 84,
// and its base, as TvaLaIncasareRanduri gives them.
std::pair<double, double> dueInMonth(ado::Connection* c, int m, bool clients) {
  ado::RecordsetPtr rs = c->Execute("SELECT coalesce(sum(tva), 0), coalesce(sum(suma - tva), 0) FROM "
                                    "TvaLaIncasareRanduri(CAST(? AS date), CAST(? AS date), CAST(? AS int) = 1)",
                                    {QDate(kYear, m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1), clients ? 1 : 0});
  return {rs->fields()[0].Value().toDouble(), rs->fields()[1].Value().toDouble()};
}

// Per side (the clients' when `clients`), November's and December's VAT on collection (on its base) over `before`
// (dueInMonth of each, before the documents), "November | December", and December's rows of the documents whose
// numbers are LIKE `like`: "document invoice storno amount VAT" each.
void expectDueAndRows(ado::Connection* c, bool clients, const std::pair<double, double> (&before)[2], const char* like,
                      const char* november, const char* december, const char* rows) {
  auto shown = [](const std::pair<double, double>& b, const std::pair<double, double>& after) {
    return money(after.first - b.first) + " on " + money(after.second - b.second);
  };
  EXPECT_EQ((shown(before[0], dueInMonth(c, 11, clients)) + " | " + shown(before[1], dueInMonth(c, 12, clients))).toStdString(),
            std::string(november) + " | " + december)
      << (clients ? "clients" : "suppliers");
  EXPECT_EQ(testing_db::rows(c, "SELECT document, factura, CASE WHEN storno THEN 1 ELSE 0 END, suma, tva FROM "
                                "TvaLaIncasareRanduri(CAST(? AS date), CAST(? AS date), CAST(? AS int) = 1) "
                                "WHERE document LIKE ? ORDER BY 1, 2",
                             {QDate(kYear, 12, 1), QDate(kYear, 12, 31), clients ? 1 : 0, like})
                .toStdString(),
            rows);
}

// Month m's notes booked anew as the month-end window books them: the transfers of its days, then InchidereRate.
void bookMonth(ado::Connection* c, int m) {
  const QDateTime from = at(m, 1), to = at(m, 1).addMonths(1).addDays(-1);
  for (const char* t : {"Vanzari", "Cumparari", "PlatiNc", "IncasariNc"})
    scalar(c, QStringLiteral("SELECT NrNote FROM %1(?, ?, 1, ?)").arg(t), {from, to, to});
  scalar(c, "SELECT NrNote FROM InchidereRate(?, ?)", {to, m});
}

// What month m's notes of a procedure (every note with "") move on an account: debit less credit (debit) or credit
// less debit, a note in red counted negated.
double movedInMonth(ado::Connection* c, const char* account, bool debit, const char* procedure, int m) {
  return scalar(c, QStringLiteral("SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.%1 - l.%2)), 0) FROM "
                                  "zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = ? "
                                  "AND h.DataDocument >= ? AND h.DataDocument < ? AND (? = '' OR h.Procedura = ?)")
                       .arg(debit ? "Debit" : "Credit", debit ? "Credit" : "Debit"),
                {account, at(m, 1), at(m, 1).addMonths(1), procedure, procedure})
      .toDouble();
}

// What November and December's notes move on an account together (movedInMonth).
double movedOverBoth(ado::Connection* c, const char* account, bool debit, const char* procedure) {
  return movedInMonth(c, account, debit, procedure, 11) + movedInMonth(c, account, debit, procedure, 12);
}

// December's notes of the VAT on collection in red (what the stornos and returns take back), "storno account debit
// credit" a line.
std::string takenBackInDecember(ado::Connection* c) {
  return testing_db::rows(c, "SELECT h.Storno, l.Cont, l.Debit, l.Credit FROM zConta_CapInregistrari h JOIN zContaLinii_I l "
                             "ON l.Document = h.IdDocument WHERE h.Procedura = 'InchidereRate' AND h.PerioadaDeLa = ? "
                             "AND h.Storno = 1 ORDER BY h.IdDocument, l.Crt",
                          {at(12, 1)})
      .toStdString();
}

// The demo company as the program's role sees it, every right granted, in a transaction the test rolls back, its
// validated periods opened again.
ado::Connection* demoAsTheProgram() {
  ado::Connection* c = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  testing_db::signInWithEveryRight(*c);
  c->BeginTrans();
  testing_db::reopenValidatedPeriods(*c);
  return c;
}

// A document of the VAT on collection for C00001 or F00001 (diacritics in their names): an invoice 74 / 84 (or a
// supplier's ordinary invoice 59, 82, delivery note 55, invoice of delivery notes 61, advance invoice 85), its storno
// 74 / 84 / 85 (negative lines) or a return of its goods 76 / 86 / 62 or discount invoice 83 (positive lines), with its lines (net, rate; of a service, or of goods when `goods`)
// and the invoices it names (RelatedF); or a receipt 111-115 / payment 101-105 (the cash kinds 111 and 101 at the
// cash desk 1, the others at the bank 11) of `lei` (in EUR when `eur`) settling the
// one invoice it names; or a compensation (a client's 201, a supplier's 202, of a type set against 473) of `lei`
// (in EUR when `eur`), allocated to each invoice it names the amount of the same place in `lines` (in its currency).
struct CollectionDoc {
  const char* doc;
  int ec;
  QDateTime day;
  std::vector<std::pair<double, int>> lines;
  std::vector<const char*> names;
  double lei = 0, eur = 0;
  const char* transferat = "D";
  bool goods = false;
};

void insertCollectionDoc(ado::Connection* c, const CollectionDoc& d) {
  const bool sale = d.ec == 74 || d.ec == 76;
  const bool purchase = d.ec == 55 || d.ec == 59 || d.ec == 61 || d.ec == 62 || d.ec == 82 || d.ec == 83 || d.ec == 84 ||
                        d.ec == 85 || d.ec == 86;
  if (d.ec == 201 || d.ec == 202) {
    const bool client = d.ec == 201;
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], DenumireTert, Valoare, EC, [Tip Valuta], [Curs Valutar], "
               "TipCorectie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, (SELECT min(IdTipCorectie) FROM TipCorectie WHERE EsteCompensare(IdTipCorectie, ?)))",
               {d.doc, d.day, client ? "C00001" : "F00001", client ? "SC „Ștefan & Fiii” SRL" : "Furnizor „Ghiță”", d.lei, d.ec,
                d.eur != 0 ? "EUR" : "ROL", d.eur != 0 ? d.lei / d.eur : 1, d.ec});
    for (size_t i = 0; i < d.names.size(); ++i)
      c->Execute(client ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, 'C00001', ?, ?)"
                        : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, 'F00001', ?, ?)",
                 {d.doc, d.names[i], d.lines[i].first});
    return;
  }
  if (!sale && !purchase) {
    const bool receipt = d.ec >= 111 && d.ec <= 115;
    c->Execute(QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
                              "CursValutar, Explicatie) VALUES (?, 'OP', ?, ?, ?, ?, ?, ?, ?, ?, 'Decontare „%2”')")
                   .arg(receipt ? "CapIncasari" : "CapPlati", d.names.front()),
               {d.doc, d.day, d.ec, receipt ? "C00001" : "F00001", d.ec == 101 || d.ec == 111 ? "1" : "11", d.lei, d.eur != 0 ? d.eur : d.lei, d.eur != 0 ? "EUR" : "ROL",
                d.eur != 0 ? d.lei / d.eur : 1});
    c->Execute(receipt ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, 'C00001', ?, ?)"
                       : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, 'F00001', ?, ?)",
               {d.doc, d.names.front(), d.lei});
    return;
  }
  const QString service = scalar(c, "SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = ?",
                                 {d.goods ? "MARFA" : "SERVICII"}).toString();
  double net = 0, vat = 0;
  for (const auto& [value, rate] : d.lines) net += value, vat += std::round(value * rate) / 100;
  if (sale)
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
               "[Valoare TVA], Accize) VALUES (?, ?, ?, 'C00001', 'SC „Ștefan & Fiii” SRL', 1, ?, ?, 0)",
               {d.doc, d.ec, d.day, net, vat});
  else
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
               "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00001', 'Furnizor „Ghiță”', 1, ?, ?, ?, 0)",
               {d.doc, d.ec, d.day, d.transferat, net, vat});
  int crt = 0;
  for (const auto& [value, rate] : d.lines)
    c->Execute(QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                              "VALUES (?, ?, ?, ?, ?, 0, ?, 0)")
                   .arg(sale ? "Linii_IESIRI" : "[Linii DocInt]"),
               {d.doc, ++crt, service, value < 0 ? -1 : 1, std::abs(value), rate});
  for (const char* invoice : d.names) c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES (?, ?)", {d.doc, invoice});
}

// December's VAT on collection in the VAT journals: the sales journal's collections, compensations and stornos'
// take-backs (S6, S14, S13), or the purchase journal's payments, compensations and take-backs (P5, P12, P11).
double collectionJournals(ado::Connection* c, bool clients, const QDate& from = QDate(kYear, 12, 1),
                          const QDate& to = QDate(kYear, 12, 31)) {
  using taxbooks::Journal;
  return clients ? journalVat(c, Journal::Sales, "S6", from, to) + journalVat(c, Journal::Sales, "S14", from, to) +
                       journalVat(c, Journal::Sales, "S13", from, to)
                 : journalVat(c, Journal::Purchases, "P5", from, to) + journalVat(c, Journal::Purchases, "P12", from, to) +
                       journalVat(c, Journal::Purchases, "P11", from, to);
}

class MonthNotes : public ::testing::Test {
protected:
  void SetUp() override {
    c = demo();
    c->BeginTrans();
  }
  void TearDown() override { c->RollbackTrans(); }
  QString first(const QString& sql) { return scalar(c, sql).toString(); }
  void sale(const QString& doc, int ec, const QDateTime& date, double net, double vat, int nrex) {
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], [Valoare Neta], "
               "[Valoare TVA], Accize, NrEx) VALUES (?, ?, ?, 'C00001', 'SC „Ștefan & Fiii” SRL', ?, ?, 0, ?)",
               {doc, ec, date, net, vat, nrex});
  }
  void saleLine(const QString& doc, int crt, const QString& product, double qty, double price) {
    c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, ?, ?, ?, ?, 0, 19, 0)",
               {doc, crt, product, qty, price});
  }
  ado::Connection* c = nullptr;
};

// A supplier's documents of a case of the VAT on collection, the invoice first, then what settles or lowers it, and
// what is wanted of them: "kind, VAT account and debit of the invoice's note: November | December" (its deductible
// VAT on its base, TvaLaIncasareRanduri, each case's own as its documents alone make it due).
struct PurchaseCase {
  const char* what;
  std::vector<CollectionDoc> docs;
  const char* want;
};

// Saves every case's documents, books November and December and checks each case against its want.
void expectPurchasesOnCollection(ado::Connection* c, const std::vector<PurchaseCase>& cases) {
  std::vector<std::pair<double, double>> before[2];
  for (const PurchaseCase& k : cases) {
    before[0].push_back(dueInMonth(c, 11, false)), before[1].push_back(dueInMonth(c, 12, false));
    for (const CollectionDoc& d : k.docs) insertCollectionDoc(c, d);
  }
  // each case's own VAT as its documents alone make it due: the cases after it add theirs to the month
  std::vector<std::pair<double, double>> after[2];
  for (size_t i = 0; i < cases.size(); ++i) {
    for (int m : {0, 1}) after[m].push_back(i + 1 < cases.size() ? before[m][i + 1] : dueInMonth(c, 11 + m, false));
  }
  bookMonth(c, 11), bookMonth(c, 12);
  for (size_t i = 0; i < cases.size(); ++i) {
    const PurchaseCase& k = cases[i];
    const auto shown = [&](int m) {
      return money(after[m][i].first - before[m][i].first) + " on " + money(after[m][i].second - before[m][i].second);
    };
    const QString note = testing_db::rows(
        c, "SELECT d.EC, l.Cont, l.Debit FROM CapDocInt d JOIN zConta_CapInregistrari h ON h.Sursa = d.Document "
           "AND h.Procedura = 'Cumparari' JOIN zContaLinii_I l ON l.Document = h.IdDocument AND l.Cont LIKE '442%' WHERE d.Document = ? "
           "ORDER BY l.Debit DESC",
        {k.docs.front().doc});
    EXPECT_EQ((k.what + QStringLiteral(": ") + note + ": " + shown(0) + " | " + shown(1)).toStdString(),
              (k.what + QStringLiteral(": ") + k.want).toStdString());
  }
}


// Month m of a company on collection's purchases: InchidereRate's 4426, every note's 4426, 4428's debit less credit,
// the purchase journal's invoices with VAT not yet deductible (P4) and its payments with their take-backs, the
// return's regularisations of deducted VAT and its total deducted VAT (rd. 35).
std::vector<double> purchasesOnCollectionInMonth(ado::Connection* c, int m) {
  const QDate from(kYear, m, 1), to = from.addMonths(1).addDays(-1);
  ado::RecordsetPtr r = c->Execute("SELECT DeductibleRegularisationVat, DeductibleVatTotal FROM DecontTVA(?, ?)", {kYear, m});
  return std::vector<double>{movedInMonth(c, "4426", true, "InchidereRate", m), movedInMonth(c, "4426", true, "", m),
                             movedInMonth(c, "4428", true, "", m), journalVat(c, taxbooks::Journal::Purchases, "P4", from, to),
                             collectionJournals(c, false, from, to), r->fields()[0].Value().toDouble(),
                             r->fields()[1].Value().toDouble()};
}

// What month m moved of purchasesOnCollectionInMonth since `was`, "a b c d e f g".
std::string movedOnCollection(ado::Connection* c, int m, const std::vector<double>& was) {
  QStringList out;
  const std::vector<double> now = purchasesOnCollectionInMonth(c, m);
  for (size_t i = 0; i < now.size(); ++i) out << money(now[i] - was[i]);
  return out.join(' ').toStdString();
}


// Puts the demo company on VAT on collection, or takes it off, through the owner's connection (committed at once).
// With `from` / `to` it is on the system from that day to that day (a null one open); off, it takes off its period too.
void putOnCollection(bool on, const QVariant& from = QVariant(), const QVariant& to = QVariant(), const char* period = "L") {
  demo()->Execute("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = ?, TvaLaIncasareDeLa = ?, "
                  "TvaLaIncasarePanaLa = ?, PerioadaTva = ? WHERE Societate = 'Demo'",
                  {on ? 1 : 0, from, to, QString::fromLatin1(period)});
}

// Puts the company on VAT on collection and opens the program's transaction on it: the validated periods reopened and
// November's and December's account lists of the VAT return those of month 13 where they have none.
void beginOnCollection(ado::Connection* c, const QVariant& from = QVariant(), const QVariant& to = QVariant(), const char* period = "L") {
  putOnCollection(true, from, to, period);
  c->BeginTrans();
  testing_db::reopenValidatedPeriods(*c);
  for (int m : {11, 12})
    c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT ?, TipCont, Cont FROM zConta_DecontTVA "
               "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = ?)",
               {m, m});
}

// The demo company on VAT on collection from the first day of `month` (a company enters the system on a fiscal
// period's first day, Fiscal Code art. 282 (3)), for a test whose invoices 74 are of that month and later: only a
// company on the system issues them (art. 282 (3)-(5)). Its own status back when the object goes.
struct OnCollectionFrom : testing_db::DemoVatStatus {
  explicit OnCollectionFrom(int month) : DemoVatStatus(*demo()) { set(1, 1, at(month, 1)); }
};

}  // namespace

// The VAT on collection made due in December: a collection split over two invoices 74 (one of gross value 0,
// which has no VAT to make due) and a second collection of the first; a payment of an invoice 84. The notes carry
// what the VAT journals show as exigible for the month; a rerun replaces them.
TEST_F(MonthNotes, VatOnCollectionIsWhatTheJournalsMakeExigible) {
  OnCollectionFrom onCollection(11);
  testing_db::reopenValidatedPeriods(*c);  // its documents are of the demo's closed months
  sale("FTI 9001", 74, at(11, 20), 1000, 190, 0);
  sale("FTI 9002", 74, at(11, 21), 0, 0, 0);
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
             "CursValutar, Explicatie) VALUES ('CH 9001', 'OP 1', ?, 112, 'C00001', '11', 500, 500, 'ROL', 1, 'Încasare „parțială”'), "
             "('CH 9002', 'OP 2', ?, 112, 'C00001', '11', 333.33, 333.33, 'ROL', 1, 'Rest')",
             {at(12, 4), at(12, 18)});
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES "
             "('CH 9001', 'C00001', 'FTI 9001', 450), ('CH 9001', 'C00001', 'FTI 9002', 50), "
             "('CH 9002', 'C00001', 'FTI 9001', 333.33)");
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES ('FF 84/1', 84, ?, 'F00001', 'Furnizor', 1, 'D', 2000, 380, 0)",
             {at(12, 1)});
  c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, "
             "Explicatie) VALUES ('PL 9001', 'OP 3', ?, 102, 'F00001', '11', 1000, 1000, 'ROL', 1, 'Plată')",
             {at(12, 10)});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('PL 9001', 'F00001', 'FF 84/1', 1000)");

  const double clients = journalVat(c, taxbooks::Journal::Sales, "S6");
  const double suppliers = journalVat(c, taxbooks::Journal::Purchases, "P5");
  // 450 * 190 / 1190 = 71.85, 333.33 * 190 / 1190 = 53.22, and 0; and the demo's own: its invoice DMT 1 of 12 March,
  // issued on VAT on collection, collected on 19 December (IN 000094), 45,699.88 * 21 / 121 = 7,931.38
  EXPECT_EQ(money(clients), "8056.45");
  EXPECT_EQ(money(suppliers), "159.66");
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(run(c, "InchidereRate"), 2);
    EXPECT_EQ(notes(c, "InchidereRate"),
              (QStringList{"4428 " + money(clients) + " 0.00 | 4427 0.00 " + money(clients),
                           "4426 " + money(suppliers) + " 0.00 | 4428 0.00 " + money(suppliers)}));
  }
  // A month without settlements of such invoices books nothing (July: the demo's invoices of the first quarter are
  // collected by April, its suppliers' 84s paid by then).
  EXPECT_EQ(run(c, "InchidereRate", 7), 0);
  EXPECT_EQ(error(c, "InchidereRate", 13), "Luna 13 nu este o luna a anului (1 - 12).");
}

// December's parts of the advance invoices: a sale over three months whose last part falls in December, spread
// over its lines' revenue accounts by their net; a storno of an advance invoice in December that outweighs the
// part's 704, so that account is booked the other way;
// the demo's purchase 85 over its lines' expense accounts. 472 and 471 move by what Avans gives for the month.
TEST_F(MonthNotes, AdvanceInvoicesBookTheMonthsParts) {
  testing_db::reopenValidatedPeriods(*c);  // its documents are of the demo's closed months
  const QString service = first("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'");
  const QString goods = first("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'MARFA'");
  sale("DAV 9001", 75, at(10, 15), 1000.01, 190, 3);
  saleLine("DAV 9001", 1, service, 1, 700);
  saleLine("DAV 9001", 2, goods, 3, 100.003);
  sale("DAV 9002", 75, at(12, 5), -300, -57, 1);
  saleLine("DAV 9002", 1, service, -1, 300);
  const double sales = scalar(c, "SELECT sum(Net) FROM Avans(?, ?, 0)", {at(12, 1), at(12, 31)}).toDouble();
  const double purchases = scalar(c, "SELECT sum(Net) FROM Avans(?, ?, 1)", {at(12, 1), at(12, 31)}).toDouble();
  EXPECT_EQ(money(sales), "33.33");  // 1000.01 - 2 * 333.34, less 300
  ASSERT_NE(purchases, 0);

  EXPECT_EQ(run(c, "InchidereAvansuri"), 3);
  const QStringList booked = notes(c, "InchidereAvansuri");
  ASSERT_EQ(booked.size(), 3);
  // 704: 233.33 of the part less the storno's 300; 707: the rest of the part, 100.00
  EXPECT_EQ(booked[0], "472 100.00 0.00 | 707 0.00 100.00");
  EXPECT_EQ(booked[1], "704 66.67 0.00 | 472 0.00 66.67");
  EXPECT_TRUE(booked[2].endsWith("| 471 0.00 " + money(purchases))) << booked[2].toStdString();
  const auto moved = [&](const QString& account) {
    return money(scalar(c, "SELECT sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                           "h.IdDocument = l.Document WHERE h.Procedura = 'InchidereAvansuri' AND h.PerioadaDeLa = ? AND l.Cont = ?",
                    {at(12, 1), account})
                     .toDouble());
  };
  EXPECT_EQ(moved("472"), money(sales));
  EXPECT_EQ(moved("471"), money(-purchases));
  // The demo's own deferral notes of December are replaced, never doubled.
  EXPECT_EQ(run(c, "InchidereAvansuri"), 3);
  EXPECT_EQ(notes(c, "InchidereAvansuri").size(), 3);

  // An advance invoice whose line's product type has no revenue account refuses the run, named; nothing changes.
  sale("DAV 9003", 75, at(12, 7), 50, 9.5, 1);
  saleLine("DAV 9003", 1, first("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'CONSUMABILE'"), 1, 50);
  EXPECT_EQ(error(c, "InchidereAvansuri"),
            "Facturile de avans DAV 9003 nu au linii cu contul de venit al tipului produsului.");
}

// The discharge of December, with a client's return (EC 10) that outweighs what its pair of accounts issued in the
// month: per pair of accounts the notes move what justdesc lists for the month (that pair the other way), the
// stock accounts in all justdesc's sum; the goods received on consignment (stock account 8033, off the balance
// sheet, OMFP 1802/2014 class 8 in single entry) are listed but booked on no note. A company priced FIFO or LIFO
// whose December is not priced, and a line without a discharge price, refuse it by name.
TEST_F(MonthNotes, DischargeIsJustdescByAccounts) {
  ado::RecordsetPtr sold = c->Execute("SELECT TOP 1 Produs, Depozit, PretU, Conturi FROM justdesc(12) WHERE Tip = 'Vanzari' "
                                      "AND Valoare > 0 ORDER BY Valoare, Produs");
  ASSERT_FALSE(sold->EOF_());
  const QString conturi = sold->fields()[3].Value().toString();
  const double pair = scalar(c, "SELECT sum(Valoare) FROM justdesc(12) WHERE Conturi = ?", {conturi}).toDouble();
  const double price = sold->fields()[2].Value().toDouble();
  const int back = int(pair / price) + 10;
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
             "[Valoare TVA], Accize) VALUES ('RET 9001', 10, ?, 'C00001', 'Client „Ionuț”', ?, ?, 0, 0)",
             {at(12, 20), sold->fields()[1].Value(), -back * price});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES ('RET 9001', 1, ?, ?, ?, 0, 0, 0)",
             {sold->fields()[0].Value(), back, price});
  c->Execute("SELECT RefaStatisticiDinCoada()");  // the statistics as the save's commit leaves them
  ASSERT_LT(scalar(c, "SELECT sum(Valoare) FROM justdesc(12) WHERE Conturi = ?", {conturi}).toDouble(), 0);

  const QString onBalance = "FROM justdesc(12) WHERE left(btrim(split_part(Conturi, '=', 2)), 1) <> '8'";
  ASSERT_GT(scalar(c, "SELECT count(*) FROM justdesc(12) WHERE btrim(split_part(Conturi, '=', 2)) = '8033'").toInt(), 0);
  const QString listed = testing_db::rows(
      c, "SELECT CASE WHEN s > 0 THEN Conturi ELSE split_part(Conturi, ' = ', 2) || ' = ' || split_part(Conturi, ' = ', 1) END, "
         "abs(s) FROM (SELECT Conturi, sum(Valoare) AS s " + onBalance + " GROUP BY Conturi HAVING sum(Valoare) <> 0) x ORDER BY 1");
  const double total = scalar(c, "SELECT sum(Valoare) " + onBalance).toDouble();
  // one note per stock account and direction
  const int expected = scalar(c, "SELECT count(*) FROM (SELECT DISTINCT split_part(Conturi, ' = ', 2), sign(s) FROM "
                                 "(SELECT Conturi, sum(Valoare) AS s " + onBalance + " GROUP BY Conturi HAVING sum(Valoare) <> 0) x) y")
                           .toInt();
  // the same run books the month's inventory differences and other receipts in notes of their own
  const QString own = "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Descarcare' AND PerioadaDeLa = ? "
                      "AND left(ExplicatieDoc, 19) <> 'Descarcare gestiune'";
  EXPECT_EQ(run(c, "Descarcare") - scalar(c, own, {at(12, 1)}).toInt(), expected);
  EXPECT_EQ(testing_db::rows(c, "SELECT d.Cont || ' = ' || k.Cont, d.Debit FROM zContaLinii_I d "
                                "JOIN zConta_CapInregistrari h ON h.IdDocument = d.Document AND h.Procedura = 'Descarcare' "
                                "AND left(h.ExplicatieDoc, 19) = 'Descarcare gestiune' "
                                "AND h.PerioadaDeLa = ? JOIN zContaLinii_I k ON k.Document = d.Document AND k.Credit <> 0 "
                                "WHERE d.Debit <> 0 ORDER BY 1",
                             {at(12, 1)}),
            listed);
  EXPECT_TRUE(listed.contains(conturi.section(" = ", 1) + " = " + conturi.section(" = ", 0, 0))) << listed.toStdString();
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                      "WHERE h.Procedura = 'Descarcare' AND left(l.Cont, 1) = '8'").toInt(), 0);
  EXPECT_EQ(money(scalar(c, "SELECT sum(l.Credit - l.Debit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                            "h.IdDocument = l.Document WHERE h.Procedura = 'Descarcare' AND h.PerioadaDeLa = ? AND l.Cont LIKE '3%' "
                            "AND left(h.ExplicatieDoc, 19) = 'Descarcare gestiune'",
                         {at(12, 1)})
                      .toDouble()),
            money(total));
  const QString ids = "SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Descarcare' ORDER BY 1";

  // FIFO priced through November: December is refused until it is priced (the method is set with no month of the year
  // closed by its notes).
  const int soc = scalar(c, "SELECT SocietateCurenta()").toInt();
  testing_db::reopenValidatedPeriods(*c, "vod");
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET ModalitateCalcul = 'FIFO', CalculPump = 'noiembrie' WHERE Id = ?", {soc});
  EXPECT_EQ(error(c, "Descarcare"),
            "Preturile de achizitie (FIFO) ale lunii Decembrie nu sunt calculate: calculati-le inainte de descarcarea gestiunii.");
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET CalculPump = 'Decembrie' WHERE Id = ?", {soc});
  EXPECT_EQ(run(c, "Descarcare") - scalar(c, own, {at(12, 1)}).toInt(), expected);
  const QString kept = testing_db::rows(c, ids);

  // A product issued in December without a discharge price.
  const QString product = first("SELECT min(Produs) FROM justdesc(12)");
  const QString name = first(QStringLiteral("SELECT [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] = '%1'").arg(product));
  c->Execute("UPDATE StatisticaProduse SET PretDescarcare = 0 WHERE Luna = 12 AND [Cod Produs] = ?", {product});
  EXPECT_EQ(error(c, "Descarcare"), "Produse fara pret de descarcare in luna Decembrie: " + product + " " + name + ".");
  EXPECT_EQ(testing_db::rows(c, ids), kept);  // the month's notes as they were
}

// The VAT on collection that the settlements of an invoice 74 make due never passes the invoice's own VAT: they
// count in the order of their days up to its gross value, less a storno's from the storno's day. Each case's
// November and December as TvaLaIncasareExigibila gives them (VAT and base), over what the demo makes due there;
// then all three together in December's InchidereRate note, the return's base of its regularisation and the
// sales journal's collections.
TEST_F(MonthNotes, VatOnCollectionNeverPassesTheInvoicesVat) {
  OnCollectionFrom onCollection(11);
  testing_db::reopenValidatedPeriods(*c);
  auto receipt = [&](const char* doc, const QDateTime& day, const char* invoice, double amount) {
    c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
               "CursValutar, Explicatie) VALUES (?, 'OP', ?, 112, 'C00001', '11', ?, ?, 'ROL', 1, 'Încasare „peste factură”')",
               {doc, day, amount, amount});
    c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, 'C00001', ?, ?)",
               {doc, invoice, amount});
  };
  auto due = [&](int m) {
    ado::RecordsetPtr rs = c->Execute("SELECT coalesce(tva, 0), coalesce(baza, 0) FROM TvaLaIncasareExigibila(CAST(? AS date), CAST(? AS date), 1 = 1)",
                                      {QDate(kYear, m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1)});
    return std::pair<double, double>{rs->fields()[0].Value().toDouble(), rs->fields()[1].Value().toDouble()};
  };
  auto shown = [&](const std::pair<double, double>& before, const std::pair<double, double>& after) {
    return money(after.first - before.first) + " on " + money(after.second - before.second);
  };
  struct Receipt {
    const char* doc;
    QDateTime day;
    double amount;
  };
  struct Case {
    const char* what;
    const char* invoice;
    QDateTime day;
    double net, vat;
    std::vector<Receipt> receipts;  // in the order written; a storno (net, VAT, day) after the first, when net < 0
    double stornoNet, stornoVat;
    QDateTime stornoDay;
    const char* november;  // VAT on base
    const char* december;
  } cases[] = {
      // 50.00 + 10.50 = 60.50 with 121.00 allocated in December: 60.50 counts, 10.50 on 50.00 (not 21.00)
      {"over-allocated in one receipt", "FTI 9201", at(11, 10), 50, 10.5, {{"CH 9201", at(12, 5), 121}}, 0, 0, {},
       "0.00 on 0.00", "10.50 on 50.00"},
      // 100.00 + 21.00 = 121.00: November 80.00, 80 x 21 / 121 = 13.88 on 66.12; December 80.00 of which 41.00
      // is left to count, 41 x 21 / 121 = 7.12 on 33.88 (not 13.88): 21.00 in all
      {"second month's receipt passes the total", "FTI 9202", at(11, 3), 100, 21,
       {{"CH 9202", at(11, 20), 80}, {"CH 9203", at(12, 10), 80}}, 0, 0, {}, "13.88 on 66.12", "7.12 on 33.88"},
      // 200.00 + 42.00 = 242.00: November 121.00, 121 x 42 / 242 = 21.00 on 100.00; its storno of -121.00 on
      // December 1st leaves 121.00, all received: December's 121.00 makes nothing due (not 21.00)
      {"storno lowering the invoice after a receipt", "FTI 9203", at(11, 5), 200, 42,
       {{"CH 9204", at(11, 25), 121}, {"CH 9205", at(12, 15), 121}}, -100, -21, at(12, 1), "21.00 on 100.00",
       "0.00 on 0.00"},
  };
  auto make = [&](const Case& k) {
    sale(k.invoice, 74, k.day, k.net, k.vat, 0);
    for (size_t i = 0; i < k.receipts.size(); ++i) {
      if (i == 1 && k.stornoNet < 0) {
        const QString storno = k.invoice + QStringLiteral(" S");
        sale(storno, 74, k.stornoDay, k.stornoNet, k.stornoVat, 0);
        c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES (?, ?)", {storno, k.invoice});
      }
      receipt(k.receipts[i].doc, k.receipts[i].day, k.invoice, k.receipts[i].amount);
    }
  };
  // December's note and the return's base, before the cases
  c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA "
             "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = 12)");
  auto noteAndReturn = [&] {
    run(c, "InchidereRate");
    const double booked = scalar(c, "SELECT coalesce(sum(l.Credit - l.Debit), 0) FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                                    "ON h.IdDocument = l.Document WHERE h.Procedura = 'InchidereRate' AND h.PerioadaDeLa = ? "
                                    "AND l.Cont = '4427'",
                                 {at(12, 1)})
                              .toDouble();
    c->Execute("SELECT * FROM DecontTVA(?, 12)", {kYear});
    return std::pair<double, double>{booked, scalar(c, "SELECT decont_tva_baza_incasare('VV')").toDouble()};
  };
  const double journal = journalVat(c, taxbooks::Journal::Sales, "S6");
  const auto before = noteAndReturn();
  // each case over the ones before it (their invoices are their own)
  for (const Case& k : cases) {
    const auto nov0 = due(11), dec0 = due(12);
    make(k);
    EXPECT_EQ((k.what + QStringLiteral(": ") + shown(nov0, due(11)) + " | " + shown(dec0, due(12))).toStdString(),
              (k.what + QStringLiteral(": ") + k.november + " | " + k.december).toStdString());
  }
  // December's note and the return's base of the VAT on collection made due, with all three cases:
  // 10.50 + 7.12 + 0.00 = 17.62 of VAT on 50.00 + 33.88 + 0.00 = 83.88
  EXPECT_EQ(shown(before, noteAndReturn()).toStdString(), "17.62 on 83.88");
  // and the sales journal's collections of December list the same VAT made due
  EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Sales, "S6") - journal).toStdString(), "17.62");
}

// A storno of an invoice with VAT on collection after its settlements: what the settlements had made due (deducted)
// beyond the lowered invoice is taken back in the storno's month, at the invoice's rate, by InchidereRate's note in
// red; what the storno takes off the rest is never made due; a supplier's storno lowers what its payments deduct as
// a client's lowers what its receipts make due. Invoices and settlements in November, stornos in December, each
// booked by the program's runs as the application's role; per case November's and December's VAT (on its base) as
// TvaLaIncasareRanduri gives them, then December's notes, the journals, the return's base and 4427 / 4426 / 4428.
TEST(MonthNotesAsTheProgram, AStornoAfterCollectionTakesBackTheVatItsSettlementsMadeDue) {
  OnCollectionFrom onCollection(11);
  ado::Connection* c = demoAsTheProgram();
  const QString service = scalar(c, "SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'").toString();
  struct Doc {
    const char* doc;
    int ec;  // 74 / 84 an invoice or its storno (negative); 76 / 86, 60 a return of its goods; 112 / 102 a receipt / payment
    QDateTime day;
    double net, vat;  // a settlement: its lei in net, its EUR (0: lei) in vat
    int rate;
  };
  struct Case {
    const char* what;
    bool clients;
    std::vector<Doc> docs;  // the invoice first; a storno or return names it
    const char* november;   // VAT on base
    const char* december;
  } cases[] = {
      // 1,000.00 + 190.00 (19 %, the rate of its delivery) collected in full in November: 190.00 due on 1,000.00;
      // its storno of -500.00 - 95.00 at the invoice's 19 % in December leaves 595.00, and of the 1,190.00 counted
      // 595.00 no longer counts: 595 x 190 / 1,190 = 95.00 taken back on 500.00 (not at December's 21 %)
      {"client, collected in full, storno at 19 %", true,
       {{"FTI 9301", 74, at(11, 3), 1000, 190, 19}, {"CH 9301", 112, at(11, 20), 1190, 0, 0},
        {"FTS 9301", 74, at(12, 10), -500, -95, 19}},
       "190.00 on 1000.00", "-95.00 on -500.00"},
      // 2,000.00 + 420.00 collected 400.00 EUR at 5.0500 = 2,020.00 lei: 2,020 x 420 / 2,420 = 350.58 due on
      // 1,669.42; the storno of -1,000.00 - 210.00 leaves 1,210.00, 810.00 below what was collected: 810 x 420 /
      // 2,420 = 140.58 taken back on 669.42
      {"client, collected in EUR beyond what the storno leaves", true,
       {{"FTI 9302", 74, at(11, 5), 2000, 420, 21}, {"CH 9302", 112, at(11, 25), 2020, 400, 0},
        {"FTS 9302", 74, at(12, 8), -1000, -210, 21}},
       "350.58 on 1669.42", "-140.58 on -669.42"},
      // 1,000.00 + 210.00 collected 605.00: 105.00 on 500.00; the storno of -200.00 - 42.00 leaves 968.00, above
      // the 605.00 collected: nothing taken back, its VAT off what is not due yet; the rest of 363.00 collected in
      // December makes 363 x 210 / 1,210 = 63.00 due on 300.00
      {"client, storno within what is left", true,
       {{"FTI 9303", 74, at(11, 6), 1000, 210, 21}, {"CH 9303", 112, at(11, 22), 605, 0, 0},
        {"FTS 9303", 74, at(12, 3), -200, -42, 21}, {"CH 9304", 112, at(12, 15), 363, 0, 0}},
       "105.00 on 500.00", "63.00 on 300.00"},
      // the same on the suppliers' side: 1,000.00 + 190.00 paid in full, 190.00 deducted; the supplier's storno
      // of -500.00 - 95.00 takes 95.00 back on 500.00
      {"supplier, paid in full, storno at 19 %", false,
       {{"FFI 9305", 84, at(11, 4), 1000, 190, 19}, {"PL 9305", 102, at(11, 21), 1190, 0, 0},
        {"FFS 9305", 84, at(12, 12), -500, -95, 19}},
       "190.00 on 1000.00", "-95.00 on -500.00"},
      // 1,000.00 + 210.00 paid 605.00: 105.00 on 500.00; the supplier's storno of -200.00 - 42.00 leaves 968.00,
      // so December's 605.00 counts 363.00 only: 63.00 on 300.00 (not 105.00: the buyer deducts at most the VAT
      // of the invoice after its storno)
      {"supplier, storno within what is left, overpaid", false,
       {{"FFI 9306", 84, at(11, 7), 1000, 210, 21}, {"PL 9306", 102, at(11, 24), 605, 0, 0},
        {"FFS 9306", 84, at(12, 2), -200, -42, 21}, {"PL 9307", 102, at(12, 16), 605, 0, 0}},
       "105.00 on 500.00", "63.00 on 300.00"},
      // a return of goods (76, its values positive) adjusts the invoice as its storno does: 1,000.00 + 190.00 (19 %)
      // collected 714.00 in November, 714 x 190 / 1,190 = 114.00 due on 600.00; the return of 600.00 + 114.00 at
      // the invoice's 19 % in December leaves 476.00, 238.00 below what was collected: 238 x 190 / 1,190 = 38.00
      // taken back on 200.00, the return's other 76.00 off 4428 (not 114.00 off 4427 at once)
      {"client, part collected, return of goods at 19 %", true,
       {{"FTI 9308", 74, at(11, 9), 1000, 190, 19}, {"CH 9308", 112, at(11, 23), 714, 0, 0},
        {"FTR 9308", 76, at(12, 9), 600, 114, 19}},
       "114.00 on 600.00", "-38.00 on -200.00"},
      // a supplier's return (86): 1,000.00 + 190.00 paid 595.00, 95.00 deducted on 500.00; the return of 300.00 +
      // 57.00 leaves 833.00, above what was paid: nothing taken back, its 57.00 off 4428; December's 595.00 counts
      // 833 - 595 = 238.00 only: 38.00 on 200.00
      {"supplier, part paid, return within what is left, overpaid", false,
       {{"FFI 9309", 84, at(11, 10), 1000, 190, 19}, {"PL 9309", 102, at(11, 26), 595, 0, 0},
        {"FFR 9309", 86, at(12, 11), 300, 57, 19}, {"PL 9310", 102, at(12, 17), 595, 0, 0}},
       "95.00 on 500.00", "38.00 on 200.00"},
      // 500.00 + 95.00 paid in full, 95.00 deducted; the return of 100.00 + 19.00 leaves 476.00: 119 x 95 / 595 =
      // 19.00 taken back on 100.00
      {"supplier, paid in full, return of goods", false,
       {{"FFI 9311", 84, at(11, 12), 500, 95, 19}, {"PL 9311", 102, at(11, 27), 595, 0, 0},
        {"FFR 9311", 86, at(12, 4), 100, 19, 19}},
       "95.00 on 500.00", "-19.00 on -100.00"},
      // a supplier's return of goods of the ordinary kind (60) naming an invoice 84 is that invoice's return: its
      // VAT off 4428, not 4426 (Fiscal Code art. 287 b), 297 (2)). 1,000.00 + 210.00 paid 605.00, 105.00 deducted
      // on 500.00; the return of 200.00 + 42.00 leaves 968.00, above what was paid: nothing taken back, its 42.00
      // off 4428; December's 605.00 counts 968 - 605 = 363.00 only: 63.00 on 300.00
      {"supplier, part paid, return 60 within what is left, overpaid", false,
       {{"FFI 9312", 84, at(11, 13), 1000, 210, 21}, {"PL 9312", 102, at(11, 26), 605, 0, 0},
        {"FFR 9312", 60, at(12, 5), 200, 42, 21}, {"PL 9313", 102, at(12, 18), 605, 0, 0}},
       "105.00 on 500.00", "63.00 on 300.00"},
      // at 11 %: 1,000.00 + 110.00 paid in full, 110.00 deducted; the return 60 of 300.00 + 33.00 leaves 777.00:
      // 333 x 110 / 1,110 = 33.00 taken back on 300.00
      {"supplier, paid in full, return 60 at 11 %", false,
       {{"FFI 9314", 84, at(11, 14), 1000, 110, 11}, {"PL 9314", 102, at(11, 27), 1110, 0, 0},
        {"FFR 9314", 60, at(12, 6), 300, 33, 11}},
       "110.00 on 1000.00", "-33.00 on -300.00"},
      // never paid: 500.00 + 105.00, the return 60 of 100.00 + 21.00 takes nothing back and its 21.00 off 4428,
      // which keeps 484 x 105 / 605 = 84.00 for the unpaid rest
      {"supplier, unpaid, return 60", false,
       {{"FFI 9315", 84, at(11, 15), 500, 105, 21}, {"FFR 9315", 60, at(12, 7), 100, 21, 21}},
       "0.00 on 0.00", "0.00 on 0.00"},
  };
  auto due = [&](int m, bool clients) { return dueInMonth(c, m, clients); };
  auto shown = [&](const std::pair<double, double>& before, const std::pair<double, double>& after) {
    return money(after.first - before.first) + " on " + money(after.second - before.second);
  };
  auto book = [&](int m) { bookMonth(c, m); };
  // what the notes of November and December move: the InchidereRate notes' 4427 credit and 4426 debit by month, and
  // 4428's balance
  auto moved = [&](const char* account, bool debit, const char* procedure, int m) {
    return movedInMonth(c, account, debit, procedure, m);
  };
  auto journals = [&](bool clients) { return collectionJournals(c, clients); };
  c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA "
             "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = 12)");
  auto returnBases = [&] {
    c->Execute("SELECT * FROM DecontTVA(?, 12)", {kYear});
    return money(scalar(c, "SELECT decont_tva_baza_incasare('VV')").toDouble()) + " / " +
           money(scalar(c, "SELECT decont_tva_baza_incasare('CX')").toDouble());
  };
  book(11), book(12);
  const double s0 = journals(true), p0 = journals(false);
  const double due27 = moved("4427", false, "InchidereRate", 11) + moved("4427", false, "InchidereRate", 12);
  const double due26 = moved("4426", true, "InchidereRate", 11) + moved("4426", true, "InchidereRate", 12);
  const double pending = moved("4428", false, "", 11) + moved("4428", false, "", 12);
  const double dec27 = moved("4427", false, "InchidereRate", 12), dec26 = moved("4426", true, "InchidereRate", 12);
  const QStringList bases0 = returnBases().split(" / ");
  for (const Case& k : cases) {
    const auto nov0 = due(11, k.clients), dec0 = due(12, k.clients);
    for (const Doc& d : k.docs) {
      const QString invoice = QString::fromLatin1(k.docs.front().doc);
      const bool sale = d.ec == 74 || d.ec == 76, purchase = d.ec == 84 || d.ec == 86 || d.ec == 60;
      if (sale)
        c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
                   "[Valoare TVA], Accize) VALUES (?, ?, ?, 'C00001', 'SC „Ștefan & Fiii” SRL', 1, ?, ?, 0)",
                   {d.doc, d.ec, d.day, d.net, d.vat});
      if (purchase)
        c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
                   "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00001', 'Furnizor „Ghiță”', 1, 'D', ?, ?, 0)",
                   {d.doc, d.ec, d.day, d.net, d.vat});
      if (sale || purchase) {
        c->Execute(sale ? "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                                "VALUES (?, 1, ?, ?, ?, 0, ?, 0)"
                              : "INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                                "VALUES (?, 1, ?, ?, ?, 0, ?, 0)",
                   {d.doc, service, d.net < 0 ? -1 : 1, std::abs(d.net), d.rate});
        if (d.net < 0 || d.ec == 76 || d.ec == 86 || d.ec == 60) c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES (?, ?)", {d.doc, invoice});
        continue;
      }
      const bool eur = d.vat != 0;
      c->Execute(QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
                                "CursValutar, Explicatie) VALUES (?, 'OP', ?, ?, ?, '11', ?, ?, ?, ?, 'Decontare „%2”')")
                     .arg(d.ec == 112 ? "CapIncasari" : "CapPlati", invoice),
                 {d.doc, d.day, d.ec, d.ec == 112 ? "C00001" : "F00001", d.net, eur ? d.vat : d.net, eur ? "EUR" : "ROL",
                  eur ? d.net / d.vat : 1});
      c->Execute(d.ec == 112 ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, 'C00001', ?, ?)"
                             : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, 'F00001', ?, ?)",
                 {d.doc, invoice, d.net});
    }
    EXPECT_EQ((k.what + QStringLiteral(": ") + shown(nov0, due(11, k.clients)) + " | " + shown(dec0, due(12, k.clients))).toStdString(),
              (k.what + QStringLiteral(": ") + k.november + " | " + k.december).toStdString());
  }
  book(11), book(12);
  // December's notes over what the demo books there: the clients' 63.00 in black and 95.00 + 140.58 + 38.00 = 273.58
  // in red, -210.58 in all; the suppliers' 63.00 + 38.00 + 63.00 = 164.00 in black and 95.00 + 19.00 + 33.00 =
  // 147.00 in red, 17.00
  EXPECT_EQ(money(moved("4427", false, "InchidereRate", 12) - dec27).toStdString(), "-210.58");
  EXPECT_EQ(money(moved("4426", true, "InchidereRate", 12) - dec26).toStdString(), "17.00");
  EXPECT_EQ(takenBackInDecember(c),
            "1 4428 273.58 0.00 | 1 4427 0.00 273.58 | 1 4426 147.00 0.00 | 1 4428 0.00 147.00");
  // the journals' December lines of VAT on collection, collections and payments with the stornos' take-backs, the same
  EXPECT_EQ(money(journals(true) - s0).toStdString(), "-210.58");
  EXPECT_EQ(money(journals(false) - p0).toStdString(), "17.00");
  // the return's base of December's regularisations: 300.00 - 500.00 - 669.42 - 200.00 = -1,069.42 of the clients,
  // 300.00 - 500.00 + 200.00 - 100.00 + 300.00 - 300.00 = -100.00 of the suppliers
  const QStringList bases = returnBases().split(" / ");
  EXPECT_EQ((money(bases[0].toDouble() - bases0[0].toDouble()) + " / " + money(bases[1].toDouble() - bases0[1].toDouble())).toStdString(),
            "-1069.42 / -100.00");
  // over both months, 4427 takes 19 % of 500.00 + 21 % of 1,000.00 + 21 % of 800.00 + 19 % of 400.00 = 95.00 +
  // 210.00 + 168.00 + 76.00, 4426 95.00 + 168.00 + 19 % of 700.00 + 19 % of 400.00 + 21 % of 800.00 + 11 % of
  // 700.00 = 95.00 + 168.00 + 133.00 + 76.00 + 168.00 + 77.00, and 4428 is left as it was but for the unpaid
  // invoice's 84.00: every invoice's VAT after its stornos and returns made due or taken back (a return booking its
  // VAT on 4427 / 4426 would leave 114.00 + 57.00 + 19.00 there; a return 60 read as none of its invoice's, its
  // payments would deduct 42.00 + 33.00 more and 4428 keep the unpaid invoice's 105.00)
  EXPECT_EQ(money(moved("4427", false, "InchidereRate", 11) + moved("4427", false, "InchidereRate", 12) - due27).toStdString(), "549.00");
  EXPECT_EQ(money(moved("4426", true, "InchidereRate", 11) + moved("4426", true, "InchidereRate", 12) - due26).toStdString(), "717.00");
  EXPECT_EQ(money(moved("4428", false, "", 11) + moved("4428", false, "", 12) - pending).toStdString(), "-84.00");
  c->RollbackTrans();
}

// A storno or return of goods naming several invoices with VAT on collection states no amount for each: it is
// split over them in the order of their days, each taking up to what it has left (its gross value less the stornos
// and returns before), the last one the rest, so that the VAT taken back is counted once, not against each
// invoice in full. Invoices, settlements and a storno in November, a storno and a return naming two invoices and
// later settlements in December, as the program's role: per side November's and December's VAT (on its base),
// December's rows and the shares, the months a save of the first storno stamps, then the notes, the journals and
// 4427 / 4426 / 4428 over both months.
TEST(MonthNotesAsTheProgram, AStornoNamingSeveralInvoicesTakesFromEachInTurnWhatItHasLeft) {
  OnCollectionFrom onCollection(11);
  ado::Connection* c = demoAsTheProgram();
  const CollectionDoc docs[] = {
      // the clients': 1,000.00 + 190.00 (19 %) collected in full, 190.00 due on 1,000.00; 2,000.00 + 420.00 (21 %)
      // collected 400.00 EUR at 5.0500 = 2,020.00 lei, 2,020 x 420 / 2,420 = 350.58 due on 1,669.42
      {"FTI 9401", 74, at(11, 3), {{1000, 19}}, {}},
      {"FTI 9402", 74, at(11, 5), {{2000, 21}}, {}},
      {"CH 9401", 112, at(11, 20), {}, {"FTI 9401"}, 1190},
      {"CH 9402", 112, at(11, 25), {}, {"FTI 9402"}, 2020, 400},
      // a storno of the first alone at November's end, -100.00 - 19.00: it leaves 1,071.00 of the 1,190.00
      // collected, 119 x 190 / 1,190 = 19.00 back on 100.00
      {"FTS 9400", 74, at(11, 28), {{-100, 19}}, {"FTI 9401"}},
      // a storno naming both (the later one linked first), -900.00 - 171.00 and -200.00 - 42.00 = -1,313.00: the
      // first invoice (3 November) takes the 1,071.00 it has left, all of it collected: 1,071 x 190 / 1,190 =
      // 171.00 back on 900.00; the second the rest, 242.00, leaving 2,178.00, above the 2,020.00 collected: nothing
      // back (in full against it, it would leave 1,107.00 and take 913 x 420 / 2,420 = 158.45 back; split in the
      // order of the links, 1,313.00 off the second)
      {"FTS 9401", 74, at(12, 8), {{-900, 19}, {-200, 21}}, {"FTI 9402", "FTI 9401"}},
      // 400.00 more on the second, which holds 2,178 - 2,020 = 158.00 more: 158 x 420 / 2,420 = 27.42 due on 130.58
      // (nothing, were the storno counted in full against it; 277.00, were the first storno not taken off the first)
      {"CH 9403", 112, at(12, 15), {}, {"FTI 9402"}, 400},
      // the suppliers': 500.00 + 45.00 (9 %) paid in full, 45.00 deducted on 500.00; 1,000.00 + 190.00 (19 %) paid
      // 595.00, 95.00 on 500.00
      {"FFI 9401", 84, at(11, 4), {{500, 9}}, {}},
      {"FFI 9402", 84, at(11, 6), {{1000, 19}}, {}},
      {"PL 9401", 102, at(11, 21), {}, {"FFI 9401"}, 545},
      {"PL 9402", 102, at(11, 22), {}, {"FFI 9402"}, 595},
      // a return of goods naming both, 500.00 + 45.00 and 200.00 + 38.00 = 783.00: the first takes its 545.00,
      // paid: 45.00 back on 500.00; the second 238.00, leaving 952.00 above the 595.00 paid: nothing back (in full
      // against it, 407.00 left and 188 x 190 / 1,190 = 30.02 back)
      {"FFR 9401", 86, at(12, 10), {{500, 9}, {200, 19}}, {"FFI 9401", "FFI 9402"}},
      // 595.00 more on the second counts 952 - 595 = 357.00: 57.00 on 300.00
      {"PL 9403", 102, at(12, 16), {}, {"FFI 9402"}, 595},
  };
  struct Case {
    bool clients;
    const char* november;  // VAT on base
    const char* december;
    const char* rows;      // December's rows of the documents: document, invoice, storno, amount counted, VAT
  } cases[] = {
      // 190.00 + 350.58 - 19.00 on 1,000.00 + 1,669.42 - 100.00; -171.00 + 27.42 = -143.58 on -900.00 + 130.58
      {true, "521.58 on 2569.42", "-143.58 on -769.42",
       "CH 9403 FTI 9402 0 158.00 27.42 | FTS 9401 FTI 9401 1 -1071.00 -171.00"},
      // 45.00 + 95.00 on 500.00 + 500.00; -45.00 + 57.00 = 12.00 on -500.00 + 300.00
      {false, "140.00 on 1000.00", "12.00 on -200.00", "FFR 9401 FFI 9401 1 -545.00 -45.00 | PL 9403 FFI 9402 0 357.00 57.00"},
  };
  auto journals = [&](bool clients) { return collectionJournals(c, clients); };
  bookMonth(c, 11), bookMonth(c, 12);
  std::pair<double, double> before[2][2];
  for (const Case& k : cases) before[k.clients][0] = dueInMonth(c, 11, k.clients), before[k.clients][1] = dueInMonth(c, 12, k.clients);
  const double s0 = journals(true), p0 = journals(false);
  const double due27 = movedOverBoth(c, "4427", false, "InchidereRate");
  const double due26 = movedOverBoth(c, "4426", true, "InchidereRate");
  const double pending = movedOverBoth(c, "4428", false, "");
  for (const CollectionDoc& d : docs) insertCollectionDoc(c, d);
  for (const Case& k : cases) expectDueAndRows(c, k.clients, before[k.clients], "% 94__", k.november, k.december, k.rows);
  // the shares themselves, and none for an invoice a document does not name
  QStringList shares;
  for (const char* k : {"C FTS 9400 C00001 FTI 9401", "C FTS 9401 C00001 FTI 9401", "C FTS 9401 C00001 FTI 9402",
                        "F FFR 9401 F00001 FFI 9401", "F FFR 9401 F00001 FFI 9402", "C FTS 9400 C00001 FTI 9402"}) {
    const QStringList w = QString::fromLatin1(k).split(' ');
    shares << testing_db::rows(c, "SELECT ?, ?, StornoPeFactura(?, ?, ?, ?)",
                               {w[1] + ' ' + w[2], w[4] + ' ' + w[5], w[0], w[1] + ' ' + w[2], w[3], w[4] + ' ' + w[5]});
  }
  EXPECT_EQ(shares.join(" | ").toStdString(),
            "FTS 9400 FTI 9401 -119.00 | FTS 9401 FTI 9401 -1071.00 | FTS 9401 FTI 9402 -242.00 | FFR 9401 FFI 9401 -545.00 | "
            "FFR 9401 FFI 9402 -238.00 | FTS 9400 FTI 9402 ");
  // November's storno changes what the first invoice has left for December's, so what December's takes off the second
  // and what the second's collection of 15 December counts: saved again, it stamps November's VAT on collection and
  // December's
  EXPECT_EQ(testing_db::rows(c, "SELECT DISTINCT procedura, document FROM SalvariStornoLaIncasare(1 = 1, 'FTS 9400', ?, 'FTI 9401') "
                                "ORDER BY 2",
                             {at(11, 28)})
                .toStdString(),
            QStringLiteral("InchidereRate %1-11|FTS 9400 | InchidereRate %1-12|FTS 9400").arg(kYear).toStdString());
  bookMonth(c, 11), bookMonth(c, 12);
  // December's notes in red: the clients' 171.00, the suppliers' 45.00 (the demo has none)
  EXPECT_EQ(takenBackInDecember(c),
            "1 4428 171.00 0.00 | 1 4427 0.00 171.00 | 1 4426 45.00 0.00 | 1 4428 0.00 45.00");
  // the journals' December lines of VAT on collection, the same as the rows
  EXPECT_EQ(money(journals(true) - s0).toStdString(), "-143.58");
  EXPECT_EQ(money(journals(false) - p0).toStdString(), "12.00");
  // over both months 4427 takes 19 % of 1,000.00 - 100.00 - 900.00 and 21 % of 2,000.00 - 200.00: 0.00 + 378.00;
  // 4426 9 % of 500.00 - 500.00 and 19 % of 1,000.00 - 200.00: 0.00 + 152.00; 4428 is left as it was, each
  // invoice's VAT after its stornos and returns made due or taken back
  EXPECT_EQ(money(movedOverBoth(c, "4427", false, "InchidereRate") - due27).toStdString(),
            "378.00");
  EXPECT_EQ(money(movedOverBoth(c, "4426", true, "InchidereRate") - due26).toStdString(),
            "152.00");
  EXPECT_EQ(money(movedOverBoth(c, "4428", false, "") - pending).toStdString(), "0.00");
  c->RollbackTrans();
}

// A compensation allocated to an invoice with VAT on collection settles it as a receipt (payment) does: the supplier
// has collected, the buyer paid, on the day the debts are extinguished, in the proportion of the invoice it settles
// (Fiscal Code art. 282 (3)-(8)), so its VAT falls due (becomes deductible) in the compensation's month, up to what the
// invoice has left. Invoices and a receipt / payment in November, the compensation's two sides in December, as the
// program's role: per side November's and December's VAT (on its base) and December's rows, then the notes, the
// journals, the return's base and 4427 / 4426 / 4428 over both months.
TEST(MonthNotesAsTheProgram, ACompensationMakesTheVatOfTheInvoicesItSettlesDueInItsMonth) {
  OnCollectionFrom onCollection(11);
  ado::Connection* c = demoAsTheProgram();
  const CollectionDoc docs[] = {
      // the client's: 1,000.00 + 210.00 (21 %), collected 605.00 in November: 605 x 210 / 1,210 = 105.00 due on
      // 500.00; 2,500.00 + 275.00 (11 %), nothing collected
      {"FTI 9501", 74, at(11, 5), {{1000, 21}}, {}},
      {"FTI 9502", 74, at(11, 6), {{2500, 11}}, {}},
      {"CH 9501", 112, at(11, 20), {}, {"FTI 9501"}, 605},
      // December's compensation of 232.00 EUR at 5.0000 = 1,160.00 lei: 121.00 EUR = 605.00 lei of the first, the
      // rest of it: 605 x 210 / 1,210 = 105.00 on 500.00; 111.00 EUR = 555.00 lei of the second: 555 x 275 / 2,775 =
      // 55.00 on 500.00 (counted in EUR as lei, 21.00 + 11.00)
      {"CMP 9501", 201, at(12, 10), {{121, 0}, {111, 0}}, {"FTI 9501", "FTI 9502"}, 1160, 232},
      // the supplier's: 2,000.00 + 220.00 (11 %), paid 1,110.00 in November: 110.00 on 1,000.00; December's other side
      // of 1,160.00 lei settles the 1,110.00 left: 110.00 on 1,000.00, the 50.00 beyond makes nothing deductible
      {"FFI 9501", 84, at(11, 4), {{2000, 11}}, {}},
      {"PL 9501", 102, at(11, 21), {}, {"FFI 9501"}, 1110},
      {"CMP 9502", 202, at(12, 10), {{1160, 0}}, {"FFI 9501"}, 1160},
  };
  struct Case {
    bool clients;
    const char* november;  // VAT on base
    const char* december;
    const char* rows;      // December's rows of the documents: document, invoice, storno, amount counted, VAT
  } cases[] = {
      {true, "105.00 on 500.00", "160.00 on 1000.00", "CMP 9501 FTI 9501 0 605.00 105.00 | CMP 9501 FTI 9502 0 555.00 55.00"},
      {false, "110.00 on 1000.00", "110.00 on 1000.00", "CMP 9502 FFI 9501 0 1110.00 110.00"},
  };
  auto journals = [&](bool clients) { return collectionJournals(c, clients); };
  c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA "
             "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = 12)");
  auto returnBases = [&] {
    c->Execute("SELECT * FROM DecontTVA(?, 12)", {kYear});
    return std::pair<double, double>{scalar(c, "SELECT decont_tva_baza_incasare('VV')").toDouble(),
                                     scalar(c, "SELECT decont_tva_baza_incasare('CX')").toDouble()};
  };
  bookMonth(c, 11), bookMonth(c, 12);
  std::pair<double, double> before[2][2];
  for (const Case& k : cases) before[k.clients][0] = dueInMonth(c, 11, k.clients), before[k.clients][1] = dueInMonth(c, 12, k.clients);
  const double s0 = journals(true), p0 = journals(false);
  const double due27 = movedOverBoth(c, "4427", false, "InchidereRate");
  const double due26 = movedOverBoth(c, "4426", true, "InchidereRate");
  const double dec27 = movedInMonth(c, "4427", false, "InchidereRate", 12), dec26 = movedInMonth(c, "4426", true, "InchidereRate", 12);
  const double pending = movedOverBoth(c, "4428", false, "");
  const auto bases0 = returnBases();
  for (const CollectionDoc& d : docs) insertCollectionDoc(c, d);
  for (const Case& k : cases) expectDueAndRows(c, k.clients, before[k.clients], "% 95__", k.november, k.december, k.rows);
  bookMonth(c, 11), bookMonth(c, 12);
  // December's notes: 4428 = 4427 160.00 more, 4426 = 4428 110.00 more
  EXPECT_EQ(money(movedInMonth(c, "4427", false, "InchidereRate", 12) - dec27).toStdString(), "160.00");
  EXPECT_EQ(money(movedInMonth(c, "4426", true, "InchidereRate", 12) - dec26).toStdString(), "110.00");
  // the journals' December lines of VAT on collection, the same
  EXPECT_EQ(money(journals(true) - s0).toStdString(), "160.00");
  EXPECT_EQ(money(journals(false) - p0).toStdString(), "110.00");
  // the return's base of the VAT on collection made due in December: 1,000.00 of the clients', 1,000.00 of the
  // suppliers'
  const auto bases = returnBases();
  EXPECT_EQ((money(bases.first - bases0.first) + " / " + money(bases.second - bases0.second)).toStdString(), "1000.00 / 1000.00");
  // over both months 4427 takes the invoices' whole VAT, 210.00 + 55.00 of the second's 275.00 = 265.00, 4426 the
  // whole 220.00; 4428 keeps the second's 220.00 not yet due (275.00 - 55.00)
  EXPECT_EQ(money(movedOverBoth(c, "4427", false, "InchidereRate") - due27).toStdString(), "265.00");
  EXPECT_EQ(money(movedOverBoth(c, "4426", true, "InchidereRate") - due26).toStdString(), "220.00");
  EXPECT_EQ(money(movedOverBoth(c, "4428", false, "") - pending).toStdString(), "220.00");
  c->RollbackTrans();
}

// A storno under VAT on collection (a client's 74, a supplier's 84, of negative value) that names no invoice of its
// kind and partner takes none of the VAT its invoice's settlements made due back (which invoice it lowers is not
// known) and its own VAT stays off 4428; StornariFaraFacturaLaIncasare names it for the month's run. A storno naming
// its invoice takes back as ever; a return naming none is an ordinary return (its VAT off 4427 at once). Across
// November and December, as the program's role.
TEST(MonthNotesAsTheProgram, AStornoNamingNoInvoiceTakesNothingBackAndIsNamed) {
  OnCollectionFrom onCollection(11);
  ado::Connection* c = demoAsTheProgram();
  const CollectionDoc docs[] = {
      // 1,000.00 + 190.00 (19 %) collected in full in November: 190.00 due on 1,000.00
      {"FTI 9411", 74, at(11, 3), {{1000, 19}}, {}},
      {"CH 9411", 112, at(11, 20), {}, {"FTI 9411"}, 1190},
      // 1,000.00 + 90.00 (9 %) paid in full, 200.00 EUR at 5.4500 = 1,090.00 lei: 90.00 deducted on 1,000.00
      {"FFI 9411", 84, at(11, 4), {{1000, 9}}, {}},
      {"PL 9411", 102, at(11, 21), {}, {"FFI 9411"}, 1090, 200},
      // November's storno naming nothing: named for November, not December; -50.00 - 9.50
      {"FTS 9410", 74, at(11, 27), {{-50, 19}}, {}},
      // December: -500.00 - 95.00 naming nothing; -100.00 - 19.00 naming a supplier's invoice, none of its client's;
      // -200.00 - 18.00 of the supplier naming nothing: none takes anything back
      {"FTS 9411", 74, at(12, 10), {{-500, 19}}, {}},
      {"FTS 9412", 74, at(12, 11), {{-100, 19}}, {"FFI 9411"}},
      {"FFS 9411", 84, at(12, 12), {{-200, 9}}, {}},
      // -100.00 - 19.00 naming the invoice: 119 x 190 / 1,190 = 19.00 back on 100.00, not named
      {"FTS 9413", 74, at(12, 12), {{-100, 19}}, {"FTI 9411"}},
      // a return naming nothing: an ordinary return, not named
      {"FTR 9411", 76, at(12, 13), {{100, 19}}, {}},
  };
  bookMonth(c, 11), bookMonth(c, 12);
  const auto dec27 = dueInMonth(c, 12, true), dec26 = dueInMonth(c, 12, false);
  const double pending = movedOverBoth(c, "4428", false, "");
  for (const CollectionDoc& d : docs) insertCollectionDoc(c, d);
  auto named = [&](int m) {
    return testing_db::rows(c, "SELECT document, tert, CASE WHEN clienti THEN 1 ELSE 0 END FROM "
                               "StornariFaraFacturaLaIncasare(CAST(? AS date), CAST(? AS date)) WHERE document LIKE '% 94__'",
                            {QDate(kYear, m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1)})
        .toStdString();
  };
  EXPECT_EQ(named(11), "FTS 9410 C00001 1");
  EXPECT_EQ(named(12), "FTS 9411 C00001 1 | FTS 9412 C00001 1 | FFS 9411 F00001 0");
  // December takes back the 19.00 of the storno naming its invoice alone; the suppliers' nothing
  EXPECT_EQ(money(dueInMonth(c, 12, true).first - dec27.first).toStdString(), "-19.00");
  EXPECT_EQ(money(dueInMonth(c, 12, false).first - dec26.first).toStdString(), "0.00");
  bookMonth(c, 11), bookMonth(c, 12);
  // over both months 4428 (credit less debit) keeps the VAT of the stornos naming no invoice of theirs: the
  // clients' 9.50 + 95.00 + 19.00 = 123.50 on its debit (190.00 in, 19.00 + 19.00 + 123.50 off, 171.00 made due),
  // the supplier's 18.00 on its credit (90.00 off by the invoice and back when deducted)
  EXPECT_EQ(money(movedOverBoth(c, "4428", false, "") - pending).toStdString(),
            "-105.50");
  c->RollbackTrans();
}

// A supplier's return that brings no goods back (86, Transferat 'N') naming its invoice 84 adjusts the invoice as any
// return does: its note is the invoice's own in red, the goods off the in-transit account where they had not
// arrived, back on 408 where a receipt had brought them before the invoice, and its VAT off 4428 by the invoice's
// rule, never 4426; what the payment had deducted beyond the lowered invoice is taken back in the return's month.
// Per case, November and December, as the program's role.
TEST(MonthNotesAsTheProgram, ASuppliersReturnBringingNoGoodsBackAdjustsItsInvoiceAsAReturn) {
  ado::Connection* c = demoAsTheProgram();
  const QString goods = scalar(c, "SELECT min(p.[Cod Produs]) FROM CoduriProdus p JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] "
                                  "WHERE t.Cont = '371'").toString();
  ASSERT_FALSE(goods.isEmpty());
  struct Case {
    const char* what;
    std::vector<CollectionDoc> docs;  // the invoice, its payment, its return
    bool received;                    // a receipt of the invoice's goods on 2 November, before it
    const char* due;                  // November's VAT on base | December's
    const char* notes;                // the invoice's note and the return's: storno, account, debit, credit
    const char* moved;                // over both months: 4426 of InchidereRate, 4428 (debit less credit), 408 (credit less debit)
  } cases[] = {
      // 1,000.00 + 190.00 (19 %) of goods not arrived, paid 140.00 EUR at 5.1000 = 714.00 lei: 714 x 190 / 1,190 =
      // 114.00 deducted on 600.00; the return in transit of 600.00 + 114.00 leaves 476.00, 238.00 below what was
      // paid: 238 x 190 / 1,190 = 38.00 taken back on 200.00. The goods on 327, in transit for 371, the supplier on
      // its category's 401.1; 4426 takes 19 % of the 400.00 kept, 114.00 - 38.00 = 76.00, and 4428 is left as it
      // was (190.00 in, 114.00 out by the return, 114.00 deducted, 38.00 back)
      {"in transit",
       {{"FFI 9421", 84, at(11, 4), {{1000, 19}}, {}, 0, 0, "N"},
        {"PL 9421", 102, at(11, 21), {}, {"FFI 9421"}, 714, 140},
        {"FFR 9421", 86, at(12, 9), {{600, 19}}, {"FFI 9421"}, 0, 0, "N"}},
       false, "114.00 on 600.00 | -38.00 on -200.00",
       "0 327 1000.00 0.00 | 0 401.1 0.00 1190.00 | 0 4428 190.00 0.00 | 1 327 600.00 0.00 | 1 401.1 0.00 714.00 | "
       "1 4428 114.00 0.00",
       "76.00 | 0.00 | 0.00"},
      // the same invoice after a receipt of its goods (1,000.00 on 371, 190.00 on 4428, 408 1,190.00), paid 714.00,
      // cancelled in full in December by a return that brings nothing back: 114.00 deducted, then all of it taken
      // back on 600.00. The invoice's note clears the receipt's 408 and 4428 and holds its own VAT on 4428, the
      // return's takes that back, so 4426 ends at 0.00 and 4428 and 408 hold the receipt's 190.00 and 1,190.00
      // again, as before an invoice came
      {"received before the invoice",
       {{"FFI 9422", 84, at(11, 4), {{1000, 19}}, {}},
        {"PL 9422", 102, at(11, 21), {}, {"FFI 9422"}, 714, 140},
        {"FFR 9422", 86, at(12, 9), {{1000, 19}}, {"FFI 9422"}, 0, 0, "N"}},
       true, "114.00 on 600.00 | -114.00 on -600.00",
       "0 401.1 0.00 1190.00 | 0 408 1190.00 0.00 | 0 4428 0.00 190.00 | 0 4428 190.00 0.00 | "
       "1 401.1 0.00 1190.00 | 1 408 1190.00 0.00 | 1 4428 0.00 190.00 | 1 4428 190.00 0.00",
       "0.00 | 190.00 | 1190.00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    bookMonth(c, 11), bookMonth(c, 12);
    const auto nov = dueInMonth(c, 11, false), dec = dueInMonth(c, 12, false);
    const double due26 = movedOverBoth(c, "4426", true, "InchidereRate"), pending = movedOverBoth(c, "4428", true, ""),
                 owed = movedOverBoth(c, "408", false, "");
    const double p0 = journalVat(c, taxbooks::Journal::Purchases, "P11");
    for (const CollectionDoc& d : k.docs) insertCollectionDoc(c, d);
    c->Execute("UPDATE [Linii DocInt] SET [Cod Produs] = ? WHERE Document IN (?, ?)", {goods, k.docs.front().doc, k.docs.back().doc});
    if (k.received) {
      c->Execute("INSERT INTO [Cap INTRARI] ([Tip Document], Document, [Data Document], Furnizor, [Denumire Furnizor], "
                 "[Data Intrare Gestiune], Depozit, Factura) VALUES ('F', 'NIR 9422', ?, 'F00001', 'Furnizor „Ghiță”', ?, 1, ?)",
                 {at(11, 2), at(11, 2), k.docs.front().doc});
      c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) "
                 "VALUES ((SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'NIR 9422'), 1, ?, 1, 1000, 19)",
                 {goods});
    }
    EXPECT_EQ((money(dueInMonth(c, 11, false).first - nov.first) + " on " + money(dueInMonth(c, 11, false).second - nov.second) +
               " | " + money(dueInMonth(c, 12, false).first - dec.first) + " on " + money(dueInMonth(c, 12, false).second - dec.second))
                  .toStdString(),
              k.due);
    bookMonth(c, 11), bookMonth(c, 12);
    EXPECT_EQ(testing_db::rows(c, "SELECT h.Storno, l.Cont, l.Debit, l.Credit FROM zConta_CapInregistrari h JOIN zContaLinii_I l "
                                  "ON l.Document = h.IdDocument WHERE h.Procedura = 'Cumparari' AND h.NumarDocument IN (?, ?) "
                                  "ORDER BY h.DataDocument, l.Cont, l.Debit",
                               {k.docs.front().doc, k.docs.back().doc})
                  .toStdString(),
              k.notes);
    // the purchase journal's take-back of December, as the rows
    EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Purchases, "P11") - p0).toStdString(),
              money(dueInMonth(c, 12, false).first - dec.first).toStdString());
    EXPECT_EQ((money(movedOverBoth(c, "4426", true, "InchidereRate") - due26) + " | " + money(movedOverBoth(c, "4428", true, "") - pending) +
               " | " + money(movedOverBoth(c, "408", false, "") - owed))
                  .toStdString(),
              k.moved);
    // the next case from the demo as it was
    c->RollbackTrans();
    c->BeginTrans();
    testing_db::reopenValidatedPeriods(*c);
  }
  c->RollbackTrans();
}

// A company applying VAT on collection deducts its purchases' VAT as it pays them (Fiscal Code art. 297 (2)), as a
// buyer from a supplier applying the system does (art. 297 (3)): its ordinary supplier's invoices (59, 82), saved
// as the program's role through plain SQL, are invoices with VAT on collection (84), their VAT on 4428 and made
// deductible by the month's InchidereRate for the share each payment settles, in the payment's month. Invoices and
// payments in November and December, goods and services at 21 % and 11 %: per invoice its kind, the VAT account
// of its note and November's | December's deductible VAT on its base; then what the notes, the purchase journal
// and the return take each month. A company not on the system keeps an ordinary invoice (its VAT deductible at
// the invoice) and defers only a supplier's invoice 84.
TEST(MonthNotesAsTheProgram, ACompanyOnCollectionDeductsItsPurchasesVatAsItPaysThem) {
  ado::Connection* c = demoAsTheProgram();
  // not on the system: an ordinary invoice of 100.00 + 21.00 deducted at the invoice, nothing deferred; a supplier's
  // invoice 84 of 1,000.00 + 210.00 paid 605.00 in December: 605 x 210 / 1,210 = 105.00 on 500.00 then
  expectPurchasesOnCollection(c, {{"not on the system, ordinary invoice", {{"FFC 9408", 59, at(12, 4), {{100, 21}}, {}, 0, 0, "D", true}},
                   "59 4426 21.00: 0.00 on 0.00 | 0.00 on 0.00"},
                  {"not on the system, supplier on the system",
                   {{"FFC 9407", 84, at(11, 8), {{1000, 21}}, {}}, {"PL 9407", 102, at(12, 9), {}, {"FFC 9407"}, 605}},
                   "84 4428 210.00: 0.00 on 0.00 | 105.00 on 500.00"}});
  c->RollbackTrans();

  beginOnCollection(c);
  const auto month = [&](int m) { return purchasesOnCollectionInMonth(c, m); };
  bookMonth(c, 11), bookMonth(c, 12);
  const std::vector<double> nov0 = month(11), dec0 = month(12);
  expectPurchasesOnCollection(
      c, {// 1,000.00 + 210.00 of goods paid in full in November: 210.00 deductible on 1,000.00 in November
          {"goods 21 %, paid in its month",
           {{"FFC 9401", 59, at(11, 3), {{1000, 21}}, {}, 0, 0, "D", true}, {"PL 9401", 102, at(11, 20), {}, {"FFC 9401"}, 1210}},
           "84 4428 210.00: 210.00 on 1000.00 | 0.00 on 0.00"},
          // 500.00 + 55.00 of services (82) paid in December: nothing in November, 55.00 on 500.00 in December
          {"services 11 %, paid the next month",
           {{"FFC 9402", 82, at(11, 5), {{500, 11}}, {}}, {"PL 9402", 102, at(12, 10), {}, {"FFC 9402"}, 555}},
           "84 4428 55.00: 0.00 on 0.00 | 55.00 on 500.00"},
          // 2,000.00 + 420.00 of goods paid 1,452.00 in November and 968.00 in December: 1,452 x 420 / 2,420 =
          // 252.00 on 1,200.00, then 968 x 420 / 2,420 = 168.00 on 800.00
          {"goods 21 %, paid in two parts over two months",
           {{"FFC 9403", 59, at(11, 6), {{2000, 21}}, {}, 0, 0, "D", true},
            {"PL 9403", 102, at(11, 25), {}, {"FFC 9403"}, 1452},
            {"PL 9404", 102, at(12, 12), {}, {"FFC 9403"}, 968}},
           "84 4428 420.00: 252.00 on 1200.00 | 168.00 on 800.00"},
          // 300.00 + 63.00 of services never paid: nothing deductible, its 63.00 stays on 4428
          {"services 21 %, never paid", {{"FFC 9405", 59, at(12, 2), {{300, 21}}, {}}}, "84 4428 63.00: 0.00 on 0.00 | 0.00 on 0.00"},
          // 1,000.00 + 110.00 of goods paid 555.00 in December: 555 x 110 / 1,110 = 55.00 on 500.00, 55.00 left
          {"goods 11 %, half paid",
           {{"FFC 9406", 59, at(12, 3), {{1000, 11}}, {}, 0, 0, "D", true}, {"PL 9406", 102, at(12, 15), {}, {"FFC 9406"}, 555}},
           "84 4428 110.00: 0.00 on 0.00 | 55.00 on 500.00"}});
  // November: 210.00 + 252.00 = 462.00 deductible, none at the invoices (4426 only from InchidereRate), 4428 takes
  // 210.00 + 55.00 + 420.00 = 685.00 less 462.00, P4 685.00; December: 55.00 + 168.00 + 55.00 = 278.00, 4428 takes
  // 63.00 + 110.00 = 173.00 less 278.00; the return declares each month's as its regularisations and in rd. 35
  const auto moved = [&](int m, const std::vector<double>& was) { return movedOnCollection(c, m, was); };
  EXPECT_EQ(moved(11, nov0), "462.00 462.00 223.00 685.00 462.00 462.00 462.00");
  EXPECT_EQ(moved(12, dec0), "278.00 278.00 -105.00 173.00 278.00 278.00 278.00");
  c->RollbackTrans();
  putOnCollection(false);
}

// A company applying VAT on collection defers alike the VAT of its invoices of goods received earlier on delivery
// notes (61) and of its advance invoices (85), which keep their kinds: their VAT waits on 4428 and each payment
// makes its share deductible in its month (Fiscal Code art. 297 (2)); a discount invoice (83), a storno (a negative
// 85) or a return naming such an invoice lowers it, its VAT off 4428, the VAT not yet deductible, not off 4426
// (art. 287 c), 305): what the invoice's payments count stays within the lowered invoice, so a discount comes off the
// unpaid rest first and takes back, in its own month, only what the payments had made deductible beyond the lowered
// invoice. Saved as the program's role through plain SQL, in November and December; a company not on the system
// deducts a 61 and an 85 at the invoice.
TEST(MonthNotesAsTheProgram, ACompanyOnCollectionDefersItsInvoicesOfDeliveryNotesAdvancesAndDiscounts) {
  ado::Connection* c = demoAsTheProgram();
  // not on the system: the 61 moves its delivery note's 210.00 from 4428 to 4426 at the invoice, the 85 deducts its
  // 126.00 there, and no payment makes anything deductible
  expectPurchasesOnCollection(
      c, {{"not on the system, invoice of a delivery note",
           {{"FFA 9510", 61, at(11, 5), {{1000, 21}}, {"AVZ 9510"}, 0, 0, "D", true},
            {"AVZ 9510", 55, at(11, 2), {{1000, 21}}, {}, 0, 0, "D", true},
            {"PL 9510", 102, at(11, 20), {}, {"FFA 9510"}, 1210}},
           "61 4426 210.00 | 61 4428 0.00: 0.00 on 0.00 | 0.00 on 0.00"},
          {"not on the system, advance invoice",
           {{"FAV 9511", 85, at(11, 7), {{600, 21}}, {}}, {"PL 9511", 102, at(11, 25), {}, {"FAV 9511"}, 726}},
           "85 4426 126.00: 0.00 on 0.00 | 0.00 on 0.00"}});
  // the mark is the server's: a writer that sets it by hand, on a new invoice or on a saved one, leaves it as the
  // kind and the company make it
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, Depozit, Transferat, [Valoare Neta], "
             "[Valoare TVA], TvaLaIncasare) VALUES ('FFA 9512', 61, ?, 'F00001', 1, 'D', 100, 21, 1)",
             {at(11, 9)});
  c->Execute("UPDATE CapDocInt SET TvaLaIncasare = 1 WHERE Document = 'FAV 9511'");
  EXPECT_EQ(testing_db::rows(c, "SELECT Document, TvaLaIncasare FROM CapDocInt WHERE Document IN ('FFA 9512', 'FAV 9511') "
                                "ORDER BY 1").toStdString(),
            "FAV 9511 0 | FFA 9512 0");
  c->RollbackTrans();

  beginOnCollection(c);
  bookMonth(c, 11), bookMonth(c, 12);
  const std::vector<double> nov0 = purchasesOnCollectionInMonth(c, 11), dec0 = purchasesOnCollectionInMonth(c, 12);
  expectPurchasesOnCollection(
      c, {// the delivery note of 1,000.00 + 210.00 puts 210.00 on 4428; its invoice (61) leaves it there (4428 either
          // side), and its payment of 1,210.00 in November makes 210.00 deductible on 1,000.00
          {"invoice of a delivery note, paid in its month",
           {{"FFA 9501", 61, at(11, 5), {{1000, 21}}, {"AVZ 9501"}, 0, 0, "D", true},
            {"AVZ 9501", 55, at(11, 2), {{1000, 21}}, {}, 0, 0, "D", true},
            {"PL 9501", 102, at(11, 20), {}, {"FFA 9501"}, 1210}},
           "61 4428 210.00 | 61 4428 0.00: 210.00 on 1000.00 | 0.00 on 0.00"},
          // 500.00 + 105.00 never paid: nothing deductible, its 105.00 stays on 4428
          {"invoice of a delivery note, never paid",
           {{"FFA 9502", 61, at(11, 6), {{500, 21}}, {"AVZ 9502"}, 0, 0, "D", true},
            {"AVZ 9502", 55, at(11, 3), {{500, 21}}, {}, 0, 0, "D", true}},
           "61 4428 105.00 | 61 4428 0.00: 0.00 on 0.00 | 0.00 on 0.00"},
          // at 11 %: 1,000.00 + 110.00 paid 1,110.00 in December: 110.00 on 1,000.00 then
          {"invoice of a delivery note at 11 %, paid the next month",
           {{"FFA 9503", 61, at(11, 10), {{1000, 11}}, {"AVZ 9503"}, 0, 0, "D", true},
            {"AVZ 9503", 55, at(11, 4), {{1000, 11}}, {}, 0, 0, "D", true},
            {"PL 9503", 102, at(12, 5), {}, {"FFA 9503"}, 1110}},
           "61 4428 110.00 | 61 4428 0.00: 0.00 on 0.00 | 110.00 on 1000.00"},
          // 1,000.00 + 210.00 paid 605.00 in November (105.00 on 500.00); its return (62) of 200.00 + 42.00 in December
          // leaves 968.00, above what was paid, and the returned goods' 42.00 on 4428 with their note awaiting its
          // invoice (4428 either side); December's 363.00 makes 63.00 on 300.00
          {"return of an invoice of a delivery note, half paid",
           {{"FFA 9513", 61, at(11, 13), {{1000, 21}}, {"AVZ 9513"}, 0, 0, "D", true},
            {"AVZ 9513", 55, at(11, 4), {{1000, 21}}, {}, 0, 0, "D", true},
            {"PL 9513", 102, at(11, 24), {}, {"FFA 9513"}, 605},
            {"FFR 9513", 62, at(12, 8), {{200, 21}}, {"FFA 9513"}, 0, 0, "D", true},
            {"PL 9514", 102, at(12, 18), {}, {"FFA 9513"}, 363}},
           "61 4428 210.00 | 61 4428 0.00: 105.00 on 500.00 | 63.00 on 300.00"},
          // an advance invoice of 600.00 + 126.00 paid in full in November: 126.00 on 600.00
          {"advance invoice, paid", {{"FAV 9504", 85, at(11, 7), {{600, 21}}, {}}, {"PL 9504", 102, at(11, 25), {}, {"FAV 9504"}, 726}},
           "85 4428 126.00: 126.00 on 600.00 | 0.00 on 0.00"},
          // 1,000.00 + 210.00 paid 121.00 EUR at 5.0000 = 605.00 lei in November: 605 x 210 / 1,210 = 105.00 on
          // 500.00; its storno of -1,000.00 - 210.00 in December (the advance taken back) lowers it to 0, below
          // the 605.00 paid: 105.00 taken back on 500.00, its 210.00 off 4428
          {"advance invoice paid half in EUR, then taken back",
           {{"FAV 9505", 85, at(11, 8), {{1000, 21}}, {}}, {"PL 9505", 102, at(11, 26), {}, {"FAV 9505"}, 605, 121},
            {"FAS 9505", 85, at(12, 3), {{-1000, 21}}, {"FAV 9505"}}},
           "85 4428 210.00: 105.00 on 500.00 | -105.00 on -500.00"},
          // 1,000.00 + 210.00 unpaid in November; the discount invoice of 200.00 + 42.00 in December takes 42.00 off
          // 4428 and lowers it to 968.00, which December's payment settles: 968 x 210 / 1,210 = 168.00 on 800.00
          {"discount on an unpaid invoice with VAT on collection",
           {{"FFC 9506", 59, at(11, 9), {{1000, 21}}, {}, 0, 0, "D", true}, {"FFD 9506", 83, at(12, 4), {{200, 21}}, {"FFC 9506"}},
            {"PL 9506", 102, at(12, 15), {}, {"FFC 9506"}, 968}},
           "84 4428 210.00: 0.00 on 0.00 | 168.00 on 800.00"},
          // paid 605.00 in November (105.00 on 500.00); the discount of 200.00 + 42.00 leaves 968.00, above what was
          // paid: nothing taken back, its 42.00 off the unpaid rest on 4428; December's 363.00 makes 63.00 on 300.00
          {"discount on a half-paid invoice with VAT on collection",
           {{"FFC 9507", 59, at(11, 11), {{1000, 21}}, {}, 0, 0, "D", true}, {"PL 9507", 102, at(11, 27), {}, {"FFC 9507"}, 605},
            {"FFD 9507", 83, at(12, 6), {{200, 21}}, {"FFC 9507"}}, {"PL 9508", 102, at(12, 16), {}, {"FFC 9507"}, 363}},
           "84 4428 210.00: 105.00 on 500.00 | 63.00 on 300.00"},
          // 500.00 + 105.00 paid in full in November; the discount of 100.00 + 21.00 leaves 484.00, 121.00 below
          // what was paid: 121 x 105 / 605 = 21.00 taken back on 100.00 in December
          {"discount on a paid invoice with VAT on collection",
           {{"FFC 9509", 59, at(11, 12), {{500, 21}}, {}, 0, 0, "D", true}, {"PL 9509", 102, at(11, 28), {}, {"FFC 9509"}, 605},
            {"FFD 9509", 83, at(12, 7), {{100, 21}}, {"FFC 9509"}}},
           "84 4428 105.00: 105.00 on 500.00 | -21.00 on -100.00"}});
  // a later discount received (202, "Discount ulterior") of 121.00 on the unpaid invoice of a delivery note FFA 9502:
  // 121 x 105 / 605 = 21.00 off 4428, the VAT not yet deductible, not off 4426 (art. 287 c), 304 (1) a)), in red
  c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie) VALUES ('DSC 9502', ?, "
             "'F00001', 121, 202, (SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = 'Discount ulterior'))",
             {at(12, 10)});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('DSC 9502', 'F00001', 'FFA 9502', 121)");
  scalar(c, "SELECT NrNote FROM CorectiiNc(?, ?, 1, ?)", {at(12, 1), at(12, 31), at(12, 31)});
  EXPECT_EQ(testing_db::rows(c, "SELECT h.Storno, l.Cont, l.Debit FROM zConta_CapInregistrari h JOIN zContaLinii_I l "
                                "ON l.Document = h.IdDocument WHERE h.Sursa = 'DSC 9502' AND l.Cont LIKE '442%'")
                .toStdString(),
            "1 4428 21.00");
  // November: 210.00 + 105.00 + 126.00 + 105.00 + 105.00 + 105.00 = 756.00 deductible, all of it by InchidereRate
  // (no 4426 at the invoices); 4428 takes the delivery notes' 210.00 + 105.00 + 110.00 + 210.00 and the invoices'
  // 126.00 + 210.00 + 210.00 + 210.00 + 105.00 (the 61s' VAT on 4428 either side) less the 756.00: 740.00; P4
  // lists the nine invoices, 210.00 + 105.00 + 110.00 + 210.00 + 126.00 + 210.00 + 210.00 + 210.00 + 105.00 =
  // 1,496.00.
  // December: 110.00 + 63.00 - 105.00 + 168.00 + 63.00 - 21.00 = 278.00; 4428 gives the storno's 210.00 and the
  // discounts' 42.00 + 42.00 + 21.00, the later discount's 21.00 and the 278.00: -614.00, so over both months it
  // keeps only the unpaid 61's 105.00 less its discount's 21.00 and the returned goods' 42.00; P4 lists the return,
  // the storno and the discounts, -42.00 - 210.00 - 105.00 = -357.00; the journal's payments, the return's
  // regularisations of deducted VAT and rd. 35 the same as 4426 each month
  EXPECT_EQ(movedOnCollection(c, 11, nov0), "756.00 756.00 740.00 1496.00 756.00 756.00 756.00");
  EXPECT_EQ(movedOnCollection(c, 12, dec0), "278.00 278.00 -614.00 -357.00 278.00 278.00 278.00");
  c->RollbackTrans();
  putOnCollection(false);
}

// A company on VAT on collection issues its invoices with VAT on collection (Fiscal Code art. 282 (3)-(5)), read at
// the invoice's date: an invoice 9 saved for a client in Romania by plain SQL as the program's role, on a day the
// company applies the system, is stored as a 74, as the window makes it, also when a 74 is changed back to 9, a 9
// moved to such a client or its date moved into the period; a day before the period or after its end (the company
// left the system at the end of the fiscal period after the one in which it passed the ceiling, art. 282 (3) b): a
// month, or a quarter for a quarterly company) keeps the 9, and an invoice 74 issued in the period keeps its VAT on
// collection after the end (art. 282 (8)-(9)). A supply outside the system (art. 282 (6)), an invoice to a client
// identified for VAT in another member state or to one outside the EU, is a 9, also when written as a 74, by any
// company. Only a company in the register applies the system (art. 282 (3)-(5)): a 74 written, or a 9 changed to a
// 74, on a day the company is not on it (off, before its period, after its end, before it enters on a quarter's
// first day) is stored as the 9 it is; a storno written as a 74 keeps it after the period, as it adjusts an invoice
// issued on the system (art. 287), unless to a client abroad. A supplier's invoice (59) is one with VAT on collection (84) on the days the
// company applies the system.
TEST(MonthNotesAsTheProgram, ACompanyOnCollectionIssuesItsInvoicesWithVatOnCollection) {
  enum Status { Off, On, Leaving, LeavingQuarterly, Entering };
  struct Case {
    const char* what;
    Status status;  // Leaving: on from 1 February to 31 October; LeavingQuarterly: from 1 January to 30 September;
                    // Entering: a quarterly company on the system from 1 October
    int ec;
    const char* client;  // C00001 in Romania, CUE01 in Germany (DE...), CXT01 outside the EU (CH...); F: a supplier's
    QDateTime date;
    const char* then;  // an update of the stored row (Y: the year), or nullptr
    int stored;
    bool storno = false;  // its values negative
  } const cases[] = {
      {"on, invoice 9 to a client in Romania", On, 9, "C00001", at(12, 5), nullptr, 74},
      {"on, invoice 74 to a client in Romania", On, 74, "C00001", at(12, 5), nullptr, 74},
      {"on, invoice 9 to an EU client (intra-Community supply)", On, 9, "CUE01", at(12, 5), nullptr, 9},
      {"on, invoice 74 to an EU client (intra-Community supply)", On, 74, "CUE01", at(12, 5), nullptr, 9},
      {"on, invoice 9 to a client outside the EU (export)", On, 9, "CXT01", at(12, 5), nullptr, 9},
      {"on, invoice 74 to a client outside the EU (export)", On, 74, "CXT01", at(12, 5), nullptr, 9},
      {"on, a 74 changed back to 9", On, 74, "C00001", at(12, 5), "EC = 9", 74},
      {"on, an EU client's 9 moved to a client in Romania", On, 9, "CUE01", at(12, 5), "Client = 'C00001'", 74},
      {"on, a 74 moved to an EU client", On, 74, "C00001", at(12, 5), "Client = 'CUE01'", 9},
      {"on, supplier's invoice 59", On, 59, "F", at(12, 5), nullptr, 84},
      {"off, invoice 9 to a client in Romania", Off, 9, "C00001", at(12, 5), nullptr, 9},
      {"off, invoice 9 to an EU client", Off, 9, "CUE01", at(12, 5), nullptr, 9},
      {"off, invoice 74 to an EU client", Off, 74, "CUE01", at(12, 5), nullptr, 9},
      {"off, supplier's invoice 59", Off, 59, "F", at(12, 5), nullptr, 59},
      {"off, invoice 74 to a client in Romania", Off, 74, "C00001", at(12, 5), nullptr, 9},
      {"off, a 9 changed to 74", Off, 9, "C00001", at(12, 5), "EC = 74", 9},
      {"off, a 9 of an EU client changed to 74 and moved to Romania", Off, 9, "CUE01", at(12, 5), "EC = 74, Client = 'C00001'", 9},
      {"leaving, invoice 9 before the period", Leaving, 9, "C00001", at(1, 20), nullptr, 9},
      {"leaving, invoice 9 on its first day", Leaving, 9, "C00001", at(2, 1), nullptr, 74},
      {"leaving, invoice 9 on its last day", Leaving, 9, "C00001", at(10, 31), nullptr, 74},
      {"leaving, invoice 9 after its end", Leaving, 9, "C00001", at(11, 3), nullptr, 9},
      {"leaving, invoice 9 after its end, dated back into it", Leaving, 9, "C00001", at(11, 3), "[Data Documentului] = 'Y-10-20'", 74},
      {"leaving, invoice 74 of the period, its date corrected after the end", Leaving, 74, "C00001", at(10, 30),
       "[Data Documentului] = 'Y-11-02'", 74},
      {"leaving, invoice 9 after the end to an EU client", Leaving, 9, "CUE01", at(11, 3), nullptr, 9},
      {"leaving, invoice 74 before the period", Leaving, 74, "C00001", at(1, 20), nullptr, 9},
      {"leaving, invoice 74 on its first day", Leaving, 74, "C00001", at(2, 1), nullptr, 74},
      {"leaving, invoice 74 after its end", Leaving, 74, "C00001", at(11, 3), nullptr, 9},
      {"leaving, a 9 after its end changed to 74", Leaving, 9, "C00001", at(11, 3), "EC = 74", 9},
      {"leaving, invoice 74 after its end, dated back into it", Leaving, 74, "C00001", at(11, 3), "[Data Documentului] = 'Y-10-20'", 74},
      {"leaving, invoice 74 of the period moved to another client in Romania", Leaving, 74, "C00001", at(10, 30), "Client = 'C00003'", 74},
      {"leaving, supplier's invoice 59 in the period", Leaving, 59, "F", at(10, 20), nullptr, 84},
      {"leaving, supplier's invoice 59 after its end", Leaving, 59, "F", at(11, 3), nullptr, 59},
      {"quarterly, invoice 9 in the quarter after the one passing the ceiling", LeavingQuarterly, 9, "C00001", at(9, 30), nullptr, 74},
      {"quarterly, invoice 9 in the quarter after", LeavingQuarterly, 9, "C00001", at(10, 1), nullptr, 9},
      {"quarterly, invoice 74 in the quarter after", LeavingQuarterly, 74, "C00001", at(10, 1), nullptr, 9},
      {"quarterly, invoice 74 on the period's last day", LeavingQuarterly, 74, "C00001", at(9, 30), nullptr, 74},
      {"entering on a quarter's first day, invoice 74 the day before", Entering, 74, "C00001", at(9, 30), nullptr, 9},
      {"entering on a quarter's first day, invoice 74 that day", Entering, 74, "C00001", at(10, 1), nullptr, 74},
      {"entering on a quarter's first day, invoice 9 that day", Entering, 9, "C00001", at(10, 1), nullptr, 74},
      {"entering on a quarter's first day, invoice 74 that day to a client outside the EU", Entering, 74, "CXT01", at(10, 1), nullptr, 9},
      {"off after the demo's period, the storno of one of its invoices 74", Off, 74, "C00001", at(12, 5), nullptr, 74, true},
      {"leaving, the storno of an invoice 74 after the end", Leaving, 74, "C00001", at(11, 3), nullptr, 74, true},
      {"leaving, a storno written as 74 to an EU client after the end", Leaving, 74, "CUE01", at(11, 3), nullptr, 9, true},
  };
  ado::Connection* c = demoAsTheProgram();
  for (Status status : {Off, On, Leaving, LeavingQuarterly, Entering}) {
    if (status != Off) {  // Off comes first, in demoAsTheProgram's transaction
      if (status == On) beginOnCollection(c);
      if (status == Leaving) beginOnCollection(c, at(2, 1), at(10, 31));
      if (status == LeavingQuarterly) beginOnCollection(c, at(1, 1), at(9, 30), "T");
      if (status == Entering) beginOnCollection(c, at(10, 1), QVariant(), "T");
    }
    c->Execute("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Categorie Client], [Cod Fiscal]) VALUES "
               "('CUE01', 'Kunde „Müller” GmbH', 'INTERNI', 'DE123456789'), ('CXT01', 'Kunde „Zürich” AG', 'INTERNI', 'CHE123456789')");
    int n = 0;
    for (const Case& k : cases) {
      if (k.status != status) continue;
      const QString doc = QStringLiteral("FTK 96%1").arg(++n, 2, 10, QLatin1Char('0'));
      const bool purchase = QLatin1String(k.client) == QLatin1String("F");
      if (purchase)
        c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
                   "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00001', 'Furnizor', 1, 0, 100, 21, 0)",
                   {doc, k.ec, k.date});
      else
        c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
                   "[Valoare TVA], Accize) VALUES (?, ?, ?, ?, 'Client', 1, ?, ?, 0)",
                   {doc, k.ec, k.date, k.client, k.storno ? -100 : 100, k.storno ? -21 : 21});
      const QString table = purchase ? QStringLiteral("CapDocInt") : QStringLiteral("Cap_IESIRI");
      if (k.then)
        c->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE Document = ?").arg(table, QString::fromLatin1(k.then).replace("'Y-", QStringLiteral("'%1-").arg(kYear))),
                   {doc});
      EXPECT_EQ(scalar(c, QStringLiteral("SELECT EC FROM %1 WHERE Document = ?").arg(table), {doc}).toInt(), k.stored) << k.what;
    }
    c->RollbackTrans();
  }
  putOnCollection(false);
}

// Who books the VAT on collection: the month's InchidereRate note alone. Over the demo's year, with December's
// untidy settlements added (the company on the system from 1 December: a collection split over two invoices 74, a
// second collection of the first, a payment of a purchase invoice 84 in two parts, one of them in EUR), after
// December's run as the month-end window makes it (transfers, then the VAT note): no receipt's or payment's note
// touches 4428; each month the note's 4427 (4426) is the sales (purchase) journal's exigible VAT and the return's
// regularisation; 4428's balance at the year's end is what the journals and the delivery notes leave not yet due.
TEST_F(MonthNotes, VatOnCollectionIsBookedOnceAndTheJournalsReturnAndLedgerAgree) {
  OnCollectionFrom onCollection(12);
  const QString service = first("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'");
  const QString goods = first("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'MARFA'");
  sale("FTI 9101", 74, at(12, 2), 2345.67, 445.68, 0);
  saleLine("FTI 9101", 1, service, 1, 2345.67);
  sale("FTI 9102", 74, at(12, 2), 100, 19, 0);
  saleLine("FTI 9102", 1, goods, 4, 25);
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
             "CursValutar, Explicatie) VALUES ('CH 9101', 'OP 11', ?, 112, 'C00001', '11', 1119, 1119, 'ROL', 1, 'Încasare „FTI 9101”'), "
             "('CH 9102', 'CHIT 12', ?, 111, 'C00001', '1', 0.01, 0.01, 'ROL', 1, 'Rest de un ban')",
             {at(12, 9), at(12, 30)});
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES "
             "('CH 9101', 'C00001', 'FTI 9101', 1000), ('CH 9101', 'C00001', 'FTI 9102', 119), "
             "('CH 9102', 'C00001', 'FTI 9101', 0.01)");
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES ('FF 84/91', 84, ?, 'F00001', 'Furnizor „Ghiță”', 1, 'D', 999.99, 190, 0)",
             {at(12, 3)});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES ('FF 84/91', 1, ?, 3, 333.33, 0, 19, 0)",
             {goods});
  c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, "
             "Explicatie) VALUES ('PL 9101', 'OP 13', ?, 102, 'F00001', '11', 600, 600, 'ROL', 1, 'Plată parțială'), "
             "('PL 9102', 'OP 14', ?, 102, 'F00001', '11', 100, 20.1, 'EUR', 4.9752, 'Plată în EUR')",
             {at(12, 11), at(12, 11)});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES "
             "('PL 9101', 'F00001', 'FF 84/91', 600), ('PL 9102', 'F00001', 'FF 84/91', 100)");
  // December as the month-end window runs it
  for (const char* t : {"Vanzari", "Cumparari", "PlatiNc", "IncasariNc", "CorectiiNc"})
    scalar(c, QStringLiteral("SELECT NrNote FROM %1(?, ?, 1, ?)").arg(t), {at(12, 1), at(12, 31), at(12, 31)});
  run(c, "InchidereRate");

  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                      "WHERE h.Procedura IN ('IncasariNc', 'PlatiNc') AND l.Cont LIKE '4428%'")
                .toInt(),
            0);
  // the lei the return declares: halves away from zero
  const auto lei = [](double v) { return QString::number(std::round(v)); };
  const auto booked = [&](int m, const QString& account) {
    return scalar(c, "SELECT coalesce(sum(l.Debit - l.Credit), 0) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                     "h.IdDocument = l.Document WHERE h.Procedura = 'InchidereRate' AND h.PerioadaDeLa = ? AND l.Cont = ?",
                  {at(m, 1), account})
        .toDouble();
  };
  QStringList want, got;
  double s5 = 0, s6 = 0, p4 = 0, p5 = 0;
  for (int m = 1; m <= 12; ++m) {
    const QDate from(kYear, m, 1), to = from.addMonths(1).addDays(-1);
    // the collections (payments) with what the stornos take back
    const double clients = journalVat(c, taxbooks::Journal::Sales, "S6", from, to) + journalVat(c, taxbooks::Journal::Sales, "S13", from, to);
    const double suppliers =
        journalVat(c, taxbooks::Journal::Purchases, "P5", from, to) + journalVat(c, taxbooks::Journal::Purchases, "P11", from, to);
    s5 += journalVat(c, taxbooks::Journal::Sales, "S5", from, to);
    p4 += journalVat(c, taxbooks::Journal::Purchases, "P4", from, to);
    s6 += clients, p5 += suppliers;
    c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT ?, TipCont, Cont FROM zConta_DecontTVA "
               "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = ?)",
               {m, m});
    ado::RecordsetPtr ret = c->Execute("SELECT CollectedRegularisationVat, DeductibleRegularisationVat FROM DecontTVA(?, ?)", {kYear, m});
    // the return's regularisations of collected VAT hold the VAT charged in reverse too (an intra-Community
    // acquisition, its return less; an import under deferment): Fiscal Code art. 307 (2), 326
    const double reverse = scalar(c, "SELECT coalesce(sum(CASE WHEN EC = 88 THEN -1 ELSE 1 END * [Valoare TVA]), 0) FROM CapDocIntE "
                                     "WHERE (EC IN (87, 88) OR (EC = 63 AND CAST(DinData AS date) <> CAST([Data Documentului] AS date))) "
                                     "AND MONTH([Data Documentului]) = ?",
                                  {m})
                               .toDouble();
    // (the VAT of a supplier's delivery notes that an invoice of them (61, 62) makes deductible, 4426 = 4428, is a
    // purchase of the invoice's month, page 1's as the form's rd. 24 / 25, never a regularisation; a client's
    // delivery note owes its VAT at the delivery (4427), among the taxable supplies)
    // (the return's regularisations of deducted VAT also take off the VAT a note puts on 635 beside 4426: the car's
    // upkeep typed as one note with its part not deductible, 611 + 4426 + 635 = 542, Fiscal Code art. 298 (1))
    const double expensed = scalar(c, "SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)), 0) "
                                      "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                      "WHERE LEFT(l.Cont, 3) = '635' AND h.DataDocument >= ? AND h.DataDocument < ? AND EXISTS "
                                      "(SELECT 1 FROM zContaLinii_I x WHERE x.Document = h.IdDocument AND LEFT(x.Cont, 4) = '4426')",
                                   {from.startOfDay(), to.addDays(1).startOfDay()})
                                .toDouble();
    want << QStringLiteral("%1: %2 %3 %4 | %5 %5 %6")
                .arg(m)
                .arg(money(clients), money(clients), lei(clients + reverse), money(suppliers),
                     lei(suppliers - expensed));
    got << QStringLiteral("%1: %2 %3 %4 | %5 %6 %7")
               .arg(m)
               .arg(money(clients), money(-booked(m, "4427")), QString::number(ret->fields()[0].Value().toLongLong()),
                    money(suppliers), money(booked(m, "4426")), QString::number(ret->fields()[1].Value().toLongLong()));
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // 1000 * 445.68 / 2791.35 = 159.66 and 0.01 of it 0.00, FTI 9102's 119 collected in full its 19.00, with the demo's
  // DMT 1 of 12 March collected on 19 December, 45,699.88 * 21 / 121 = 7,931.38; 600 and 100 of 1189.99 carry 95.80
  // and 15.97
  EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Sales, "S6")), "8110.04");
  EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Purchases, "P5")), "111.77");

  // 4428 holds what is not due yet: the invoices' VAT less what their settlements made due, and the VAT of the
  // suppliers' delivery notes no invoice names yet (returns lowering it), on its debit; a client's delivery note
  // owes its VAT at once. An invoice of a supplier's delivery notes takes off exactly what the notes it names put
  // there (each note's VAT rounded on its own, not the invoice's); one that names none, its own VAT.
  const double notes = scalar(c, "SELECT sum((Debit - Credit) * CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END) FROM zContaLinii_I l "
                                 "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = '4428' "
                                 "AND h.DataDocument < ?",
                              {at(12, 31).addDays(1)})
                           .toDouble();
  auto notYetInvoiced = [&](const char* table, const char* noteKinds, const char* invoiceKinds, const char* minus) {
    const QString named = QStringLiteral("(SELECT r.DocP FROM RelatedF r JOIN %1 f ON f.Document = r.DocT WHERE f.EC IN (%2))")
                              .arg(table, invoiceKinds);
    const QString namesNone = QStringLiteral("NOT EXISTS (SELECT 1 FROM RelatedF r JOIN %1 n ON n.Document = r.DocP "
                                             "WHERE r.DocT = d.Document AND n.EC IN (%2))")
                                  .arg(table, noteKinds);
    return scalar(c, QStringLiteral("SELECT coalesce(sum(CASE WHEN d.EC IN (%4) THEN -abs(d.[Valoare TVA]) ELSE abs(d.[Valoare TVA]) END), 0) "
                                    "FROM %1 d WHERE (d.EC IN (%2) AND d.Document NOT IN %5) OR (d.EC IN (%3) AND %6)")
                         .arg(table, noteKinds, invoiceKinds, minus, named, namesNone))
        .toDouble();
  };
  const double deliveries = notYetInvoiced("CapDocInt", "55, 56, 57, 58, 80, 81", "61, 62", "56, 58, 61, 81");
  ASSERT_GT(s6, 0);
  ASSERT_GT(p5, 0);
  EXPECT_EQ(money(notes).toStdString(), money((p4 - p5) - (s5 - s6) + deliveries).toStdString());
}

// The demo's month notes are the month-end functions' own: for every month of its year the discharge moves the
// stock accounts by what justdesc lists, and the advance invoices' notes move 472 and 471 by the month's Avans parts.
TEST_F(MonthNotes, TheDemosMonthNotesAreTheFunctions) {
  QStringList want, got;
  for (int m = 1; m <= 12; ++m) {
    const QVariantList month{at(m, 1), at(m, 1).addMonths(1).addDays(-1)};
    const auto moved = [&](const QString& procedura, const QString& accounts) {
      return money(scalar(c, QStringLiteral("SELECT coalesce(sum(l.Credit - l.Debit), 0) FROM zContaLinii_I l "
                                            "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                                            "WHERE h.Procedura = '%1' AND h.PerioadaDeLa = ? AND l.Cont IN (%2) "
                                            "AND left(h.ExplicatieDoc, 19) <> 'Diferente inventar '")
                                 .arg(procedura, accounts),
                          {at(m, 1)})
                       .toDouble());
    };
    // the goods received on consignment (8033) are off the balance sheet: no note
    const QString stock = "SELECT DISTINCT btrim(split_part(Conturi, '=', 2)) FROM justdesc(" + QString::number(m) + ")";
    want << QStringLiteral("%1: %2 | %3 | %4")
                .arg(m)
                .arg(money(scalar(c, "SELECT coalesce(sum(Valoare), 0) FROM justdesc(?) WHERE left(btrim(split_part(Conturi, '=', 2)), 1) <> '8'",
                                  {m}).toDouble()),
                     money(-scalar(c, "SELECT coalesce(sum(Net), 0) FROM Avans(?, ?, 0)", month).toDouble()),
                     money(scalar(c, "SELECT coalesce(sum(Net), 0) FROM Avans(?, ?, 1)", month).toDouble()));
    got << QStringLiteral("%1: %2 | %3 | %4")
               .arg(m)
               .arg(moved("Descarcare", stock), moved("InchidereAvansuri", "'472'"), moved("InchidereAvansuri", "'471'"));
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // the year had notes of each
  EXPECT_EQ(scalar(c, "SELECT count(DISTINCT Procedura) FROM zConta_CapInregistrari WHERE Procedura IN "
                      "('Descarcare', 'InchidereAvansuri', 'InchidereRate')")
                .toInt(),
            3);
}

// Stock movements that come with no goods or with no document note, each booked once by its rule, on an untidy
// December: a supplier's credit note 83 (goods, a raw material and transport; no goods move) lowers the expense
// accounts, never the stock account; the month's discharge run books an
// inventory with a surplus of goods at its price, a shortage of other goods and one of a raw material at the
// month's price, an other receipt "Plus la inventar" (its kind names a stock account: the type's expense account)
// and a donation (its kind's own account, 7582). The goods' surplus and shortage are booked apart, 371 = 607 and
// 607 = 371, never netted (OMFP 2861/2009, pt. 40: a shortage may be set against a surplus only for sorts that may
// be confused, which the program does not keep). After the run each stock account is as far from the stock balance
// as before.
TEST_F(MonthNotes, StockMovementsAreBookedOnceByTheirRule) {
  const auto gap = [&] {
    c->Execute("SELECT RefaStatisticiDinCoada()");
    return testing_db::rows(
        c, "SELECT b.Cont, round(coalesce((SELECT sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) "
           "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = b.Cont), 0) - b.v, 2) "
           "FROM (SELECT TipRaport AS Cont, sum(SfVal) AS v FROM balantastocuri(12, '%', -1, '%', '%', '%', '%', -1, 0, 1) "
           "WHERE TipRaport IN ('301', '371') GROUP BY 1) b ORDER BY 1");
  };
  const QString before = gap();
  const QDateTime d = at(12, 19);
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], [Data Platii], Furnizor, [Denumire Furnizor], "
             "Depozit, [Valoare Neta], [Valoare TVA], Accize, Transferat) VALUES "
             "('NC 7/„Mureș”', 83, ?, NULL, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 51.5, 10.82, 0, 'D')",
             {d});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) VALUES "
             "('NC 7/„Mureș”', 1, 'ALI00013', 3, 10, 10, 21, 0), ('NC 7/„Mureș”', 2, 'MAT00006', 0.5, 25, 0, 21, 0), "
             "('NC 7/„Mureș”', 3, 'SER00048', 1, 12, 0, 21, 0)");
  c->Execute("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit], [Total Stoc], "
             "[Diferente Plus], [Diferente Minus], Validat, EC) VALUES (9901, ?, 1, 'Depozitul central „Nord”', 0, 25, 0, 1, 0)",
             {d});
  // coffee of the goods' type, 4 received on the 19th at 12,50 (its only stock of December, an average of 12,50),
  // 1,5 of them missing at the count: 1,5 x 12,50 = 18,75
  c->Execute("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Unitate De Vanzare], TVA) VALUES "
             "('CAFEA-PROBA', 'Cafea boabe „Brâncoveni” ambalată în pungă de 1 kg', 'MARFA', 'kg', 21)");
  c->Execute("INSERT INTO [Cap INTRARI] (IdDocument, [Tip Document], Document, [Data Intrare Gestiune], Depozit, Furnizor) "
             "VALUES (99011, 'F', 'NIR 099011', ?, 1, 'F00004')",
             {d});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) VALUES "
             "(99011, 1, 'CAFEA-PROBA', 4, 12.5, 21)");
  c->Execute("INSERT INTO LiniiInv (Document, Crt, [Cod Produs], StocFaptic, [Stoc Scriptic], Diferente, Pret) VALUES "
             "(9901, 1, 'ALI00013', 12.5, 10, 2.5, 10), (9901, 2, 'MAT00006', 0, 1, -1, 0), "
             "(9901, 3, 'CAFEA-PROBA', 2.5, 4, -1.5, 0)");
  c->Execute("INSERT INTO CapBonConsum (IdBonConsum, Data, [Tip Bon Consum], EC, Depozit, [Descriere Depozit], Valoare, Validat) "
             "VALUES (9901, ?, 2, 2, 1, 'Depozitul central „Nord”', 7.77, 1), (9902, ?, 1, 2, 1, NULL, 40, 1)",
             {d, d});
  c->Execute("INSERT INTO LiniiBonC (Document, Crt, [Cod Produs], Cantitatea, Pret) VALUES "
             "(9901, 1, 'ALI00013', 1, 7.77), (9902, 1, 'ALI00013', 4, 10)");
  c->Execute("SELECT RefaStatisticiDinCoada()");
  const double shortage = scalar(c, "SELECT PretDescarcare FROM StatisticaProduse WHERE Luna = 12 AND IdDepozit = 1 "
                                    "AND [Cod Produs] = 'MAT00006'").toDouble();
  ASSERT_GT(shortage, 0);

  scalar(c, "SELECT NrNote FROM Cumparari(?, ?, 1, NULL)", {d, d});
  run(c, "Descarcare");
  struct Case {
    const char* what;
    QString sql;
    QString want;
  } cases[] = {
      {"credit note 83: the expenses, never 371",
       "SELECT h.Storno, l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
       "WHERE h.Procedura = 'Cumparari' AND h.Sursa = 'NC 7/„Mureș”' ORDER BY l.Crt",
       "1 4426 10.82 0.00 | 1 601 12.50 0.00 | 1 607 27.00 0.00 | 1 624 12.00 0.00 | 1 401.1 0.00 62.32"},
      // 371: the demo's own other receipts of December 224,00, the surplus 2,5 x 10,00 = 25,00, the voucher 7,77 and
      // the donation 40,00 in; the coffee's 18,75 out in a note of its own (netted, 371 would take 278,02 and 607
      // give 238,02)
      {"inventory and other receipts: one note per stock account and direction",
       "SELECT chr(CAST(64 + dense_rank() OVER (ORDER BY h.IdDocument) AS integer)), l.Cont, l.Debit, l.Credit FROM zContaLinii_I l "
       "JOIN zConta_CapInregistrari h "
       "ON h.IdDocument = l.Document WHERE h.Procedura = 'Descarcare' AND h.PerioadaDeLa = ? "
       "AND left(h.ExplicatieDoc, 19) = 'Diferente inventar ' ORDER BY h.IdDocument, l.Crt",
       QStringLiteral("A 601 %1 0.00 | A 301 0.00 %1 | B 371 %2 0.00 | B 607 0.00 %3 | B 7582 0.00 40.00 | C 607 18.75 0.00 | "
                      "C 371 0.00 18.75")
           .arg(money(shortage), money(224 + 25 + 7.77 + 40), money(224 + 25 + 7.77))},
  };
  for (const Case& k : cases)
    EXPECT_EQ((k.what + QStringLiteral(": ") + testing_db::rows(c, k.sql, k.sql.contains('?') ? QVariantList{at(12, 1)} : QVariantList{}))
                  .toStdString(),
              (k.what + QStringLiteral(": ") + k.want).toStdString());
  EXPECT_EQ(gap(), before);
}

// Goods a count finds missing without justification have their deducted VAT adjusted (Fiscal Code, Law 227/2015,
// art. 304 (1) c)): the month's discharge books 635 = 4426 at the goods' rates and the return declares it among the
// regularisations of deducted VAT (rd. 33), negative; a justified shortage (art. 304 (2)) and a surplus adjust
// nothing. A line written without its mark is not justified. One count of December on goods of the goods' type (371,
// 607), each received on the 19th at its price (its only stock of the month, so the month's average is that price):
// - coffee 21 %: 4 at 12,50, counted 2,5: 1,5 x 12,50 = 18,75 missing, VAT 18,75 x 21 % = 3,9375 -> 3,94;
// - tea 21 %: 8 at 12,50, counted 1,5: 6,5 x 12,50 = 81,25 missing; with the coffee 100,00 at 21 % -> 21,00;
// - honey 11 %: 2 at 100,00, counted 1: 100,00 missing -> 11,00;
// - sugar 21 %: 3 at 5,00, counted 1: 2 x 5,00 = 10,00 missing, justified;
// - salt 21 %: 1 at 4,00, counted 2: a surplus of 4,00, marked not justified (a surplus adjusts no deduction).
TEST_F(MonthNotes, GoodsMissingWithoutJustificationHaveTheirDeductedVatAdjusted) {
  const QDateTime d = at(12, 19);
  c->Execute("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Unitate De Vanzare], TVA) VALUES "
             "('CAFEA-PROBA', 'Cafea boabe „Brâncoveni”', 'MARFA', 'kg', 21), ('CEAI-PROBA', 'Ceai de tei „Sâmbăta”', 'MARFA', 'kg', 21), "
             "('MIERE-PROBA', 'Miere de salcâm', 'MARFA', 'kg', 11), ('ZAHAR-PROBA', 'Zahăr tos', 'MARFA', 'kg', 21), "
             "('SARE-PROBA', 'Sare gemă', 'MARFA', 'kg', 21)");
  c->Execute("INSERT INTO [Cap INTRARI] (IdDocument, [Tip Document], Document, [Data Intrare Gestiune], Depozit, Furnizor) "
             "VALUES (99011, 'F', 'NIR 099011', ?, 1, 'F00004')",
             {d});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) VALUES "
             "(99011, 1, 'CAFEA-PROBA', 4, 12.5, 21), (99011, 2, 'CEAI-PROBA', 8, 12.5, 21), (99011, 3, 'MIERE-PROBA', 2, 100, 11), "
             "(99011, 4, 'ZAHAR-PROBA', 3, 5, 21), (99011, 5, 'SARE-PROBA', 1, 4, 21)");
  c->Execute("SELECT RefaStatisticiDinCoada()");
  scalar(c, "SELECT NrNote FROM Cumparari(?, ?, 1, NULL)", {d, d});
  // the form's rows of the regularisations and the adjustments of deducted VAT, and the total deducted
  const QString form =
      QStringLiteral("SELECT rand, baza, tva FROM DecontTVARanduri(%1, 12) WHERE rand IN ('33', '34', '35')").arg(kYear);
  run(c, "Descarcare");
  const QString before = testing_db::rows(c, form);
  const QStringList parts = before.split(" | ");
  ASSERT_EQ(parts.size(), 2) << before.toStdString();
  const qint64 deducted = parts[1].split(' ').last().toLongLong();

  c->Execute("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit], [Total Stoc], "
             "[Diferente Plus], [Diferente Minus], Validat, EC) VALUES (9901, ?, 1, 'Depozitul central „Nord”', 0, 4, 0, 1, 0)",
             {d});
  c->Execute("INSERT INTO LiniiInv (Document, Crt, [Cod Produs], StocFaptic, [Stoc Scriptic], Diferente, Pret) VALUES "
             "(9901, 1, 'CAFEA-PROBA', 2.5, 4, -1.5, 0), (9901, 2, 'CEAI-PROBA', 1.5, 8, -6.5, 0), "
             "(9901, 3, 'MIERE-PROBA', 1, 2, -1, 0), (9901, 4, 'ZAHAR-PROBA', 1, 3, -2, 0), (9901, 5, 'SARE-PROBA', 2, 1, 1, 0)");
  EXPECT_EQ(testing_db::rows(c, "SELECT max(Justificat) FROM LiniiInv WHERE Document = 9901"), "0");
  c->Execute("SELECT RefaStatisticiDinCoada()");

  const QString adjusted = "SELECT cota, baza, tva FROM AjustareTvaLipsuri(12) ORDER BY cota";
  const QString note = "SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
                       "WHERE h.Procedura = 'Descarcare' AND h.ExplicatieDoc LIKE 'Ajustare TVA%' ORDER BY l.Crt";
  // rd. 33 as before, rd. 34 the adjustment, rd. 35 lower by it
  const auto adjustedBy = [&](const char* row34, int vat) {
    return parts[0] + " | 34 " + row34 + " | 35  " + QString::number(deducted - vat);  // rd. 35 has no base
  };
  const struct {
    const char* what;
    const char* justified;  // the lines whose shortage is justified
    QString adjusted, note, form;
  } cases[] = {
      {"every shortage justified", "1, 2, 3, 4", "", "", before},
      // rd. 34 "Ajustari conform pro-rata / ajustari de taxa": -18,75 -> -19 and -3,94 -> -4
      {"the coffee alone not justified: 3,94", "2, 3, 4", "21.00 18.75 3.94", "635 3.94 0.00 | 4426 0.00 3.94", adjustedBy("-19 -4", 4)},
      // rd. 34 the bases 100,00 + 100,00 and the VAT 21,00 + 11,00, negative
      {"coffee, tea and honey not justified", "4", "11.00 100.00 11.00 | 21.00 100.00 21.00", "635 32.00 0.00 | 4426 0.00 32.00",
       adjustedBy("-200 -32", 32)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->Execute(QStringLiteral("UPDATE LiniiInv SET Justificat = CASE WHEN Crt IN (%1) THEN 1 ELSE 0 END WHERE Document = 9901").arg(k.justified));
    run(c, "Descarcare");
    EXPECT_EQ(testing_db::rows(c, adjusted), k.adjusted);
    EXPECT_EQ(testing_db::rows(c, note), k.note);
    if (!k.form.isEmpty()) EXPECT_EQ(testing_db::rows(c, form), k.form);
  }
  // A mark changed after the run is a save the month's validation sets against the discharge.
  c->Execute("UPDATE LiniiInv SET Justificat = 1 WHERE Document = 9901 AND Crt = 1");
  EXPECT_EQ(testing_db::rows(c, "SELECT Document FROM RulariNeactualizate(CAST(? AS date), CAST(? AS date), 'glo') WHERE Procedura = 'Descarcare'",
                             {at(12, 1), at(12, 31)}),
            "inventarul 9901");
}

// A return to the supplier and the rounding of the discharge, on goods of a type of their own (371, 607) in the
// central depot in December, worked by hand:
// - ULEI: receipts of 10 at 10,00 and 20 at 13,00 (100,00 + 260,00 = 360,00), so the month's weighted average cost
//   is 360,00 / 30 = 12,00. The invoice of the second receipt's goods is returned for 5 at 13,00: 65,00 + 21 % VAT
//   13,65 = 78,65 owed back by the supplier. The return leaves the stock at the average, 5 x 12,00 = 60,00 (OMFP
//   1802/2014 pt. 96: goods leave stock at their weighted average cost), so the average after it is still
//   (360,00 - 60,00) / 25 = 12,00 and the 25 left are worth 300,00. The return's note takes back 401.1 (a home
//   supplier) 78,65 against 4426 13,65 and the expense 607 65,00; the discharge books 607 = 371 60,00: 371 holds
//   360,00 - 60,00 = 300,00, the stock's value, and 607 keeps -5,00, the price difference (had the note credited
//   371 at the price, 371 would stand 5,00 below the stock).
// - ZAHAR: receipts of 1 at 10,00 and 2 at 10,01 (30,02 lei, an average of 10,006667), sold one by one on three
//   invoice lines: each line is discharged at 10,01 to the ban, 30,03 in all, for goods that cost 30,02. The
//   discharge's rounding line gives back the ban, 607 = 371 -0,01, so 371 ends at 0,00 with the stock.
TEST_F(MonthNotes, ReturnsToSuppliersAndRoundingLeaveTheStockAccountAtTheStockValue) {
  const QDateTime d3 = at(12, 3), d5 = at(12, 5), d10 = at(12, 10);
  c->Execute("INSERT INTO TipuriProduse ([Tip Produs], Fel, Cont, [Cont Cheltuiala], [Cont Venit]) VALUES ('MARFA PROBA', 0, '371', '607', '707')");
  c->Execute("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Unitate De Vanzare], TVA) VALUES "
             "('ULEI-PROBA', 'Ulei de floarea-soarelui „Bărăgan”', 'MARFA PROBA', 'kg', 21), ('ZAHAR-PROBA', 'Zahăr tos', 'MARFA PROBA', 'kg', 21)");
  c->Execute("INSERT INTO [Cap INTRARI] (IdDocument, [Tip Document], Document, [Data Intrare Gestiune], Depozit, Furnizor) VALUES "
             "(99001, 'F', 'NIR 099001', ?, 1, 'F00004'), (99002, 'F', 'NIR 099002', ?, 1, 'F00004')",
             {d3, d5});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) VALUES "
             "(99001, 1, 'ULEI-PROBA', 10, 10, 21), (99001, 2, 'ZAHAR-PROBA', 1, 10, 21), "
             "(99002, 1, 'ULEI-PROBA', 20, 13, 21), (99002, 2, 'ZAHAR-PROBA', 2, 10.01, 21)");
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
             "[Valoare TVA], Accize, Transferat) VALUES ('RF 7/„Mureș”', 60, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 65, 13.65, 0, 'D')",
             {d10});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) VALUES "
             "('RF 7/„Mureș”', 1, 'ULEI-PROBA', 5, 13, 0, 21, 0)");
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
             "[Valoare TVA], Accize) VALUES ('ZP 1', 9, ?, 'C00001', 'Client „Ionuț”', 1, 45, 9.45, 0)",
             {d10});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) VALUES "
             "('ZP 1', 1, 'ZAHAR-PROBA', 1, 15, 0, 21, 0), ('ZP 1', 2, 'ZAHAR-PROBA', 1, 15, 0, 21, 0), "
             "('ZP 1', 3, 'ZAHAR-PROBA', 1, 15, 0, 21, 0)");
  c->Execute("SELECT RefaStatisticiDinCoada()");
  scalar(c, "SELECT NrNote FROM Cumparari(?, ?, 1, NULL)", {at(12, 1), at(12, 31)});
  run(c, "Descarcare");
  const QString products = "('ULEI-PROBA', 'ZAHAR-PROBA')";
  expectShown(c, {
      {"the stock balance: opening, receipts, issues, closing",
       "SELECT Produs, SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
       "FROM balantastocuri(12, '%', -1, 'MARFA PROBA', '%', '%', '%', 1, 0, 0) ORDER BY Produs",
       "ULEI-PROBA 0 30 5 25 0 360 60 300 | ZAHAR-PROBA 0 3 3 0 0 30.02 30.02 0"},
      {"the average cost before and after the return",
       "SELECT [Cod Produs], PUMP FROM StatisticaProduse WHERE Luna = 12 AND IdDepozit = 1 AND [Cod Produs] IN " + products +
           " ORDER BY 1",
       "ULEI-PROBA 12 | ZAHAR-PROBA 10.006667"},
      {"the discharge's lines",
       "SELECT Tip, TipDoc, Conturi, Produs, Cant, PretU, Valoare FROM justdesc(12) WHERE Produs IN " + products +
           " OR Produs = 'MARFA PROBA' ORDER BY Tip, Produs, Valoare",
       "Retururi la furnizori Retur factura 607 = 371 ULEI-PROBA 5 12 60 | "
       "Rotunjire Diferenta de rotunjire 607 = 371 MARFA PROBA 0 0 -0.01 | "
       "Vanzari Factura 607 = 371 ZAHAR-PROBA 1 10.006667 10.01 | Vanzari Factura 607 = 371 ZAHAR-PROBA 1 10.006667 10.01 | "
       "Vanzari Factura 607 = 371 ZAHAR-PROBA 1 10.006667 10.01"},
      {"the return's note: the supplier, the VAT and the expense at the returned price",
       "SELECT h.Storno, l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
       "WHERE h.Procedura = 'Cumparari' AND h.Sursa = 'RF 7/„Mureș”' ORDER BY l.Crt",
       "1 4426 13.65 0 | 1 607 65 0 | 1 401.1 0 78.65"},
  });

  // 371 against the stock balance at the end of December: equal to the ban, the fixture's goods and the demo's
  EXPECT_EQ(gapOf371(c), "0.00");
  // statistics out of step with the documents (the oil's closing 24 instead of 25: 288,00 instead of 300,00): the
  // discharge's difference is no rounding, 12,00 - 0,01, and the run is refused, naming it
  c->Execute("UPDATE StatisticaProduse SET [Stoc Cantitativ] = 24 WHERE Luna = 12 AND IdDepozit = 1 AND [Cod Produs] = 'ULEI-PROBA'");
  EXPECT_EQ(error(c, "Descarcare"), "Descarcarea lunii Decembrie: balanta stocurilor difera de liniile descarcarii mai mult decat "
                                    "rotunjirea (tipul MARFA PROBA, contul 371: 11,99 lei); statistica produselor nu este la zi cu "
                                    "documentele.");
  c->Execute("UPDATE StatisticaProduse SET [Stoc Cantitativ] = 25 WHERE Luna = 12 AND IdDepozit = 1 AND [Cod Produs] = 'ULEI-PROBA'");
  // without the rule Retur the note credits the returned goods to 371 at their price, 65,00, besides the discharge
  c->Execute("DELETE FROM ConturiDocumente WHERE EC = 60 AND Rol = 'Retur'");
  scalar(c, "SELECT NrNote FROM Cumparari(?, ?, 1, NULL)", {at(12, 1), at(12, 31)});
  EXPECT_EQ(gapOf371(c), "-65.00");
}

// Returns to the supplier that the stock takes otherwise than at the discharge price, on goods of a type of their
// own (371, 607) in the central depot in December, worked by hand (VAT 21 %):
// - a receipt of 9 at 20,00 = 180,00 (371 + 4428 37,80 = 408 217,80);
// - a return invoice (60) of 4 at 30,00 = 120,00 + 25,20 VAT, whose goods leave the depot;
// - a storno of a return (60, quantity -1 at 30,00 = -30,00 - 6,30 VAT): the goods come back, and the stock takes
//   them as a receipt at their own price, 30,00. So the month's weighted average cost is (180,00 + 30,00) / 10 =
//   21,00, the return leaves at 4 x 21,00 = 84,00 and the 6 left are worth 126,00 (OMFP 1802/2014 pt. 96);
// - a return invoice of kind 86 of 2 at 20,00 = 40,00 + 8,40 VAT, which moves no stock.
// The discharge takes what the stock moves at the value the stock gives it: 607 = 371 84,00 for the return and
// -30,00 for its storno (at its price, as the stock: at the average, 21,00, the stock account would stand 9,00 off
// the stock, beyond any rounding), 54,00 in all. The returns' notes take their price off the expense, 607: 120,00
// - 30,00 + 40,00 = 130,00, with the VAT 25,20 - 6,30 + 8,40 = 27,30 and the supplier 401.1 157,30. So 371 moves
// by 180,00 - 54,00 = 126,00, the stock's value, and 607 by 54,00 - 130,00 = -76,00, the difference between the
// returns' price and the cost of the goods they moved; had the kind 86 credited 371, 371 would stand 40,00 below.
TEST_F(MonthNotes, ReturnsToSuppliersAreBookedAtTheValueTheStockGivesThem) {
  const auto balance = [&](const QString& account) {
    return scalar(c, "SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)), 0) "
                     "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = ?",
                  {account})
        .toDouble();
  };
  const auto book = [&] {
    scalar(c, "SELECT NrNote FROM Cumparari(?, ?, 1, NULL)", {at(12, 1), at(12, 31)});
    run(c, "Descarcare");
  };
  book();
  const double stock0 = balance("371"), expense0 = balance("607");

  c->Execute("INSERT INTO TipuriProduse ([Tip Produs], Fel, Cont, [Cont Cheltuiala], [Cont Venit]) VALUES ('MARFA RETUR', 0, '371', '607', '707')");
  c->Execute("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Unitate De Vanzare], TVA) VALUES "
             "('CAFEA-PROBA', 'Cafea măcinată „Șoimul” de la Târgu Jiu', 'MARFA RETUR', 'kg', 21)");
  c->Execute("INSERT INTO [Cap INTRARI] (IdDocument, [Tip Document], Document, [Data Intrare Gestiune], Depozit, Furnizor) VALUES "
             "(99011, 'F', 'NIR 099011', ?, 1, 'F00004')",
             {at(12, 5)});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) VALUES "
             "(99011, 1, 'CAFEA-PROBA', 9, 20, 21)");
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
             "[Valoare TVA], Accize, Transferat) VALUES "
             "('RF 11/„Olt”', 60, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 120, 25.2, 0, 'D'), "
             "('RF 12/„Olt”', 60, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, -30, -6.3, 0, 'D'), "
             "('RF 13/„Olt”', 86, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 40, 8.4, 0, 'D')",
             {at(12, 10), at(12, 12), at(12, 15)});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) VALUES "
             "('RF 11/„Olt”', 1, 'CAFEA-PROBA', 4, 30, 0, 21, 0), ('RF 12/„Olt”', 1, 'CAFEA-PROBA', -1, 30, 0, 21, 0), "
             "('RF 13/„Olt”', 1, 'CAFEA-PROBA', 2, 20, 0, 21, 0)");
  c->Execute("SELECT RefaStatisticiDinCoada()");
  book();
  expectShown(c, {
      {"the stock balance: opening, receipts, issues, closing",
       "SELECT Produs, SICant, IntrariCant, IesiriCant, SFCant, SIVal, IntrariVal, IesiriVal, SFVal "
       "FROM balantastocuri(12, '%', -1, 'MARFA RETUR', '%', '%', '%', 1, 0, 0)",
       "CAFEA-PROBA 0 10 4 6 0 210 84 126"},
      {"the discharge's lines: the return at the average, its storno at its price, no rounding",
       "SELECT Tip, TipDoc, Conturi, Cant, PretU, Valoare FROM justdesc(12) WHERE Produs IN ('CAFEA-PROBA', 'MARFA RETUR') "
       "ORDER BY Valoare",
       "Retururi la furnizori Retur factura 607 = 371 -1 30 -30 | Retururi la furnizori Retur factura 607 = 371 4 21 84"},
      {"the returns' notes, each account's balance",
       "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
       "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
       "AND h.Sursa LIKE 'RF 1_/„Olt”' GROUP BY l.Cont ORDER BY l.Cont",
       "401.1 157.3 | 4426 -27.3 | 607 -130"},
  });
  EXPECT_EQ(money(balance("371") - stock0).toStdString(), "126.00");
  EXPECT_EQ(money(balance("607") - expense0).toStdString(), "-76.00");
  EXPECT_EQ(gapOf371(c).toStdString(), "0.00");
  // without the rule Retur of kind 86 its note credits 371 at its price, though no goods left the depot
  c->Execute("DELETE FROM ConturiDocumente WHERE EC = 86 AND Rol = 'Retur'");
  book();
  EXPECT_EQ(gapOf371(c).toStdString(), "-40.00");
}

// The discharge names what each foreign-trade document does with the goods: an export and its return are sales
// abroad, while the return of an intra-Community acquisition (88) sends goods back to the supplier they came from,
// a return to a supplier like a domestic one, never a sale.
TEST_F(MonthNotes, TheDischargeTellsAReturnOfAnAcquisitionFromAnExport) {
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Tip Valuta], "
             "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe]) VALUES "
             "('TST X1', 77, ?, 'C00005', 'ÖSTERREICHISCHE BÄCKEREI „Wien”', 1, 'EUR', 4.9752, 99.5, 0, 0), "
             "('TST X2', 78, ?, 'C00005', 'ÖSTERREICHISCHE BÄCKEREI „Wien”', 1, 'EUR', 4.9752, 49.75, 0, 0), "
             "('TST X3', 88, ?, 'F00011', 'INTER SUPPLY GMBH', 1, 'EUR', 4.9752, 34.83, 7.31, 0)",
             {at(12, 8), at(12, 9), at(12, 10)});
  c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) VALUES "
             "('TST X1', 1, 'ALI00013', 2, 10, 0, 0, 0), ('TST X2', 1, 'ALI00013', 1, 10, 0, 0, 0), "
             "('TST X3', 1, 'ALI00013', 1, 7, 0, 21, 0)");
  expectShown(c, {{"the discharge's lines of the three documents",
                   "SELECT Document, Tip, TipDoc, Cant FROM justdesc(12) WHERE Document LIKE 'TST X_' ORDER BY Document",
                   "TST X1 Vanzari la export Export 2 | TST X2 Vanzari la export Retur export -1 | "
                   "TST X3 Retururi la furnizori Retur import 1"}});
}

// What a receipt leaves unallocated is the client's advance: at each month's end the month's run moves it from the
// client's account to 419 "Clienti - creditori" and takes it back on the next month's first day, so that December's
// allocations run on the client's account (OMFP 1802/2014, 419; Fiscal Code art. 282 (2) b): a payment received in
// advance). November, in lei: IN 9101 of 5,000.00 settles 4,084.45 of FTI 9101 and leaves 915.55; IN 9103 of 300.00
// is allocated to FTI 9102 of 5 December, so at 30 November it settles nothing: the client's advance is 915.55 +
// 300.00 = 1,215.55 on 4111.1 (its category's). In euro: IN 9102 of 200.00 EUR at 4.9750 = 995.00 lei from a client
// on 4111.2, allocated to nothing. December: FTI 9102 of 1,004.59 + 210.96 = 1,215.55 takes both lei rests, so the
// lei client has no advance at 31 December; the euro one keeps its 995.00 on 419 there (the year's last month is not
// taken back in its own books).
TEST_F(MonthNotes, WhatAReceiptLeavesUnallocatedIsOn419AtTheMonthEnd) {
  testing_db::reopenValidatedPeriods(*c);  // November is one of the demo's closed months
  c->Execute("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Categorie Client], [Cod Fiscal]) VALUES "
             "('C09001', 'SC „Țesătoria Întâi” din Bistrița-Năsăud SRL', 'INTERNI', 'RO9001'), "
             "('C09002', 'Ökologische Lebensmittel GmbH', 'EXTERNI', 'DE9002')");
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], [Valoare Neta], "
             "[Valoare TVA], Accize) VALUES ('FTI 9101', 9, ?, 'C09001', 'SC „Țesătoria Întâi” SRL', 3375.58, 708.87, 0), "
             "('FTI 9102', 9, ?, 'C09001', 'SC „Țesătoria Întâi” SRL', 1004.59, 210.96, 0)",
             {at(11, 20), at(12, 5)});
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
             "CursValutar, Explicatie) VALUES ('IN 9101', 'OP 9101', ?, 112, 'C09001', '11', 5000, 5000, 'ROL', 1, 'Plată'), "
             "('IN 9102', 'OP 9102', ?, 112, 'C09002', '11', 995, 200, 'EUR', 4.975, 'Vorauszahlung'), "
             "('IN 9103', 'OP 9103', ?, 112, 'C09001', '11', 300, 300, 'ROL', 1, 'Avans „comandă”')",
             {at(11, 25), at(11, 26), at(11, 28)});
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES "
             "('IN 9101', 'C09001', 'FTI 9101', 4084.45), ('IN 9101', 'C09001', 'FTI 9102', 915.55), "
             "('IN 9103', 'C09001', 'FTI 9102', 300)");
  const auto runMonth = [&](int luna) {  // dated by the window as the user chose: the notes keep the month's end
    return scalar(c, "SELECT NrNote FROM AvansuriClienti(?, ?)", {at(12, 3), luna}).toInt();
  };
  const QString ours = QStringLiteral("h.Procedura = 'AvansuriClienti' AND h.ExplicatieDoc LIKE '%C0900_ %'");
  const auto booked = [&] {
    return testing_db::rows(c, "SELECT to_char(h.DataDocument, 'DD/MM') || ' ' || h.TipValuta || ' ' || to_char(h.RataCurs, "
                               "'FM0.0000') || ': ' || string_agg(l.Cont || ' ' || l.Debit::numeric(18, 2) || ' ' || "
                               "l.Credit::numeric(18, 2), ', ' ORDER BY l.Crt) FROM zConta_CapInregistrari h JOIN zContaLinii_I l "
                               "ON l.Document = h.IdDocument WHERE " + ours + " GROUP BY h.IdDocument ORDER BY h.IdDocument");
  };
  const auto on419 = [&](int m, int d) {  // 419's credit balance at the end of a day, from our clients' notes
    return money(scalar(c, "SELECT coalesce(sum(l.Credit - l.Debit), 0) FROM zConta_CapInregistrari h JOIN zContaLinii_I l "
                           "ON l.Document = h.IdDocument WHERE " + ours + " AND l.Cont = '419' AND h.DataDocument < ?",
                        {at(m, d).addDays(1)}).toDouble());
  };

  ASSERT_GT(runMonth(11), 0);
  const QString november =
      "30/11 ROL 1.0000: 4111.1 1215.55 0.00, 419 0.00 1215.55 | 01/12 ROL 1.0000: 419 1215.55 0.00, 4111.1 0.00 1215.55 | "
      "30/11 EUR 4.9750: 4111.2 995.00 0.00, 419 0.00 995.00 | 01/12 EUR 4.9750: 419 995.00 0.00, 4111.2 0.00 995.00";
  EXPECT_EQ(booked().toStdString(), november.toStdString());
  EXPECT_EQ(on419(11, 30).toStdString(), "2210.55");  // 1,215.55 + 995.00
  EXPECT_EQ(on419(12, 1).toStdString(), "0.00");
  // the open items show the rests as the client's credits, which the notes carry
  EXPECT_EQ(testing_db::rows(c, "SELECT Document, Rest FROM FacturiRestanteCROL('%', '%', 'C09001', '%', '%', '%', ?) ORDER BY 1",
                             {at(11, 30).date().toString(Qt::ISODate)}),
            "OP 9101 -915.55 | OP 9103 -300.00");  // the partner's numbers of the receipts
  EXPECT_EQ(runMonth(11), scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'AvansuriClienti' "
                                    "AND PerioadaDeLa = ?", {at(11, 1)}).toInt())
      << "made again, the month's notes are replaced";
  EXPECT_EQ(booked().toStdString(), november.toStdString());

  // the balance sheet at 31 December, in whole lei: the receivables (B.II) and the debts within a year (D), which
  // show the euro client's advance once December's run keeps it on 419 (4111 +995, 419 credit 995)
  const auto sheet = [&](const char* row) {
    return scalar(c, "SELECT soldsfarsit FROM bilant(?, ?, 1) WHERE cod = ?",
                  {QStringLiteral("%1-01-01").arg(kYear), QStringLiteral("%1-12-31").arg(kYear), QString::fromLatin1(row)})
        .toDouble();
  };
  const double receivables = sheet("B.II"), debts = sheet("D");
  ASSERT_GT(runMonth(12), 0);
  EXPECT_EQ(money(sheet("B.II") - receivables), "995.00");
  EXPECT_EQ(money(sheet("D") - debts), "995.00");
  EXPECT_EQ(booked().toStdString(), (november + " | 31/12 EUR 4.9750: 4111.2 995.00 0.00, 419 0.00 995.00").toStdString());
  EXPECT_EQ(on419(12, 31).toStdString(), "995.00");
  EXPECT_EQ(testing_db::rows(c, "SELECT Document, Rest FROM FacturiRestanteCROL('%', '%', 'C09001', '%', '%', '%', ?)",
                             {at(12, 31).date().toString(Qt::ISODate)}),
            "");

  // A receipt's kind without the client's account refuses the run, naming the clients.
  c->Execute("DELETE FROM ConturiDocumente WHERE EC = 112 AND Rol = 'Tert'");
  const QString e = error(c, "AvansuriClienti");
  EXPECT_TRUE(e.startsWith("Incasarile clientilor C") &&
              e.endsWith(" nu au contul clientului (regula Tert a felului lor in ConturiDocumente); avansurile nu se pot trece in 419."))
      << e.toStdString();
}

// A receipt marked as an advance for a supply still to come (CapIncasari.CotaTVAAvans) makes its VAT due at the
// collection (Fiscal Code art. 282 (2) b)): at the month's end its unallocated rest is booked 4111 = 419 + 4427, the
// VAT rest x rate / (100 + rate), on the return's row of its rate and in the sales journal; on the next month's first
// day the note is reversed in red, so the delivery's invoice, which charges its whole VAT and takes the advance as
// its receipt, is regularised on the same rows (art. 287), and what is still open is booked again. Money the user
// says is no advance bears no VAT. November and December, as the application's role through plain SQL; each case a
// client of its own, its advances' notes "VAT on base" of each month (a note in red counted negated).
TEST(MonthNotesAsTheProgram, AnAdvanceMakesItsVatDueAtItsCollectionAndTheInvoiceTakesItBack) {
  ado::Connection* c = demoAsTheProgram();
  const QString service = scalar(c, "SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'").toString();
  struct Case {
    const char* client;
    QVariant rate;     // the advance's rate, null: no advance
    QDateTime received;
    double lei, eur;   // the receipt, in EUR when eur > 0
    QDateTime invoiced;  // the invoice the receipt settles (none when invalid), net at `invoiceRate`
    double net;
    int invoiceRate;
    const char* november;  // the advances' notes, VAT on base
    const char* december;
  } cases[] = {
      // received 5 November, invoiced and settled 20 November: no advance at the month's end, the invoice's own VAT
      {"C09501", 21, at(11, 5), 1210, 0, at(11, 20), 1000, 21, "0.00 on 0.00", "0.00 on 0.00"},
      // 1,210.00 at 21 % on 10 November: 1,210 x 21 / 121 = 210.00 on 1,000.00; invoiced 1,000.00 + 210.00 on 8
      // December and settled by the advance: the reversal -210.00 on -1,000.00 beside the invoice's 210.00
      {"C09502", 21, at(11, 10), 1210, 0, at(12, 8), 1000, 21, "210.00 on 1000.00", "-210.00 on -1000.00"},
      // 11 %: 1,110.00 x 11 / 111 = 110.00 on 1,000.00 (rd. 10), taken back at the invoice
      {"C09503", 11, at(11, 12), 1110, 0, at(12, 9), 1000, 11, "110.00 on 1000.00", "-110.00 on -1000.00"},
      // an advance larger than the invoice: 2,420.00 gives 420.00 on 2,000.00; the invoice of 1,000.00 + 210.00
      // takes 1,210.00 of it, the rest of 1,210.00 is an advance again at December's end: -420.00 + 210.00
      {"C09504", 21, at(11, 14), 2420, 0, at(12, 10), 1000, 21, "420.00 on 2000.00", "-210.00 on -1000.00"},
      // in euro: 1,000.00 EUR at 4.9610 = 4,961.00 lei, 4,961 x 21 / 121 = 861.00 on 4,100.00, not invoiced in the
      // year: reversed and booked again in December (December's is not reversed)
      {"C09505", 21, at(11, 16), 4961, 1000, {}, 0, 21, "861.00 on 4100.00", "0.00 on 0.00"},
      // an overpayment the user says is no advance: on 419, no VAT
      {"C09506", {}, at(11, 18), 500, 0, {}, 0, 21, "0.00 on 0.00", "0.00 on 0.00"},
  };
  for (int m : {11, 12})
    c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT ?, TipCont, Cont FROM zConta_DecontTVA "
               "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = ?)",
               {m, m});
  auto book = [&] {
    for (int m : {11, 12}) {
      bookMonth(c, m);
      scalar(c, "SELECT NrNote FROM AvansuriClienti(?, ?)", {at(m, 1).addMonths(1).addDays(-1), m});
    }
  };
  // rd. 9 and 10 of a month, "base / VAT" each, in whole lei
  auto rows = [&](int m) {
    QStringList out;
    for (const char* rand : {"9", "10"})
      out << rand + QStringLiteral(" ") +
                 testing_db::rows(c, "SELECT coalesce(max(baza), 0), coalesce(max(tva), 0) FROM DecontTVARanduri(?, ?) WHERE rand = ?",
                                  {kYear, m, rand}, {.precision = 0});
    return out.join(" | ");
  };
  auto diff = [](const QString& before, const QString& after) {
    QStringList out;
    const QStringList b = before.split(" | "), a = after.split(" | ");
    for (int i = 0; i < a.size(); ++i) {
      const QStringList x = b[i].split(' '), y = a[i].split(' ');
      out << y[0] + " " + QString::number(y[1].toLongLong() - x[1].toLongLong()) + " / " +
                 QString::number(y[2].toLongLong() - x[2].toLongLong());
    }
    return out.join(" | ");
  };
  auto advances = [&](const char* client, int m) {
    return testing_db::rows(c, "SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * CASE WHEN l.Cont = '4427' THEN l.Credit - l.Debit END), 0)::numeric(18, 2) "
                               "|| ' on ' || coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * CASE WHEN l.Cont = '4427' "
                               "THEN 0 ELSE 1 END * CASE WHEN l.Cont = '419' THEN l.Credit - l.Debit END) FILTER (WHERE EXISTS ("
                               "SELECT 1 FROM zContaLinii_I v WHERE v.Document = h.IdDocument AND v.Cont = '4427')), 0)::numeric(18, 2) "
                               "FROM zConta_CapInregistrari h JOIN zContaLinii_I l ON l.Document = h.IdDocument "
                               "WHERE h.Procedura = 'AvansuriClienti' AND h.ExplicatieDoc LIKE ? AND h.DataDocument >= ? AND h.DataDocument < ?",
                            {QStringLiteral("%% %1 %%").arg(client), at(m, 1), at(m, 1).addMonths(1)});
  };
  book();
  const QString nov0 = rows(11), dec0 = rows(12);
  const double s7nov = journalVat(c, taxbooks::Journal::Sales, "S7", QDate(kYear, 11, 1), QDate(kYear, 11, 30));
  const double s7dec = journalVat(c, taxbooks::Journal::Sales, "S7");
  int n = 0;
  for (const Case& k : cases) {
    ++n;
    const QString receipt = QStringLiteral("IN 95%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString invoice = QStringLiteral("FTA 95%1").arg(n, 2, 10, QLatin1Char('0'));
    c->Execute("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Categorie Client], [Cod Fiscal]) VALUES (?, ?, 'INTERNI', ?)",
               {k.client, QStringLiteral("Comanda „%1” SRL").arg(k.client), QStringLiteral("RO95%1").arg(n)});
    const bool eur = k.eur > 0;
    c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, "
               "Explicatie, CotaTVAAvans) VALUES (?, 'OP', ?, 112, ?, '11', ?, ?, ?, ?, 'Avans comandă', ?)",
               {receipt, k.received, k.client, k.lei, eur ? k.eur : k.lei, eur ? "EUR" : "ROL", eur ? k.lei / k.eur : 1.0, k.rate});
    if (k.invoiced.isValid()) {
      const double vat = k.net * k.invoiceRate / 100;
      c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
                 "[Valoare TVA], Accize) VALUES (?, 9, ?, ?, 'Comanda SRL', 1, ?, ?, 0)",
                 {invoice, k.invoiced, k.client, k.net, vat});
      c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                 "VALUES (?, 1, ?, 1, ?, 0, ?, 0)",
                 {invoice, service, k.net, k.invoiceRate});
      c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, ?, ?, ?)",
                 {receipt, k.client, invoice, k.net + vat});
    }
  }
  book();
  for (const Case& k : cases)
    EXPECT_EQ((QString(k.client) + ": " + advances(k.client, 11) + " | " + advances(k.client, 12)).toStdString(),
              (QString(k.client) + ": " + k.november + " | " + k.december).toStdString());
  // November's rd. 9: the advances 1,000 + 2,000 + 4,100 and the invoice of C09501 1,000 = 8,100 / 210 + 420 + 861 +
  // 210 = 1,701; rd. 10 the 11 % advance 1,000 / 110. December's: the invoices 1,000 + 1,000 at 21 % and 1,000 at
  // 11 % with the advances taken back (-1,000 - 2,000 + 1,000 - 4,100 + 4,100 at 21 %, -1,000 at 11 %): nothing more
  EXPECT_EQ(diff(nov0, rows(11)).toStdString(), "9 8100 / 1701 | 10 1000 / 110");
  EXPECT_EQ(diff(dec0, rows(12)).toStdString(), "9 0 / 0 | 10 0 / 0");
  // the sales journal lists the advances' notes as the return declares them: 210 + 110 + 420 + 861 in November,
  // -210 - 110 - 210 in December
  EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Sales, "S7", QDate(kYear, 11, 1), QDate(kYear, 11, 30)) - s7nov).toStdString(),
            "1601.00");
  EXPECT_EQ(money(journalVat(c, taxbooks::Journal::Sales, "S7") - s7dec).toStdString(), "-530.00");

  // The advance's rate is one of the table in force on its day, above 0, whatever writes it.
  struct Refused {
    QVariant rate;
    QString error;  // the refusal's start, empty when saved
  } rates[] = {
      {2, QStringLiteral("Încasarea IN 9599, avansul: cota de TVA 2 % nu este o cotă din tabelul cotelor de TVA al societății.")},
      {19, QStringLiteral("Încasarea IN 9599, avansul: cota de TVA 19 % nu se aplică unui avans încasat la 20/11/")},
      // the rates it names are those an advance may bear: 0 % is not among them
      {0, QStringLiteral("Încasarea IN 9599, avansul: cota de TVA 0 % nu se aplică unui avans încasat la 20/11/%1. Cotele pe "
                         "care le poate purta un avans: 21 %, 11 % (Codul fiscal, art. 291)").arg(kYear)},
      {11, QString()},
  };
  c->RollbackTrans();
  for (const Refused& r : rates) {
    c->BeginTrans();
    testing_db::reopenValidatedPeriods(*c);
    QString e;
    try {
      c->Execute("INSERT INTO CapIncasari (Document, DataDoc, EC, Tert, Banca, Valoare, ValIni, CotaTVAAvans) "
                 "VALUES ('IN 9599', ?, 112, 'C00001', '11', 100, 100, ?)",
                 {at(11, 20), r.rate});
    } catch (const ado::Error& x) {
      e = x.Description;
    }
    c->RollbackTrans();
    EXPECT_TRUE(r.error.isEmpty() ? e.isEmpty() : e.startsWith(r.error)) << r.rate.toInt() << ": " << e.toStdString();
  }
}

// Money received or paid before its invoice with VAT on collection settles it only from the invoice's day: until then
// it is an advance (Fiscal Code art. 282 (2) b): its VAT due at its collection when it is one, on rd. 9 / 10), and the
// invoice's VAT falls due (is deducted, art. 297 (2)) in the month of the later of the two days, once (art. 282
// (3)-(8), 287: the advance's VAT is taken back in the invoice's month). Each case's VAT made due by month, September
// to December, as TvaLaIncasareRanduri gives it; then what the months' InchidereRate notes move on 4427 (4426), the
// VAT journals' collections (payments), the return's rd. 16 (rd. 33) of each month and each quarter and its rd. 9
// (the advance). Saved as the program's role by plain SQL, the company on collection.
TEST(MonthNotesAsTheProgram, MoneyBeforeItsInvoiceSettlesItOnTheInvoicesDay) {
  ado::Connection* c = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  testing_db::signInWithEveryRight(*c);
  beginOnCollection(c);
  for (int m : {9, 10})
    c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT ?, TipCont, Cont FROM zConta_DecontTVA "
               "WHERE Luna = 13 AND NOT EXISTS (SELECT 1 FROM zConta_DecontTVA WHERE Luna = ?)",
               {m, m});
  struct Case {
    const char* what;
    CollectionDoc invoice, money;
    const char* want;  // the VAT the money makes due of the invoice: September | October | November | December
  } cases[] = {
      // 1,000.00 + 210.00 collected 1,210.00: 210.00 in the month of the later day
      {"client, the same day", {"FTI 9601", 74, at(11, 5), {{1000, 21}}, {}}, {"IN 9601", 112, at(11, 5), {}, {"FTI 9601"}, 1210},
       "0.00 | 0.00 | 210.00 | 0.00"},
      {"client, before, the same month", {"FTI 9602", 74, at(11, 20), {{1000, 21}}, {}},
       {"IN 9602", 112, at(11, 3), {}, {"FTI 9602"}, 1210}, "0.00 | 0.00 | 210.00 | 0.00"},
      {"client, before, the next month", {"FTI 9603", 74, at(12, 8), {{1000, 21}}, {}},
       {"IN 9603", 112, at(11, 20), {}, {"FTI 9603"}, 1210}, "0.00 | 0.00 | 0.00 | 210.00"},
      {"client, after, the next month", {"FTI 9604", 74, at(11, 25), {{1000, 21}}, {}},
       {"IN 9604", 112, at(12, 10), {}, {"FTI 9604"}, 1210}, "0.00 | 0.00 | 0.00 | 210.00"},
      // an advance at 21 % of 20 September (210.00 on 1,000.00 in September, rd. 9) settling the invoice of 7 October:
      // the invoice's 210.00 in October, the third quarter's, beside the advance taken back
      {"client, an advance, the next quarter", {"FTI 9605", 74, at(10, 7), {{1000, 21}}, {}},
       {"IN 9605", 112, at(9, 20), {}, {"FTI 9605"}, 1210}, "0.00 | 210.00 | 0.00 | 0.00"},
      // 605.00 of 1,210.00: 605 x 210 / 1,210 = 105.00
      {"client, before, in part", {"FTI 9606", 74, at(12, 4), {{1000, 21}}, {}},
       {"IN 9606", 112, at(11, 15), {}, {"FTI 9606"}, 605}, "0.00 | 0.00 | 0.00 | 105.00"},
      // 11 %, at the cash desk: 1,110.00 gives 110.00
      {"client, before, 11 %, cash", {"FTI 9607", 74, at(12, 1), {{1000, 11}}, {}},
       {"IN 9607", 111, at(11, 18), {}, {"FTI 9607"}, 1110}, "0.00 | 0.00 | 0.00 | 110.00"},
      // 250.00 EUR at 4.84, 1,210.00 lei
      {"client, before, in euro", {"FTI 9608", 74, at(12, 2), {{1000, 21}}, {}},
       {"IN 9608", 112, at(11, 19), {}, {"FTI 9608"}, 1210, 250}, "0.00 | 0.00 | 0.00 | 210.00"},
      // a compensation of 605.00 settling 500.00 + 105.00
      {"client, a compensation before", {"FTI 9609", 74, at(12, 3), {{500, 21}}, {}},
       {"CMP 9609", 201, at(11, 21), {{605, 0}}, {"FTI 9609"}, 605}, "0.00 | 0.00 | 0.00 | 105.00"},
      // a supplier's invoice on collection (59 stored 84): deductible as it is paid, from its day
      {"supplier, before, the next month", {"FFI 9610", 59, at(12, 8), {{1000, 21}}, {}, 0, 0, "D", true},
       {"PL 9610", 102, at(11, 20), {}, {"FFI 9610"}, 1210}, "0.00 | 0.00 | 0.00 | 210.00"},
      {"supplier, the same day, 11 %, cash", {"FFI 9611", 59, at(11, 6), {{1000, 11}}, {}, 0, 0, "D", true},
       {"PL 9611", 101, at(11, 6), {}, {"FFI 9611"}, 1110}, "0.00 | 0.00 | 110.00 | 0.00"},
      {"supplier, before, the next quarter, in part", {"FFI 9612", 59, at(10, 2), {{1000, 21}}, {}, 0, 0, "D", true},
       {"PL 9612", 102, at(9, 25), {}, {"FFI 9612"}, 605}, "0.00 | 105.00 | 0.00 | 0.00"},
  };
  const std::vector<int> months = {9, 10, 11, 12};
  auto book = [&] {
    for (int m : months) {
      bookMonth(c, m);
      scalar(c, "SELECT NrNote FROM AvansuriClienti(?, ?)", {at(m, 1).addMonths(1).addDays(-1), m});
    }
  };
  // per month "m: 4427 of InchidereRate, the sales journal's collections, rd. 16 base / VAT, rd. 9 base / VAT | 4426
  // of InchidereRate, the purchase journal's payments, rd. 33's VAT"; per quarter "Qn: rd. 16, rd. 9 | rd. 33"
  auto returned = [&](int m, int n, const char* rand) {
    ado::RecordsetPtr r = c->Execute("SELECT coalesce(sum(baza), 0), coalesce(sum(tva), 0) FROM DecontTVARanduri(?, ?, ?) WHERE rand = ?",
                                     {kYear, m, n, rand});
    return std::vector<double>{r->fields()[0].Value().toDouble(), r->fields()[1].Value().toDouble()};
  };
  auto totals = [&] {
    std::vector<std::vector<double>> out;
    for (int m : months) {
      const QDate from(kYear, m, 1), to = from.addMonths(1).addDays(-1);
      const std::vector<double> r16 = returned(m, 1, "16"), r9 = returned(m, 1, "9");
      out.push_back({movedInMonth(c, "4427", false, "InchidereRate", m), collectionJournals(c, true, from, to), r16[0], r16[1],
                     r9[0], r9[1], movedInMonth(c, "4426", true, "InchidereRate", m), collectionJournals(c, false, from, to),
                     returned(m, 1, "33")[1]});
    }
    for (int q : {7, 10}) {
      const std::vector<double> r16 = returned(q, 3, "16"), r9 = returned(q, 3, "9");
      out.push_back({r16[0], r16[1], r9[0], r9[1], returned(q, 3, "33")[1]});
    }
    return out;
  };
  auto moved = [&](const std::vector<std::vector<double>>& was) {
    const std::vector<std::vector<double>> now = totals();
    QStringList out;
    for (size_t i = 0; i < now.size(); ++i) {
      QStringList x;
      for (size_t j = 0; j < now[i].size(); ++j) x << QString::number(std::round((now[i][j] - was[i][j]) * 100) / 100, 'f', i < 4 && (j < 2 || j == 6 || j == 7) ? 2 : 0);
      out << (i < 4 ? QString::number(months[i]) + ": " + x.mid(0, 2).join(' ') + " rd. 16 " + x[2] + " / " + x[3] + " rd. 9 " + x[4] +
                          " / " + x[5] + " | " + x.mid(6, 2).join(' ') + " rd. 33 " + x[8]
                    : QStringLiteral("Q%1: rd. 16 %2 / %3 rd. 9 %4 / %5 | rd. 33 %6").arg(i - 1).arg(x[0], x[1], x[2], x[3], x[4]));
    }
    return out.join('\n').toStdString();
  };
  book();
  const std::vector<std::vector<double>> before = totals();
  for (const Case& k : cases) {
    insertCollectionDoc(c, k.invoice), insertCollectionDoc(c, k.money);
    if (k.money.day == at(9, 20)) c->Execute("UPDATE CapIncasari SET CotaTVAAvans = 21 WHERE Document = ?", {k.money.doc});
  }
  book();
  for (const Case& k : cases) {
    QStringList due;
    for (int m : months)
      due << money(scalar(c, "SELECT coalesce(sum(tva), 0) FROM TvaLaIncasareRanduri(CAST(? AS date), CAST(? AS date), CAST(? AS int) = 1) "
                             "WHERE document = ? AND factura = ?",
                          {QDate(kYear, m, 1), QDate(kYear, m, 1).addMonths(1).addDays(-1), k.money.ec > 110 ? 1 : 0,
                           k.money.doc, k.invoice.doc})
                       .toDouble());
    EXPECT_EQ((k.what + QStringLiteral(": ") + due.join(" | ")).toStdString(), (k.what + QStringLiteral(": ") + k.want).toStdString());
    // the saves of the money and of its allocation mark the month-end run of the month the VAT falls due in as
    // older than them, so the validation of that month asks for it again (and of no month before it)
    const int dueMonth = months[QString(k.want).split(" | ").indexOf(QRegularExpression("^(?!0\\.00$).*"))];
    EXPECT_EQ((k.what + QStringLiteral(": ") +
               testing_db::rows(c, "SELECT Document FROM DocumenteSalvate WHERE Procedura = 'InchidereRate' AND Document LIKE ? "
                                   "ORDER BY 1",
                                {QStringLiteral("%%|%1").arg(k.money.doc)}))
                  .toStdString(),
              (k.what + QStringLiteral(": %1-%2|%3").arg(kYear).arg(dueMonth, 2, 10, QLatin1Char('0')).arg(k.money.doc)).toStdString());
  }
  // what the cases add, by month: the notes, the journals and the return agree, 210.00 of the advance on rd. 9 in
  // September taken back in October beside the invoice's 210.00 on rd. 16; November 210 + 210 = 420 on 2,000;
  // December 210 + 210 + 105 + 110 + 210 + 105 = 950 on 1,000 x 4 + 500 x 2; the purchases 105 in October, 110 in
  // November, 210 in December; the third quarter rd. 9 alone, the fourth 210 + 420 + 950 = 1,580 on 8,000 and
  // 105 + 110 + 210 = 425 deducted
  EXPECT_EQ(moved(before), "9: 0.00 0.00 rd. 16 0 / 0 rd. 9 1000 / 210 | 0.00 0.00 rd. 33 0\n"
                           "10: 210.00 210.00 rd. 16 1000 / 210 rd. 9 -1000 / -210 | 105.00 105.00 rd. 33 105\n"
                           "11: 420.00 420.00 rd. 16 2000 / 420 rd. 9 0 / 0 | 110.00 110.00 rd. 33 110\n"
                           "12: 950.00 950.00 rd. 16 5000 / 950 rd. 9 0 / 0 | 210.00 210.00 rd. 33 210\n"
                           "Q3: rd. 16 0 / 0 rd. 9 1000 / 210 | rd. 33 0\n"
                           "Q4: rd. 16 8000 / 1580 rd. 9 -1000 / -210 | rd. 33 425");
  c->RollbackTrans();
  putOnCollection(false);
}
