// The stock and sales rows: the stock balance against the stock accounts and its opening, the stock cards and the
// product statistics, no stock below zero, stock moved only through documents, purchases not received in
// transit, the revenue accounts against the sales documents, the gross profit.
#include "reports/reconciliation/kit.h"

#include "reports/goodsturnover/balance.h"
#include "reports/itemhistory/card.h"
#include "reports/marginreport/query.h"

#include <QDateTime>
#include <QSet>

using namespace recon;

namespace {

// The revenue accounts (70x) hold what the sales documents sold, line by line, on the revenue account of each
// line's product type (OMFP 1802/2014: 701 own products, 704 services, 707 goods): delivery notes, invoices and
// their returns at each line's net to the ban less its excise (the excise is owed to the state, 446), exports
// and their returns in lei; and the balance corrections whose type credits a revenue account (a client's debit
// correction, 4111 = type's account, or a supplier's, 401 = type's account: a later discount taken back on 709
// "Reduceri comerciale acordate"), a correction being a document too. The advance invoices reach revenue when
// they are closed, and the other receipts have their own documents: those notes are left out of the accounts'
// side, and so is the year's closing to 121.
QList<Pair> revenueRows() {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QVariantList period{QDateTime(yearStart(), QTime()), QDateTime(d.addDays(1), QTime())};
    QMap<QString, double> documents, ledger;
    for (ado::RecordsetPtr rs = books().c()->Execute(
             "SELECT t.[Cont venit], SUM(CASE WHEN h.EC IN (6, 10, 73) THEN -1 ELSE 1 END * (ROUND(l.Pret * (1 - l.Discount / 100) * "
             "l.Cantitatea, 2) - ROUND(l.Accize * l.Cantitatea, 2))) FROM Cap_IESIRI h INNER JOIN Linii_IESIRI l ON l.Document = h.Document "
             "INNER JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs] INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] "
             "WHERE h.EC IN (5, 6, 9, 10, 72, 73, 74) AND h.[Data Documentului] >= ? AND h.[Data Documentului] < ? GROUP BY t.[Cont venit] "
             "UNION ALL "
             "SELECT t.[Cont venit], SUM(CASE WHEN h.EC = 78 THEN -1 ELSE 1 END * ROUND(l.Pret * l.Cantitatea, 2)) FROM CapDocIntE h "
             "INNER JOIN [Linii DocIntE] l ON l.Document = h.Document INNER JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs] "
             "INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] WHERE h.EC IN (13, 77, 78) AND h.[Data Documentului] >= ? "
             "AND h.[Data Documentului] < ? GROUP BY t.[Cont venit] "
             "UNION ALL "
             "SELECT CASE k.EC WHEN 200 THEN t.[Cont debit client] ELSE t.[Cont debit furnizor] END, SUM(k.Valoare) FROM LiniiCorectii k "
             "INNER JOIN TipCorectie t ON t.IdTipCorectie = k.TipCorectie WHERE k.EC IN (200, 202) AND k.Data >= ? AND k.Data < ? "
             "GROUP BY CASE k.EC WHEN 200 THEN t.[Cont debit client] ELSE t.[Cont debit furnizor] END",
             period + period + period);
         !rs->EOF_(); rs->MoveNext())
      documents[rs->fields()[0].toString().trimmed()] += rs->fields()[1].toDouble();
    for (ado::RecordsetPtr rs = books().c()->Execute(
             "SELECT l.Cont, SUM(CASE WHEN h.Storno = 1 THEN -l.Credit ELSE l.Credit END) FROM zConta_CapInregistrari h "
             "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE LEFT(l.Cont, 2) = '70' AND h.DataDocument >= ? "
             "AND h.DataDocument < ? AND COALESCE(h.Procedura, '') NOT IN ('InchidereAvansuri', 'IncasariNc', 'Inchidere') GROUP BY l.Cont",
             period);
         !rs->EOF_(); rs->MoveNext())
      ledger[synthetic(rs->fields()[0].toString())] += rs->fields()[1].toDouble();
    QSet<QString> accounts;
    for (auto it = documents.cbegin(); it != documents.cend(); ++it)
      if (it.key().startsWith(QLatin1String("70"))) accounts << it.key();
    for (auto it = ledger.cbegin(); it != ledger.cend(); ++it) accounts << it.key();
    for (const QString& account : accounts)
      pairs << Pair{"liniile documentelor de vanzare pe contul de venit = cont " + account, day(d), "linii documente",
                    documents.value(account), "rulaj credit", ledger.value(account)};
  }
  return pairs;
}

// What should be nothing on the stock accounts at the last entry's day: the statement `sql` (over a note line `l`,
// its "%1" the condition that `l` is on a stock account of a product type, an analytic of it too) gives the
// documents or notes that put an amount there, named in the row's figure.
Pair nothingOnStock(const QString& row, const QString& figure, const QString& sql) {
  QString stock;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT DISTINCT Cont FROM TipuriProduse WHERE Fel IN (0, 1, 3, 4) AND Cont <> ''");
       !rs->EOF_(); rs->MoveNext())
    stock += (stock.isEmpty() ? "'" : ", '") + rs->fields()[0].toString().trimmed() + u'\'';
  if (stock.isEmpty()) stock = QStringLiteral("''");
  QString names;
  double total = 0;
  for (ado::RecordsetPtr rs = books().c()->Execute(sql.arg(QStringLiteral(
           "SUBSTRING(l.Cont, 1, CASE WHEN CHARINDEX('.', l.Cont) > 0 THEN CHARINDEX('.', l.Cont) - 1 ELSE LEN(l.Cont) END) IN (%1)").arg(stock)));
       !rs->EOF_(); rs->MoveNext()) {
    total += rs->fields()[1].toDouble();
    names += (names.isEmpty() ? " (" : ", ") + rs->fields()[0].toString().trimmed();
  }
  return Pair{row, day(lastEntryDay()), figure + (names.isEmpty() ? QString() : names + u')'), total, "nimic", 0};
}

// The opening stock is the stock accounts' opening balance (OMFP 1802/2014, account 891 "Bilant de deschidere"):
// January's stock balance opens ("Stoc initial") at what each stock account holds at the start of the year.
QList<Pair> stockOpeningRows() {
  const QMap<QString, TbRow> tb = trialBalance(yearStart(), yearStart(), true);
  goodsturnover::BalanceArgs a;
  a.month = 1;
  a.grouping = 1;  // "Cont stoc"
  QMap<QString, double> opening;
  for (ado::RecordsetPtr rs = books().run(goodsturnover::balanceStatement(a)); !rs->EOF_(); rs->MoveNext())
    opening[rs->fields()["tipraport"].toString()] += rs->fields()["sival"].toDouble();
  QList<Pair> pairs;
  for (auto [account, value] : opening.asKeyValueRange()) {
    if (!account.startsWith(u'3')) continue;
    double ledger = 0;
    for (auto it = tb.cbegin(); it != tb.cend(); ++it)
      if (it.key() == account || it.key().startsWith(account + u'.')) ledger += it->sid - it->sic;
    pairs << Pair{"balanta stocurilor: stoc initial = sold initial cont " + account, day(yearStart()), "stoc initial", value,
                  "sold initial cont", ledger};
  }
  return pairs;
}

// A purchase whose goods have not entered the depot (Transferat 'N') waits on the in-transit account of its stock
// account (OMFP 1802/2014, group 32 "Stocuri in curs de aprovizionare"), never on the stock account itself before
// its receipt.
QList<Pair> purchasesInTransitRows() {
  return {nothingOnStock("cumparari neintrate in gestiune pe conturi de stoc", "conturi de stoc",
                         "SELECT d.Document, SUM(CASE WHEN h.Storno = 1 THEN l.Credit - l.Debit ELSE l.Debit - l.Credit END) "
                         "FROM CapDocInt d INNER JOIN zConta_CapInregistrari h ON h.Sursa = d.Document AND h.Procedura = 'Cumparari' "
                         "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE d.Transferat = 'N' AND %1 "
                         "GROUP BY d.Document ORDER BY d.Document")};
}

// The goods an invoice bills and its receipts have not brought wait on an in-transit account (OMFP 1802/2014, group
// 32, 321 to 328: asset accounts), never in credit: at each month's end, each purchase invoice with the notes of
// the receipt notes that name it and of the stornos that name it (RelatedF, once) holds 0 or more there; a receipt
// beyond its invoice is owed on 408.
QList<Pair> transitRows() {
  QList<Pair> pairs;
  for (int m = 1; m <= 12; ++m) {
    const QDate end = QDate(books().year(), m, 1).addMonths(1).addDays(-1);
    if (end > lastEntryDay()) break;
    QString names;
    double credit = 0;
    for (ado::RecordsetPtr rs = books().c()->Execute(
             "SELECT x.Factura, SUM(CASE WHEN x.Storno = 1 THEN l.Credit - l.Debit ELSE l.Debit - l.Credit END) FROM ("
             "SELECT h.IdDocument, h.Storno, h.DataDocument, f.Document AS Factura FROM zConta_CapInregistrari h "
             "INNER JOIN CapDocInt f ON f.Document = h.Sursa WHERE h.Procedura = 'Cumparari' AND f.EC NOT IN (56, 58, 60, 62, 81, 83, 86) "
             "UNION ALL "
             "SELECT h.IdDocument, h.Storno, h.DataDocument, n.Factura FROM zConta_CapInregistrari h INNER JOIN [Cap INTRARI] n "
             "ON h.Sursa = SursaReceptie(n.IdDocument) WHERE h.Procedura = 'Cumparari' AND n.Factura IS NOT NULL "
             "UNION ALL "
             "SELECT DISTINCT h.IdDocument, h.Storno, h.DataDocument, r.DocP FROM zConta_CapInregistrari h INNER JOIN CapDocInt s "
             "ON s.Document = h.Sursa AND s.EC IN (56, 58, 60, 62, 81, 83, 86) INNER JOIN RelatedF r ON r.DocT = s.Document "
             "WHERE h.Procedura = 'Cumparari') x "
             "INNER JOIN zContaLinii_I l ON l.Document = x.IdDocument WHERE LEFT(l.Cont, 2) = '32' AND x.DataDocument < ? "
             "GROUP BY x.Factura HAVING SUM(CASE WHEN x.Storno = 1 THEN l.Credit - l.Debit ELSE l.Debit - l.Credit END) < -0.005 "
             "ORDER BY x.Factura",
             {QDateTime(end.addDays(1), QTime())});
         !rs->EOF_(); rs->MoveNext()) {
      credit += rs->fields()[1].toDouble();
      names += (names.isEmpty() ? " (" : ", ") + rs->fields()[0].toString().trimmed();
    }
    pairs << Pair{"stocuri in curs de aprovizionare fara sold creditor, pe factura", day(end),
                  "sold creditor 32x" + (names.isEmpty() ? QString() : names + u')'), credit, "nimic", 0};
  }
  return pairs;
}

// Stock leaves the stock accounts for an expense only through a document (a sale, a consumption voucher, a return
// to the supplier, the inventory list), as the month's discharge books them: no note made by hand moves a stock
// account against an expense account, as a note that wrote the stock accounts down to the stock report would.
QList<Pair> handStockNoteRows() {
  return {nothingOnStock("stocuri scoase pe cheltuieli prin note manuale", "conturi de stoc in note manuale",
                         "SELECT h.NumarDocument, SUM(ABS(l.Debit - l.Credit)) FROM zConta_CapInregistrari h INNER JOIN zContaLinii_I l "
                         "ON l.Document = h.IdDocument WHERE h.Procedura IS NULL AND %1 AND EXISTS (SELECT 1 FROM zContaLinii_I e "
                         "WHERE e.Document = h.IdDocument AND LEFT(e.Cont, 1) = '6') GROUP BY h.IdDocument, h.NumarDocument "
                         "ORDER BY h.IdDocument")};
}

// Day by day no product is issued from a depot that does not hold it: the stock cards' running stock of every
// product and depot at the end of every day is at least 0.
QList<Pair> negativeStockRows() {
  itemhistory::CardFilters card;
  card.from = yearStart();
  card.to = lastEntryDay();
  QList<Pair> pairs;
  QString key, lowestDay;
  double running = 0, lowest = 0;
  QDate current;
  int negative = 0;
  auto close = [&]() {
    if (key.isEmpty() || lowest >= -0.0005) return;
    ++negative;
    pairs << Pair{"stoc negativ: " + key, lowestDay, "cel mai mic stoc zilnic", lowest, "zero", 0, 0.0005, true};
  };
  for (ado::RecordsetPtr rs = books().run(itemhistory::cardStatement(card, {})); !rs->EOF_(); rs->MoveNext()) {
    const QString k = QStringLiteral("produsul %1, depozitul %2").arg(rs->fields()["CodProdus"].toString().trimmed(), rs->fields()["Depozit"].toString());
    const QDate d = rs->fields()["Zi"].Value().toDateTime().date();
    if (k != key) {
      if (current.isValid() && running < lowest) lowest = running, lowestDay = day(current);
      close();
      key = k, running = 0, lowest = 0, current = QDate();
    } else if (d != current && current.isValid() && running < lowest) {
      lowest = running, lowestDay = day(current);
    }
    current = d;
    running += rs->fields()["Miscare"].toDouble();
  }
  if (current.isValid() && running < lowest) lowest = running, lowestDay = day(current);
  close();
  pairs << Pair{"produse si depozite cu stoc negativ intr-o zi", day(card.to), "numar", double(negative), "niciunul", 0};
  return pairs;
}

}  // namespace

// The stock balance of each month, over every depot, is worth what its stock accounts hold; each depot's balance
// adds up to it; the quantities of every depot add up to the stock of the month in the product statistics.
TEST(Reconciliation, StockBalanceEqualsTheStockAccounts) {
  QList<Pair> pairs;
  QList<int> depots;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Depozit FROM Depozite ORDER BY 1"); !rs->EOF_(); rs->MoveNext())
    depots << rs->fields()[0].toInt();
  for (const QDate& d : books().dates()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
    auto balance = [&](int depot) {
      goodsturnover::BalanceArgs a;
      a.month = d.month();
      a.depot = depot;
      a.grouping = 1;  // "Cont stoc"
      QMap<QString, QPair<double, double>> out;  // account: value, quantity
      for (ado::RecordsetPtr rs = books().run(goodsturnover::balanceStatement(a)); !rs->EOF_(); rs->MoveNext()) {
        auto& v = out[rs->fields()["tipraport"].toString()];
        v.first += rs->fields()["sfval"].toDouble();
        v.second += rs->fields()["sfcant"].toDouble();
      }
      return out;
    };
    const QMap<QString, QPair<double, double>> all = balance(-1);
    QMap<QString, QPair<double, double>> sum;
    for (const int depot : depots)
      for (auto [account, v] : balance(depot).asKeyValueRange()) sum[account].first += v.first, sum[account].second += v.second;
    for (auto [account, v] : all.asKeyValueRange()) {
      if (!account.startsWith(u'3')) continue;  // fixed assets bought as stock keep their own register
      pairs << Pair{"balanta stocurilor = cont " + account, day(d), "valoare stoc", v.first, "sold cont", ledgerBalance(tb, account)}
            << Pair{"balanta stocurilor: suma depozitelor = toate depozitele, cont " + account, day(d), "suma depozitelor",
                    sum.value(account).first, "toate depozitele", v.first};
    }
    double quantity = 0;
    for (const auto& v : all) quantity += v.second;
    // The stock cards of every product from 1 January: their openings and movements end on the same quantity.
    itemhistory::CardFilters card;
    card.from = yearStart();
    card.to = d;
    double onCards = 0;
    for (ado::RecordsetPtr rs = books().run(itemhistory::cardStatement(card, {})); !rs->EOF_(); rs->MoveNext())
      onCards += rs->fields()["Miscare"].toDouble();
    pairs << Pair{"balanta stocurilor: cantitate = fisele de magazie", day(d), "cantitate balanta", quantity,
                  "cantitate fise", onCards, 0.0005};
    pairs << Pair{"balanta stocurilor: cantitate = statistica produselor", day(d), "cantitate balanta", quantity,
                  "cantitate statistica",
                  books().scalar("SELECT SUM(S.[Stoc Cantitativ]) FROM StatisticaProduse S INNER JOIN CoduriProdus P ON "
                                 "P.[Cod Produs] = S.[Cod Produs] INNER JOIN TipuriProduse T ON T.[Tip Produs] = P.[Tip Produs] "
                                 "WHERE S.Luna = ? AND T.Fel IN (0, 1, 3, 4, 7, 8)",
                                 {d.month()}),
                  0.0005};
  }
  expectAll(pairs);
}

// The gross profit of the year to each date: the sales value less the cost of the same lines, row by row.
TEST(Reconciliation, GrossProfitIsTheSalesLessTheirCost) {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    marginreport::ProfitFilters f;
    f.totals = true;
    f.monthly = false;
    f.from = yearStart();
    f.to = d;
    f.year = books().year();
    double net = 0, cost = 0, profit = 0;
    int rows = 0;
    for (ado::RecordsetPtr rs = books().run(marginreport::profitStatement(f)); !rs->EOF_(); rs->MoveNext(), ++rows) {
      net += rs->fields()["ValNet"].toDouble();
      cost += rs->fields()["CostMarfa"].toDouble();
      profit += rs->fields()["Profit"].toDouble();
    }
    EXPECT_GT(rows, 0) << day(d).toStdString();
    pairs << Pair{"adaosul brut = vanzari - costul lor", day(d), "adaos", profit, "vanzari - cost", net - cost,
                  0.005 * std::max(rows, 1)};
  }
  expectAll(pairs);
}

TEST(Reconciliation, RevenueAccountsEqualTheSalesDocuments) { expectAll(revenueRows()); }

TEST(Reconciliation, PurchasesNotReceivedStayInTransit) { expectAll(purchasesInTransitRows()); }

TEST(Reconciliation, TheTransitOfAnInvoiceIsNeverInCredit) { expectAll(transitRows()); }

TEST(Reconciliation, StockAccountsMoveOnlyThroughDocuments) { expectAll(handStockNoteRows()); }

TEST(Reconciliation, StockBalanceOpensAtTheOpeningBalance) { expectAll(stockOpeningRows()); }

TEST(Reconciliation, NoNegativeStockOnAnyDay) { expectAll(negativeStockRows()); }

// ---- Each row above goes red when its fault is put into a copy of the demo.

TEST(ReconciliationFaults, HandNotesThatBreakAStockRow) {
  DEMO_ONLY();
  const QList<NoteFault> faults = {
      // revenue without a sales document
      {"4111 = 707", revenueRows, 31, 12, {{"4111", 123.45, 0}, {"707", 0, 123.45}}, "liniile documentelor de vanzare pe contul de venit = cont 707", "", 0,
       123.45},
      // the stock written down to an expense by hand, as a note that brings the stock accounts to the stock report does
      {"607 = 371", handStockNoteRows, 31, 12, {{"607", 77.77, 0}, {"371", 0, 77.77}}, "stocuri scoase pe cheltuieli prin note manuale", "",
       77.77, 0},
  };
  expectNoteFaults(faults);
}

// A later discount of 100 lei taken back from a client on 15 December: a debit correction of the client
// ("Discount ulterior", 200), booked 4111 = 709 by the corrections' notes. The correction is a document of 709
// "Reduceri comerciale acordate", so the row of 709 keeps holding: both its figures are 100 lei more.
TEST(ReconciliationFaults, ALaterDiscountTakenBackIsADocumentOf709) {
  DEMO_ONLY();
  const QString row = QStringLiteral("liniile documentelor de vanzare pe contul de venit = cont 709");
  const QDate d(books().year(), 12, 15);
  const QList<Pair> before = revenueRows();
  const Pair* b = findPair(before, row, yearDay(31, 12));
  const double documents = b ? b->a : 0, ledger = b ? b->b : 0;
  const QString client = books().c()->Execute("SELECT MIN(Magazin) FROM Magazine")->fields()[0].toString();
  BrokenCopy copy;
  copy.exec("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Observatii, Valoare, EC, TipCorectie, Validat) "
            "SELECT 'PROBA 1', ?, ?, 'Discount retras', 100, 200, IdTipCorectie, 0 FROM TipCorectie WHERE Descriere = 'Discount ulterior'",
            {QDateTime(d, QTime()), client});
  const QString date = d.toString(u"yyyy-MM-dd");
  books().scalar(QStringLiteral("SELECT NrNote FROM CorectiiNc('%1', '%1', 0, '%1')").arg(date));
  const Pair* a = findPair(revenueRows(), row, yearDay(31, 12));
  ASSERT_TRUE(a) << row.toStdString();
  EXPECT_NEAR(a->a, documents + 100, 0.005) << a->text().toStdString();
  EXPECT_NEAR(a->b, ledger + 100, 0.005) << a->text().toStdString();
  EXPECT_TRUE(a->holds()) << a->text().toStdString();
}

// An invoice of 31 December that sells 3 more than the depot holds of a product.
TEST(ReconciliationFaults, AProductSoldBelowZero) {
  DEMO_ONLY();
  ado::RecordsetPtr held = books().c()->Execute(
      "SELECT S.[Cod Produs], S.IdDepozit, S.[Stoc Cantitativ] FROM StatisticaProduse S INNER JOIN CoduriProdus P ON P.[Cod Produs] = S.[Cod Produs] "
      "INNER JOIN TipuriProduse T ON T.[Tip Produs] = P.[Tip Produs] WHERE S.Luna = 12 AND T.Fel = 0 AND S.[Stoc Cantitativ] > 1 "
      "ORDER BY S.[Cod Produs], S.IdDepozit");
  ASSERT_FALSE(held->EOF_());
  const QString product = held->fields()[0].toString().trimmed();
  const int depot = held->fields()[1].toInt();
  const double stock = held->fields()[2].toDouble();
  const QString client = books().c()->Execute("SELECT MIN(Magazin) FROM Magazine")->fields()[0].toString();
  const QDate last(books().year(), 12, 31);
  BrokenCopy copy;
  copy.exec("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, Depozit) VALUES ('PROBA 1', 9, ?, ?, ?)",
            {QDateTime(last, QTime()), client, depot});
  copy.exec("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, TVA, [Valoare Linie]) VALUES ('PROBA 1', 1, ?, ?, 10, 21, ?)",
            {product, stock + 3, 10 * (stock + 3)});
  expectNewFault(negativeStockRows(), QStringLiteral("stoc negativ: produsul %1, depozitul %2").arg(product).arg(depot), day(last), -3, 0.0005);
}

// A December invoice whose note takes 55,55 more off 327 than it put there (371 = 327), as a receipt beyond its
// invoice once did: the invoice is named at the month's end.
TEST(ReconciliationFaults, AnInvoicesTransitInCredit) {
  DEMO_ONLY();
  ado::RecordsetPtr bought = books().c()->Execute(
      "SELECT MIN(h.IdDocument) FROM CapDocInt d INNER JOIN zConta_CapInregistrari h ON h.Sursa = d.Document AND h.Procedura = 'Cumparari' "
      "WHERE h.Storno = 0 AND d.EC = 59 AND d.[Data Documentului] >= ? AND NOT EXISTS (SELECT 1 FROM zContaLinii_I l "
      "WHERE l.Document = h.IdDocument AND LEFT(l.Cont, 2) = '32')",
      {QDateTime(QDate(books().year(), 12, 1), QTime())});
  ASSERT_FALSE(bought->fields()[0].isNull());
  const int note = bought->fields()[0].toInt();
  const QString row = QStringLiteral("stocuri in curs de aprovizionare fara sold creditor, pe factura");
  const QList<Pair> before = transitRows();
  BrokenCopy copy;
  copy.exec("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, 901, '371', 55.55, 0), (?, 902, '327', 0, 55.55)",
            {note, note});
  expectFault(before, transitRows(), row, yearDay(31, 12), -55.55, 0);
}

// A purchase invoice of December whose goods are said not to have entered the depot, left on its stock account.
TEST(ReconciliationFaults, APurchaseNotReceivedOnAStockAccount) {
  DEMO_ONLY();
  ado::RecordsetPtr bought = books().c()->Execute(
      "SELECT TOP 1 d.Document, SUM(l.Debit - l.Credit) FROM CapDocInt d INNER JOIN zConta_CapInregistrari h ON h.Sursa = d.Document "
      "AND h.Procedura = 'Cumparari' INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.Storno = 0 AND LEFT(l.Cont, 3) = '371' "
      "AND d.[Data Documentului] >= ? GROUP BY d.Document ORDER BY d.Document",
      {QDateTime(QDate(books().year(), 12, 1), QTime())});
  ASSERT_FALSE(bought->EOF_());
  const QString document = bought->fields()[0].toString();
  const double onStock = bought->fields()[1].toDouble();
  const QList<Pair> before = purchasesInTransitRows();
  BrokenCopy copy;
  copy.exec("UPDATE CapDocInt SET Transferat = 'N' WHERE Document = ?", {document});
  expectFault(before, purchasesInTransitRows(), "cumparari neintrate in gestiune pe conturi de stoc", day(lastEntryDay()), onStock, 0);
}

// An opening balance of 371 grown by 100 through 891 at the end of the year before, with no stock behind it.
TEST(ReconciliationFaults, AnOpeningStockAccountWithoutItsStock) {
  DEMO_ONLY();
  const QString row = "balanta stocurilor: stoc initial = sold initial cont 371";
  const QList<Pair> before = stockOpeningRows();
  BrokenCopy copy;
  copy.note(yearStart().addDays(-1), QStringLiteral("PROBA"), {{"371", 100, 0}, {"891", 0, 100}});
  expectFault(before, stockOpeningRows(), row, day(yearStart()), 0, 100);
}
