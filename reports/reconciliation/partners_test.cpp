// The partner rows: the partner statistics, balances at a date per currency, cards and sheets, open items and
// ageing against the categories' accounts; the delivery notes to invoice against 418 and 408; the doubtful
// clients' adjustment, the compensations through 473, the suppliers of fixed assets on 404.
#include "reports/reconciliation/kit.h"
#include "shared/ratetable/ratetable.h"
#include "platform/testing/testdb.h"

#include "reports/agingbalances/run.h"
#include "reports/latebills/run.h"
#include "reports/partneraccounts/card.h"
#include "reports/partnersheets/sheet.h"
#include "reports/frame/balancewindow.h"
#include "reports/frame/partnerwindow.h"
#include "reports/positionsatdate/query.h"

#include <QDateTime>

using namespace recon;

namespace {

// A doubtful client's invoices of the year before still unpaid at 31 December are overdue the whole year: their
// value adjustment (6814 = 491, OMFP 1802/2014) covers their open amount whole, so 491's credit balance at the
// year's end is what those invoices still hold after the receipts allocated to them (forecasts, EC 117, are none).
QList<Pair> doubtfulClientRows() {
  const QDate end(books().year(), 12, 31);
  const QVariantList before{QDateTime(yearStart(), QTime())};
  const QString oldInvoices = QStringLiteral(
      "FROM Cap_Iesiri h INNER JOIN Magazine m ON m.Magazin = h.Client "
      "WHERE m.[Categorie Client] = 'INCERTI' AND h.[Data Documentului] < ?");
  const double invoiced = books().scalar("SELECT SUM(h.[Valoare Neta] + h.[Valoare TVA]) " + oldInvoices, before);
  const double received = books().scalar(
      "SELECT SUM(d.Suma) FROM IncasariDefalcate d INNER JOIN CapIncasari p ON p.Document = d.NrDocumentIncasare "
      "WHERE p.EC <> 117 AND d.NrDocumentIncasat IN (SELECT h.Document " + oldInvoices + ")", before);
  const double adjusted = books().scalar(
      "SELECT SUM(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Credit - l.Debit)) FROM zConta_CapInregistrari h "
      "INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE LEFT(l.Cont, 3) = '491' AND h.DataDocument < ?",
      {QDateTime(end.addDays(1), QTime())});
  return {Pair{"ajustarea 491 acopera creantele restante ale clientilor incerti", day(end), "sold creditor 491", adjusted,
               "facturile din anul precedent ale clientilor incerti, neincasate", invoiced - received}};
}

// A compensation clears a client's balance against a supplier's through 473, one correction on each side for
// the same amount: 473 "Decontari din operatiuni in curs de clarificare" holds nothing at any month end, the
// balance sheet date among them (OMFP 1802/2014, account 473).
QList<Pair> compensationRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const TbRow r = trialBalance(QDate(books().year(), 1, 1), monthEnd(m), false).value("473");
    pairs << Pair{"compensarile inchise in pereche (473)", monthText(m), "debit 473 cumulat", r.tsd,
                  "credit 473 cumulat", r.tsc};
  }
  return pairs;
}

// Account 404 "Furnizori de imobilizari" holds what the company owes for the fixed assets it buys (OMFP 1802/2014,
// the chart's account 404, the counterpart of the 20x/21x acquired); goods, materials and services are owed on 401.
// So no purchase document without a fixed-asset line (a product of kind 7) is booked on 404 but for what it settles
// there: a return or credit note set against a fixed asset's invoice clears that invoice on 404 (the open items'
// settlement, in lei with its rate difference); a supplier of goods in the category of the suppliers of fixed assets
// puts its invoices there.
QList<Pair> assetSupplierRows() {
  QList<Pair> pairs;
  const QString withoutAssets = QStringLiteral(
      "d.[Data Documentului] >= ? AND d.[Data Documentului] < ? "
      "AND NOT EXISTS (SELECT 1 FROM [Linii DocInt] x JOIN CoduriProdus c ON c.[Cod Produs] = x.[Cod Produs] "
      "JOIN TipuriProduse t ON t.[Tip Produs] = c.[Tip Produs] WHERE x.Document = d.Document AND t.Fel = 7)");
  for (const int m : closedMonths()) {
    const QVariantList month = {QDate(books().year(), m, 1).startOfDay(), monthEnd(m).addDays(1).startOfDay()};
    const double booked = books().scalar(
        "SELECT coalesce(sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Credit - l.Debit)), 0) "
        "FROM zConta_CapInregistrari h JOIN zContaLinii_I l ON l.Document = h.IdDocument "
        "JOIN CapDocInt d ON d.Document = h.Sursa "
        "WHERE h.Procedura = 'Cumparari' AND l.Cont LIKE '404%' AND " + withoutAssets,
        month);
    // what they settle of documents owed on 404, dated on or before them (a settled document dated after them takes
    // it over itself), as the open items give it: a debit of 404
    const double settled = books().scalar(
        "SELECT coalesce(-sum(s.Lei + s.DifCurs), 0) FROM dbo.FurnizoriImobilizari() u "
        "INNER JOIN dbo.DecontariAltCont(u.Furnizor) s ON 1 = 1 INNER JOIN CapDocInt d ON d.Document = s.Plata AND d.EC = s.EcP "
        "WHERE NOT s.Inainte AND s.Cont LIKE '404%' AND " + withoutAssets,
        month);
    pairs << Pair{"furnizorii de imobilizari (404): achizitii fara imobilizari", monthText(m),
                  "credit 404 din documente fara imobilizari", booked, "decontarile lor pe 404", settled};
  }
  return pairs;
}

// What the clients paid beyond what their receipts settle is their advance: at each month's end it stands on 419
// "Clienti - creditori" (OMFP 1802/2014, the chart's 419; Fiscal Code art. 282 (2) b): a payment received in
// advance), so 419's credit balance, with the VAT an advance bearing it made due (4111 = 419 + 4427), is the
// receipts' (111-115) unallocated rests in the open items, as the overdue list in lei shows them (negative rests),
// and each client's account holds the rest of its open items (the rows below, the account with its part of 419).
QList<Pair> clientAdvanceRows() {
  QList<Pair> pairs;
  for (const int m : closedMonths()) {
    const QDate d = monthEnd(m);
    latebills::Overdue o;
    o.kind = latebills::ClientKind;
    o.lei = true;
    o.date = d;
    double advances = 0;
    for (ado::RecordsetPtr rs = books().run(latebills::overdueStatement(o)); !rs->EOF_(); rs->MoveNext()) {
      const int ec = rs->fields()["EC"].Value().toInt();
      if (ec >= 111 && ec <= 115 && rs->fields()["Rest"].toDouble() < 0) advances -= rs->fields()["Rest"].toDouble();
    }
    pairs << Pair{"avansurile clientilor (incasari nealocate) = cont 419", day(d), "resturi nealocate ale incasarilor",
                  advances, "sold creditor 419 si TVA avansurilor",
                  -ledgerBalance(trialBalance(yearStart(), d, true), "419") + advancesVat(d)};
  }
  return pairs;
}

// A supplier's document that buys a fixed asset is owed on 404 whatever the supplier's category (OMFP 1802/2014,
// 404 "Furnizori de imobilizari"), and what settles it clears it there: a report of the partners of a category (the
// statistics, the cards) holds it with the category, its account does not. Per account at `d`: what such documents
// still leave open there (their rests in lei with their rate differences, as the open items give them), less what
// they leave open of the partners of the categories on that account.
QMap<QString, double> owedOnAnotherAccount(bool supplier, const QDate& d) {
  QMap<QString, double> moved;
  if (!supplier) return moved;
  for (ado::RecordsetPtr rs = books().c()->Execute(
           "SELECT k.Cont, x.Cont, SUM(x.Rest) FROM (SELECT s.Tert, dbo.ContDocumentTert('F', s.EC, s.Document, k.Cont) AS Cont, "
           "s.RestLei + s.DifCurs AS Rest FROM dbo.SolduriTerti('F', ?, NULL, NULL) s INNER JOIN Furnizori f ON f.Furnizor = s.Tert "
           "INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor]) x "
           "INNER JOIN Furnizori f ON f.Furnizor = x.Tert INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor] "
           "WHERE x.Cont <> k.Cont GROUP BY k.Cont, x.Cont",
           {QDateTime(d, QTime())});
       !rs->EOF_(); rs->MoveNext()) {
    moved[rs->fields()[0].toString()] -= rs->fields()[2].toDouble();
    moved[rs->fields()[1].toString()] += rs->fields()[2].toDouble();
  }
  return moved;
}

// The accounts the partners of a side are kept on: their categories' and, for suppliers, the fixed assets' (404).
QString partnerAccounts(bool supplier) {
  return supplier ? QStringLiteral("SELECT k.Cont FROM Furnizori f INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor] "
                                   "UNION SELECT Cont FROM ConturiDocumente WHERE Rol = 'Imobilizari' AND Cont IS NOT NULL")
                  : QStringLiteral("SELECT DISTINCT k.Cont FROM Magazine m INNER JOIN [Categorie Client] k ON k.[Categorie Client] = m.[Categorie Client]");
}

}  // namespace

TEST(Reconciliation, ClientsAdvancesStandOn419AtEachMonthEnd) { expectAll(clientAdvanceRows()); }

// What 418 and 408 hold at each date: the delivery notes still to be invoiced, as the sales and purchases
// reports list them ("Avize"), the balances of the partners of the categories on 418 and 408 (their cards:
// invoices, corrections, receipts and payments) and, on 408, the goods received before their invoice that no
// invoice dated by then bills (receiptsOwed).
QList<Pair> notesToInvoiceRows() {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
    for (const bool supplier : {false, true}) {
      const QString account = supplier ? QStringLiteral("408") : QStringLiteral("418");
      double cards = 0;
      for (ado::RecordsetPtr cat = books().c()->Execute(
               supplier ? "SELECT [Categorie Furnizor] FROM [Categorie Furnizor] WHERE Cont LIKE '408%'"
                        : "SELECT [Categorie Client] FROM [Categorie Client] WHERE Cont LIKE '418%'");
           !cat->EOF_(); cat->MoveNext()) {
        partneraccounts::CardFilter f;
        f.category = cat->fields()[0].toString();
        const partneraccounts::Statement st = partneraccounts::cardStatement(
            supplier ? QStringLiteral("Cartela Furnizor") : QStringLiteral("Cartela Client"), 1, f, yearStart(), d);
        for (ado::RecordsetPtr rs = books().c()->Execute(st.sql, st.params); !rs->EOF_(); rs->MoveNext())
          cards += (rs->fields()["DEBIT"].toDouble() - rs->fields()["CREDIT"].toDouble()) * (supplier ? -1 : 1);
      }
      pairs << Pair{QStringLiteral("avizele %1 de facturat + cartelele categoriilor pe %2 = cont %2")
                        .arg(supplier ? "furnizorilor" : "clientilor", account),
                    day(d), supplier ? "avize + cartele + receptii nefacturate" : "avize + cartele",
                    notesToInvoice(supplier, d) + cards + (supplier ? receiptsOwed(d) : 0), "sold cont",
                    ledgerBalance(tb, account) * (supplier ? -1 : 1)};
    }
  }
  return pairs;
}

TEST(Reconciliation, DeliveryNotesToInvoiceEqual418And408) { expectAll(notesToInvoiceRows()); }

// The partner statistics (the partner sheets, the card's month 13) at each month's end: the balances of the
// partners of a category add up to the category's account.
static QList<Pair> statisticsRows() {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
    for (const bool clients : {true, false}) {
      const QString sql =
          clients ? QStringLiteral("SELECT k.Cont, SUM(s.Sold) FROM [Statistica Terti] s INNER JOIN Magazine m ON m.Magazin = s.Magazin "
                                   "INNER JOIN [Categorie Client] k ON k.[Categorie Client] = m.[Categorie Client] "
                                   "WHERE s.Luna = ? GROUP BY k.Cont ORDER BY k.Cont")
                  : QStringLiteral("SELECT k.Cont, SUM(s.Sold) FROM [Statistica Furnizori] s INNER JOIN Furnizori f ON f.Furnizor = s.Furnizor "
                                   "INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor] "
                                   "WHERE s.Luna = ? GROUP BY k.Cont ORDER BY k.Cont");
      QMap<QString, double> balances = owedOnAnotherAccount(!clients, d);  // a fixed asset's 404 off its category
      for (ado::RecordsetPtr rs = books().c()->Execute(sql, {d.month()}); !rs->EOF_(); rs->MoveNext())
        balances[rs->fields()[0].toString()] += rs->fields()[1].toDouble();
      for (auto [account, balance] : balances.asKeyValueRange())
        pairs << Pair{QStringLiteral("statistica %1 = cont %2").arg(clients ? "clienti" : "furnizori", account),
                      day(d) + QStringLiteral(" (luna %1)").arg(d.month()), "solduri parteneri", balance,
                      invoiceSideName(account), invoiceSide(tb, account, !clients, d)};
    }
  }
  return pairs;
}

TEST(Reconciliation, PartnerBalancesEqualTheirAccounts) { expectAll(statisticsRows()); }

TEST(Reconciliation, TheDoubtfulClientsAreAdjusted) { expectAll(doubtfulClientRows()); }

// The partner balances at a date, per currency: the partners of a category add up, in each currency, to the
// category's account in that currency (the lei group to the entries in lei), moved by the settlements across
// currencies in force at the date: each takes what it settles out of the settled document's currency and gives
// what it brought back to the settling document's (a lei receipt for a EUR invoice lowers the EUR, raises the lei).
// A rate difference (665/765) changes the lei of what is kept in a currency, never the currency (the ledger in a
// currency counts its pairs as none, MiscariConturi), nor the lei owed in lei: one booked in a note in lei (a lei
// receipt's, a difference's own note, a balance correction's) is left out of the lei group.
static QList<Pair> balanceRows() {
  // lei and the currencies of the company's rates ([Curs Valutar]; a company made from empty has no price-list rates)
  const QStringList currencies = ratetable::currenciesWithLei(books().c());
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    QMap<QString, QMap<QString, TbRow>> ledger;  // per currency, the analytic trial balance of its entries
    for (const QString& cur : currencies) ledger.insert(cur, trialBalance(yearStart(), d, true, cur));
    for (const bool supplier : {false, true}) {
      for (ado::RecordsetPtr cat = books().c()->Execute(partnerAccounts(supplier)); !cat->EOF_(); cat->MoveNext()) {
        const QString account = cat->fields()[0].toString();
        positionsatdate::AtDate a;
        a.supplier = supplier;
        a.date = d;
        a.zeroBalances = true;
        a.filter.account = account;
        QMap<QString, double> byCurrency;
        for (ado::RecordsetPtr rs = books().run(positionsatdate::balanceStatement(a)); !rs->EOF_(); rs->MoveNext())
          byCurrency[rs->fields()["Valuta"].toString().section(u' ', -1)] += rs->fields()["Sold"].toDouble();
        const QString partners =
            supplier ? QStringLiteral("Furnizori f ON f.Furnizor = x.Tert INNER JOIN [Categorie Furnizor] k "
                                      "ON k.[Categorie Furnizor] = f.[Categorie Furnizor]")
                     : QStringLiteral("Magazine m ON m.Magazin = x.Tert INNER JOIN [Categorie Client] k "
                                      "ON k.[Categorie Client] = m.[Categorie Client]");
        for (const QString& cur : currencies) {
          const double moved = books().scalar(
              "SELECT SUM(CASE WHEN x.ValutaF = ? THEN -x.SumaEfectiva ELSE 0 END + CASE WHEN x.ValutaP = ? THEN x.SumaP ELSE 0 END) "
              "FROM dbo.DecontariTerti(?, ?, NULL, NULL) x INNER JOIN " + partners + " WHERE k.Cont = ? AND x.ValutaP <> x.ValutaF "
              "AND NOT (x.EcP BETWEEN 106 AND 110 OR x.EcP BETWEEN 116 AND 122)",
              {cur, cur, supplier ? QStringLiteral("F") : QStringLiteral("C"), QDateTime(d, QTime()), account});
          // the rate differences booked in notes in lei (665/765 against the account, the settlement's own note, the
          // note of its day, a balance correction's): the lei of what is kept in a currency, none of the lei owed in
          // lei; in a currency they are none (MiscariConturi)
          const double differences =
              cur == u"ROL" ? books().scalar("SELECT SUM(m.Debit - m.Credit) FROM dbo.MiscariConturi(?, ?, ?, '%', '%', '%', '%', 'ROL', NULL) m "
                                             "WHERE (m.Cont = ? OR m.Cont LIKE ?) AND LEFT(m.CC, 3) IN ('665', '765')",
                                             {yearStart().startOfDay(), d.startOfDay(), account + "%", account, account + ".%"}) *
                                  (supplier ? -1 : 1)
                            : 0.0;
          const double inLedger = moved - differences +
                                  (cur == u"ROL" ? invoiceSide(ledger.value(cur), account, supplier, d, cur)
                                                 : ledgerBalance(ledger.value(cur), account) * (supplier ? -1 : 1) -
                                                       (supplier ? 0 : advancesMoved(account, d, cur)));
          if (byCurrency.value(cur) == 0 && std::abs(inLedger) < 0.005) continue;
          Pair p{QStringLiteral("solduri %1 la data in %2 = cont %3 in %2").arg(supplier ? "furnizori" : "clienti", cur, account),
                 day(d), "solduri", byCurrency.value(cur), cur == u"ROL" ? invoiceSideName(account) : QStringLiteral("sold cont"),
                 inLedger};
          // in a currency the ledger is each entry's lei over its rate, to the ban: half a ban an entry at most
          if (cur != u"ROL")
            p.tolerance = 0.005 * std::max(1.0, books().scalar("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE TipValuta = ? "
                                                                "AND DataDocument < ?",
                                                                {cur, QDateTime(d.addDays(1), QTime())}));
          pairs << p;
        }
      }
    }
  }
  return pairs;
}

TEST(Reconciliation, BalancesAtADateEqualTheAccountsPerCurrency) { expectAll(balanceRows()); }

// The open items in lei (the overdue invoices' rests, credits as negative rests) of the partners of a category
// add up to its account at each date; the ageing's total, which counts the documents up to the server's today, to
// the account that day.
static QList<Pair> openItemRows() {
  QList<Pair> pairs;
  struct Side {
    bool supplier;
    QString categories;
  };
  const QList<Side> sides = {{false, partnerAccounts(false)}, {true, partnerAccounts(true)}};
  QList<QDate> dates = books().dates();
  for (const QDate& d : dates) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
    for (const Side& side : sides)
      for (ado::RecordsetPtr cat = books().c()->Execute(side.categories); !cat->EOF_(); cat->MoveNext()) {
        latebills::Overdue o;
        o.kind = side.supplier ? latebills::SupplierKind : latebills::ClientKind;
        o.lei = true;
        o.date = d;
        o.filters.account = cat->fields()[0].toString();
        double rest = 0;
        for (ado::RecordsetPtr rs = books().run(latebills::overdueStatement(o)); !rs->EOF_(); rs->MoveNext())
          rest += rs->fields()["Rest"].toDouble();
        pairs << Pair{QStringLiteral("facturi restante %1 in lei = cont %2").arg(side.supplier ? "furnizori" : "clienti", o.filters.account),
                      day(d), "resturi", rest, invoiceSideName(o.filters.account),
                      invoiceSide(tb, o.filters.account, side.supplier, d)};
      }
  }
  // the ageing counts the documents up to the server's today: all of a past year's
  const QDate serverToday = books().c()->Execute("SELECT current_date")->fields()[0].Value().toDateTime().date();
  const QDate today = std::min(serverToday, QDate(books().year(), 12, 31));
  if (today.year() == books().year()) {
    const QMap<QString, TbRow> tb = trialBalance(yearStart(), today, true);
    for (const Side& side : sides)
      for (ado::RecordsetPtr cat = books().c()->Execute(side.categories); !cat->EOF_(); cat->MoveNext()) {
        agingbalances::Ageing a;
        a.kind = side.supplier ? agingbalances::SupplierKind : agingbalances::ClientKind;
        a.filters.account = cat->fields()[0].toString();
        double total = 0;
        if (const auto st = agingbalances::ageingStatement(a))
          for (ado::RecordsetPtr rs = books().run(*st); !rs->EOF_(); rs->MoveNext()) total += rs->fields()["total"].toDouble();
        Pair p{QStringLiteral("vechimea soldurilor %1 = cont %2").arg(side.supplier ? "furnizori" : "clienti", a.filters.account),
               day(today), "total vechime", total, invoiceSideName(a.filters.account),
               invoiceSide(tb, a.filters.account, side.supplier, today)};
        // the ageing values a currency document's rest in its currency, to the cent, at its rate: half a cent
        // of the currency a document at most
        p.tolerance += books().scalar(QStringLiteral("SELECT SUM(0.005 * Curs) FROM dbo.%1('%', '%', '%', '%', ?) WHERE Valuta <> 'ROL'")
                                          .arg(side.supplier ? "ExpSolduriFurnizori" : "ExpSolduriClienti"),
                                      {a.filters.account});
        pairs << p;
      }
  }
  return pairs;
}

TEST(Reconciliation, OpenItemsAndAgeingEqualTheAccounts) { expectAll(openItemRows()); }

// The partner cards in lei: the partners of a category account add up to the account at each date; the partner
// sheets' month 13 holds the card's balance at the year's end, and their "Total:" (months 1 to 12) the month 13's
// sums.
static QList<Pair> cardRows() {
  QList<Pair> pairs;
  for (const bool supplier : {false, true}) {
    const QString kind = supplier ? QStringLiteral("Cartela Furnizor") : QStringLiteral("Cartela Client");
    const QString who = supplier ? QStringLiteral("furnizori") : QStringLiteral("clienti");
    QMap<QString, QString> accountOf;  // category code: account
    for (ado::RecordsetPtr rs = books().c()->Execute(supplier ? "SELECT [Categorie Furnizor], Cont FROM [Categorie Furnizor]"
                                                              : "SELECT [Categorie Client], Cont FROM [Categorie Client]");
         !rs->EOF_(); rs->MoveNext())
      accountOf.insert(rs->fields()[0].toString(), rs->fields()[1].toString());
    QMap<QString, double> cardAtYearEnd;
    for (const QDate& d : books().dates()) {
      const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, true);
      QMap<QString, double> card;
      for (auto [category, account] : accountOf.asKeyValueRange()) {
        card[account] += 0;  // every category's account has its row, partners with documents or not
        partneraccounts::CardFilter f;
        f.category = category;
        const partneraccounts::Statement st = partneraccounts::cardStatement(kind, 1, f, yearStart(), d);
        for (ado::RecordsetPtr rs = books().c()->Execute(st.sql, st.params); !rs->EOF_(); rs->MoveNext())
          card[account] += (rs->fields()["DEBIT"].toDouble() - rs->fields()["CREDIT"].toDouble()) * (supplier ? -1 : 1);
      }
      QMap<QString, double> onAccounts = owedOnAnotherAccount(supplier, d);  // a fixed asset's 404 off its category
      for (auto [account, balance] : card.asKeyValueRange()) onAccounts[account] += balance;
      for (auto [account, balance] : onAccounts.asKeyValueRange())
        pairs << Pair{QStringLiteral("cartela %1 in lei = cont %2").arg(who, account), day(d), "sold cartele", balance,
                      invoiceSideName(account), invoiceSide(tb, account, supplier, d)};
      if (d.month() == 12) cardAtYearEnd = card;
    }
    QMap<QString, QList<double>> sheet;  // account: month 13 balance, debit, credit; months 1-12 debit, credit
    for (auto [category, account] : accountOf.asKeyValueRange()) {
      partnersheets::SheetFilter f;
      f.category = category;
      const frame::Statement st = partnersheets::sheetStatement(supplier ? "Fisa Furnizor" : "Fisa Client", f);
      QList<double>& v = sheet[account];
      v.resize(5);
      for (ado::RecordsetPtr rs = books().run(st); !rs->EOF_(); rs->MoveNext()) {
        if (rs->fields()["Luna"].toInt() == 13) {
          v[0] += rs->fields()["Sold"].toDouble();
          v[1] += rs->fields()["Debit"].toDouble();
          v[2] += rs->fields()["CreditVal"].toDouble();
        }
        v[3] += rs->fields()["DebitAn"].toDouble();
        v[4] += rs->fields()["CreditAn"].toDouble();
      }
    }
    const QString end = day(QDate(books().year(), 12, 31));
    for (auto [account, v] : sheet.asKeyValueRange()) {
      pairs << Pair{QStringLiteral("fisa %1: luna 13 = cartela, cont %2").arg(who, account), end, "sold luna 13", v[0],
                    "sold cartele", cardAtYearEnd.value(account)}
            << Pair{QStringLiteral("fisa %1: Total debit (lunile 1-12) = luna 13, cont %2").arg(who, account), end, "Total",
                    v[3], "luna 13", v[1]}
            << Pair{QStringLiteral("fisa %1: Total credit (lunile 1-12) = luna 13, cont %2").arg(who, account), end, "Total",
                    v[4], "luna 13", v[2]};
    }
  }
  return pairs;
}

TEST(Reconciliation, PartnerCardsAndSheetsEqualTheAccounts) { expectAll(cardRows()); }

TEST(Reconciliation, CompensationsLeave473Nil) { expectAll(compensationRows()); }

TEST(Reconciliation, Only404HoldsTheSuppliersOfFixedAssets) { expectAll(assetSupplierRows()); }

// ---- Each row above goes red when its fault is put into a copy of the demo.

// A supplier of goods put in the category of the suppliers of fixed assets: F00004's December invoice of goods
// (3,911.35 lei with its VAT on 401.1), booked again, lands on 404, and December's row shows those 3,911.35 lei.
TEST(ReconciliationFaults, AGoodsSupplierOnTheAccountOfFixedAssetSuppliers) {
  DEMO_ONLY();
  const QString row = QStringLiteral("furnizorii de imobilizari (404): achizitii fara imobilizari");
  const Pair* kept = findPair(assetSupplierRows(), row, monthText(12));
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->holds()) << kept->text().toStdString();
  BrokenCopy copy;
  copy.exec("UPDATE Furnizori SET [Categorie Furnizor] = 'IMOBILIZARI' WHERE Furnizor = 'F00004'");
  copy.exec("SELECT NrNote FROM Cumparari(?, ?, 1, NULL)",
            {QDate(books().year(), 12, 1).startOfDay(), QDate(books().year(), 12, 31).startOfDay()});
  const QList<Pair> after = assetSupplierRows();
  const Pair* p = findPair(after, row, monthText(12));
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->a, 3911.35, 0.005) << p->text().toStdString();
  EXPECT_FALSE(p->holds()) << p->text().toStdString();
}

// An adjustment that no longer matches what the doubtful clients owe: part of it taken back on 20 December
// (491 = 6814, 1,000.00) leaves 491 1,000.00 short of the open amount; one booked twice over by 250.50 more
// (6814 = 491) leaves it 250.50 over. The invoices' side stays as it was.
TEST(ReconciliationFaults, AnAdjustmentThatMissesTheDoubtfulClients) {
  DEMO_ONLY();
  const QList<Pair> before = doubtfulClientRows();
  ASSERT_EQ(before.size(), 1);
  const Pair kept = before.first();
  ASSERT_TRUE(kept.holds()) << kept.text().toStdString();
  ASSERT_GT(kept.a, 0);
  const struct {
    QString debit, credit;
    double amount, change;
  } cases[] = {{"491", "6814", 1000.00, -1000.00}, {"6814", "491", 250.50, 250.50}};
  for (const auto& k : cases) {
    BrokenCopy copy;
    copy.note(QDate(books().year(), 12, 20), QStringLiteral("PROBA AJ"), {{k.debit, k.amount, 0}, {k.credit, 0, k.amount}});
    const QList<Pair> after = doubtfulClientRows();
    ASSERT_EQ(after.size(), 1);
    EXPECT_NEAR(after.first().a - kept.a, k.change, 0.005) << after.first().text().toStdString();
    EXPECT_NEAR(after.first().b, kept.b, 0.005) << after.first().text().toStdString();
    EXPECT_FALSE(after.first().holds()) << after.first().text().toStdString();
  }
}

// A receipt typed after its month's run: 1,234.56 received from C00003 on 15 June that settles nothing, booked by
// its note (5121 = 4111.1) but never moved to 419, leaves 419 at 30 June short by the 1,234.56 the open items show
// as the client's advance.
TEST(ReconciliationFaults, AnAdvanceReceivedAfterItsMonthsRunStaysOnTheClientsAccount) {
  DEMO_ONLY();
  const QString row = QStringLiteral("avansurile clientilor (incasari nealocate) = cont 419");
  const QList<Pair> before = clientAdvanceRows();
  const Pair* kept = findPair(before, row, day(monthEnd(6)));
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->holds()) << kept->text().toStdString();
  BrokenCopy copy;
  const QDateTime d = QDate(books().year(), 6, 15).startOfDay();
  copy.exec("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
            "CursValutar, Explicatie) VALUES ('PROBA AV', 'OP PROBA', ?, 112, 'C00003', '11', 1234.56, 1234.56, 'ROL', 1, "
            "'Avans „comandă”')",
            {d});
  copy.exec("SELECT NrNote FROM IncasariNc(?, ?, 0, ?)", {d, d, d});
  expectFault(before, clientAdvanceRows(), row, day(monthEnd(6)), 1234.56, 0);
}

// An advance bearing VAT invoiced the next month (takeAnAdvanceInvoicedLater): at 30 June 419 holds its 1,000.00 and
// 4427 its 210.00, the 1,210.00 the open items show as the client's advance; in July the invoice takes it, and every
// partner row (the open items, the balances at a date, the statistics, the cards) holds with the client's account
// and its part of 419, the reversal in red counted back.
TEST(ReconciliationFixtures, AnAdvanceBearingVatStandsOn419WithItsVat) {
  DEMO_ONLY();
  const QString row = QStringLiteral("avansurile clientilor (incasari nealocate) = cont 419");
  const QList<Pair> kept = clientAdvanceRows();
  const Pair* keptJune = findPair(kept, row, day(monthEnd(6)));
  ASSERT_TRUE(keptJune);
  const double before = keptJune->a;
  BrokenCopy copy;
  takeAnAdvanceInvoicedLater(copy);
  const QList<Pair> advances = clientAdvanceRows();
  const Pair* june = findPair(advances, row, day(monthEnd(6)));
  ASSERT_TRUE(june);
  EXPECT_NEAR(june->a - before, 1210.00, 0.005) << june->text().toStdString();
  for (const QList<Pair>& rows : {advances, openItemRows(), balanceRows(), statisticsRows(), cardRows()}) expectAll(rows);
}

// A fixed asset bought from a home supplier (F00004, category INTERNI on 401.1): 1 x 5,000.00 + 21 % VAT 1,050.00 =
// 6,050.00 on 10 December, 2,000.00 paid on 15 December, a return of a service of 100.00 + 21.00 (no asset line)
// on 20 December set against it for 121.00, the rest open at the year's end. It is owed on 404, not on 401.1 (OMFP
// 1802/2014, 404 "Furnizori de imobilizari"): 404 holds 6,050.00 - 2,000.00 - 121.00 = 3,929.00 at 31 December, the
// invoice's open item under 404, and 401.1 stays as it was; the return is booked on 404 for what it clears there
// alone; every partner row (the open items and ageing, the balances at a date, the statistics, the cards) still
// agrees with its account.
TEST(ReconciliationFixtures, AFixedAssetFromAHomeSupplierIsOwedOn404) {
  DEMO_ONLY();
  const QDate end(books().year(), 12, 31);
  const double kept4011 = invoiceSide(trialBalance(yearStart(), end, true), QStringLiteral("401.1"), true, end);
  BrokenCopy copy;
  copy.exec("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
            "[Valoare TVA], Accize) VALUES ('PROBA MF', 59, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 5000, 1050, 0)",
            {QDate(books().year(), 12, 10).startOfDay()});
  copy.exec("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
            "SELECT 'PROBA MF', 1, MIN(p.[Cod Produs]), 1, 5000, 0, 21, 0 FROM CoduriProdus p "
            "INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] WHERE t.Fel = 7");
  copy.exec("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, Explicatie) "
            "VALUES ('PROBA PMF', 'OP MF', ?, 102, 'F00004', '11', 2000, 'ROL', 1, 'Avans mijloc fix')",
            {QDate(books().year(), 12, 15).startOfDay()});
  copy.exec("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('PROBA PMF', 'F00004', 'PROBA MF', 2000)");
  copy.exec("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
            "[Valoare TVA], Accize, Transferat) VALUES ('PROBA RMF', 60, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 100, 21, 0, 'D')",
            {QDate(books().year(), 12, 20).startOfDay()});
  copy.exec("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
            "SELECT 'PROBA RMF', 1, MIN([Cod Produs]), 1, 100, 0, 21, 0 FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'");
  copy.exec("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('PROBA RMF', 'F00004', 'PROBA MF', 121)");
  for (const char* run : {"Cumparari", "PlatiNc"})
    copy.exec(QStringLiteral("SELECT NrNote FROM %1(?, ?, 0, NULL)").arg(run),
              {QDate(books().year(), 12, 1).startOfDay(), end.startOfDay()});
  copy.exec("SELECT RefaStatisticiDinCoada()");
  const QList<Pair> open = openItemRows();
  const Pair* on404 = findPair(open, QStringLiteral("facturi restante furnizori in lei = cont 404"), day(end));
  ASSERT_TRUE(on404);
  EXPECT_NEAR(on404->a, 3929.00, 0.005) << on404->text().toStdString();
  const QList<Pair> assets = assetSupplierRows();
  const Pair* asset = findPair(assets, QStringLiteral("furnizorii de imobilizari (404): achizitii fara imobilizari"), monthText(12));
  ASSERT_TRUE(asset);
  EXPECT_NEAR(asset->b, -121.00, 0.005) << asset->text().toStdString();
  EXPECT_TRUE(asset->holds()) << asset->text().toStdString();
  const Pair* on4011 = findPair(open, QStringLiteral("facturi restante furnizori in lei = cont 401.1"), day(end));
  ASSERT_TRUE(on4011);
  EXPECT_NEAR(on4011->b, kept4011, 0.005) << on4011->text().toStdString();
  for (const QList<Pair>& rows : {open, balanceRows(), statisticsRows(), cardRows()}) expectAll(rows);
  // the windows offer 404 among the suppliers' accounts, no supplier being of a category on it; not the clients'
  auto offered = [](const frame::Statement& st) {
    QStringList accounts;
    for (ado::RecordsetPtr rs = books().run(st); !rs->EOF_(); rs->MoveNext()) accounts << rs->fields()[0].toString();
    return accounts.contains(QStringLiteral("404"));
  };
  for (const QString& kind : {frame::balance::SupplierKind, frame::balance::ClientKind}) {
    frame::LookupContext ctx;
    ctx.reportKind = kind;
    EXPECT_EQ(offered(frame::balance::accountLookup(ctx, false)), kind == frame::balance::SupplierKind) << kind.toStdString();
    EXPECT_EQ(offered(frame::partner::partnerAccountLookup(ctx, QStringLiteral("txtCodBanca"))),
              kind == frame::balance::SupplierKind) << kind.toStdString();
  }
}

// The open items' rows, 401.2 against the suppliers' open items in lei holding at 30 June and 31 December of year y.
static QList<Pair> suppliersOpenItemsAt4012(int y) {
  const QList<Pair> open = openItemRows();
  for (const QDate& d : {QDate(y, 6, 30), QDate(y, 12, 31)}) {
    const Pair* p = findPair(open, QStringLiteral("facturi restante furnizori in lei = cont 401.2"), day(d));
    if (!p) {
      ADD_FAILURE() << day(d).toStdString();
      continue;
    }
    EXPECT_TRUE(p->holds()) << p->text().toStdString();
  }
  return open;
}

// A foreign supplier's (401.2) documents in EUR settled at other rates across the month end of 30 June: an
// intra-Community acquisition of 20 June, 1,000.00 EUR at 4.90 (4,900.00 lei), and its return of 5 July, 200.00 EUR at
// 5.00 (1,000.00 lei), set against it (980.00 of it taken off by 1,000.00: 665 = 401.2 20.00 on 5 July); a payment of
// 20 June, 300.00 EUR at 4.95 (1,485.00 lei), for an acquisition of 10 July, 400.00 EUR at 5.10 (2,040.00 lei): the
// supplier's advance until then, and 1,530.00 paid by 1,485.00 on 10 July (401.2 = 765 45.00). 401.2 equals the
// suppliers' open items at 30 June and 31 December (OMFP 1802/2014, 665 / 765).
TEST(ReconciliationFixtures, AnImportReturnAndAPaymentBeforeItsImportKeep4012AtTheOpenItems) {
  DEMO_ONLY();
  const int y = books().year();
  BrokenCopy copy;
  const QString supplier = QStringLiteral("(SELECT MIN(Furnizor) FROM Furnizori WHERE [Categorie Furnizor] = 'EXTERNI')");
  const struct {
    const char* document;
    int ec, month, day, quantity;
    double price, rate;
  } documents[] = {{"PROBA I87", 87, 6, 20, 10, 490, 4.90}, {"PROBA R88", 88, 7, 5, 2, 500, 5.00}, {"PROBA J87", 87, 7, 10, 4, 510, 5.10}};
  for (const auto& d : documents) {
    copy.exec(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, "
                             "[Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) "
                             "SELECT '%1', %2, ?, %3, 'Ångström Handels GmbH „Wien”', 1, 'EUR', %4, %5, 0, 0, 'D'")
                  .arg(d.document)
                  .arg(d.ec)
                  .arg(supplier)
                  .arg(d.rate)
                  .arg(d.quantity * d.price),
              {QDate(y, d.month, d.day).startOfDay()});
    copy.exec(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
                             "SELECT '%1', 1, MIN([Cod Produs]), %2, %3, 0, 0, 0 FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'")
                  .arg(d.document)
                  .arg(d.quantity)
                  .arg(d.price));
  }
  copy.exec(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, CursValutar, "
                           "ValutaIni, Explicatie) SELECT 'PROBA P87', 'OP P87', ?, 102, %1, MIN([Cod Banca]), 1485, 300, 'EUR', 4.95, "
                           "'EUR', 'Avans achiziție' FROM Banci")
                .arg(supplier),
            {QDate(y, 6, 20).startOfDay()});
  copy.exec(QStringLiteral("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma, DataF, EcF, ValIniF, CursF) "
                           "SELECT x.p, h.Furnizor, h.Document, x.s, h.[Data Documentului], h.EC, h.[Valoare Neta] / h.[Curs Valutar], "
                           "h.[Curs Valutar] FROM CapDocIntE h INNER JOIN (SELECT 'PROBA R88' AS p, 'PROBA I87' AS f, 200 AS s "
                           "UNION ALL SELECT 'PROBA P87', 'PROBA J87', 300) x ON x.f = h.Document"));
  for (const char* run : {"Cumparari", "PlatiNc"})
    copy.exec(QStringLiteral("SELECT NrNote FROM %1(?, ?, 0, NULL)").arg(run),
              {QDate(y, 6, 1).startOfDay(), QDate(y, 7, 31).startOfDay()});
  copy.exec("SELECT RefaStatisticiDinCoada()");
  const QList<Pair> open = suppliersOpenItemsAt4012(y);
  // every other open items' row too (the cards and the statistics hold the documents, not the rate differences booked
  // at their settlements: not read here), and the balances at a date per currency, whose lei group leaves out the
  // differences' notes in lei (665 = 401.2 20.00, 401.2 = 765 45.00: the lei of the debts in EUR)
  expectAll(open);
  expectAll(balanceRows());
}

// A foreign supplier's (401.2) import of 20 June, 1,000.00 EUR at 4.90 (4,900.00 lei), set against in full on 25 June by
// a penalty it owes, a debit correction of 1,000.00 EUR at 5.00 (5,000.00 lei, 401.2 = 7581): 4,900.00 of debt cleared
// by 5,000.00 lei, 100.00 of loss (665 = 401.2 100.00, OMFP 1802/2014, 665), so 401.2 moves by 4,900.00 - 5,000.00 +
// 100.00 = 0.00 and equals the suppliers' open items at 30 June and 31 December; the correction's note in EUR, the
// balances at a date per currency hold too.
TEST(ReconciliationFixtures, AnImportSetAgainstByACorrectionAtAnotherRateKeeps4012AtTheOpenItems) {
  DEMO_ONLY();
  const int y = books().year();
  BrokenCopy copy;
  const QString supplier = QStringLiteral("(SELECT MIN(Furnizor) FROM Furnizori WHERE [Categorie Furnizor] = 'EXTERNI')");
  copy.exec(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, "
                           "[Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) "
                           "SELECT 'PROBA K87', 87, ?, %1, 'Ångström Handels GmbH „Wien”', 1, 'EUR', 4.90, 4900, 0, 0, 'D'")
                .arg(supplier),
            {QDate(y, 6, 20).startOfDay()});
  copy.exec("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
            "SELECT 'PROBA K87', 1, MIN([Cod Produs]), 10, 490, 0, 0, 0 FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'");
  copy.exec(QStringLiteral("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], DenumireTert, Observatii, Valoare, EC, [Tip Valuta], "
                           "[Curs Valutar], TipCorectie) SELECT 'PROBA K202', ?, %1, 'Ångström Handels GmbH „Wien”', "
                           "'Penalități „PROBA K87”', 5000, 202, 'EUR', 5.00, MIN(IdTipCorectie) FROM TipCorectie "
                           "WHERE [Cont Debit Furnizor] = '7581'")
                .arg(supplier),
            {QDate(y, 6, 25).startOfDay()});
  copy.exec("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma, DataF, EcF, ValIniF, CursF) "
            "SELECT 'PROBA K202', h.Furnizor, h.Document, 1000, h.[Data Documentului], h.EC, 1000, 4.90 FROM CapDocIntE h "
            "WHERE h.Document = 'PROBA K87'");
  for (const char* run : {"Cumparari", "CorectiiNc"})
    copy.exec(QStringLiteral("SELECT NrNote FROM %1(?, ?, 0, NULL)").arg(run),
              {QDate(y, 6, 1).startOfDay(), QDate(y, 6, 30).startOfDay()});
  copy.exec("SELECT RefaStatisticiDinCoada()");
  expectAll(suppliersOpenItemsAt4012(y));
  expectAll(balanceRows());
}

// An export of 1,000.00 EUR at 4.90 (4,900.00 lei) of 20 June, PROBA I13, to `client`, collected in full by a bank
// receipt `receipt` of `lei` lei (`paid` in `currency` at `rate`) of day `d`.
static void exportCollected(BrokenCopy& copy, const QString& client, const QString& receipt, const QDate& d, double lei,
                            double paid, const QString& currency, double rate) {
  copy.exec(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, "
                           "[Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) "
                           "SELECT 'PROBA I13', 13, ?, %1, 'Ångström Handels GmbH „Wien”', 1, 'EUR', 4.90, 4900, 0, 0, 'D'")
                .arg(client),
            {QDate(d.year(), 6, 20).startOfDay()});
  copy.exec("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
            "SELECT 'PROBA I13', 1, MIN([Cod Produs]), 10, 490, 0, 0, 0 FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'");
  copy.exec(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
                           "CursValutar, ValutaIni, Explicatie) SELECT ?, ?, ?, 112, %1, MIN([Cod Banca]), ?, ?, ?, ?, ?, "
                           "'Încasare export' FROM Banci")
                .arg(client),
            {receipt, QString(receipt).replace(QStringLiteral("PROBA"), QStringLiteral("OP")), d.startOfDay(), lei, paid, currency,
             rate, currency});
  copy.exec("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma, DataF, EcF, ValIniF, CursF) "
            "SELECT ?, h.Furnizor, h.Document, 1000, h.[Data Documentului], h.EC, 1000, 4.90 FROM CapDocIntE h "
            "WHERE h.Document = 'PROBA I13'",
            {receipt});
}

// A foreign client's (4111.2) export in EUR collected in EUR at another rate: 1,000.00 EUR of 20 June at 4.90
// (4,900.00 lei), the receipt of 25 June, 1,000.00 EUR at 4.95 (4,950.00 lei), set against it in full. The receipt
// brought 50.00 lei more than the export's lei: a gain, 4111.2 = 765 50.00 on 25 June (OMFP 1802/2014, 765), so
// 4111.2 moves by 4,900.00 - 4,950.00 + 50.00 = 0.00. The client's card in lei shows the difference as a line of
// its own ("Diferente de curs PROBA C13", debit 50.00 on 25 June), so the cards and the statistics still equal
// 4111.2 at 30 June and 31 December, the open items in EUR as they were (the export settled).
TEST(ReconciliationFixtures, AnExportCollectedAtAnotherRateKeepsTheCardsAt4112) {
  DEMO_ONLY();
  const int y = books().year();
  const QString row = QStringLiteral("cartela clienti in lei = cont 4111.2");
  const QDate june(y, 6, 30);
  const Pair* kept = findPair(cardRows(), row, day(june));
  ASSERT_TRUE(kept);
  const double keptCard = kept->a;
  BrokenCopy copy;
  const QString client = QStringLiteral("(SELECT MIN(Furnizor) FROM CapDocIntE WHERE EC IN (13, 77))");
  exportCollected(copy, client, "PROBA C13", QDate(y, 6, 25), 4950, 1000, "EUR", 4.95);
  for (const char* run : {"Vanzari", "IncasariNc"})
    copy.exec(QStringLiteral("SELECT NrNote FROM %1(?, ?, 0, NULL)").arg(run), {QDate(y, 6, 1).startOfDay(), june.startOfDay()});
  copy.exec("SELECT RefaStatisticiDinCoada()");
  // the note's 765 line, as the card's line of the difference shows it
  EXPECT_NEAR(books().scalar("SELECT SUM(l.Credit) FROM zConta_CapInregistrari h INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument "
                             "WHERE h.Sursa = 'PROBA C13' AND l.Cont LIKE '765%'"),
              50.00, 0.005);
  partneraccounts::CardFilter f;
  f.partnerCode = books().c()->Execute("SELECT Furnizor FROM CapDocIntE WHERE Document = 'PROBA I13'")->fields()[0].toString();
  const partneraccounts::Statement st = partneraccounts::cardStatement(QStringLiteral("Cartela Client"), 1, f, yearStart(), june);
  QStringList lines;
  for (ado::RecordsetPtr rs = books().c()->Execute(st.sql, st.params); !rs->EOF_(); rs->MoveNext())
    if (rs->fields()["DocumentId"].toString().startsWith(u"PROBA"))
      lines << QStringLiteral("%1 %2 %3 %4").arg(rs->fields()["DataDoc"].toString(), rs->fields()["Document"].toString(),
                                                rs->fields()["DEBIT"].toString(), rs->fields()["CREDIT"].toString());
  EXPECT_EQ(lines.join(u" | ").toStdString(),
            QStringLiteral("20/06/%1 PROBA I13 4900 0 | 25/06/%1 Diferente de curs PROBA C13 50 0 | 25/06/%1 OP C13 0 4950").arg(y).toStdString());
  const Pair* card = findPair(cardRows(), row, day(june));
  ASSERT_TRUE(card);
  EXPECT_NEAR(card->a, keptCard, 0.005) << card->text().toStdString();
  // the receipt's note in EUR books the 50.00 lei of 765 in lei alone: 4111.2 in EUR moves by 1,000.00 - 1,000.00 =
  // 0.00 EUR (not by the 50.00 / 4.95 = 10.10 EUR more that no balance in EUR holds)
  for (const QList<Pair>& rows : {cardRows(), statisticsRows(), openItemRows(), balanceRows()}) expectAll(rows);
}

// A foreign client's (4111.2) export in EUR settled in lei at another rate, across the month end of 30 June: 1,000.00
// EUR of 20 June at 4.90 (4,900.00 lei), collected on 5 July by a bank receipt of 5,000.00 lei set against it in full
// (1,000.00 EUR at 4.90). The receipt brought 100.00 lei more than the export's lei: 4111.2 = 765 100.00 in its note
// in lei (OMFP 1802/2014, 765). The rate difference changes the lei of the receivable kept in EUR, not the lei
// receivables: at 31 December 4111.2 holds the export's 1,000.00 EUR in its notes in EUR (settled by lei, so the
// balances in EUR take them out: 1,000.00 - 1,000.00 = 0.00 EUR) and -5,000.00 + 100.00 = -4,900.00 in its notes in
// lei, whose 765 of 100.00 the lei group leaves out (the lei of the receivable in EUR): -5,000.00, which the lei
// receipt's 5,000.00 bring back to 0.00; at 30 June the export's 1,000.00 EUR is open. The receipt's note booked
// without its 765 line leaves the open items in lei 100.00 short of 4111.2.
TEST(ReconciliationFixtures, AnExportSettledInLeiAtAnotherRateKeeps4112PerCurrency) {
  DEMO_ONLY();
  const int y = books().year();
  const QString client = QStringLiteral("(SELECT MIN(Furnizor) FROM CapDocIntE WHERE EC IN (13, 77))");
  const QString lei = QStringLiteral("solduri clienti la data in ROL = cont 4111.2 in ROL");
  const QString eur = QStringLiteral("solduri clienti la data in EUR = cont 4111.2 in EUR");
  const QString open = QStringLiteral("facturi restante clienti in lei = cont 4111.2");
  const QDate june(y, 6, 30), december(y, 12, 31);
  const QList<Pair> kept = balanceRows();
  auto before = [&](const QString& row, const QDate& d) {
    const Pair* p = findPair(kept, row, day(d));
    return p ? p->a : 0.0;
  };
  for (const bool withDifference : {true, false}) {
    SCOPED_TRACE(withDifference);
    BrokenCopy copy;
    exportCollected(copy, client, "PROBA L13", QDate(y, 7, 5), 5000, 5000, "ROL", 1);
    for (const char* run : {"Vanzari", "IncasariNc"})
      copy.exec(QStringLiteral("SELECT NrNote FROM %1(?, ?, 0, NULL)").arg(run), {QDate(y, 6, 1).startOfDay(), QDate(y, 7, 31).startOfDay()});
    EXPECT_NEAR(books().scalar("SELECT SUM(l.Credit) FROM zConta_CapInregistrari h INNER JOIN zContaLinii_I l ON l.Document = h.IdDocument "
                               "WHERE h.Sursa = 'PROBA L13' AND h.TipValuta = 'ROL' AND l.Cont LIKE '765%'"),
                100.00, 0.005);
    if (!withDifference)
      copy.exec("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Sursa = 'PROBA L13') "
                "AND ((Cont LIKE '765%' AND Credit = 100) OR (Cont = '4111.2' AND Debit = 100))");
    copy.exec("SELECT RefaStatisticiDinCoada()");
    const QList<Pair> balances = balanceRows(), items = openItemRows();
    // the partners' side, by hand: the export open in EUR at 30 June, settled at 31 December; nothing in lei
    const struct {
      QString row;
      QDate d;
      double moved;
    } cases[] = {{eur, june, 1000.00}, {eur, december, 0.00}, {lei, june, 0.00}, {lei, december, 0.00}};
    for (const auto& k : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.row, day(k.d)).toStdString());
      // (a row of nothing on either side is left out: 0.00 against 0.00)
      const Pair* p = findPair(balances, k.row, day(k.d));
      const Pair none{k.row, day(k.d), "solduri", 0, "sold cont", 0};
      if (!p) p = &none;
      EXPECT_NEAR(p->a - before(k.row, k.d), k.moved, 0.005) << p->text().toStdString();
      // the ledger's side in each currency: the 765 of the lei note left out of the lei group, with or without it
      EXPECT_NEAR(p->b - p->a, 0.0, std::max(p->tolerance, 0.005)) << p->text().toStdString();
    }
    const Pair* p = findPair(items, open, day(december));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->b - p->a, withDifference ? 0.0 : -100.00, p->tolerance) << p->text().toStdString();
    if (withDifference)
      for (const QList<Pair>& rows : {balances, items, cardRows()}) expectAll(rows);
  }
}
