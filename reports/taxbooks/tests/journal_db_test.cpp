// The VAT journals on a small company with every kind of document: which lines each choice of filters
// gives, their amounts and marks.
#include "platform/ado/ado.h"
#include "reports/taxbooks/journal.h"
#include "reports/taxbooks/tests/fixture.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace taxbooks;

namespace {

const int kYear = testing_db::testYear();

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

// The fixture's two months: March, its ordinary documents, and April, the month it applies VAT on collection, its
// invoices with VAT on collection and their collection.
Filters marchApril(Journal j, int source, int exigibility, bool validated = false, const QString& account = {}) {
  return {j, QDate(kYear, 3, 1), QDate(kYear, 4, 30), source, exigibility, account, validated, {}};
}

// The taxable base is the value with its excise (Fiscal Code art. 286 (2) a)): FV3's net 500 holds 50 of excise, its
// base 500 and its VAT 19 % of it = 95; the excise column shows the 50 within the base.
const QStringList salesAll = {
    "FV1 1190.00 1000.00 0.00 190.00 0", "FV2 -119.00 -100.00 0.00 -19.00 0", "FV3 595.00 500.00 50.00 95.00 0",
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
      {"sales, every source", marchApril(Journal::Sales, 0, 0), salesAll},
      {"sales, exigible VAT only", marchApril(Journal::Sales, 0, 1), without(salesAll, notExigibleSales)},
      {"sales, VAT not exigible only", marchApril(Journal::Sales, 0, 2), only(salesAll, notExigibleSales)},
      {"sales, validated only", marchApril(Journal::Sales, 0, 0, true), without(salesAll, {"FV2"})},
      {"sales documents of the 4118 clients", marchApril(Journal::Sales, 1, 0, false, "4118"), only(salesAll, {"FV3", "FV7"})},
      {"sales notes", marchApril(Journal::Sales, 2, 0), only(salesAll, {"NC"})},
      {"sales notes, VAT not exigible", marchApril(Journal::Sales, 2, 2), {}},
      {"other receipts", marchApril(Journal::Sales, 3, 0), {"CH 1 119.00 100.00 0.00 19.00 0"}},
      {"no source chosen", marchApril(Journal::Sales, -1, 0), {}},
      {"purchases, every source", marchApril(Journal::Purchases, 0, 0), purchasesAll},
      {"purchases, VAT not exigible only", marchApril(Journal::Purchases, 0, 2), only(purchasesAll, notExigiblePurchases)},
      {"purchases, validated only", marchApril(Journal::Purchases, 0, 0, true), without(purchasesAll, {"FF2"})},
      {"purchase documents of the 404 suppliers", marchApril(Journal::Purchases, 1, 0, false, "404"), only(purchasesAll, {"FF4"})},
      {"purchase notes", marchApril(Journal::Purchases, 2, 0), only(purchasesAll, {"NC"})},
      {"other payments", marchApril(Journal::Purchases, 3, 1), {"CHT 9 238.00 200.00 0.00 38.00 0 0"}},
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
  const QStringList lines = run(marchApril(Journal::Sales, 1, 0));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().startsWith("FV1")) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.last().startsWith("FV7")) << lines.join(" | ").toStdString();
  const QStringList notes = run(marchApril(Journal::Sales, 2, 0));
  EXPECT_EQ(notes.size(), 3);
  EXPECT_TRUE(notes.last().startsWith("NC 101"));
}

TEST(VatJournals, EveryLineShowsItsDayWithTheYearInFull) {
  // Every part of the sales journal over March and April, an intra-Community acquisition and its return (whose VAT,
  // charged in reverse, the buyer lists as collected) added for the test alone.
  ado::Connection* c = fixture::company().connection;
  c->BeginTrans();
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "DinData", "NrEx", "Furnizor", "Tip Valuta",
                          "Valoare Neta", "Valoare TVA", "Valoare Taxe", "Validat"},
                         {{"AIC1", 87, QDateTime(QDate(kYear, 3, 12), QTime(9, 0)), QDateTime(QDate(kYear, 3, 12), QTime(9, 0)),
                           0, "F1", "EUR", 1000, 190, 0, 1},
                          {"AIC2", 88, QDateTime(QDate(kYear, 3, 14), QTime(9, 0)), QDateTime(QDate(kYear, 3, 14), QTime(9, 0)),
                           0, "F1", "EUR", 100, 19, 0, 1}});
  const frame::Statement st = composeJournal(marchApril(Journal::Sales, 0, 0));
  QStringList days, acquisitions;
  for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
    const QString number = rs->fields().Item(2).Value().toString(), day = rs->fields().Item(1).Value().toString();
    days << day;
    if (number.startsWith(u"AIC")) acquisitions << number + ' ' + day;
  }
  c->RollbackTrans();
  EXPECT_EQ(acquisitions.join(", ").toStdString(), QStringLiteral("AIC1 12/03/%1, AIC2 14/03/%1").arg(kYear).toStdString());
  const QRegularExpression fullYear(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
  for (const QString& day : days) {
    EXPECT_TRUE(fullYear.match(day).hasMatch()) << day.toStdString();
  }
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
  Filters f = marchApril(Journal::Sales, 2, 0);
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
    Filters f = marchApril(j, 0, 0);
    QStringList plain = run(f);
    f.soc = QStringLiteral("Jurnale_%1.dbo.").arg(kYear);
    QStringList qualified = run(f);
    plain.sort();
    qualified.sort();
    EXPECT_EQ(qualified, plain);
    EXPECT_FALSE(plain.isEmpty());
  }
}

TEST(VatJournals, EachPartAddsUpToItsDocumentsHeaders) {
  // Each part alone over March and April against the sums of the headers of the documents it lists, read apart from
  // the journal: a part whose joins repeat a document (two lines of FF1 and IM1), drop one (FF5 has no
  // lines) or take a wrong sign shows here.
  struct Case {
    Journal journal;
    QString part;
    QString headers;  // total, net, VAT of the part's documents; ? ? the period
  };
  const QString sign1 = "CASE WHEN h.EC IN (10,12,73,76) THEN -1 ELSE 1 END";
  const QString signP1 = "CASE WHEN h.EC IN (60,62,83,86) THEN -1 ELSE 1 END";
  const QString clients = " JOIN Magazine m ON m.Magazin = h.{c} JOIN [Categorie Client] k ON k.[Categorie Client] = "
                          "m.[Categorie Client] WHERE k.Cont NOT LIKE '418%' AND ";
  const QString suppliers = " JOIN Furnizori f ON f.Furnizor = h.Furnizor JOIN [Categorie Furnizor] k ON "
                            "k.[Categorie Furnizor] = f.[Categorie Furnizor] WHERE k.Cont NOT LIKE '408%' AND ";
  // (added: VAT the notes book off the VAT account, taken off the net and added to the VAT)
  auto notes = [](const QString& journal, const QString& partner, const QString& partnerSide, const QString& vat,
                  const QString& vatSide, const QString& added = QStringLiteral("0")) {
    const QString s = "CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END";
    return "SELECT SUM(CASE WHEN " + partner + " THEN " + s + "*l." + partnerSide + " ELSE 0 END), SUM(CASE WHEN " +
           partner + " THEN " + s + "*l." + partnerSide + " ELSE 0 END) - SUM(CASE WHEN l.Cont LIKE '" + vat + "%' THEN " +
           s + "*l." + vatSide + " ELSE 0 END) - " + added + ", SUM(CASE WHEN l.Cont LIKE '" + vat + "%' THEN " + s + "*l." + vatSide +
           " ELSE 0 END) + " + added + " FROM zConta_CapInregistrari h JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.Jurnal = '" +
           journal + "' AND h.Sursa IS NULL AND h.DataDocument >= ? AND h.DataDocument < ?";
  };
  const QList<Case> cases = {
      {Journal::Sales, "S1",
       "SELECT SUM(" + sign1 + "*(h.[Valoare Neta]+h.[Valoare TVA])), SUM(" + sign1 + "*(h.[Valoare Neta])), SUM(" +
           sign1 + "*h.[Valoare TVA]) FROM Cap_IESIRI h" + QString(clients).replace("{c}", "Client") +
           "h.EC IN (9,10,11,12,72,73,75,76) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Sales, "S2",
       "SELECT SUM(CASE h.EC WHEN 13 THEN h.[Valoare Neta]+h.[Valoare Taxe] WHEN 77 THEN h.[Valoare Neta]+h.[Valoare TVA] "
       "ELSE -(h.[Valoare Neta]+h.[Valoare TVA]) END), SUM(CASE h.EC WHEN 13 THEN h.[Valoare Neta]+h.[Valoare Taxe] "
       "WHEN 77 THEN h.[Valoare Neta] ELSE -h.[Valoare Neta] END), SUM(CASE h.EC WHEN 13 THEN 0 WHEN 77 THEN "
       "h.[Valoare TVA] ELSE -h.[Valoare TVA] END) FROM CapDocIntE h" + QString(clients).replace("{c}", "Furnizor") +
           "h.EC IN (13,77,78) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Sales, "S4",
       "SELECT SUM(h.[Valoare Neta]+h.[Valoare Taxe]+h.[Valoare TVA]), SUM(h.[Valoare Neta]+h.[Valoare Taxe]), "
       "SUM(h.[Valoare TVA]) FROM CapDocIntE h" + suppliers +
           "h.EC = 63 AND h.[Data Documentului] <> h.DinData AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      // an intra-Community acquisition's VAT, charged in reverse, is collected too
      {Journal::Sales, "S9",
       "SELECT SUM(CASE WHEN h.EC = 88 THEN -1 ELSE 1 END*(h.[Valoare Neta]+h.[Valoare Taxe]+h.[Valoare TVA])), "
       "SUM(CASE WHEN h.EC = 88 THEN -1 ELSE 1 END*(h.[Valoare Neta]+h.[Valoare Taxe])), SUM(CASE WHEN h.EC = 88 THEN -1 "
       "ELSE 1 END*h.[Valoare TVA]) FROM CapDocIntE h" + suppliers +
           "h.EC IN (87,88) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Sales, "S5",
       "SELECT SUM(h.[Valoare Neta]+h.[Valoare TVA]), SUM(h.[Valoare Neta]), SUM(h.[Valoare TVA]) FROM Cap_IESIRI h" +
           QString(clients).replace("{c}", "Client") + "h.EC = 74 AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      // A collection counts with its whole value, split by the invoices' shares (one of value 0 has none).
      {Journal::Sales, "S6",
       "SELECT SUM(i.Valoare), 500, 95 FROM CapIncasari i WHERE i.EC IN (111,112,113,114,115) AND EXISTS (SELECT 1 FROM "
       "IncasariDefalcate d JOIN Cap_IESIRI h ON h.Document = d.NrDocumentIncasat WHERE d.NrDocumentIncasare = i.Document "
       "AND h.EC = 74) AND i.DataDoc >= ? AND i.DataDoc < ?"},
      // A later discount granted to C1 (Fiscal Code art. 287 c)) takes back its share of the VAT of each invoice it is
      // allocated to: DU1 119.00 of FV1 (1000 + 190): VAT 119 x 190 / 1190 = 19.00, net 100.00; DU2 59.50 of FV5, VAT
      // on collection (1000 + 190, of April): 9.50 of VAT not yet due, net 50.00.
      {Journal::Sales, "S10", "SELECT -119, -100, -19 WHERE ? < ?"},
      {Journal::Sales, "S11", "SELECT -59.5, -50, -9.5 WHERE ? < ?"},
      // A discount on no invoice at the rate it names, and one withdrawn: DU3 121.00 at 21 % takes back 121 x 21 / 121
      // = 21.00 on 100.00; DW1 111.00 withdrawn at 11 % charges 11.00 again on 100.00: together -10, 0, -10.
      {Journal::Sales, "S12", "SELECT -10, 0, -10 WHERE ? < ?"},
      // Stornos of FV5 (1000 + 190, 595.00 collected on 20 April): SV5 of -833.00 on 25 April leaves it 357.00, so of
      // what was collected 595 - 357 = 238.00 no longer counts, its VAT 238 x 190 / 1190 = 38.00 taken back, net
      // 200.00 (Fiscal Code art. 282 (3)-(8), 287); SV6 of -100.00 on 26 April leaves 257.00, all of it below the
      // 357.00 counted: 100.00 more, VAT 100 x 190 / 1190 = 15.97, net 84.03. Together -338.00, -284.03, -53.97.
      {Journal::Sales, "S13", "SELECT -338, -284.03, -53.97 WHERE ? < ?"},
      // A compensation settles an invoice with VAT on collection as a collection does (art. 282 (3)-(8)): CP1 545.00
      // of FV9 (1000 + 90 at 9 %, of 3 April) on 27 April: VAT 545 x 90 / 1090 = 45.00 due, net 500.00.
      {Journal::Sales, "S14", "SELECT 545, 500, 45 WHERE ? < ?"},
      {Journal::Sales, "S7", notes("JV", "(l.Cont LIKE '411%' OR l.Cont LIKE '419%' OR l.Cont LIKE '461%')", "Debit", "4427",
                                   "Credit")},
      {Journal::Sales, "S8",
       "SELECT SUM(Valoare), SUM(Valoare-DinCareTVA-Accize), SUM(DinCareTVA) FROM CapApi WHERE ContTva <> '' AND "
       "Ec IN (111,112,113,114,115) AND DataDoc >= ? AND DataDoc < ?"},
      {Journal::Purchases, "P1",
       "SELECT SUM(" + signP1 + "*(h.[Valoare Neta]+h.[Valoare TVA])), SUM(" + signP1 + "*(h.[Valoare Neta])), SUM(" +
           signP1 + "*h.[Valoare TVA]) FROM CapDocInt h" + suppliers +
           "h.EC IN (59,60,61,62,82,83,85,86) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Purchases, "P2",
       "SELECT SUM(CASE WHEN h.EC = 88 THEN -1 ELSE 1 END*(h.[Valoare Neta]+h.[Valoare Taxe]+h.[Valoare TVA])), "
       "SUM(CASE WHEN h.EC = 88 THEN -1 ELSE 1 END*(h.[Valoare Neta]+h.[Valoare Taxe])), SUM(CASE WHEN h.EC = 88 THEN -1 "
       "ELSE 1 END*h.[Valoare TVA]) FROM CapDocIntE h" + suppliers +
           "h.EC IN (63,87,88) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Purchases, "P4",
       "SELECT SUM(h.[Valoare Neta]+h.[Valoare TVA]), SUM(h.[Valoare Neta]), SUM(h.[Valoare TVA]) FROM CapDocInt h" +
           suppliers + "h.EC = 84 AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ?"},
      {Journal::Purchases, "P5",
       "SELECT SUM(p.Valoare), 500, 95 FROM CapPlati p WHERE p.EC IN (101,102,103,104,105) AND EXISTS (SELECT 1 FROM "
       "PlatiDefalcate d JOIN CapDocInt h ON h.Document = d.NrDocumentPlatit WHERE d.NrDocumentPlata = p.Document AND "
       "h.EC = 84) AND p.DataDoc >= ? AND p.DataDoc < ?"},
      // The same received from F1 (art. 287 c), 304 (1) a)): DR1 119.00 of FF1 (1000 + 190): deducted VAT 119 x 190 /
      // 1190 = 19.00 taken back, net 100.00; DR2 59.50 of FF7, VAT on collection (1000 + 190): 9.50 never deducted,
      // net 50.00.
      {Journal::Purchases, "P8", "SELECT -119, -100, -19 WHERE ? < ?"},
      {Journal::Purchases, "P9", "SELECT -59.5, -50, -9.5 WHERE ? < ?"},
      // DR3 121.00 received on no invoice at 21 %: 21.00 of deducted VAT taken back, 100.00 of base.
      {Journal::Purchases, "P10", "SELECT -121, -100, -21 WHERE ? < ?"},
      // A storno of FF7 (1000 + 190, 595.00 paid on 22 March) of -833.00 on the 25th: 238.00 of what was paid no
      // longer counts, 38.00 of deducted VAT taken back (art. 297, 304), net 200.00.
      {Journal::Purchases, "P11", "SELECT -238, -200, -38 WHERE ? < ?"},
      // CP2 111.00 EUR at 5.0000 = 555.00 lei of FF9 (1000 + 110 at 11 %): 555 x 110 / 1110 = 55.00 deductible, net 500.00.
      {Journal::Purchases, "P12", "SELECT 555, 500, 55 WHERE ? < ?"},
      // NT2, a purchase typed as one note on 28 March, 611 500 + 4426 47.50 + 635 47.50 = 401 595.00: its 635 is the
      // half of its VAT not deductible (47.50 + 47.50 = 19 % of 500), listed at the whole VAT, 500 + 95 ...
      {Journal::Purchases, "P6", notes("JC", "(l.Cont LIKE '401%' OR l.Cont LIKE '404%' OR l.Cont LIKE '409%' OR "
                                             "l.Cont LIKE '542%')", "Credit", "4426", "Debit", "47.5")},
      // ... and its 635 taken off again among the regularisations, no base.
      {Journal::Purchases, "P14", "SELECT 0, 0, -47.5 WHERE ? < ?"},
      // NT1 635 = 4426 52.50 typed by hand on 28 March, the half of a car's VAT not deductible: -52.50 of deducted
      // VAT, no base.
      {Journal::Purchases, "P13", "SELECT -52.5, 0, -52.5 WHERE ? < ?"},
      {Journal::Purchases, "P7",
       "SELECT SUM(Valoare), SUM(Valoare-DinCareTVA-Accize), SUM(DinCareTVA) FROM CapApi WHERE ContTva <> '' AND "
       "Ec IN (101,102,103,104,105) AND DataDoc >= ? AND DataDoc < ?"},
  };
  ado::Connection* c = fixture::company().connection;
  // an acquisition from the Union in March, for the time of this test
  c->BeginTrans();
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], DinData, NrEx, Furnizor, [Tip Valuta], [Valoare Neta], "
             "[Valoare TVA], [Valoare Taxe], Validat) VALUES ('IC1', 87, ?, ?, 0, 'F1', 'EUR', 1000, 190, 0, 1)",
             {QDate(kYear, 3, 12).startOfDay(), QDate(kYear, 3, 12).startOfDay()});
  // ... and two later discounts to C1, each allocated to an invoice (the one of FV5 in April)
  c->Execute("INSERT INTO TipCorectie (Descriere, [Cont Debit Client], [Cont Credit Client], [Cont Debit Furnizor], "
             "[Cont Credit Furnizor]) VALUES ('Discount „fidelitate”', '709', '709', '609', '609')");
  // ... and two received from F1, each allocated to an invoice
  for (const auto& [doc, ec, partner, amount, invoice, month] :
       {std::tuple{"DU1", 201, "C1", 119.0, "FV1", 3}, std::tuple{"DU2", 201, "C1", 59.5, "FV5", 4},
        std::tuple{"DR1", 202, "F1", 119.0, "FF1", 3}, std::tuple{"DR2", 202, "F1", 59.5, "FF7", 3}}) {
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie) VALUES (?, ?, ?, ?, ?, "
               "(SELECT max(IdTipCorectie) FROM TipCorectie))",
               {doc, QDate(kYear, month, 20).startOfDay(), partner, amount, ec});
    c->Execute(ec == 201 ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, ?, ?, ?)"
                         : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, ?, ?, ?)",
               {doc, partner, invoice, amount});
  }
  // ... and, on no invoice, each at the rate it names: a discount to C1, one withdrawn from C1, one from F1
  for (const auto& [doc, ec, partner, amount, rate] :
       {std::tuple{"DU3", 201, "C1", 121.0, 21}, std::tuple{"DW1", 200, "C1", 111.0, 11}, std::tuple{"DR3", 202, "F1", 121.0, 21}})
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie, CotaTVA) VALUES (?, ?, ?, ?, ?, "
               "(SELECT max(IdTipCorectie) FROM TipCorectie), ?)",
               {doc, QDate(kYear, 3, 21).startOfDay(), partner, amount, ec, rate});
  // ... and stornos of the invoices with VAT on collection after their collection and payment, naming them (the sales'
  // in April)
  for (const auto& [doc, invoice, day, net, vat] : {std::tuple{"SV5", "FV5", 25, -700.0, -133.0}, std::tuple{"SV6", "FV5", 26, -84.03, -15.97}})
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], [Valoare Neta], "
               "[Valoare TVA], Accize, Validat) VALUES (?, 74, ?, 'C1', 'SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT', ?, ?, 0, 1)",
               {doc, QDate(kYear, 4, day).startOfDay(), net, vat});
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Valoare Neta], [Valoare TVA], Accize, Validat) "
             "VALUES ('SF7', 84, ?, 'F1', -700, -133, 0, 1)",
             {QDate(kYear, 3, 25).startOfDay()});
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('SV5', 'FV5'), ('SV6', 'FV5'), ('SF7', 'FF7')");
  // ... and an invoice with VAT on collection on each side settled by a compensation (a type set against 473), the
  // supplier's in EUR (the sale and its compensation in April)
  c->Execute("INSERT INTO TipCorectie (Descriere, [Cont Debit Client], [Cont Credit Client], [Cont Debit Furnizor], "
             "[Cont Credit Furnizor]) VALUES ('Compensare „reciprocă”', '473', '473', '473', '473')");
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], [Valoare Neta], [Valoare TVA], "
             "Accize, Validat) VALUES ('FV9', 74, ?, 'C2', 'Țesătoria Bârlădeanu SRL', 1000, 90, 0, 1)",
             {QDate(kYear, 4, 3).startOfDay()});
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Valoare Neta], [Valoare TVA], Accize, Validat) "
             "VALUES ('FF9', 84, ?, 'F1', 1000, 110, 0, 1)",
             {QDate(kYear, 3, 3).startOfDay()});
  for (const auto& [doc, ec, partner, lei, currency, allocated, invoice, month] :
       {std::tuple{"CP1", 201, "C2", 545.0, "ROL", 545.0, "FV9", 4}, std::tuple{"CP2", 202, "F1", 555.0, "EUR", 111.0, "FF9", 3}}) {
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, [Tip Valuta], [Curs Valutar], TipCorectie, "
               "Validat) VALUES (?, ?, ?, ?, ?, ?, ?, (SELECT max(IdTipCorectie) FROM TipCorectie), 1)",
               {doc, QDate(kYear, month, 27).startOfDay(), partner, lei, ec, currency, lei / allocated});
    c->Execute(ec == 201 ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, ?, ?, ?)"
                         : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, ?, ?, ?)",
               {doc, partner, invoice, allocated});
  }
  // ... and a note that takes VAT off 4426 to an expense
  c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, Validat) "
             "SELECT COALESCE(MAX(IdDocument), 0) + 1, 'NT1', ?, 'OD', 'TVA nedeductibila autoturism', 0, 1 FROM zConta_CapInregistrari",
             {QDate(kYear, 3, 28).startOfDay()});
  c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) SELECT MAX(IdDocument), 1, '635', 52.5, 0 "
             "FROM zConta_CapInregistrari UNION ALL SELECT MAX(IdDocument), 2, '4426', 0, 52.5 FROM zConta_CapInregistrari");
  // (its rate of the company's table)
  c->Execute("INSERT INTO TVA (TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat]) VALUES (19, 'Cota 19%', '4426', '4427')");
  c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, Validat) "
             "SELECT COALESCE(MAX(IdDocument), 0) + 1, 'NT2', ?, 'JC', 'Reparatie autoturism', 0, 1 FROM zConta_CapInregistrari",
             {QDate(kYear, 3, 28).startOfDay()});
  for (const auto& [crt, account, debit, credit] :
       {std::tuple{1, "611", 500.0, 0.0}, std::tuple{2, "4426", 47.5, 0.0}, std::tuple{3, "635", 47.5, 0.0}, std::tuple{4, "401", 0.0, 595.0}})
    c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) SELECT MAX(IdDocument), ?, ?, ?, ? FROM zConta_CapInregistrari",
               {crt, account, debit, credit});
  const QVariantList period = {QDate(kYear, 3, 1).startOfDay(), QDate(kYear, 5, 1).startOfDay()};
  auto money = [](const QVariant& v) { return QString::number(v.isNull() ? 0 : v.toDouble(), 'f', 2); };
  QStringList seen;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.part.toStdString());
    const Part* part = nullptr;
    for (const Part& p : parts(k.journal))
      if (p.id == k.part) part = &p;
    ASSERT_NE(part, nullptr);
    seen << k.part;
    const frame::Statement st = composePart(*part, marchApril(k.journal, 0, 0));
    double total = 0, net = 0, vat = 0;
    const int netAt = k.journal == Journal::Sales ? 7 : 6, vatAt = k.journal == Journal::Sales ? 9 : 8;
    int lines = 0;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext(), ++lines) {
      total += rs->fields().Item(5).Value().toDouble();
      net += rs->fields().Item(netAt).Value().toDouble();
      vat += rs->fields().Item(vatAt).Value().toDouble();
    }
    EXPECT_GT(lines, 0);
    const ado::RecordsetPtr h = c->Execute(k.headers, period);
    EXPECT_EQ(QString::number(total, 'f', 2), money(h->fields().Item(0).Value()));
    EXPECT_EQ(QString::number(net, 'f', 2), money(h->fields().Item(1).Value()));
    EXPECT_EQ(QString::number(vat, 'f', 2), money(h->fields().Item(2).Value()));
  }
  // S3 and P3 list the deferred documents of 2003 only: nothing in March or April of this year.
  for (const auto& [j, id] : {std::pair{Journal::Sales, QString("S3")}, std::pair{Journal::Purchases, QString("P3")}})
    for (const Part& p : parts(j))
      if (p.id == id) {
        const frame::Statement st = composePart(p, marchApril(j, 0, 0));
        EXPECT_TRUE(c->Execute(st.text, st.params)->EOF_()) << id.toStdString();
        seen << id;
      }
  EXPECT_EQ(seen.size(), parts(Journal::Sales).size() + parts(Journal::Purchases).size());
  c->RollbackTrans();
}
