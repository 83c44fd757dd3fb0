// The books agree: every row is a pair of figures a Romanian accountant compares, each read through the
// statement the report itself runs (the trial balance, the cash and bank registers, the VAT journals and the
// VAT return, the partner statistics, balances, cards, sheets, open items and ageing, the stock balance and
// cards, the sales (its delivery notes against 418 and 408), purchases, import and gross profit reports, the
// profit and loss account and the balance sheet), at
// 31 January, 30 June and 31 December and per currency. A failing row names both figures and their difference.
//
// By default it runs on the demo company at scale 1, made again in this binary's database. On any other
// company: CATASTIF_RECONCILE_DB=<libpq connection string> CATASTIF_RECONCILE_SCHEMA=<company>_<year>
// (for instance catastif_bench_230's demo_2026), see README.md.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/accounttotals/query.h"
#include "reports/agingbalances/run.h"
#include "reports/balancesheet/descriptor.h"
#include "reports/cashbankbook/query.h"
#include "reports/cashmovements/query.h"
#include "reports/foreignpurchases/query.h"
#include "reports/goodsturnover/balance.h"
#include "reports/incomestatement/computation.h"
#include "reports/itemhistory/card.h"
#include "reports/latebills/run.h"
#include "reports/marginreport/query.h"
#include "reports/partneraccounts/card.h"
#include "reports/partnersheets/sheet.h"
#include "reports/positionsatdate/query.h"
#include "reports/taxbooks/journal.h"
#include "reports/tradebook/query.h"
#include "reports/vatreturn/computation.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rows that do not hold yet for a reason outside the books the demo keeps, with that reason, by the start of
// their names. They are computed and printed, never failed; a row that holds again is said so.
const QMap<QString, QString> kKnownFailing = {};

// The known reason of a row, empty when it must hold.
QString knownReason(const QString& row) {
  for (auto it = kKnownFailing.cbegin(); it != kKnownFailing.cend(); ++it)
    if (row.startsWith(it.key())) return it.value();
  return {};
}

struct Pair {
  QString row, when;
  QString nameA;
  double a = 0;
  QString nameB;
  double b = 0;
  double tolerance = 0.005;
};

QString money(double v) { return QString::number(v, 'f', 2); }

class Books {
public:
  Books() {
    const QString external = qEnvironmentVariable("CATASTIF_RECONCILE_DB");
    schema_ = qEnvironmentVariable("CATASTIF_RECONCILE_SCHEMA");
    if (!external.isEmpty()) {
      if (schema_.isEmpty()) schema_ = dbtool::companySchema(QStringLiteral("Demo"), QDate::currentDate().year());
      own_ = std::make_unique<ado::Connection>();
      own_->Open(external);
      own_->SetCompany(schema_);
      c_ = own_.get();
    } else {
      dbtool::Tool tool(testing_db::connectionString());
      tool.demo(1, 1, true, QDate::currentDate().year());
      schema_ = dbtool::companySchema(QStringLiteral("Demo"), QDate::currentDate().year());
      c_ = testing_db::connection(schema_);
    }
    year_ = schema_.section(u'_', -1).toInt();
  }

  ado::Connection* c() const { return c_; }
  int year() const { return year_; }
  QList<QDate> dates() const { return {QDate(year_, 1, 31), QDate(year_, 6, 30), QDate(year_, 12, 31)}; }

  double scalar(const QString& sql, const QVariantList& params = {}) const {
    ado::RecordsetPtr rs = c_->Execute(sql, params);
    return rs->EOF_() ? 0 : rs->fields()[0].toDouble();
  }
  ado::RecordsetPtr run(const frame::Statement& st) const { return c_->Execute(st.text, st.params); }

private:
  std::unique_ptr<ado::Connection> own_;
  ado::Connection* c_ = nullptr;
  QString schema_;
  int year_ = 0;
};

Books& books() {
  static Books b;
  return b;
}

// Compares the pairs: each row that does not hold fails with both figures and the difference.
void expectAll(const QList<Pair>& pairs) {
  ASSERT_FALSE(pairs.isEmpty());
  for (const Pair& p : pairs) {
    const double diff = p.a - p.b;
    const bool holds = std::abs(diff) <= p.tolerance;
    const QString text = QStringLiteral("%1 la %2: %3 = %4, %5 = %6, diferenta %7")
                             .arg(p.row, p.when, p.nameA, money(p.a), p.nameB, money(p.b), money(diff));
    if (const QString known = knownReason(p.row); !known.isEmpty()) {
      std::printf("%s [cunoscut: %s]%s\n", qPrintable(text), qPrintable(known), holds ? " - se verifica acum" : "");
      continue;
    }
    EXPECT_TRUE(holds) << text.toStdString();
  }
}

// The trial balance of the year up to `to`, as the window runs it: per account (synthetic "4111*" or
// analytic "4111.1") its opening, period and total debits and credits.
struct TbRow {
  double sid = 0, sic = 0, rcd = 0, rcc = 0, tsd = 0, tsc = 0;
  double closing() const { return tsd - tsc; }
};
QMap<QString, TbRow> trialBalance(const QDate& from, const QDate& to, bool analytic, const QString& currency = {},
                                  const QString& journal = {}) {
  // Each trial balance is read once (on a large company one takes seconds).
  static QHash<QString, QMap<QString, TbRow>> done;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)).arg(analytic).arg(currency, journal);
  if (const auto it = done.constFind(key); it != done.cend()) return it.value();
  accounttotals::Filters f;
  f.kind = analytic ? accounttotals::kAnalytic : accounttotals::kSynthetic;
  f.opening = accounttotals::kOpeningTurnovers;
  f.from = from;
  f.to = to;
  f.journal = journal;
  if (!currency.isEmpty()) {
    f.currency = currency;
    f.currencyIndex = 2;  // past "Echivalent ROL" and "ROL": a currency column of the list
  }
  QMap<QString, TbRow> out;
  ado::RecordsetPtr rs = books().run(accounttotals::composeStatement(f));
  for (; !rs->EOF_(); rs->MoveNext()) {
    ado::Recordset& x = *rs;
    TbRow r{x["SID"].toDouble(), x["SIC"].toDouble(), x["RCD"].toDouble(),
            x["RCC"].toDouble(), x["TSD"].toDouble(), x["TSC"].toDouble()};
    out.insert(x["Cont"].toString().remove(u'*'), r);
  }
  done.insert(key, out);
  return out;
}

QDate yearStart() { return QDate(books().year(), 1, 1); }
QString day(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The closing balance of an account (synthetic or analytic, its sub-accounts included) at `to`.
double ledgerBalance(const QMap<QString, TbRow>& analytic, const QString& account) {
  double sum = 0;
  for (auto it = analytic.cbegin(); it != analytic.cend(); ++it)
    if (it.key() == account || it.key().startsWith(account + u'.')) sum += it.value().closing();
  return sum;
}

// The delivery notes still to be invoiced at `to`, in lei with their VAT, as the sales (purchases) report lists
// them with the selection "Avize": what 418 (408) holds until the invoice comes. The demo invoices none of its
// delivery notes, so every one it lists is still to be invoiced.
double notesToInvoice(bool supplier, const QDate& to) {
  static QHash<QString, double> done;
  const QString key = QStringLiteral("%1|%2").arg(supplier).arg(to.toString(Qt::ISODate));
  if (const auto it = done.constFind(key); it != done.cend()) return it.value();
  tradebook::Filters f;
  f.kind = supplier ? tradebook::Kind::Purchases : tradebook::Kind::Sales;
  f.from = QDate(books().year() - 50, 1, 1);
  f.to = to;
  f.selection = tradebook::selection::Notes;
  f.criterion = tradebook::criteria(supplier ? QStringLiteral("Achizitii") : QStringLiteral("Vanzari")).value(7);
  f.totals = true;
  double gross = 0;
  for (ado::RecordsetPtr rs = books().run(tradebook::composeStatement(f)); !rs->EOF_(); rs->MoveNext())
    gross += rs->fields()["ValoareaBruta"].toDouble();
  done.insert(key, gross);
  return gross;
}

// What a partner report (statistics, balances, cards, open items, ageing), which counts invoices and what
// settles them but no delivery note, compares with a category's account at `d`: the account's balance
// (a supplier's credit less debit), less the delivery notes still to be invoiced that 418 (408) also holds.
double invoiceSide(const QMap<QString, TbRow>& tb, const QString& account, bool supplier, const QDate& d) {
  const double balance = ledgerBalance(tb, account) * (supplier ? -1 : 1);
  const bool notes = account.startsWith(supplier ? QLatin1String("408") : QLatin1String("418"));
  return notes ? balance - notesToInvoice(supplier, d) : balance;
}

QString invoiceSideName(const QString& account) {
  return account.startsWith(QLatin1String("418")) || account.startsWith(QLatin1String("408"))
             ? QStringLiteral("sold cont fara avizele de facturat")
             : QStringLiteral("sold cont");
}

}  // namespace

// What 418 and 408 hold at each date: the delivery notes still to be invoiced, as the sales and purchases
// reports list them ("Avize"), and the balances of the partners of the categories on 418 and 408 (their cards:
// invoices, corrections, receipts and payments).
TEST(Reconciliation, DeliveryNotesToInvoiceEqual418And408) {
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
                    day(d), "avize + cartele", notesToInvoice(supplier, d) + cards, "sold cont",
                    ledgerBalance(tb, account) * (supplier ? -1 : 1)};
    }
  }
  expectAll(pairs);
}

TEST(Reconciliation, TrialBalanceAddsUp) {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    for (const bool analytic : {false, true}) {
      const QMap<QString, TbRow> tb = trialBalance(yearStart(), d, analytic);
      const QString kind = analytic ? QStringLiteral("balanta analitica") : QStringLiteral("balanta sintetica");
      TbRow t;
      for (const TbRow& r : tb) {
        t.sid += r.sid, t.sic += r.sic, t.rcd += r.rcd, t.rcc += r.rcc, t.tsd += r.tsd, t.tsc += r.tsc;
      }
      pairs << Pair{kind + ": solduri initiale debit = credit", day(d), "debit", t.sid, "credit", t.sic}
            << Pair{kind + ": rulaje debit = credit", day(d), "debit", t.rcd, "credit", t.rcc}
            << Pair{kind + ": total sume debit = credit", day(d), "debit", t.tsd, "credit", t.tsc};
      for (auto it = tb.cbegin(); it != tb.cend(); ++it) {
        const TbRow& r = it.value();
        pairs << Pair{kind + ": sold final = sold initial + rulaj, cont " + it.key(), day(d), "sold final", r.closing(),
                      "sold initial + rulaj", r.sid - r.sic + r.rcd - r.rcc};
      }
    }
    // Each synthetic account is the sum of its analytic accounts.
    const QMap<QString, TbRow> synthetic = trialBalance(yearStart(), d, false);
    const QMap<QString, TbRow> analytic = trialBalance(yearStart(), d, true);
    for (auto it = synthetic.cbegin(); it != synthetic.cend(); ++it) {
      double sum = 0;
      for (auto a = analytic.cbegin(); a != analytic.cend(); ++a)
        if (a.key().section(u'.', 0, 0) == it.key()) sum += a.value().closing();
      pairs << Pair{"balanta: sinteticul = suma analiticelor, cont " + it.key(), day(d), "sintetic", it.value().closing(),
                    "analitice", sum};
    }
  }
  expectAll(pairs);
}

// Each cash desk's and bank's register, from 1 January to the date: its opening, receipts and payments end
// where its ledger account ends, in lei and, for a currency account, in each currency.
TEST(Reconciliation, RegistersEqualTheirLedgerAccounts) {
  struct Desk {
    bool cash;
    QString code, account;
  };
  QList<Desk> desks;
  for (const bool cash : {true, false}) {
    ado::RecordsetPtr rs = books().c()->Execute(
        cash ? QStringLiteral("SELECT [Cod Casierie], Analitic FROM Casierii ORDER BY 1")
             : QStringLiteral("SELECT [Cod Banca], Cont FROM Banci ORDER BY 1"));
    for (; !rs->EOF_(); rs->MoveNext()) desks << Desk{cash, rs->fields()[0].toString(), rs->fields()[1].toString()};
  }
  QStringList currencies;
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Valuta FROM LpVal WHERE Valuta <> 'ROL' ORDER BY 1"); !rs->EOF_();
       rs->MoveNext())
    currencies << rs->fields()[0].toString();

  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    const QMap<QString, TbRow> lei = trialBalance(yearStart(), d, true);
    for (const Desk& k : desks) {
      const bool inCurrency = k.account.startsWith(QLatin1String("5124")) || k.account.startsWith(QLatin1String("5314"));
      const QString what = (k.cash ? QStringLiteral("registrul de casa ") : QStringLiteral("registrul de banca ")) + k.code;
      auto total = [&](const QString& currency, double* leiTotal) {
        cashbankbook::Register r;
        r.cash = k.cash;
        r.code = k.code;
        r.account = k.account;
        r.currency = currency;
        r.layout = cashbankbook::Layout::Cumulated;
        r.from = yearStart();
        r.to = d;
        const cashbankbook::Opening o = cashbankbook::openingBalance(r, [](const frame::Statement& st) {
          ado::RecordsetPtr rs = books().run(st);
          return qMakePair(long(rs->valueAt(0, 0).toLongLong()), rs->valueAt(0, 1).toDouble());
        });
        double sum = o.balance, inLei = o.lei;
        for (ado::RecordsetPtr rs = books().run(cashbankbook::registerStatement(r)); !rs->EOF_(); rs->MoveNext()) {
          sum += rs->fields()["INC"].toDouble() - rs->fields()["PLATI"].toDouble();
          if (!r.inLei()) inLei += rs->fields()["LEID"].toDouble() - rs->fields()["LEIC"].toDouble();
        }
        if (leiTotal) *leiTotal += inLei;
        return sum;
      };
      if (!inCurrency) {
        pairs << Pair{what + " = cont " + k.account, day(d), "sold final registru", total(cashbankbook::Lei, nullptr),
                      "sold cont", ledgerBalance(lei, k.account)};
        continue;
      }
      double inLei = 0;
      for (const QString& cur : currencies) {
        const QMap<QString, TbRow> val = trialBalance(yearStart(), d, true, cur);
        pairs << Pair{what + " " + cur + " = cont " + k.account + " in " + cur, day(d), "sold final registru " + cur,
                      total(cur, &inLei), "sold cont in " + cur, ledgerBalance(val, k.account)};
      }
      pairs << Pair{what + " in lei = cont " + k.account, day(d), "sold final registru in lei", inLei, "sold cont in lei",
                    ledgerBalance(lei, k.account)};
    }
  }
  expectAll(pairs);
}

// The VAT journals of each month: the exigible VAT is the month's 4427 (sales) or 4426 (purchases), the VAT
// not yet exigible the 4428 of the month's sales or purchase documents; every document is listed once.
TEST(Reconciliation, VatJournalsEqualTheVatAccounts) {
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
      const TbRow vatAccount = tb.value(sales ? QStringLiteral("4427") : QStringLiteral("4426"));
      const TbRow pending = trialBalance(first, d, false, {}, sales ? QStringLiteral("JV") : QStringLiteral("JC"))
                                .value(QStringLiteral("4428"));
      pairs << Pair{name + ": TVA exigibila = rulajul lunii al " + (sales ? "4427" : "4426"), month, "jurnal", vat[1],
                    sales ? "rulaj credit 4427" : "rulaj debit 4426",
                    sales ? vatAccount.rcc - vatAccount.rcd : vatAccount.rcd - vatAccount.rcc}
            << Pair{name + ": TVA neexigibila = 4428 din documentele lunii", month, "jurnal", vat[2],
                    sales ? "rulaj credit 4428 (JV)" : "rulaj debit 4428 (JC)",
                    sales ? pending.rcc - pending.rcd : pending.rcd - pending.rcc}
            << Pair{name + ": toata TVA = exigibila + neexigibila", month, "toate", vat[0], "exigibila + neexigibila",
                    vat[1] + vat[2]}
            << Pair{name + ": fiecare document o data", month,
                    "documente listate de doua ori" + (repeated.isEmpty() ? QString() : " (" + repeated + ")"), double(twice),
                    "nici unul", 0};
    }
  }
  expectAll(pairs);
}

// The partner statistics (the partner sheets, the card's month 13) at each month's end: the balances of the
// partners of a category add up to the category's account.
TEST(Reconciliation, PartnerBalancesEqualTheirAccounts) {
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
      for (ado::RecordsetPtr rs = books().c()->Execute(sql, {d.month()}); !rs->EOF_(); rs->MoveNext()) {
        const QString account = rs->fields()[0].toString();
        pairs << Pair{QStringLiteral("statistica %1 = cont %2").arg(clients ? "clienti" : "furnizori", account),
                      day(d) + QStringLiteral(" (luna %1)").arg(d.month()), "solduri parteneri", rs->fields()[1].toDouble(),
                      invoiceSideName(account), invoiceSide(tb, account, !clients, d)};
      }
    }
  }
  expectAll(pairs);
}

// The result of the profit and loss account (whole lei, each cell rounded) is the balance sheet's row 24 in
// whole lei, to the rounding of the cells it adds.
TEST(Reconciliation, ProfitAndLossEqualsTheBalanceSheetResult) {
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    incomestatement::Sums sums;
    ado::RecordsetPtr rs = books().run(incomestatement::composeStatement(incomestatement::Column::AllEntries, yearStart(), d));
    int filled = 0;
    for (int i = 0; i < incomestatement::kSums; ++i) {
      const QVariant v = rs->fields()[i].Value();
      if (!v.isNull()) sums[size_t(i)] = v.toDouble(), ++filled;
    }
    const QMap<int, qint64> cells = incomestatement::cells(sums);
    const double result = double(cells.value(38) - cells.value(39) - cells.value(40));
    double row24 = 0;
    for (ado::RecordsetPtr b = books().run(balancesheet::composeStatement(yearStart(), d, 1)); !b->EOF_(); b->MoveNext())
      if (b->fields()["rand"].toInt() == 24) row24 = b->fields()["soldsfarsit"].toDouble();
    Pair p{"contul de profit si pierdere = bilant rand 24", day(d), "rezultat CPP", result, "bilant rand 24", row24};
    p.tolerance = 0.5 * (filled + 1);  // each cell rounded to the leu
    pairs << p;
  }
  expectAll(pairs);
}

// The partner balances at a date, per currency: the partners of a category add up, in each currency, to the
// category's account in that currency (the lei group to the entries in lei).
TEST(Reconciliation, BalancesAtADateEqualTheAccountsPerCurrency) {
  QStringList currencies{QStringLiteral("ROL")};
  for (ado::RecordsetPtr rs = books().c()->Execute("SELECT Valuta FROM LpVal WHERE Valuta <> 'ROL' ORDER BY 1"); !rs->EOF_();
       rs->MoveNext())
    currencies << rs->fields()[0].toString();
  QList<Pair> pairs;
  for (const QDate& d : books().dates()) {
    QMap<QString, QMap<QString, TbRow>> ledger;  // per currency, the analytic trial balance of its entries
    for (const QString& cur : currencies) ledger.insert(cur, trialBalance(yearStart(), d, true, cur));
    for (const bool supplier : {false, true}) {
      const QString categories =
          supplier ? QStringLiteral("SELECT DISTINCT k.Cont FROM Furnizori f INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor]")
                   : QStringLiteral("SELECT DISTINCT k.Cont FROM Magazine m INNER JOIN [Categorie Client] k ON k.[Categorie Client] = m.[Categorie Client]");
      for (ado::RecordsetPtr cat = books().c()->Execute(categories); !cat->EOF_(); cat->MoveNext()) {
        const QString account = cat->fields()[0].toString();
        positionsatdate::AtDate a;
        a.supplier = supplier;
        a.date = d;
        a.zeroBalances = true;
        a.filter.account = account;
        QMap<QString, double> byCurrency;
        for (ado::RecordsetPtr rs = books().run(positionsatdate::balanceStatement(a)); !rs->EOF_(); rs->MoveNext())
          byCurrency[rs->fields()["Valuta"].toString().section(u' ', -1)] += rs->fields()["Sold"].toDouble();
        for (const QString& cur : currencies) {
          const double inLedger = cur == u"ROL" ? invoiceSide(ledger.value(cur), account, supplier, d)
                                                 : ledgerBalance(ledger.value(cur), account) * (supplier ? -1 : 1);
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
  expectAll(pairs);
}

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

// The open items in lei (the overdue invoices' rests, credits as negative rests) of the partners of a category
// add up to its account at each date; the ageing's total, which counts today's documents, to the account today.
TEST(Reconciliation, OpenItemsAndAgeingEqualTheAccounts) {
  QList<Pair> pairs;
  struct Side {
    bool supplier;
    QString categories;
  };
  const QList<Side> sides = {
      {false, QStringLiteral("SELECT DISTINCT k.Cont FROM Magazine m INNER JOIN [Categorie Client] k ON k.[Categorie Client] = m.[Categorie Client]")},
      {true, QStringLiteral("SELECT DISTINCT k.Cont FROM Furnizori f INNER JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor]")}};
  const QDate today = QDate::currentDate();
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
  expectAll(pairs);
}

// The VAT return of a month follows from its VAT journals: the collected VAT of the taxable sales is the sales
// journal's exigible VAT, the deductible VAT of the purchases the purchase journal's, in whole lei. The return
// reads the month's saved lists of accounts; a month without them gets the default ones saved, as the window
// does, on the demo only (never on a company the suite is pointed at).
TEST(Reconciliation, VatReturnFollowsTheJournals) {
  QList<Pair> pairs;
  const bool external = !qEnvironmentVariable("CATASTIF_RECONCILE_DB").isEmpty();
  for (const QDate& d : books().dates()) {
    const QDate first(d.year(), d.month(), 1);
    const bool saved = books().scalar("SELECT COUNT(*) FROM zConta_DecontTVA WHERE Luna = ?", {d.month()}) > 0;
    if (!saved) {
      if (external) continue;
      QMap<QString, QStringList> lists;
      const frame::Statement rows = vatreturn::configurationRows(vatreturn::kDefaultMonth);
      for (ado::RecordsetPtr rs = books().run(rows); !rs->EOF_(); rs->MoveNext())
        lists[rs->fields()[0].toString()] << rs->fields()[1].toString();
      vatreturn::saveConfiguration(books().c(), d.month(), lists);
    }
    vatreturn::dropClassificationTable(books().c());
    const QMap<QString, QString> r = vatreturn::computeReturn(books().c(), d.year(), d.month());
    auto amount = [&r](const char* field) { return r.value(QString::fromLatin1(field), QStringLiteral("0")).toDouble(); };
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
               amount("TaxableSalesVat") + amount("CollectedRegularisationVat"), "jurnal vanzari, TVA exigibila",
               std::round(journal[0])};
    Pair purchases{"decont TVA: TVA deductibila = jurnalul de cumparari", month, "decont (achizitii + regularizari)",
                   amount("TaxablePurchasesVat") + amount("PurchasesForDeductibleSalesVat") + amount("DeductibleRegularisationVat"),
                   "jurnal cumparari, TVA exigibila", std::round(journal[1])};
    sales.tolerance = purchases.tolerance = 1;  // whole lei on both sides
    pairs << sales << purchases;
  }
  if (pairs.isEmpty()) GTEST_SKIP() << "Societatea nu are liste de conturi salvate pentru lunile verificate.";
  expectAll(pairs);
}

// The sales report of a month (invoices, in lei, totals by client, and by product) adds up to the bases of
// the sales journal's invoice parts (invoices, exports, invoices with VAT on collection), excise included, and
// its VAT to theirs, to the ban: a row shows its invoices' own figures, each line's net to the ban and the VAT
// of each rate rounded once, however the rows group the lines.
TEST(Reconciliation, SalesReportEqualsTheSalesJournalBases) {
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
        base += rs->fields()[7].toDouble() + rs->fields()[8].toDouble();
        journalVat += rs->fields()[9].toDouble();
      }
    }
    for (const int criterion : {7, 4}) {  // "Clienti", "Produse"
      tradebook::Filters f;
      f.kind = tradebook::Kind::Sales;
      f.from = first;
      f.to = d;
      f.selection = tradebook::selection::Invoices;
      f.criterion = tradebook::criteria(QStringLiteral("Vanzari")).value(criterion);
      f.totals = true;
      double value = 0, vat = 0;
      for (ado::RecordsetPtr rs = books().run(tradebook::composeStatement(f)); !rs->EOF_(); rs->MoveNext()) {
        value += rs->fields()["Valoarea"].toDouble();
        vat += rs->fields()["TVA"].toDouble();
      }
      const QString by = QStringLiteral(" (pe ") + f.criterion.toLower() + u')';
      pairs << Pair{"raportul de vanzari = bazele jurnalului de vanzari" + by, month, "vanzari (facturi)", value,
                    "jurnal: baza + accize", base}
            << Pair{"raportul de vanzari: TVA = TVA facturilor din jurnalul de vanzari" + by, month, "vanzari (facturi)",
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

// The partner cards in lei: the partners of a category account add up to the account at each date; the partner
// sheets' month 13 holds the card's balance at the year's end, and their "Total:" (months 1 to 12) the month 13's
// sums.
TEST(Reconciliation, PartnerCardsAndSheetsEqualTheAccounts) {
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
      for (auto [account, balance] : card.asKeyValueRange())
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

// The receipts and payments report, every instrument but the forecasts, in lei, from 1 January: what it lists
// for a cash desk or bank is what its account received (debit) or paid (credit) in the period.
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
        pairs << Pair{QStringLiteral("raport %1, %2 = rulaj %3 %4").arg(receipts ? "incasari" : "plati", code,
                                                                      receipts ? "debit" : "credit", account),
                      day(d), "raport", listed.value(code), "rulaj cont", turnover};
      }
    }
  }
  expectAll(pairs);
}
