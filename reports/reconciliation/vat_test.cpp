// The VAT rows: the sales and purchase journals against 4427, 4426 and 4428, the sales and import reports against
// the journals, the return against the journals, the exports, the delivery notes of its month, its rates and the
// month's settlement; the invoices as the Fiscal Code wants them issued (numbers in date order, the header equal
// to the lines, delivery notes invoiced by the 15th).
#include "reports/reconciliation/kit.h"

#include "reports/foreignpurchases/query.h"
#include "reports/taxbooks/journal.h"
#include "reports/tradebook/query.h"
#include "reports/vatreturn/computation.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <libpq-fe.h>
#include <tuple>

using namespace recon;

namespace {

// The VAT of each period is settled (IncTva, Fiscal Code art. 316-323: 4426 and 4427 closed to 4423 or 4424):
// at the end of every closed month that ends a settled period, or that no settlement covers, 4426 and 4427
// are 0, their analytic accounts too.
QList<Pair> vatSettlementRows() {
  QList<QPair<QDate, QDate>> periods;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT DISTINCT PerioadaDeLa, PerioadaLa FROM zConta_CapInregistrari WHERE Procedura = 'IncTva'");
       !rs->EOF_(); rs->MoveNext())
    periods << qMakePair(rs->fields()[0].Value().toDateTime().date(), rs->fields()[1].Value().toDateTime().date());
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QDate end = monthEnd(m);
    bool inside = false, covered = false;  // inside a longer period that goes on; covered by a settlement
    for (const auto& p : periods) {
      if (p.first <= end && end <= p.second) covered = true;
      if (p.first <= end && end < p.second) inside = true;
    }
    if (inside) continue;
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), end, true);
    const QString row = covered ? QStringLiteral("decontul de TVA inchide contul ") : QStringLiteral("luna fara decont de TVA: contul ");
    for (const QString& account : {QStringLiteral("4426"), QStringLiteral("4427")})
      for (auto it = tb.cbegin(); it != tb.cend(); ++it)
        if (synthetic(it.key()) == account || it.key() == account)
          pairs << Pair{row + it.key(), day(end), "sold", it.value().closing(), "zero", 0};
    if (!covered && !tb.contains(QStringLiteral("4426")) && !tb.contains(QStringLiteral("4427")))
      pairs << Pair{row + "4426 / 4427", day(end), "sold", 0, "zero", 0};
  }
  return pairs;
}

// A delivery note (a receipt without its invoice) is invoiced by the 15th of the next month (Fiscal Code
// art. 319): what 418 (408) holds at the end of a month has left it by then.
QList<Pair> notesInvoicedRows() {
  QList<Pair> pairs;
  const QDate last = lastEntryDay();
  for (const int m : closedMonths()) {
    if (m == 12) break;
    const QDate first(books().year(), m + 1, 1), due(books().year(), m + 1, 15);
    if (due > last) break;
    const QMap<QString, TbRow> tb = trialBalance(first, due, false);
    const TbRow clients = tb.value("418"), suppliers = tb.value("408");
    pairs << Pair{"avizele clientilor facturate pana la 15 a lunii urmatoare (418)", monthText(m), "credit 418 01-15",
                  clients.rcc, "sold debitor 418 la sfarsitul lunii", clients.sid - clients.sic, 0.005, true}
          << Pair{"receptiile fara factura facturate pana la 15 a lunii urmatoare (408)", monthText(m), "debit 408 01-15",
                  suppliers.rcd, "sold creditor 408 la sfarsitul lunii", suppliers.sic - suppliers.sid, 0.005, true};
  }
  return pairs;
}

// The same rule note by note, for the company's own delivery notes (5 to 8): each is named by an invoice of
// delivery notes (11, 12) dated by the 15th of the month after it. The totals above can hide a late note behind an
// early invoice of a note of the next month; this row counts the notes of the month left without such an invoice.
QList<Pair> eachNoteInvoicedRows() {
  QList<Pair> pairs;
  const QDate last = lastEntryDay();
  for (const int m : closedMonths()) {
    if (m == 12) break;
    const QDate due(books().year(), m + 1, 15);
    if (due > last) break;
    const double late = books().scalar(
        "SELECT COUNT(*) FROM Cap_IESIRI n WHERE n.EC BETWEEN 5 AND 8 AND n.[Data Documentului] >= ? AND n.[Data Documentului] < ? "
        "AND NOT EXISTS (SELECT 1 FROM RelatedF r JOIN Cap_IESIRI f ON f.Document = r.DocT WHERE r.DocP = n.Document "
        "AND f.EC IN (11, 12) AND f.[Data Documentului] < ?)",
        {QDate(books().year(), m, 1).startOfDay(), monthEnd(m).addDays(1).startOfDay(), due.addDays(1).startOfDay()});
    pairs << Pair{"fiecare aviz facturat pana la 15 a lunii urmatoare", monthText(m), "avize nefacturate la " + day(due), late,
                  "avize intarziate", 0};
  }
  return pairs;
}

// An invoice states the totals of its lines (Fiscal Code art. 319 (20): the base and the VAT of each rate): a
// document's net is the sum of its lines' values and its VAT the VAT of each rate's lines, rounded once per rate.
// Counted per month, the sales (Cap_IESIRI) and the purchases (CapDocInt) whose header differs from its lines by
// more than a ban; every report reads one side or the other.
QList<Pair> headerEqualsLinesRows() {
  const struct {
    const char* what;
    QString sql;
  } sides[] = {
      {"vanzari",
       "SELECT COUNT(*) FROM Cap_IESIRI h WHERE h.[Data Documentului] >= ? AND h.[Data Documentului] < ? AND ("
       "ABS(h.[Valoare Neta] - COALESCE((SELECT SUM(COALESCE(l.[Valoare Linie], ROUND(l.Pret * (1 - l.Discount / 100) * l.Cantitatea, 2))) "
       "FROM Linii_IESIRI l WHERE l.Document = h.Document), 0)) > 0.011 OR "
       "ABS(h.[Valoare TVA] - COALESCE((SELECT SUM(r.v) FROM (SELECT ROUND(SUM(COALESCE(l.[Valoare Linie], l.Pret * (1 - l.Discount / 100) "
       "* l.Cantitatea)) * l.TVA / 100, 2) AS v FROM Linii_IESIRI l WHERE l.Document = h.Document GROUP BY l.TVA) r), 0)) > 0.011)"},
      {"cumparari",
       "SELECT COUNT(*) FROM CapDocInt h WHERE h.[Data Documentului] >= ? AND h.[Data Documentului] < ? AND ("
       "ABS(h.[Valoare Neta] - COALESCE((SELECT SUM(ROUND(l.Pret * (1 - l.Discount / 100) * l.Cantitatea, 2)) "
       "FROM [Linii DocInt] l WHERE l.Document = h.Document), 0)) > 0.011 OR "
       "ABS(h.[Valoare TVA] - COALESCE((SELECT SUM(r.v) FROM (SELECT ROUND(SUM(l.Pret * (1 - l.Discount / 100) * l.Cantitatea) * l.TVA / 100, 2) "
       "AS v FROM [Linii DocInt] l WHERE l.Document = h.Document GROUP BY l.TVA) r), 0)) > 0.011)"},
  };
  QList<Pair> pairs;
  for (const int m : closedMonths())
    for (const auto& side : sides)
      pairs << Pair{QStringLiteral("antetul documentelor de %1 = liniile lor").arg(side.what), monthText(m),
                    "documente cu alt total decat liniile",
                    books().scalar(side.sql, {QDate(books().year(), m, 1).startOfDay(), monthEnd(m).addDays(1).startOfDay()}),
                    "de corectat", 0};
  return pairs;
}

// Invoices are numbered in the order of their dates within each series (Fiscal Code art. 319 (20)): no
// document of a series is dated before one with a lower number. The sales' series (SeriiDocumente), the export
// invoices (CapDocIntE, 13, 77, 78 and 79, each series the text before the number) and the transfer notes (TR,
// printed as delivery notes).
QList<Pair> invoiceOrderRows() {
  QList<Pair> pairs;
  // the documents of `sql` numbered in `series` (byPrefix: those of them whose number starts with it)
  auto inOrder = [&pairs](const QString& series, const QString& sql, const QVariantList& params, bool byPrefix) {
    QMap<qint64, QPair<QString, QDate>> byNumber;
    for (ado::RecordsetPtr rs = books().c()->Execute(sql, params); !rs->EOF_(); rs->MoveNext()) {
      const QString doc = rs->fields()[0].toString().trimmed();
      if (byPrefix && doc.section(u' ', 0, 0) != series) continue;
      QString digits = doc.mid(doc.startsWith(series) ? series.size() : 0).trimmed();
      bool ok = false;
      const qint64 n = digits.toLongLong(&ok);
      if (ok) byNumber.insert(n, qMakePair(doc, rs->fields()[1].Value().toDateTime().date()));
    }
    if (byNumber.isEmpty()) return;
    int out = 0;
    QString first;
    QPair<QString, QDate> latest = byNumber.first();
    for (const auto& doc : byNumber) {
      if (doc.second < latest.second && out++ == 0)
        first = QStringLiteral(" (%1 din %2 dupa %3 din %4)").arg(doc.first, day(doc.second), latest.first, day(latest.second));
      if (doc.second > latest.second) latest = doc;
    }
    pairs << Pair{"seria " + series + ": numerele in ordinea datelor", day(lastEntryDay()), "documente datate inaintea unui numar mai mic" + first,
                  double(out), "niciunul", 0};
  };
  for (ado::RecordsetPtr s = books().c()->Execute("SELECT IdSerie, Serie FROM SeriiDocumente ORDER BY IdSerie"); !s->EOF_(); s->MoveNext())
    inOrder(s->fields()[1].toString().trimmed(), "SELECT Document, [Data Documentului] FROM Cap_IESIRI WHERE IdSerie = ?",
            {s->fields()[0].Value()}, false);
  QStringList exportSeries;
  for (ado::RecordsetPtr s = books().c()->Execute("SELECT DISTINCT Document FROM CapDocIntE WHERE EC IN (13, 77, 78, 79)"); !s->EOF_();
       s->MoveNext()) {
    const QString series = s->fields()[0].toString().trimmed().section(u' ', 0, 0);
    if (!exportSeries.contains(series)) exportSeries << series;
  }
  for (const QString& series : std::as_const(exportSeries))
    inOrder(series, "SELECT Document, [Data Documentului] FROM CapDocIntE WHERE EC IN (13, 77, 78, 79)", {}, true);
  inOrder(QStringLiteral("TR"), "SELECT IdTransfer, Data FROM CapTransF", {}, true);
  return pairs;
}

// The VAT return of a month (or of `months` months from it: a quarter) as the window computes it. A month without
// its lists of accounts is computed with the default ones, which the window saves; here they are saved only for the
// computation and taken back, so the suite writes nothing to a company it is pointed at.
QMap<QString, QString> vatReturnOf(int month, const std::function<void()>& whileClassified = {}, int months = 1) {
  const bool saved = books().scalar("SELECT COUNT(*) FROM zConta_DecontTVA WHERE Luna = ?", {month}) > 0;
  if (!saved) {
    books().c()->BeginTrans();
    QMap<QString, QStringList> lists;
    for (ado::RecordsetPtr rs = books().run(vatreturn::configurationRows(vatreturn::kDefaultMonth)); !rs->EOF_(); rs->MoveNext())
      lists[rs->fields()[0].toString()] << rs->fields()[1].toString();
    vatreturn::saveConfiguration(books().c(), month, lists);
  }
  vatreturn::dropClassificationTable(books().c());
  QMap<QString, QString> r;
  try {
    r = vatreturn::computeReturn(books().c(), books().year(), month, months);
    if (whileClassified) whileClassified();  // the classification (#zConta_Rep) as the return made it
  } catch (...) {
    if (!saved) books().c()->RollbackTrans();
    throw;
  }
  if (!saved) books().c()->RollbackTrans();
  return r;
}

double returnAmount(const QMap<QString, QString>& r, const char* field) {
  return r.value(QString::fromLatin1(field), QStringLiteral("0")).toDouble();
}

// The export invoices register of a month, as its window lists them: every export, its returns taken off.
frame::Statement exportRegisterOf(int month) {
  foreignpurchases::InvoiceFilters f;
  f.reportKind = foreignpurchases::kExport;
  f.grouping = QStringLiteral("Client");
  f.totals = true;
  f.from = QDate(books().year(), month, 1);
  f.to = monthEnd(month);
  return foreignpurchases::invoiceStatement(f);
}

// The return's exports and exempt supplies with the right of deduction (Fiscal Code art. 294) are the export
// documents of the month (exports and their returns, not the temporary exports) and the client's documents without
// VAT to a client abroad (LivrareInStrainatate: a service supplied where the client is, art. 278 (2), its returns
// taken off), in whole lei; the export invoices register lists the same exports, and those documents' goods, without
// their services.
QList<Pair> vatReturnExportRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QVariantList month = {QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())};
    const double exports = books().scalar(
        "SELECT SUM(CASE WHEN EC = 78 THEN -[Valoare Neta] ELSE [Valoare Neta] END) FROM CapDocIntE WHERE EC IN (13, 77, 78) "
        "AND [Data Documentului] >= ? AND [Data Documentului] < ?",
        month);
    const QString abroadOf = QStringLiteral(
        "SELECT SUM(CASE WHEN EC IN (6, 10, 12, 73, 76) THEN -[Valoare Neta] ELSE [Valoare Neta] END) FROM Cap_IESIRI "
        "WHERE [Data Documentului] >= ? AND [Data Documentului] < ? AND LivrareInStrainatate(Document) %1");
    // the later discounts of the month on those documents lower them (DiscountInStrainatate, art. 287 c))
    const QString discountsOf = QStringLiteral(
        "SELECT -SUM((SELECT SUM(d.lei) FROM DiscountInStrainatate(c.Document) d WHERE %1)) FROM LiniiCorectii c "
        "WHERE c.EC = 201 AND c.Data >= ? AND c.Data < ?");
    const double abroad = books().scalar(abroadOf.arg(QStringLiteral("IS NOT NULL")), month) +
                          books().scalar(discountsOf.arg(QStringLiteral("1=1")), month);
    const double services = books().scalar(abroadOf.arg(QStringLiteral("= 'L'")), month) +
                            books().scalar(discountsOf.arg(QStringLiteral("d.loc = 'L'")), month);
    const double documents = exports + abroad;
    const QMap<QString, QString> r = vatReturnOf(m);
    const double declared = returnAmount(r, "IntraCommunitySuppliesBase") + returnAmount(r, "ExportsBase") +
                            returnAmount(r, "ExemptWithDeductionBase");
    Pair p{"decont TVA: exporturi si livrari scutite cu drept de deducere = documentele de export", monthText(m),
           "decont (intracomunitare + exporturi + scutite cu drept de deducere)", declared, "documente de export",
           std::round(documents)};
    double listed = 0;
    for (ado::RecordsetPtr rs = books().run(exportRegisterOf(m)); !rs->EOF_(); rs->MoveNext())
      listed += rs->fields()["ValoareNeta"].toDouble();
    Pair reg{"registrul facturilor de export = exporturile din decontul de TVA", monthText(m), "registru", std::round(listed),
             "decont (intracomunitare + exporturi + scutite cu drept de deducere, fara serviciile prestate clientilor din "
             "strainatate)",
             declared - std::round(services)};
    p.tolerance = 1;      // whole lei on both sides
    reg.tolerance = 1.5;  // and the client's services abroad rounded apart
    pairs << p << reg;
  }
  return pairs;
}

// The excise is in the VAT base (Fiscal Code art. 286 (2) a)): a sale with excise owes VAT on its lines' value with
// their excise, at each rate rounded once, and its header states that VAT. Counted per month: the documents whose
// VAT differs from it by more than a ban.
QList<Pair> exciseInTheBaseRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const double wrong = books().scalar(
        "SELECT COUNT(*) FROM Cap_IESIRI h WHERE h.Accize <> 0 AND h.EC NOT IN (70, 71) "
        "AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ? "
        "AND ABS(ABS(h.[Valoare TVA]) - ABS((SELECT SUM(r.v) FROM (SELECT ROUND(SUM(l.Pret * (1 - l.Discount / 100) * l.Cantitatea) "
        "* l.TVA / 100, 2) AS v FROM Linii_IESIRI l WHERE l.Document = h.Document GROUP BY l.TVA) r))) > 0.011",
        {QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())});
    pairs << Pair{"TVA vanzarilor cu accize: cota x valoarea cu accize", monthText(m), "documente cu alta TVA", wrong,
                  "niciunul", 0};
  }
  return pairs;
}

// The return's balance is the month's settlement (Fiscal Code art. 323: the VAT to pay, or to recover, is what the
// return declares): its VAT to pay what the settlement notes leave on 4423 (credit less debit), its negative amount
// what they leave on 4424 (debit less credit: a settlement made again by T = 0 may take some of it back), each to the
// leu the rows' roundings leave (half a leu a row, five rows at most), in the months a settlement closes: the return
// of the settlement's period, a quarter's for a company that files quarterly (art. 322).
QList<Pair> vatBalanceRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QVariantList month{QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())};
    auto settled = [&](const char* account, const char* side) {
      return books().scalar(QStringLiteral("SELECT SUM(l.%1) FROM zConta_CapInregistrari h INNER JOIN zContaLinii_I l ON "
                                           "l.Document = h.IdDocument WHERE h.Procedura = 'IncTva' AND l.Cont LIKE '%2%' "
                                           "AND h.PerioadaLa >= ? AND h.PerioadaLa < ?")
                                .arg(QLatin1String(side), QLatin1String(account)),
                            month);
    };
    const ado::RecordsetPtr start = books().c()->Execute(
        QStringLiteral("SELECT MIN(PerioadaDeLa) FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND PerioadaLa >= ? "
                       "AND PerioadaLa < ?"),
        month);
    const QDate from = start->fields()[0].Value().toDateTime().date();
    if (!from.isValid()) continue;  // no settlement ends in the month
    const int first = from.year() == books().year() && from.month() < m ? from.month() : m;
    const QMap<QString, QString> r = vatReturnOf(first, {}, m - first + 1);
    Pair pay{"decont TVA: taxa de plata = decontul lunii (4423)", monthText(m), "decont", returnAmount(r, "VatToPay"),
             "nota de regularizare, credit 4423", settled("4423", "Credit - l.Debit")};
    Pair recover{"decont TVA: suma negativa = decontul lunii (4424)", monthText(m), "decont", returnAmount(r, "VatToRecover"),
                 "nota de regularizare, debit 4424", settled("4424", "Debit - l.Credit")};
    pay.tolerance = recover.tolerance = 2.5;
    pairs << pay << recover;
  }
  return pairs;
}

// Each row of the return laid out on the form's rows by rate holds VAT = rate x base (Fiscal Code art. 286 (4) a): the
// base holds no VAT; art. 291: the rates): a base with its VAT in it shows a VAT under its rate. Within the roundings:
// half a leu of the VAT, half a leu of the base at its rate, and the bani each document's VAT is rounded to (2 lei in
// 100,000).
QList<Pair> vatRateRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths())
    vatReturnOf(m, [&] {
      for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, ?) WHERE Cota IS NOT NULL",
                                                       {books().year(), m});
           !rs->EOF_(); rs->MoveNext()) {
        const double rate = rs->fields()[1].toDouble(), base = rs->fields()[2].toDouble(), vat = rs->fields()[3].toDouble();
        Pair p{QStringLiteral("decont TVA pe randuri: TVA = cota x baza, rd. %1 (%2 %)")
                   .arg(rs->fields()[0].toString(), QString::number(rate)),
               monthText(m), "decont (TVA)", vat, "cota x baza", base * rate / 100};
        p.tolerance = 0.5 + 0.5 * rate / 100 + 0.00002 * std::abs(vat);
        pairs << p;
      }
    });
  return pairs;
}

// One printout, one set of totals (Fiscal Code art. 323: the return states the VAT to pay or to recover of the
// period): page 1 of the return states the totals and the balance of the form's rows, to the leu (rd. 19, 35, 37,
// 36), and its rows of VAT add up to those totals, to the leu (rd. 1 + 6 = rd. 7, rd. 8 + 9 + 11 = rd. 12: the form's
// totals are the sums of its rows in whole lei); and what page 1 declares as supplies exempt or outside the scope
// stands on the form's rows (rd. 1, 2, 3, 14, 15, within the half leu each row rounds), the exempt purchases on rd.
// 29, so that none of them falls off the page the user copies into the form.
QList<Pair> vatFormPageRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    QMap<QString, QString> rows;
    const QMap<QString, QString> r =
        vatReturnOf(m, [&] { rows = vatreturn::computeFormRows(books().c(), books().year(), m); });
    const auto row = [&](const QString& field) { return rows.value(field, QStringLiteral("0")).toDouble(); };
    const struct {
      const char* what;
      double page1, form;
      double tolerance;
    } sides[] = {
        {"TVA colectata = rd. 19", returnAmount(r, "CollectedVatTotal"), row("Rd19Tva"), 0},
        {"TVA dedusa = rd. 35", returnAmount(r, "DeductibleVatTotal"), row("Rd35Tva"), 0},
        {"taxa de plata = rd. 37", returnAmount(r, "VatToPay"), row("Rd37Tva"), 0},
        {"suma negativa = rd. 36", returnAmount(r, "VatToRecover"), row("Rd36Tva"), 0},
        {"livrari scutite si cu locul in afara tarii = rd. 1 + 2 + 3 + 14 + 15",
         returnAmount(r, "IntraCommunitySuppliesBase") + returnAmount(r, "ExportsBase") +
             returnAmount(r, "ExemptWithDeductionBase") + returnAmount(r, "ExemptWithoutDeductionBase"),
         row("Rd1Baza") + row("Rd2Baza") + row("Rd3Baza") + row("Rd14Baza") + row("Rd15Baza"), 2.5},
        {"achizitii scutite = rd. 29", returnAmount(r, "ExemptPurchasesBase"), row("Rd29Baza"), 0},
    };
    for (const auto& k : sides) {
      Pair p{QStringLiteral("decont TVA: pagina 1 = randurile formularului, %1").arg(QString::fromUtf8(k.what)), monthText(m),
             "pagina 1", k.page1, "randurile formularului", k.form};
      p.tolerance = k.tolerance + 0.005;
      pairs << p;
    }
    pairs << Pair{"decont TVA: pagina 1, rd. 1 + 6 = rd. 7 (TVA colectata)", monthText(m), "randurile paginii 1",
                  returnAmount(r, "TaxableSalesVat") + returnAmount(r, "CollectedRegularisationVat"), "totalul paginii 1",
                  returnAmount(r, "CollectedVatTotal"), 0.005}
          << Pair{"decont TVA: pagina 1, rd. 8 + 9 + 11 = rd. 12 (TVA deductibila)", monthText(m), "randurile paginii 1",
                  returnAmount(r, "TaxablePurchasesVat") + returnAmount(r, "PurchasesForDeductibleSalesVat") +
                      returnAmount(r, "DeductibleRegularisationVat"),
                  "totalul paginii 1", returnAmount(r, "DeductibleVatTotal"), 0.005};
  }
  return pairs;
}

// The VAT journals' columns of a month against the return's rows (Fiscal Code art. 321: the journals record every
// operation the return declares): each column's total is its row of form 300, the sales journal's 21, 11 and 9 % rd.
// 9, 10, 11, its other rates rd. 16 at those rates, its regularisations rd. 16 without a rate, its intra-Community
// supplies rd. 1 + 2 (their returns), its exports and other exempt supplies with deduction rd. 14, its supplies abroad
// rd. 3, its exempt supplies without deduction rd. 15, its reverse charges rd. 5 + 6 + 7; the purchase journal's 21
// and 11 % rd. 24, 25, its other rates rd. 33 at those rates, its regularisations rd. 33 + 34 without a rate (the
// base of the goods missing without justification, which it lists without one, from the counts), its reverse
// charges rd. 20 + 21 + 22, its exempt purchases rd. 29. The export register's intra-Community supplies are rd. 1 + 2,
// its exports rd. 14 less the sales journal's other exempt supplies with deduction. Within the roundings: a leu each
// row's whole lei and each document's share of a rate to the ban leave, and the bani an invoice of delivery notes
// adds to its notes' VAT, which the journal lists and the return leaves to the notes (2 lei in 100,000).
QList<Pair> vatJournalColumnRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    // the return's rows: by row number, and the rows with a rate apart from the one without (rd. 16, 33)
    QMap<QString, std::pair<double, double>> rows, rated;
    vatReturnOf(m, [&] {
      for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, ?)", {books().year(), m});
           !rs->EOF_(); rs->MoveNext()) {
        const QString row = rs->fields()[0].toString();
        auto& to = rs->fields()[1].isNull() ? rows[row] : rated[row];
        to.first += rs->fields()[2].toDouble();
        to.second += rs->fields()[3].toDouble();
        if (!rs->fields()[1].isNull() && (row == QLatin1String("9") || row == QLatin1String("10") || row == QLatin1String("11") ||
                                          row == QLatin1String("24") || row == QLatin1String("25"))) {
          rows[row].first += rs->fields()[2].toDouble();
          rows[row].second += rs->fields()[3].toDouble();
        }
      }
    });
    auto base = [&](std::initializer_list<const char*> rs) {
      double v = 0;
      for (const char* r : rs) v += rows.value(QLatin1String(r)).first;
      return v;
    };
    auto vat = [&](std::initializer_list<const char*> rs) {
      double v = 0;
      for (const char* r : rs) v += rows.value(QLatin1String(r)).second;
      return v;
    };
    QMap<QString, double> sales, purchases;
    for (const taxbooks::Journal j : {taxbooks::Journal::Sales, taxbooks::Journal::Purchases}) {
      taxbooks::Filters f;
      f.journal = j;
      f.from = QDate(books().year(), m, 1);
      f.to = monthEnd(m);
      QMap<QString, double>& sums = j == taxbooks::Journal::Sales ? sales : purchases;
      for (ado::RecordsetPtr rs = books().run(taxbooks::composeJournal(f)); !rs->EOF_(); rs->MoveNext())
        for (const QString& c : taxbooks::columns()) sums[c] += rs->fields()[c].toDouble();
    }
    // the journal lists the VAT adjusted for the goods missing without justification without a base; the return
    // declares their value as its base, negative (rd. 34)
    const MissingGoods missing =
        missingGoods({QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())});
    const struct {
      const char* what;
      double journal, form;
    } sides[] = {
        {"jurnal vanzari, cota 21 % baza = rd. 9", sales["Baza21"], base({"9"})},
        {"jurnal vanzari, cota 21 % TVA = rd. 9", sales["TVA21"], vat({"9"})},
        {"jurnal vanzari, cota 11 % baza = rd. 10", sales["Baza11"], base({"10"})},
        {"jurnal vanzari, cota 11 % TVA = rd. 10", sales["TVA11"], vat({"10"})},
        {"jurnal vanzari, cota 9 % baza = rd. 11", sales["Baza9"], base({"11"})},
        {"jurnal vanzari, cota 9 % TVA = rd. 11", sales["TVA9"], vat({"11"})},
        {"jurnal vanzari, alte cote baza = rd. 16 pe cote", sales["BazaAlte"], rated.value("16").first},
        {"jurnal vanzari, alte cote TVA = rd. 16 pe cote", sales["TVAAlte"], rated.value("16").second},
        {"jurnal vanzari, regularizari baza = rd. 16", sales["BazaRegularizari"], base({"16"})},
        {"jurnal vanzari, regularizari TVA = rd. 16", sales["TVARegularizari"], vat({"16"})},
        {"jurnal vanzari, livrari intracomunitare = rd. 1 + 2", sales["Intracomunitare"], base({"1", "2"})},
        {"jurnal vanzari, exporturi si alte scutite cu drept de deducere = rd. 14", sales["Exporturi"] + sales["ScutiteCu"],
         base({"14"})},
        {"jurnal vanzari, cu locul in afara Romaniei = rd. 3", sales["InAfara"], base({"3"})},
        {"jurnal vanzari, scutite fara drept de deducere = rd. 15", sales["ScutiteFara"], base({"15"})},
        {"jurnal vanzari, taxare inversa baza = rd. 5 + 6 + 7", sales["BazaInversa"], base({"5", "6", "7"})},
        {"jurnal vanzari, taxare inversa TVA = rd. 5 + 6 + 7", sales["TVAInversa"], vat({"5", "6", "7"})},
        {"jurnal cumparari, cota 21 % baza = rd. 24", purchases["Baza21"], base({"24"})},
        {"jurnal cumparari, cota 21 % TVA = rd. 24", purchases["TVA21"], vat({"24"})},
        {"jurnal cumparari, cota 11 % baza = rd. 25", purchases["Baza11"], base({"25"})},
        {"jurnal cumparari, cota 11 % TVA = rd. 25", purchases["TVA11"], vat({"25"})},
        {"jurnal cumparari, 9 % si alte cote baza = rd. 33 pe cote", purchases["Baza9"] + purchases["BazaAlte"],
         rated.value("33").first},
        {"jurnal cumparari, 9 % si alte cote TVA = rd. 33 pe cote", purchases["TVA9"] + purchases["TVAAlte"],
         rated.value("33").second},
        {"jurnal cumparari, regularizari baza si bunurile lipsa nejustificate = rd. 33 + 34",
         purchases["BazaRegularizari"] - missing.cost, base({"33", "34"})},
        {"jurnal cumparari, regularizari TVA = rd. 33 + 34", purchases["TVARegularizari"], vat({"33", "34"})},
        {"jurnal cumparari, taxare inversa baza = rd. 20 + 21 + 22", purchases["BazaInversa"], base({"20", "21", "22"})},
        {"jurnal cumparari, taxare inversa TVA = rd. 20 + 21 + 22", purchases["TVAInversa"], vat({"20", "21", "22"})},
        {"jurnal cumparari, achizitii scutite = rd. 29", purchases["AchizitiiScutite"], base({"29"})},
    };
    for (const auto& k : sides) {
      Pair p{QStringLiteral("%1").arg(QString::fromUtf8(k.what)), monthText(m), "jurnal", k.journal, "decont", k.form};
      p.tolerance = 1 + 0.00002 * std::abs(k.form);
      pairs << p;
    }
    // The export register of the month, its total split by the rows of the return; the register lists the invoices,
    // the return lowers them by their later discounts (rd. 2 and 14, DiscountInStrainatate).
    const QVariantList period = {QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())};
    auto discounted = [&](const char* loc) {
      return books().scalar(QStringLiteral("SELECT -SUM((SELECT SUM(d.lei) FROM DiscountInStrainatate(c.Document) d WHERE d.loc = '%1')) "
                                           "FROM LiniiCorectii c WHERE c.EC = 201 AND c.Data >= ? AND c.Data < ?").arg(QLatin1String(loc)),
                            period);
    };
    double intra = 0, exports = 0;
    for (ado::RecordsetPtr rs = books().run(exportRegisterOf(m)); !rs->EOF_(); rs->MoveNext()) {
      intra += rs->fields()["LivrareIntracomunitara"].toDouble();
      exports += rs->fields()["Export"].toDouble();
    }
    Pair ue{"registrul facturilor de export, livrari intracomunitare = rd. 1 + 2", monthText(m),
            "registru", intra, "decont", base({"1", "2"}) - discounted("U")};
    Pair ex{"registrul facturilor de export, exporturi = rd. 14 fara alte scutite cu drept de deducere",
            monthText(m), "registru", exports, "decont", base({"14"}) - sales["ScutiteCu"] - discounted("E")};
    ue.tolerance = ex.tolerance = 1;  // the register to the ban, the row in whole lei
    pairs << ue << ex;
  }
  return pairs;
}

// A delivery note's VAT is due at the delivery (Fiscal Code art. 281 (1), 282 (1)-(2)), whatever the day of its
// invoice (art. 319 (16) gives the invoice time, not the VAT): the return of the month declares the VAT of the
// month's delivery notes (returns less) among its collected VAT, the notes' VAT lines classified as sales.
QList<Pair> deliveryNotesInTheirReturnRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QVariantList month{QDateTime(QDate(books().year(), m, 1), QTime()), QDateTime(monthEnd(m).addDays(1), QTime())};
    const double documents = books().scalar(
        "SELECT SUM(CASE WHEN EC IN (6, 8) THEN -1 ELSE 1 END * ABS([Valoare TVA])) FROM Cap_IESIRI WHERE EC BETWEEN 5 AND 8 "
        "AND [Data Documentului] >= ? AND [Data Documentului] < ?",
        month);
    double declared = 0;
    vatReturnOf(m, [&] {
      declared = books().scalar(
          "SELECT SUM(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Credit - l.Debit)) FROM zConta_CapInregistrari h "
          "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument INNER JOIN Cap_IESIRI d ON d.Document = h.Sursa "
          "WHERE h.Procedura = 'Vanzari' AND d.EC BETWEEN 5 AND 8 AND l.Cont LIKE '4427%' "
          "AND h.IdDocument IN (SELECT IdDocument FROM #zConta_Rep WHERE TipT = 'VV') "
          "AND d.[Data Documentului] >= ? AND d.[Data Documentului] < ?",
          month);
    });
    pairs << Pair{"decont TVA: TVA avizelor lunii in decontul lunii", monthText(m), "decont (TVA colectata a avizelor)", declared,
                  "avizele lunii", documents};
  }
  return pairs;
}

// The VAT return of a month follows from its VAT journals: the collected VAT of the taxable sales is the sales
// journal's exigible VAT, the deductible VAT of the purchases the purchase journal's, within the roundings of the
// rows of each total (rd. 19, rd. 35: half a leu a row, each in whole lei; the journal to the ban). The return
// reads the month's saved lists of accounts, or the default ones where the month has none (vatReturnOf), on any
// company.
QList<Pair> vatReturnRows() {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QDate first(d.year(), d.month(), 1);
    // the rows of VAT each total adds (rd. 19: 5 to 16; rd. 35: 20 to 25, 33 and 34), each in whole lei
    int collectedRows = 0, deductibleRows = 0;
    const QMap<QString, QString> r = vatReturnOf(d.month(), [&] {
      for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Rand FROM DecontTVARanduri(?, ?) WHERE TVA IS NOT NULL", {books().year(), d.month()});
           !rs->EOF_(); rs->MoveNext()) {
        const QString row = rs->fields()[0].toString();
        if (QStringList{"5", "6", "7", "9", "10", "11", "16"}.contains(row)) ++collectedRows;
        if (QStringList{"20", "21", "22", "24", "25", "33", "34"}.contains(row)) ++deductibleRows;
      }
    });
    auto amount = [&r](const char* field) { return returnAmount(r, field); };
    double journal[2] = {0, 0};
    for (const taxbooks::Journal j : {taxbooks::Journal::Sales, taxbooks::Journal::Purchases}) {
      taxbooks::Filters f;
      f.journal = j;
      f.from = first;
      f.to = d;
      f.exigibility = 1;
      for (ado::RecordsetPtr rs = books().run(taxbooks::composeJournal(f)); !rs->EOF_(); rs->MoveNext())
        journal[j == taxbooks::Journal::Sales ? 0 : 1] += rs->fields()["TVA"].toDouble();
    }
    const QString month = first.toString(QStringLiteral("MM/yyyy"));
    Pair sales{"decont TVA: TVA colectata = jurnalul de vanzari", month, "decont (rd. 1 + regularizari)",
               amount("TaxableSalesVat") + amount("CollectedRegularisationVat"), "jurnal vanzari, TVA exigibila", journal[0]};
    Pair purchases{"decont TVA: TVA deductibila = jurnalul de cumparari", month, "decont (achizitii + regularizari)",
                   amount("TaxablePurchasesVat") + amount("PurchasesForDeductibleSalesVat") + amount("DeductibleRegularisationVat"),
                   "jurnal cumparari, TVA exigibila", journal[1]};
    // the return's total is the sum of its rows, each rounded to whole lei: half a leu a row it adds, and nothing more,
    // against the journal to the ban
    sales.tolerance = 0.5 * std::max(collectedRows, 1) + 0.005;
    purchases.tolerance = 0.5 * std::max(deductibleRows, 1) + 0.005;
    pairs << sales << purchases;
  }
  return pairs;
}

// The first sale of June (Cap_IESIRI) that `condition` names; "" when there is none.
QString aSaleOfJune(const char* condition) {
  return books().c()->Execute(QStringLiteral("SELECT MIN(Document) FROM Cap_IESIRI WHERE %1 AND [Data Documentului] >= ? "
                                             "AND [Data Documentului] < ?").arg(QLatin1String(condition)),
                              {QDateTime(QDate(books().year(), 6, 1), QTime()), QDateTime(QDate(books().year(), 7, 1), QTime())})
      ->fields()[0].toString();
}


// The VAT of a journal's part over a period, each line's VAT to the ban as the journal prints it (the column of
// the VAT, which the invoices' parts leave unnamed).
double partVat(taxbooks::Journal j, const QString& id, const QDate& from, const QDate& to) {
  const int column = j == taxbooks::Journal::Sales ? 9 : 8;
  double vat = 0;
  for (const taxbooks::Part& p : taxbooks::parts(j))
    if (p.id == id)
      for (ado::RecordsetPtr rs = books().run(taxbooks::composePart(p, {j, from, to, 0, 0, {}, false, {}})); !rs->EOF_();
           rs->MoveNext())
        vat += std::round(rs->fields().Item(column).Value().toDouble() * 100) / 100;
  return vat;
}

// The VAT on collection of each closed month (Fiscal Code art. 282 (3)-(8), 287): the VAT the month's InchidereRate
// notes make due (4427, clients) and deductible (4426, suppliers), in black for the settlements and in red for what
// the stornos take back, is what the journals list for the month (the collections and payments of invoices 74 and
// 84, S6 and P5, their compensations, S14 and P12, with the stornos' take-backs, S13 and P11); and at the month's end the clients' 4428 (what the
// notes of the invoices 74, their stornos and their returns of goods 76 put there, less what InchidereRate made due)
// is the journal's VAT of those invoices not yet due (their VAT listed, S5, a return's negative, less what was made
// due since the year began).
QList<Pair> vatOnCollectionRows() {
  QList<Pair> pairs;
  const QString notes = QStringLiteral(
      "SELECT coalesce(SUM(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.%1 - l.%2)), 0) FROM zConta_CapInregistrari h "
      "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE l.Cont LIKE ? AND h.DataDocument >= ? AND h.DataDocument < ? ");
  double pendingJournal = 0;
  for (const int m : closedMonths()) {
    const QDate first(books().year(), m, 1), last = monthEnd(m);
    const QVariantList month{QDateTime(first, QTime()), QDateTime(last.addDays(1), QTime())};
    const QVariantList toDate{QDateTime(yearStart(), QTime()), QDateTime(last.addDays(1), QTime())};
    const double clients = partVat(taxbooks::Journal::Sales, "S6", first, last) + partVat(taxbooks::Journal::Sales, "S14", first, last) +
                           partVat(taxbooks::Journal::Sales, "S13", first, last);
    const double suppliers = partVat(taxbooks::Journal::Purchases, "P5", first, last) +
                             partVat(taxbooks::Journal::Purchases, "P12", first, last) +
                             partVat(taxbooks::Journal::Purchases, "P11", first, last);
    const QString run = QStringLiteral("AND h.Procedura = 'InchidereRate'");
    const double due = books().scalar(notes.arg("Credit", "Debit") + run, QVariantList{"4427%"} + month);
    const double deducted = books().scalar(notes.arg("Debit", "Credit") + run, QVariantList{"4426%"} + month);
    pendingJournal += partVat(taxbooks::Journal::Sales, "S5", first, last) - clients;
    const double pendingLedger =
        books().scalar(notes.arg("Credit", "Debit") + "AND h.Procedura = 'Vanzari' AND h.Sursa IN (SELECT Document FROM Cap_IESIRI WHERE EC IN (74, 76))",
                       QVariantList{"4428%"} + toDate) -
        books().scalar(notes.arg("Credit", "Debit") + run, QVariantList{"4427%"} + toDate);
    pairs << Pair{"TVA la incasare: TVA exigibila din nota InchidereRate = jurnalul vanzarilor (incasari si stornari)", monthText(m),
                  "jurnal", clients, "credit 4427 din notele InchidereRate", due}
          << Pair{"TVA la plata: TVA deductibila din nota InchidereRate = jurnalul cumpararilor (plati si stornari)", monthText(m),
                  "jurnal", suppliers, "debit 4426 din notele InchidereRate", deducted}
          << Pair{"TVA la incasare: 4428 al facturilor 74 = TVA lor neexigibila din jurnal", day(last), "jurnal", pendingJournal,
                  "4428 din notele facturilor 74 fara nota InchidereRate", pendingLedger};
  }
  return pairs;
}

}  // namespace

// The VAT journals of each month: the exigible VAT is the month's 4427 (sales) or 4426 (purchases) but for the
// month's VAT settlement, the VAT not yet exigible the 4428 of the month's sales or purchase documents; every
// document is listed once.
// Each month's journals against the VAT accounts: the exigible VAT against 4427's (4426's) turnover without the
// month's settlement, the VAT not yet due against 4428 of the month's documents, each document once.
static QList<Pair> vatAccountRows() {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QDate first(d.year(), d.month(), 1);
    const QString month = first.toString(QStringLiteral("MM/yyyy"));
    const QMap<QString, TbRow> tb = trialBalance(first, d, false);
    for (const taxbooks::Journal j : {taxbooks::Journal::Sales, taxbooks::Journal::Purchases}) {
      const bool sales = j == taxbooks::Journal::Sales;
      const QString name = sales ? QStringLiteral("jurnal vanzari") : QStringLiteral("jurnal cumparari");
      double vat[3] = {0, 0, 0};
      QMap<QString, int> listed;
      for (const int exig : {0, 1, 2}) {
        taxbooks::Filters f;
        f.journal = j;
        f.from = first;
        f.to = d;
        f.exigibility = exig;
        // Each line's VAT as the journal prints it, to the ban. A collection of several invoices is one line per
        // invoice, and an invoice with VAT on collection stands once when issued and once when collected: a line is
        // the document with its total and its exigibility mark.
        for (ado::RecordsetPtr rs = books().run(taxbooks::composeJournal(f)); !rs->EOF_(); rs->MoveNext()) {
          vat[exig] += std::round(rs->fields()["TVA"].toDouble() * 100) / 100;
          if (exig == 0)
            listed[rs->fields()["Data"].toString() + u' ' + rs->fields()["Numar"].toString() + u' ' +
                   money(rs->fields()["TotalFactura"].toDouble()) + u' ' +
                   rs->fields()[sales ? "Exigibil" : "Neexigibil"].toString()] += 1;
        }
      }
      int twice = 0;
      QString repeated;
      for (auto [key, n] : listed.asKeyValueRange())
        if (n > 1 && twice++ == 0) repeated = key;
      const QString account = sales ? QStringLiteral("4427") : QStringLiteral("4426");
      const TbRow vatAccount = tb.value(account);
      // The month's VAT settlement (IncTva) closes the account: it is no document's VAT, its lines are left out.
      const double settled = books().scalar(
          "SELECT SUM(CASE WHEN h.Storno = 1 THEN l.Credit - l.Debit ELSE l.Debit - l.Credit END) FROM zConta_CapInregistrari h "
          "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.Procedura = 'IncTva' AND l.Cont LIKE ? "
          "AND h.DataDocument >= ? AND h.DataDocument < ?",
          {account + u'%', QDateTime(first, QTime()), QDateTime(d.addDays(1), QTime())});
      const TbRow pending = trialBalance(first, d, false, {}, sales ? QStringLiteral("JV") : QStringLiteral("JC"))
                                .value(QStringLiteral("4428"));
      // A client's delivery note books its VAT due at the delivery (4427), in its own month; a supplier's invoice of
      // delivery notes (61, 62) makes the notes' VAT deductible: it takes off 4428, in the purchase journal, what the
      // notes it names put there (each note's VAT rounded on its own; its own VAT when it names none), and the
      // journal lists its own VAT as deductible.
      const double notesMadeDue = sales ? 0 : books().scalar(
          "SELECT SUM(CASE WHEN f.EC = 62 THEN -1 ELSE 1 END * COALESCE((SELECT SUM(CASE WHEN n.EC IN (56, 58, 81) "
          "THEN -1 ELSE 1 END * ABS(n.[Valoare TVA])) * CASE WHEN SUM(CASE WHEN n.EC IN (56, 58, 81) THEN -1 ELSE 1 END * "
          "(ABS(n.[Valoare Neta]) + ABS(n.[Valoare TVA]))) < 0 THEN -1 ELSE 1 END "
          "FROM RelatedF r INNER JOIN CapDocInt n ON n.Document = r.DocP "
          "AND n.EC IN (55, 56, 57, 58, 80, 81) WHERE r.DocT = f.Document), f.[Valoare TVA])) FROM CapDocInt f "
          "WHERE f.EC IN (61, 62) AND f.[Data Documentului] >= ? AND f.[Data Documentului] < ?",
          {QDateTime(first, QTime()), QDateTime(d.addDays(1), QTime())});
      // A supplier's invoice after the receipts of its goods takes off 4428, in the purchase journal, the VAT of what
      // it bills of them (receiptsVatInvoiced); the receipts' notes put it there, in their own journal.
      const double receiptsMadeDue = sales ? 0 : receiptsVatInvoiced(first, d);
      pairs << Pair{name + ": TVA exigibila = rulajul lunii al " + account, month, "jurnal", vat[1],
                    (sales ? "rulaj credit 4427" : "rulaj debit 4426") + QStringLiteral(" fara decontul TVA"),
                    sales ? vatAccount.rcc - vatAccount.rcd + settled : vatAccount.rcd - vatAccount.rcc - settled}
            << Pair{name + ": TVA neexigibila = 4428 din documentele lunii", month, "jurnal", vat[2],
                    sales ? "rulaj credit 4428 (JV) fara facturile avizelor"
                          : "rulaj debit 4428 (JC) fara facturile avizelor si ale receptiilor",
                    sales ? pending.rcc - pending.rcd + notesMadeDue : pending.rcd - pending.rcc + notesMadeDue + receiptsMadeDue}
            << Pair{name + ": toata TVA = exigibila + neexigibila", month, "toate", vat[0], "exigibila + neexigibila",
                    vat[1] + vat[2]}
            << Pair{name + ": fiecare document o data", month,
                    "documente listate de doua ori" + (repeated.isEmpty() ? QString() : " (" + repeated + ")"), double(twice),
                    "nici unul", 0};
    }
  }
  return pairs;
}

TEST(Reconciliation, VatJournalsEqualTheVatAccounts) { expectAll(vatAccountRows()); }

QList<Pair> notesToInvoiceRows();  // partners_test.cpp

// Goods received without their invoice are owed on 408 with their VAT on 4428 until it bills them (OMFP 1802/2014,
// 408 "Furnizori - facturi nesosite", 4428 "TVA neexigibila"): of F00004, ALI00013 at 10,00 + 21 %, 30 received on 20
// June naming PROBA FR1, which bills 20 on 10 December (200,00 + 42,00); 10 received on 25 June naming no invoice; 10
// received on 5 December naming PROBA FR2, which bills them on 15 December (100,00 + 21,00), and 5 more received on
// its day. By hand: 408 owes at 30 June 363,00 + 121,00 = 484,00, at 31 December the 10 FR1 does not bill, the 10
// with no invoice and the 5 beyond FR2, 121,00 + 121,00 + 60,50 = 302,50; the invoices of December take 42,00 +
// 21,00 = 63,00 off 4428 in the purchase journal, the receipts before them put it there in theirs. The rows of 408
// and of the purchase journal's 4428 hold on the copy.
TEST(ReconciliationFixtures, GoodsReceivedBeforeTheirInvoiceStandOn408And4428) {
  DEMO_ONLY();
  const int y = books().year();
  const QDate june(y, 6, 30), december(y, 12, 31), december1(y, 12, 1);
  const double owedJune = receiptsOwed(june), owedDecember = receiptsOwed(december),
               invoiced = receiptsVatInvoiced(december1, december);
  BrokenCopy copy;
  struct Receipt {
    const char* doc;
    int m, d;
    QVariant invoice;
    double q;
  };
  for (const Receipt& r : {Receipt{"PROBA NR1", 6, 20, QStringLiteral("PROBA FR1"), 30}, Receipt{"PROBA NR2", 6, 25, QVariant(), 10},
                           Receipt{"PROBA NR3", 12, 5, QStringLiteral("PROBA FR2"), 10},
                           Receipt{"PROBA NR4", 12, 15, QStringLiteral("PROBA FR2"), 5}}) {
    const QDateTime at = QDate(y, r.m, r.d).startOfDay();
    copy.exec("INSERT INTO [Cap INTRARI] ([Tip Document], Document, [Data Document], Furnizor, [Denumire Furnizor], "
              "[Data Intrare Gestiune], Depozit, Factura) VALUES ('F', ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', ?, 1, ?)",
              {QString::fromLatin1(r.doc), at, at, r.invoice});
    copy.exec("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) "
              "VALUES ((SELECT IdDocument FROM [Cap INTRARI] WHERE Document = ?), 1, 'ALI00013', ?, 10, 21)",
              {QString::fromLatin1(r.doc), r.q});
  }
  for (const auto& [doc, d, q] : {std::tuple{"PROBA FR1", 10, 20}, std::tuple{"PROBA FR2", 15, 10}}) {
    copy.exec("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
              "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, 59, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', ?, ?, 0)",
              {QString::fromLatin1(doc), QDate(y, 12, d).startOfDay(), q * 10, q * 2.1});
    copy.exec("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
              "VALUES (?, 1, 'ALI00013', ?, 10, 0, 21, 0)",
              {QString::fromLatin1(doc), q});
  }
  for (const int m : {6, 12})
    copy.exec("SELECT NrNote FROM Cumparari(?, ?, 0, NULL)", {QDate(y, m, 1).startOfDay(), monthEnd(m).startOfDay()});
  copy.exec("SELECT RefaStatisticiDinCoada()");
  EXPECT_NEAR(receiptsOwed(june) - owedJune, 484, 0.005);
  EXPECT_NEAR(receiptsOwed(december) - owedDecember, 302.5, 0.005);
  EXPECT_NEAR(receiptsVatInvoiced(december1, december) - invoiced, 63, 0.005);
  expectAll(notesToInvoiceRows());
  expectAll(vatAccountRows());
}

TEST(Reconciliation, VatReturnFollowsTheJournals) { expectAll(vatReturnRows()); }

// An advance bearing VAT invoiced the next month (takeAnAdvanceInvoicedLater): June's return declares 1,000 / 210 more
// on rd. 9 and the sales journal lists the advance's note; July's invoice and the reversal in red leave rd. 9 of July
// as it was; the journals equal 4427, the return and its rows by rate, page 1 and the journals' columns hold.
TEST(ReconciliationFixtures, AnAdvanceBearingVatIsDeclaredInItsMonthAndTakenBackAtItsInvoice) {
  DEMO_ONLY();
  auto row9 = [](int m) {
    return books().c()->Execute("SELECT Baza, TVA FROM DecontTVARanduri(?, ?) WHERE Rand = '9'", {books().year(), m});
  };
  auto shown = [&](int m) {
    ado::RecordsetPtr rs = row9(m);
    return rs->EOF_() ? std::pair<double, double>{0, 0}
                      : std::pair<double, double>{rs->fields()[0].Value().toDouble(), rs->fields()[1].Value().toDouble()};
  };
  const auto june = shown(6), july = shown(7);
  BrokenCopy copy;
  takeAnAdvanceInvoicedLater(copy);
  EXPECT_EQ(shown(6).first - june.first, 1000);
  EXPECT_EQ(shown(6).second - june.second, 210);
  EXPECT_EQ(shown(7).first - july.first, 0);
  EXPECT_EQ(shown(7).second - july.second, 0);
  for (const QList<Pair>& rows : {vatAccountRows(), vatReturnRows(), vatRateRows(), vatFormPageRows(), vatJournalColumnRows()})
    expectAll(rows);
}

// The sales report of a month (delivery notes and invoices, in lei, totals by client, and by product) adds up to
// the bases of the sales journal's supplies (delivery notes and invoices, exports, invoices with VAT on collection),
// excise included, and its VAT to theirs, to the ban: a row shows its documents' own figures, each line's net to the
// ban and the VAT of each rate rounded once, however the rows group the lines. An invoice of delivery notes supplies
// nothing (its notes did, in their month): both leave it out.
TEST(Reconciliation, SalesReportEqualsTheSalesJournalBases) {
  QSet<QString> ofNotes;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Document FROM Cap_IESIRI WHERE EC IN (11, 12)"); !rs->EOF_(); rs->MoveNext())
    ofNotes << rs->fields()[0].toString();
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QDate first(d.year(), d.month(), 1);
    const QString month = first.toString(QStringLiteral("MM/yyyy"));
    double base = 0, journalVat = 0;
    taxbooks::Filters j;
    j.journal = taxbooks::Journal::Sales;
    j.from = first;
    j.to = d;
    for (const taxbooks::Part& part : taxbooks::parts(taxbooks::Journal::Sales)) {
      if (!QStringList{"S1", "S2", "S3", "S5"}.contains(part.id)) continue;
      // A part alone names only some of its columns: the union's Net, Accize and TVA by their places.
      for (ado::RecordsetPtr rs = books().run(taxbooks::composePart(part, j)); !rs->EOF_(); rs->MoveNext()) {
        if (part.id == u"S1" && ofNotes.contains(rs->fields()[2].toString())) continue;
        base += rs->fields()[7].toDouble();  // the taxable base holds the excise
        journalVat += rs->fields()[9].toDouble();
      }
    }
    for (const int criterion : {7, 4}) {  // "Clienti", "Produse"
      tradebook::Filters f;
      f.kind = tradebook::Kind::Sales;
      f.from = first;
      f.to = d;
      f.selection = tradebook::selection::NotesAndInvoices;
      f.criterion = tradebook::criteria(QStringLiteral("Vanzari")).value(criterion);
      f.totals = true;
      double value = 0, vat = 0;
      for (ado::RecordsetPtr rs = books().run(tradebook::composeStatement(f)); !rs->EOF_(); rs->MoveNext()) {
        value += rs->fields()["Valoarea"].toDouble();
        vat += rs->fields()["TVA"].toDouble();
      }
      const QString by = QStringLiteral(" (pe ") + f.criterion.toLower() + u')';
      pairs << Pair{"raportul de vanzari = bazele jurnalului de vanzari" + by, month, "vanzari (avize si facturi)", value,
                    "jurnal: baza impozabila (cu accize)", base}
            << Pair{"raportul de vanzari: TVA = TVA facturilor din jurnalul de vanzari" + by, month, "vanzari (avize si facturi)",
                    vat, "jurnal", journalVat};
    }
  }
  expectAll(pairs);
}

// The import invoices report (plain list, in lei) from 1 January: its import invoices (63) are those the purchase
// journal lists among its foreign-trade documents, worth their base (net and customs duties) and their VAT.
TEST(Reconciliation, ImportReportEqualsThePurchaseJournal) {
  QSet<QString> imports;  // the import invoices' numbers, to pick them among the journal's foreign-trade lines
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Document FROM CapDocIntE WHERE EC = 63"); !rs->EOF_(); rs->MoveNext())
    imports << rs->fields()[0].toString();
  if (imports.isEmpty()) GTEST_SKIP() << "Societatea nu are facturi de import.";
  QList<Pair> pairs;
  int listed = 0;
  for (const QDate& d : books().dates()) {
    foreignpurchases::InvoiceFilters f;
    f.reportKind = foreignpurchases::kImport;
    f.grouping = QStringLiteral("Furnizor");
    f.totals = true;
    f.from = yearStart();
    f.to = d;
    double value = 0, vat = 0;
    int invoices = 0;
    for (ado::RecordsetPtr rs = books().run(foreignpurchases::invoiceStatement(f)); !rs->EOF_(); rs->MoveNext(), ++invoices) {
      value += rs->fields()["ValoareNeta"].toDouble() + rs->fields()["ValoareTaxe"].toDouble();
      vat += rs->fields()["ValoareTVA"].toDouble();
    }
    listed += invoices;
    double base = 0, journalVat = 0;
    int inJournal = 0;
    taxbooks::Filters j;
    j.journal = taxbooks::Journal::Purchases;
    j.from = yearStart();
    j.to = d;
    for (const taxbooks::Part& part : taxbooks::parts(taxbooks::Journal::Purchases)) {
      if (part.id != u"P2") continue;
      for (ado::RecordsetPtr rs = books().run(taxbooks::composePart(part, j)); !rs->EOF_(); rs->MoveNext()) {
        if (!imports.contains(rs->fields()[2].toString())) continue;
        ++inJournal;  // a purchase part's Net, Accize and TVA by their places (no LaExtern column)
        base += rs->fields()[6].toDouble() + rs->fields()[7].toDouble();
        journalVat += rs->fields()[8].toDouble();
      }
    }
    pairs << Pair{"raportul de importuri: facturi = facturile de import din jurnalul de cumparari", day(d), "facturi",
                  double(invoices), "in jurnal", double(inJournal)}
          << Pair{"raportul de importuri: valoare neta + taxe vamale = baza din jurnalul de cumparari", day(d), "importuri",
                  value, "jurnal", base}
          << Pair{"raportul de importuri: TVA = TVA din jurnalul de cumparari", day(d), "importuri", vat, "jurnal", journalVat};
  }
  EXPECT_GT(listed, 0) << "Raportul de importuri nu listeaza nicio factura de import a societatii.";
  expectAll(pairs);
}

TEST(Reconciliation, VatIsSettledEachPeriod) { expectAll(vatSettlementRows()); }

TEST(Reconciliation, VatReturnExportsEqualTheExportDocuments) { expectAll(vatReturnExportRows()); }

TEST(Reconciliation, DeliveryNotesAreDeclaredInTheReturnOfTheirMonth) { expectAll(deliveryNotesInTheirReturnRows()); }

TEST(Reconciliation, TheReturnsBalanceIsTheMonthsSettlement) { expectAll(vatBalanceRows()); }

TEST(Reconciliation, TheReturnsRowsByRateHoldTheirRates) { expectAll(vatRateRows()); }

TEST(Reconciliation, TheReturnsFirstPageIsTheFormsRows) { expectAll(vatFormPageRows()); }

TEST(Reconciliation, TheJournalsColumnsAndTheExportRegisterAreTheReturnsRows) { expectAll(vatJournalColumnRows()); }

TEST(Reconciliation, TheExciseIsInTheVatBase) { expectAll(exciseInTheBaseRows()); }

TEST(Reconciliation, VatOnCollectionIsTheJournalsAndItsAccounts) { expectAll(vatOnCollectionRows()); }

TEST(Reconciliation, InvoiceNumbersFollowTheirDates) { expectAll(invoiceOrderRows()); }

TEST(Reconciliation, DeliveryNotesAreInvoicedByThe15th) { expectAll(notesInvoicedRows()); }

TEST(Reconciliation, EachDeliveryNoteIsInvoicedByThe15th) { expectAll(eachNoteInvoicedRows()); }

TEST(Reconciliation, EveryInvoiceStatesTheTotalsOfItsLines) { expectAll(headerEqualsLinesRows()); }

// ---- Each row above goes red when its fault is put into a copy of the demo.

TEST(ReconciliationFaults, HandNotesThatBreakAVatRow) {
  DEMO_ONLY();
  const QList<NoteFault> faults = {
      // a delivery note of October never invoiced (418), a receipt of October never invoiced (408)
      {"418 = 704", notesInvoicedRows, 31, 10, {{"418", 100, 0}, {"704", 0, 100}},
       "avizele clientilor facturate pana la 15 a lunii urmatoare (418)", "MM", 0, 100},
      {"628 = 408", notesInvoicedRows, 31, 10, {{"628", 100, 0}, {"408", 0, 100}},
       "receptiile fara factura facturate pana la 15 a lunii urmatoare (408)", "MM", 0, 100},
  };
  expectNoteFaults(faults);
}

// An invoice numbered after the last of its series but dated 2 January.
TEST(ReconciliationFaults, AnInvoiceNumberOutOfDateOrder) {
  DEMO_ONLY();
  ado::RecordsetPtr latest = books().c()->Execute(
      "SELECT TOP 1 s.Serie, c.Client FROM Cap_IESIRI c INNER JOIN SeriiDocumente s ON s.IdSerie = c.IdSerie "
      "ORDER BY c.[Data Documentului] DESC, c.Document DESC");
  ASSERT_FALSE(latest->EOF_());
  const QString series = latest->fields()[0].toString().trimmed();
  const QString row = "seria " + series + ": numerele in ordinea datelor";
  const QList<Pair> before = invoiceOrderRows();
  BrokenCopy copy;
  copy.exec("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, IdSerie) "
            "SELECT ?, 9, ?, ?, IdSerie FROM SeriiDocumente WHERE Serie = ?",
            {series + " 999999", QDateTime(QDate(books().year(), 1, 2), QTime()), latest->fields()[1].Value(), series});
  expectFault(before, invoiceOrderRows(), row, day(lastEntryDay()), 1, 0);
}

// A month whose VAT settlement is taken away: its 4426 keeps what the settlement would have closed.
TEST(ReconciliationFaults, AMonthWithoutItsVatSettlement) {
  DEMO_ONLY();
  const QDate end(books().year(), 5, 31);
  const QString notes = QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND PerioadaLa >= ? AND PerioadaLa < ?");
  const QVariantList may{QDateTime(end, QTime()), QDateTime(end.addDays(1), QTime())};
  const double closed = books().scalar("SELECT SUM(Credit - Debit) FROM zContaLinii_I WHERE Cont = '4426' AND Document IN (" + notes + ")", may);
  ASSERT_GT(closed, 0) << "Decontul de TVA al lunii mai nu inchide 4426.";
  BrokenCopy copy;
  copy.exec("DELETE FROM zContaLinii_I WHERE Document IN (" + notes + ")", may);
  copy.exec("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + notes + ")", may);
  const Pair* p = findPair(vatSettlementRows(), "luna fara decont de TVA: contul 4426", day(end));
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->a, closed, 0.005) << p->text().toStdString();
  EXPECT_FALSE(p->holds()) << p->text().toStdString();
}

// A company that files its return quarterly (Fiscal Code art. 322 (1)-(2)) settles the quarter once: the fourth
// quarter's three monthly settlements made again as one of 1 October - 31 December, December's rows read the
// quarter's return against that note's 4423 / 4424 and hold, while December's return alone is short of October's and
// November's VAT (the rows red as they were read before).
TEST(ReconciliationFaults, AQuarterlyCompanysSettlementIsTheQuartersReturn) {
  DEMO_ONLY();
  const int y = books().year();
  ASSERT_TRUE(closedMonths().contains(12)) << "Demo-ul nu are decembrie inchis.";
  BrokenCopy copy;
  copy.exec("UPDATE AdmVarnel.dbo.Societati SET PerioadaTva = 'T' WHERE Id = SocietateCurenta()");
  const QDateTime from(QDate(y, 10, 1), QTime()), to(QDate(y, 12, 31), QTime());
  const QString notes = QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND PerioadaLa >= ?");
  copy.exec("DELETE FROM zContaLinii_I WHERE Document IN (" + notes + ")", {from});
  copy.exec("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + notes + ")", {from});
  copy.exec("SELECT NrNote FROM IncTva(?, ?, 0, ?)", {from, to, to});
  ASSERT_EQ(books().scalar("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE Procedura = 'IncTva' AND PerioadaDeLa = ? "
                           "AND PerioadaLa = ?",
                           {from, to}),
            1);
  const QList<Pair> rows = vatBalanceRows();
  const Pair* pay = findPair(rows, "decont TVA: taxa de plata = decontul lunii (4423)", monthText(12));
  const Pair* recover = findPair(rows, "decont TVA: suma negativa = decontul lunii (4424)", monthText(12));
  ASSERT_TRUE(pay && recover);
  EXPECT_TRUE(pay->holds()) << pay->text().toStdString();
  EXPECT_TRUE(recover->holds()) << recover->text().toStdString();
  const QMap<QString, QString> december = vatReturnOf(12);
  const QMap<QString, QString> quarter = vatReturnOf(10, {}, 3);
  EXPECT_GT(std::abs(returnAmount(december, "VatToPay") - returnAmount(december, "VatToRecover") -
                     (returnAmount(quarter, "VatToPay") - returnAmount(quarter, "VatToRecover"))),
            2.5)
      << "Trimestrul al patrulea al demo-ului are TVA in octombrie si noiembrie.";
}

// An invoice of delivery notes dated late: the notes of October that the first invoice of November names, that
// invoice moved to 20 November, are late one by one; October's row counts them.
TEST(ReconciliationFaults, ADeliveryNoteInvoicedAfterThe15th) {
  DEMO_ONLY();
  const QString row = QStringLiteral("fiecare aviz facturat pana la 15 a lunii urmatoare");
  const QVariantList october{QDate(books().year(), 10, 1).startOfDay(), QDate(books().year(), 11, 1).startOfDay()};
  const QString invoice = books().c()->Execute(
      "SELECT MIN(f.Document) FROM Cap_IESIRI f JOIN RelatedF r ON r.DocT = f.Document JOIN Cap_IESIRI n ON n.Document = r.DocP "
      "WHERE f.EC = 11 AND n.EC BETWEEN 5 AND 8 AND n.[Data Documentului] >= ? AND n.[Data Documentului] < ?", october)
      ->fields()[0].toString();
  ASSERT_FALSE(invoice.isEmpty());
  const double notes = books().scalar(
      "SELECT COUNT(*) FROM RelatedF r JOIN Cap_IESIRI n ON n.Document = r.DocP WHERE r.DocT = ? AND n.EC BETWEEN 5 AND 8 "
      "AND n.[Data Documentului] >= ? AND n.[Data Documentului] < ?", {invoice, october[0], october[1]});
  ASSERT_GT(notes, 0);
  const QList<Pair> before = eachNoteInvoicedRows();
  BrokenCopy copy;
  copy.exec("UPDATE Cap_IESIRI SET [Data Documentului] = ? WHERE Document = ?", {QDate(books().year(), 11, 20).startOfDay(), invoice});
  expectFault(before, eachNoteInvoicedRows(), row, monthText(10), notes, 0);
}

// A header out of step with its lines: a sale of October whose net is 0.50 above its lines, a purchase of October
// whose VAT is 0.02 below its lines' (a rounding of its own); each side's row of October counts one document.
TEST(ReconciliationFaults, AnInvoiceWhoseTotalIsNotItsLines) {
  DEMO_ONLY();
  const QVariantList october{QDate(books().year(), 10, 1).startOfDay(), QDate(books().year(), 11, 1).startOfDay()};
  const struct {
    const char* row;
    QString table, change;
  } cases[] = {
      {"antetul documentelor de vanzari = liniile lor", "Cap_IESIRI", "[Valoare Neta] = [Valoare Neta] + 0.50"},
      {"antetul documentelor de cumparari = liniile lor", "CapDocInt", "[Valoare TVA] = [Valoare TVA] - 0.02"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.row);
    const QString document = books().c()->Execute(
        "SELECT MIN(Document) FROM " + k.table + " WHERE [Data Documentului] >= ? AND [Data Documentului] < ? AND [Valoare TVA] <> 0",
        october)->fields()[0].toString();
    ASSERT_FALSE(document.isEmpty());
    const QList<Pair> before = headerEqualsLinesRows();
    BrokenCopy copy;
    copy.exec("UPDATE " + k.table + " SET " + k.change + " WHERE Document = ?", {document});
    expectFault(before, headerEqualsLinesRows(), k.row, monthText(10), 1, 0);
  }
}

// June's return computed without saved lists, on a copy where a sale of 200 lei with 40 lei of VAT was booked
// by hand, without a document the sales journal lists.
TEST(ReconciliationFaults, TheVatReturnWithoutSavedLists) {
  DEMO_ONLY();
  BrokenCopy copy;
  copy.exec("DELETE FROM zConta_DecontTVA WHERE Luna = 6");
  const QList<Pair> before = vatReturnRows();
  copy.note(QDate(books().year(), 6, 15), "PROBA", {{"4111", 240, 0}, {"707", 0, 200}, {"4427", 0, 40}});
  expectFault(before, vatReturnRows(), "decont TVA: TVA colectata = jurnalul de vanzari", monthText(6), 40, 0);
}

// June's exports left out of the return's lists: the return declares none of them.
TEST(ReconciliationFaults, ExportsLeftOutOfTheVatReturn) {
  DEMO_ONLY();
  const QList<Pair> before = vatReturnExportRows();
  const Pair* june = findPair(before, "decont TVA: exporturi si livrari scutite cu drept de deducere = documentele de export", monthText(6));
  ASSERT_TRUE(june && june->b > 0) << "Demo-ul nu are exporturi in iunie.";
  BrokenCopy copy;
  copy.exec("DELETE FROM zConta_DecontTVA WHERE Luna IN (6, 13) AND TipCont IN ('VE', 'VCD')");
  expectFault(before, vatReturnExportRows(), june->row, monthText(6), -june->a, 0);
}

// An export of June whose header says 100 lei more than its note booked: the register lists the header, the return
// the note, and the row goes red by those 100 lei.
TEST(ReconciliationFaults, AnExportRegisterThatDiffersFromTheReturn) {
  DEMO_ONLY();
  const QList<Pair> before = vatReturnExportRows();
  const QString row = QStringLiteral("registrul facturilor de export = exporturile din decontul de TVA");
  BrokenCopy copy;
  copy.exec("UPDATE CapDocIntE SET [Valoare Neta] = [Valoare Neta] + 100 WHERE Document = (SELECT MIN(Document) FROM CapDocIntE "
            "WHERE EC IN (13, 77) AND [Data Documentului] >= ? AND [Data Documentului] < ?)",
            {QDateTime(QDate(books().year(), 6, 1), QTime()), QDateTime(QDate(books().year(), 7, 1), QTime())});
  expectFault(before, vatReturnExportRows(), row, monthText(6), 100, 0);
}

// A delivery note of June whose VAT waits on 4428 until its invoice, as the notes once booked it: June's return
// leaves it out, and the row goes red by its VAT.
TEST(ReconciliationFaults, ADeliveryNoteLeftOutOfTheReturnOfItsMonth) {
  DEMO_ONLY();
  const QList<Pair> before = deliveryNotesInTheirReturnRows();
  const QString note = aSaleOfJune("EC = 5 AND [Valoare TVA] > 0");
  ASSERT_FALSE(note.isEmpty()) << "Demo-ul nu are avize in iunie.";
  const double vat = books().scalar("SELECT [Valoare TVA] FROM Cap_IESIRI WHERE Document = ?", {note});
  BrokenCopy copy;
  copy.exec("UPDATE zContaLinii_I SET Cont = '4428' WHERE Cont LIKE '4427%' AND Document = (SELECT IdDocument FROM "
            "zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND Sursa = ?)",
            {note});
  expectFault(before, deliveryNotesInTheirReturnRows(), "decont TVA: TVA avizelor lunii in decontul lunii", monthText(6), -vat, 0);
}

// A June sale at 21 % whose note books its revenue with the VAT in it (the client's debit and the revenue's credit
// both raised by the VAT): rd. 9's base grows by that VAT, and the row goes red by 21 % of it.
TEST(ReconciliationFaults, AReturnBaseThatHoldsItsVat) {
  DEMO_ONLY();
  const QList<Pair> before = vatRateRows();
  const QString sale = aSaleOfJune("EC = 9 AND [Valoare TVA] > 0 AND NOT EXISTS (SELECT 1 FROM Linii_IESIRI l WHERE "
                                   "l.Document = Cap_IESIRI.Document AND l.TVA <> 21)");
  ASSERT_FALSE(sale.isEmpty()) << "Demo-ul nu are facturi numai cu cota de 21 % in iunie.";
  const double vat = books().scalar("SELECT [Valoare TVA] FROM Cap_IESIRI WHERE Document = ?", {sale});
  const Pair* june = findPair(before, QStringLiteral("decont TVA pe randuri: TVA = cota x baza, rd. 9 (21 %)"), monthText(6));
  ASSERT_TRUE(june);
  BrokenCopy copy;
  for (const char* account : {"411", "70"})
    copy.exec(QStringLiteral("UPDATE zContaLinii_I SET Debit = Debit + CASE WHEN Debit <> 0 THEN ? ELSE 0 END, "
                             "Credit = Credit + CASE WHEN Credit <> 0 THEN ? ELSE 0 END WHERE Cont LIKE '%1%' AND Crt = (SELECT "
                             "MIN(l.Crt) FROM zContaLinii_I l WHERE l.Document = zContaLinii_I.Document AND l.Cont LIKE '%1%') "
                             "AND Document = (SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND Sursa = ?)")
                  .arg(QLatin1String(account)),
              {vat, vat, sale});
  const QList<Pair> after = vatRateRows();
  const Pair* broken = findPair(after, june->row, monthText(6));
  ASSERT_TRUE(broken);
  EXPECT_TRUE(june->holds()) << june->text().toStdString();
  EXPECT_NEAR(broken->a, june->a, 0.005) << broken->text().toStdString();  // the VAT stays
  EXPECT_NEAR(broken->b - june->b, vat * 21 / 100, 0.11) << broken->text().toStdString();  // the base's lei at 21 %
  EXPECT_FALSE(broken->holds()) << broken->text().toStdString();
}

// A June sale with excise whose VAT leaves the excise out of its base, as the documents once stated it: its VAT less
// its lines' excise at their rates, and the row counts it.
TEST(ReconciliationFaults, AnExciseLeftOutOfTheVatBase) {
  DEMO_ONLY();
  const QList<Pair> before = exciseInTheBaseRows();
  const QString sale = aSaleOfJune("EC = 9 AND Accize > 0");
  ASSERT_FALSE(sale.isEmpty()) << "Demo-ul nu are vanzari cu accize in iunie.";
  BrokenCopy copy;
  copy.exec("UPDATE Cap_IESIRI SET [Valoare TVA] = [Valoare TVA] - ROUND((SELECT SUM(l.Accize * l.Cantitatea * l.TVA / 100) "
            "FROM Linii_IESIRI l WHERE l.Document = Cap_IESIRI.Document), 2) WHERE Document = ?",
            {sale});
  expectFault(before, exciseInTheBaseRows(), "TVA vanzarilor cu accize: cota x valoarea cu accize", monthText(6), 1, 0);
}

// Statements in the server's own language on the broken copy's connection, in its transaction (a function of the
// program replaced by a faulty one).
static void serverLanguageOnTheCopy(const QByteArray& sql) {
  PGresult* done = PQexec(books().c()->raw(), sql.constData());
  const bool ok = PQresultStatus(done) == PGRES_COMMAND_OK;
  const QString error = QString::fromUtf8(PQresultErrorMessage(done));
  PQclear(done);
  if (!ok) ADD_FAILURE() << error.toStdString();
}

// The program's own faults, put into a copy of its server objects: the form's page rounding its total apart from
// page 1 (as the two pages once did, a leu apart), and a form's page that leaves out rd. 3, with a service of 1,000 lei
// supplied abroad (704.2, a service to a taxable person established abroad, Fiscal Code art. 278 (2)) booked in June:
// page 1 declares it, the form's page does not, and the row goes red by it.
TEST(ReconciliationFaults, AFormPageThatIsNotPageOne) {
  DEMO_ONLY();
  const QList<Pair> before = vatFormPageRows();
  // the form's rows as a broken program gives them: `rows` over the right ones (x)
  const auto broken = [](const char* rows) {
    BrokenCopy copy;
    const QByteArray sql =
        QStringLiteral("ALTER FUNCTION DecontTVARanduri(int, int, int) RENAME TO decont_tva_randuri_bune; "
                       "CREATE FUNCTION DecontTVARanduri(p_an int, p_luna int, p_luni int DEFAULT 1) RETURNS TABLE (rand text, "
                       "cota numeric, baza bigint, tva bigint) LANGUAGE sql VOLATILE AS $$ %1 $$")
            .arg(QString::fromUtf8(rows).replace("x$", "decont_tva_randuri_bune(p_an, p_luna, p_luni) x"))
            .toUtf8();
    serverLanguageOnTheCopy(sql);
    copy.note(QDate(books().year(), 6, 20), "PROBA", {{"4111", 1000, 0}, {"704.2", 0, 1000}});
    return vatFormPageRows();
  };
  // rd. 19 a leu above page 1's total
  expectFault(before, broken("SELECT x.rand, x.cota, x.baza, x.tva + CASE WHEN x.rand = '19' THEN 1 ELSE 0 END FROM x$"),
              "decont TVA: pagina 1 = randurile formularului, TVA colectata = rd. 19", monthText(6), 0, 1);
  // rd. 3 left off: the service is on page 1 alone
  expectFault(before, broken("SELECT x.rand, x.cota, x.baza, x.tva FROM x$ WHERE x.rand NOT LIKE '3%'"),
              "decont TVA: pagina 1 = randurile formularului, livrari scutite si cu locul in afara tarii = rd. 1 + 2 + 3 + 14 + 15",
              monthText(6), 1000, 0);
}

// Page 1's rows of VAT rounded class by class, as they were, beside totals that are the form's: a leu more on June's
// regularisations of collected VAT, or on its purchases, and the row of that side goes red by it; the totals stay.
TEST(ReconciliationFaults, APageOneWhoseRowsDoNotAddUpToItsTotals) {
  DEMO_ONLY();
  const QList<Pair> before = vatFormPageRows();
  const auto broken = [](const char* column) {
    BrokenCopy copy;
    QStringList columns;
    for (const QString& field : vatreturn::amountFields())
      columns << (field.toLower() == QLatin1String(column) ? QStringLiteral("x.%1 + 1").arg(column) : "x." + field.toLower());
    const QByteArray sql =
        QStringLiteral("ALTER FUNCTION decontTVA(int, int, int) RENAME TO decont_tva_bun; "
                       "CREATE FUNCTION decontTVA(p_an int, p_luna int, p_luni int DEFAULT 1) RETURNS TABLE (%1) LANGUAGE sql "
                       "VOLATILE AS $$ SELECT %2 FROM decont_tva_bun(p_an, p_luna, p_luni) x $$")
            .arg(QStringList(vatreturn::amountFields()).replaceInStrings(QRegularExpression("$"), " bigint").join(", "),
                 columns.join(", "))
            .toUtf8();
    serverLanguageOnTheCopy(sql);
    return vatFormPageRows();
  };
  expectFault(before, broken("collectedregularisationvat"), "decont TVA: pagina 1, rd. 1 + 6 = rd. 7 (TVA colectata)", monthText(6), 1, 0);
  expectFault(before, broken("taxablepurchasesvat"), "decont TVA: pagina 1, rd. 8 + 9 + 11 = rd. 12 (TVA deductibila)", monthText(6),
              1, 0);
}

// An invoice of June at 21 % whose header says 100 lei more than its note booked: the sales journal lists the header
// in its 21 % column, the return the note on rd. 9, and the row goes red by those 100 lei.
TEST(ReconciliationFaults, AJournalColumnThatIsNotItsRowOfTheReturn) {
  DEMO_ONLY();
  const QString invoice = aSaleOfJune("EC = 9 AND [Valoare TVA] > 0 AND NOT EXISTS (SELECT 1 FROM Linii_IESIRI l WHERE "
                                      "l.Document = Cap_IESIRI.Document AND l.TVA <> 21)");
  ASSERT_FALSE(invoice.isEmpty()) << "Demo-ul nu are facturi numai la 21 % in iunie.";
  const QList<Pair> before = vatJournalColumnRows();
  BrokenCopy copy;
  copy.exec("UPDATE Cap_IESIRI SET [Valoare Neta] = [Valoare Neta] + 100 WHERE Document = ?", {invoice});
  expectFault(before, vatJournalColumnRows(), "jurnal vanzari, cota 21 % baza = rd. 9", monthText(6), 100, 0);
}

// The export register's two totals against their rows: an export of June whose header says 100 lei more than its note
// booked turns the intra-Community row red by them; the same export to a client outside the Union (its code made
// Swiss) moves to the exports and turns that row red, by the same 100 lei.
TEST(ReconciliationFaults, AnExportRegisterWhoseTotalsAreNotTheirRows) {
  DEMO_ONLY();
  const QVariantList june{QDateTime(QDate(books().year(), 6, 1), QTime()), QDateTime(QDate(books().year(), 7, 1), QTime())};
  const QString exportDoc = books().c()->Execute("SELECT MIN(Document) FROM CapDocIntE WHERE EC IN (13, 77) AND "
                                                 "[Data Documentului] >= ? AND [Data Documentului] < ?", june)->fields()[0].toString();
  ASSERT_FALSE(exportDoc.isEmpty()) << "Demo-ul nu are exporturi in iunie.";
  const QString intra = QStringLiteral("registrul facturilor de export, livrari intracomunitare = rd. 1 + 2");
  const QString outside = QStringLiteral("registrul facturilor de export, exporturi = rd. 14 fara alte scutite cu drept de deducere");
  const QList<Pair> before = vatJournalColumnRows();
  BrokenCopy copy;
  copy.exec("UPDATE CapDocIntE SET [Valoare Neta] = [Valoare Neta] + 100 WHERE Document = ?", {exportDoc});
  expectFault(before, vatJournalColumnRows(), intra, monthText(6), 100, 0);
  copy.exec("UPDATE Magazine SET [Cod Fiscal] = 'CHE-116.281.710' WHERE Magazin = (SELECT Furnizor FROM CapDocIntE WHERE Document = ?)",
            {exportDoc});
  const QList<Pair> after = vatJournalColumnRows();
  const Pair* b = findPair(before, outside, monthText(6));
  const Pair* a = findPair(after, outside, monthText(6));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(b->holds()) << b->text().toStdString();
  EXPECT_GT(a->a, b->a + 100) << a->text().toStdString();  // the export itself moved to this row
  EXPECT_NEAR(a->a - a->b, 100, 1) << a->text().toStdString();
  EXPECT_FALSE(a->holds()) << a->text().toStdString();
}

// An invoice with VAT on collection of 1,000.00 + 190.00 (19 %) of 10 November, the company on the system from the
// 1st, collected in full on the 20th and stornoed for -500.00 - 95.00 on 10 December, each booked as the program
// books it: the rows hold, December's notes taking back 595 x 190 / 1,190 = 95.00; without that note in red (as the
// notes were booked before) 4427 keeps 95.00 of VAT its storno took back and the clients' 4428 95.00 less than the
// journal's not yet due.
TEST(ReconciliationFaults, AStornoAfterCollectionWithoutItsVatTakenBack) {
  DEMO_ONLY();
  BrokenCopy copy;
  const int y = books().year();
  auto at = [&](int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
  const QVariant service = books().c()->Execute("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'")->fields()[0].Value();
  const QString client = books().c()->Execute("SELECT min(Magazin) FROM Magazine")->fields()[0].Value().toString();
  // the company on the system from 1 November, as its invoices 74 ask (Fiscal Code art. 282 (3)-(5))
  copy.exec("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, TvaLaIncasareDeLa = ?, "
            "TvaLaIncasarePanaLa = NULL WHERE Id = SocietateCurenta()",
            {at(11, 1)});
  for (const auto& [doc, day, sign] : {std::tuple{"FTI 9401", at(11, 10), 1}, std::tuple{"FTS 9401", at(12, 10), -1}}) {
    copy.exec("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
              "[Valoare TVA], Accize) VALUES (?, 74, ?, ?, 'Client „Țară”', 1, ?, ?, 0)",
              {doc, day, client, sign > 0 ? 1000.0 : -500.0, sign > 0 ? 190.0 : -95.0});
    copy.exec("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) VALUES (?, 1, ?, ?, ?, 0, 19, 0)",
              {doc, service, sign, sign > 0 ? 1000.0 : 500.0});
  }
  copy.exec("INSERT INTO RelatedF (DocT, DocP) VALUES ('FTS 9401', 'FTI 9401')");
  copy.exec("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, "
            "Explicatie) VALUES ('CH 9401', 'OP 94', ?, 112, ?, '11', 1190, 1190, 'ROL', 1, 'Încasare „FTI 9401”')",
            {at(11, 20), client});
  copy.exec("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES ('CH 9401', ?, 'FTI 9401', 1190)",
            {client});
  for (const int m : {11, 12}) {
    const QDateTime from = at(m, 1), to = at(m, 1).addMonths(1).addDays(-1);
    for (const char* t : {"Vanzari", "IncasariNc"})
      copy.exec(QStringLiteral("SELECT * FROM %1(?, ?, 1, ?)").arg(t), {from, to, to});
    copy.exec("SELECT * FROM InchidereRate(?, ?)", {to, m});
  }
  const QList<Pair> before = vatOnCollectionRows();
  const QString red = "SELECT IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'InchidereRate' AND Storno = 1 AND PerioadaDeLa = ?";
  ASSERT_EQ(books().scalar("SELECT SUM(Debit) FROM zContaLinii_I WHERE Cont = '4428' AND Document IN (" + red + ")", {at(12, 1)}), 95);
  copy.exec("DELETE FROM zContaLinii_I WHERE Document IN (" + red + ")", {at(12, 1)});
  copy.exec("DELETE FROM zConta_CapInregistrari WHERE IdDocument IN (" + red + ")", {at(12, 1)});
  const QList<Pair> after = vatOnCollectionRows();
  expectFault(before, after, "TVA la incasare: TVA exigibila din nota InchidereRate = jurnalul vanzarilor (incasari si stornari)",
              monthText(12), 0, 95);
  expectFault(before, after, "TVA la incasare: 4428 al facturilor 74 = TVA lor neexigibila din jurnal", day(monthEnd(12)), 0, -95);
}
