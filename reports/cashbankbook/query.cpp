#include "reports/cashbankbook/query.h"

#include "reports/frame/matching.h"

#include <QDateTime>
#include <cmath>

namespace cashbankbook {
namespace {

QString listOf(const QList<int>& kinds) {
  QStringList l;
  for (int k : kinds) l << QString::number(k);
  return l.join(QStringLiteral(", "));
}

QVariant day(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Signed amount of an accounting line `l` of header `h`: debit less credit, the other way round for
// a reversal.
QString signedLine(const QString& l, const QString& h) {
  return QStringLiteral("CASE WHEN %2.Storno = 0 THEN %1.Debit - %1.Credit ELSE %1.Credit - %1.Debit END").arg(l, h);
}

// Other operations carry their receipts (111-115) with a plus and their payments (101-105) with a minus.
QString signedOther(const QString& amount) {
  return QStringLiteral("CASE WHEN a.Ec BETWEEN 111 AND 115 THEN %1 ELSE -(%1) END").arg(amount);
}

Term countSum(const QString& name, const QString& amount, const QString& fromWhere, const QVariantList& params) {
  Term t{name, {}};
  t.statement.text = QStringLiteral("SELECT COUNT(*) AS N, SUM(%1) AS S FROM %2").arg(amount, fromWhere);
  t.statement.params = params;
  return t;
}

// The documents of the register dated before the start.
QString receiptsBefore(bool cash) {
  return QStringLiteral("CapIncasari i WITH (NOLOCK) WHERE i.Banca = ? AND i.ValutaIni = ? AND i.EC IN (%1) AND i.DataDoc < ?")
      .arg(listOf(receiptKinds(cash)));
}
QString paymentsBefore(bool cash) {
  return QStringLiteral("CapPlati p WITH (NOLOCK) WHERE p.Banca = ? AND p.ValutaIni = ? AND p.EC IN (%1) AND p.DataDoc < ?")
      .arg(listOf(paymentKinds(cash)));
}
QString othersBefore(bool cash) {
  return QStringLiteral("CapApi a WITH (NOLOCK) "
                        "WHERE a.Banca = ? AND a.TipValuta = ? AND a.Ec IN (%1) AND a.DataDoc < ?")
      .arg(listOf(otherKinds(cash)));
}
// The lines on the account, in the currency, of the notes typed by hand (no Procedura): an opening balance against
// 891, 456, 1012 or any other account, whatever its day, as the ledger holds it. A document's note (a receipt's, a
// payment's, an other operation's, a cash sale's: its Procedura) is counted by its document, and a revaluation of a
// currency account (journal OD in lei, its lines on 665, 765, 5124 or 5314, one on 665 or 765) by the revaluation
// pairs, never twice. MiscariCasierie (cashdesk.sql) reads the same notes for the cash desk's balance of a day.
const QString kNoteLines = QStringLiteral(
    "zContaLinii_I l WITH (NOLOCK) INNER JOIN zConta_CapInregistrari h WITH (NOLOCK) ON h.IdDocument = l.Document "
    "WHERE l.Cont = ? AND h.TipValuta = ? AND h.Procedura IS NULL AND (l.Debit <> 0 OR l.Credit <> 0) "
    "AND NOT (h.Jurnal = 'OD' AND h.TipValuta = 'ROL' "
    "AND EXISTS (SELECT 1 FROM zContaLinii_I v WITH (NOLOCK) WHERE v.Document = h.IdDocument AND (v.Cont LIKE '665%' OR v.Cont LIKE '765%')) "
    "AND NOT EXISTS (SELECT 1 FROM zContaLinii_I o WITH (NOLOCK) WHERE o.Document = h.IdDocument AND NOT (o.Cont LIKE '665%' "
    "OR o.Cont LIKE '765%' OR o.Cont LIKE '5124%' OR o.Cont LIKE '5314%')))");

// Pairs of a line `a` on the account and a line `b` on 665 or 765 of a revaluation note (journal OD,
// in lei, every line on 665, 765, 5124 or 5314); `dates` adds the condition on the note's date.
QString revaluationPairs(const QString& dates) {
  return QStringLiteral(
             "zContaLinii_I a WITH (NOLOCK) INNER JOIN zContaLinii_I b WITH (NOLOCK) ON b.Document = a.Document AND b.Crt <> a.Crt "
             "INNER JOIN zConta_CapInregistrari h WITH (NOLOCK) ON h.IdDocument = a.Document "
             "WHERE a.Cont = ? AND (b.Cont LIKE '765%' OR b.Cont LIKE '665%') AND h.Jurnal = 'OD' AND h.TipValuta = 'ROL' AND %1 "
             "AND (SELECT MAX(x.Crt) FROM zContaLinii_I x WITH (NOLOCK) WHERE x.Document = h.IdDocument) = "
             "(SELECT COUNT(*) FROM zContaLinii_I y WITH (NOLOCK) WHERE y.Document = h.IdDocument AND (y.Cont LIKE '665%' "
             "OR y.Cont LIKE '765%' OR y.Cont LIKE '5124%' OR y.Cont LIKE '5314%'))")
      .arg(dates);
}

// Cash sales of the cash desk that carries the account: invoices (9) add, returns (10) subtract. A sale that a
// receipt settles is counted by that receipt, never twice (docs/rules/cash.md, "Cash and bank registers").
const QString kCashSalesFrom = QStringLiteral(
    "Cap_IESIRI c WITH (NOLOCK) INNER JOIN SeriiDocumente s WITH (NOLOCK) ON s.IdSerie = c.IdSerie "
    "INNER JOIN Casierii k WITH (NOLOCK) ON k.[Cod Casierie] = s.Casierie WHERE k.Analitic = ? AND c.EC IN (9, 10) "
    "AND NOT EXISTS (SELECT 1 FROM IncasariDefalcate d WITH (NOLOCK) INNER JOIN CapIncasari r WITH (NOLOCK) "
    "ON r.Document = d.NrDocumentIncasare WHERE d.NrDocumentIncasat = c.Document AND r.EC BETWEEN 111 AND 115)");
const QString kCashSaleAmount = QStringLiteral(
    "CASE WHEN c.EC = 10 THEN -(c.[Valoare Neta] + c.[Valoare TVA]) ELSE c.[Valoare Neta] + c.[Valoare TVA] END");

QString dateColumns(const QString& date, bool parts) {
  QString s = QStringLiteral("CAST(CAST(%1 AS date) AS smalldatetime) AS DataSort, CONVERT(varchar(10), %1, 103) AS Data")
                  .arg(date);
  if (parts) s += QStringLiteral(", YEAR(%1) AS AN, MONTH(%1) AS LUNA, DAY(%1) AS ZI").arg(date);
  return s;
}

}  // namespace

QList<int> receiptKinds(bool cash) { return cash ? QList<int>{111} : QList<int>{112, 113, 114, 115}; }
QList<int> paymentKinds(bool cash) { return cash ? QList<int>{101} : QList<int>{102, 103, 104, 105}; }
QList<int> otherKinds(bool cash) { return paymentKinds(cash) + receiptKinds(cash); }

namespace {

// The receipts, payments and other operations of the register dated before the start, each summed
// over the amount given.
QList<Term> documentTerms(const Register& r, const QString& receipt, const QString& payment, const QString& other) {
  const QVariantList docs = {r.code, r.currency, day(r.from)};
  return {countSum(QStringLiteral("Incasari"), receipt, receiptsBefore(r.cash), docs),
          countSum(QStringLiteral("Plati"), payment, paymentsBefore(r.cash), docs),
          countSum(QStringLiteral("Alte operatiuni"), signedOther(other), othersBefore(r.cash), docs)};
}

}  // namespace

QList<Term> openingTerms(const Register& r) {
  const QVariant start = day(r.from);
  QList<Term> terms = documentTerms(r, QStringLiteral("i.ValIni"), QStringLiteral("-p.ValIni"),
                                    r.inLei() ? QStringLiteral("a.Valoare") : QStringLiteral("a.Valoare / a.CursValutar"));
  QString entry = signedLine(QStringLiteral("l"), QStringLiteral("h"));
  if (!r.inLei()) entry = QStringLiteral("(%1) / h.RataCurs").arg(entry);
  terms << countSum(QStringLiteral("Note contabile"), entry, kNoteLines + QStringLiteral(" AND h.DataDocument < ?"),
                    {r.account, r.currency, start});
  if (r.cash && r.inLei())
    terms << countSum(QStringLiteral("Vanzari cu numerar"), kCashSaleAmount,
                      kCashSalesFrom + QStringLiteral(" AND c.[Data Documentului] < ?"), {r.account, start});
  return terms;
}

QList<Term> leiOpeningTerms(const Register& r) {
  const QVariant start = day(r.from);
  QList<Term> terms = documentTerms(r, QStringLiteral("i.Valoare"), QStringLiteral("-p.Valoare"), QStringLiteral("a.Valoare"));
  terms << countSum(QStringLiteral("Note contabile"), signedLine(QStringLiteral("l"), QStringLiteral("h")),
                    kNoteLines + QStringLiteral(" AND h.DataDocument < ?"), {r.account, r.currency, start});
  terms << countSum(QStringLiteral("Reevaluari"), signedLine(QStringLiteral("a"), QStringLiteral("h")),
                    revaluationPairs(QStringLiteral("h.DataDocument < ?")), {r.account, start});
  return terms;
}

Opening openingBalance(const Register& r, const TermRunner& sumOf) {
  auto total = [&](const QList<Term>& terms) {
    double sum = 0;
    for (const Term& t : terms) {
      const auto [count, value] = sumOf(t.statement);
      if (count != 0) sum += value;
    }
    return sum;
  };
  Opening o;
  o.balance = total(openingTerms(r));
  if (r.inLei()) return o;
  // The lei value is computed whatever the currency balance: a balance of exactly 0 still carries
  // the revaluations booked on the account before the start.
  o.lei = total(leiOpeningTerms(r));
  if (std::fabs(o.balance) < 0.0001) o.balance = 0;
  if (std::fabs(o.lei) < 0.01) o.lei = 0;
  return o;
}

frame::Statement registerStatement(const Register& r, double opening, double openingLei) {
  frame::Statement st;
  const QVariant start = day(r.from), end = day(r.to.addDays(1));
  const bool lei = r.inLei();
  const bool cumulated = r.layout == Layout::Cumulated;
  const bool parts = lei || !cumulated;
  QStringList branches;

  // Receipts and payments: listed even when their partner or its category has no row (the opening
  // balance counts them, so the register must show them to reconcile).
  struct Side {
    QString table, alias, partners, partnerKey, categories, category;
    QList<int> kinds;
    bool receipt;
  };
  const QList<Side> sides = {
      {"CapIncasari", "i", "Magazine", "Magazin", "[Categorie Client]", "Categorie Client", receiptKinds(r.cash), true},
      {"CapPlati", "p", "Furnizori", "Furnizor", "[Categorie Furnizor]", "Categorie Furnizor", paymentKinds(r.cash), false}};
  for (const Side& s : sides) {
    const QString a = s.alias;
    const QString in = s.receipt ? a + ".ValIni" : QStringLiteral("0");
    const QString out = s.receipt ? QStringLiteral("0") : a + ".ValIni";
    QString cols = dateColumns(a + ".DataDoc", parts) +
                   QStringLiteral(", %1.DocumentTert AS ActCasa, %1.DenumireTert AS EXP, %2 AS INC, %3 AS PLATI").arg(a, in, out);
    if (!lei) {
      cols += QStringLiteral(", CASE WHEN %1.ValIni = 0 THEN 0 ELSE %1.Valoare / %1.ValIni END AS CURSVAL").arg(a);
      if (cumulated)
        cols += s.receipt ? QStringLiteral(", %1.Valoare AS LEID, 0 AS LEIC").arg(a) : QStringLiteral(", 0 AS LEID, %1.Valoare AS LEIC").arg(a);
      else
        cols += QStringLiteral(", %1.Valoare AS LEI").arg(a);
    }
    cols += QStringLiteral(", g.Cont AS Cont");
    if (!lei && !cumulated) cols += QStringLiteral(", 0 AS Reevaluare");
    branches << QStringLiteral("SELECT %1 FROM %2 %3 WITH (NOLOCK) LEFT JOIN %4 m WITH (NOLOCK) ON m.%5 = %3.Tert "
                               "LEFT JOIN %6 g WITH (NOLOCK) ON g.[%7] = m.[%7] WHERE %3.Banca = ? AND %3.ValutaIni = ? "
                               "AND %3.EC IN (%8) AND %3.DataDoc >= ? AND %3.DataDoc < ?")
                    .arg(cols, s.table, a, s.partners, s.partnerKey, s.categories, s.category, listOf(s.kinds));
    st.params << r.code << r.currency << start << end;
  }

  // Other receipts and payments of the register.
  {
    const QString rin = listOf(receiptKinds(r.cash)), rout = listOf(paymentKinds(r.cash));
    const QString amount = lei ? QStringLiteral("a.Valoare") : QStringLiteral("a.Valoare / a.CursValutar");
    QString cols = dateColumns(QStringLiteral("a.DataDoc"), parts) +
                   QStringLiteral(", a.DocumentTert AS ActCasa, a.Tert AS EXP, CASE WHEN a.Ec IN (%1) THEN %3 ELSE 0 END AS INC, "
                                  "CASE WHEN a.Ec IN (%2) THEN %3 ELSE 0 END AS PLATI")
                       .arg(rin, rout, amount);
    if (!lei) {
      cols += QStringLiteral(", a.CursValutar AS CURSVAL");
      if (cumulated)
        cols += QStringLiteral(", CASE WHEN a.Ec IN (%1) THEN a.Valoare ELSE 0 END AS LEID, "
                               "CASE WHEN a.Ec IN (%1) THEN 0 ELSE a.Valoare END AS LEIC").arg(rin);
      else
        cols += QStringLiteral(", a.Valoare AS LEI");
    }
    cols += QStringLiteral(", a.ContOP AS Cont");
    if (!lei && !cumulated) cols += QStringLiteral(", 0 AS Reevaluare");
    branches << QStringLiteral("SELECT %1 FROM CapApi a WITH (NOLOCK) "
                               "WHERE a.Banca = ? AND a.TipValuta = ? AND a.Ec IN (%2) AND a.DataDoc >= ? AND a.DataDoc < ?")
                    .arg(cols, listOf(otherKinds(r.cash)));
    st.params << r.code << r.currency << start << end;
  }

  if (lei && r.cash) {
    branches << QStringLiteral("SELECT %1, c.Document AS ActCasa, c.[Denumire Client] AS EXP, %2 AS INC, 0 AS PLATI, "
                               "'Diverse' AS Cont FROM %3 AND c.[Data Documentului] >= ? AND c.[Data Documentului] < ? "
                               "AND c.[Valoare Neta] + c.[Valoare TVA] <> 0")
                    .arg(dateColumns(QStringLiteral("c.[Data Documentului]"), true), kCashSaleAmount, kCashSalesFrom);
    st.params << r.account << start << end;
  }

  // The notes typed by hand on the account (kNoteLines): a debit a receipt, a credit a payment, a reversal by its
  // sign; the counter account the note's first other one.
  {
    const auto side = [](const QString& column) {
      return QStringLiteral("CASE WHEN h.Storno = 0 THEN l.%1 ELSE -l.%1 END").arg(column);
    };
    const auto inCurrency = [&](const QString& v) { return lei ? v : QStringLiteral("(%1) / h.RataCurs").arg(v); };
    QString cols = dateColumns(QStringLiteral("h.DataDocument"), parts) +
                   QStringLiteral(", COALESCE(NULLIF(h.NumarDocument, ''), CAST(h.IdDocument AS nvarchar(20))) AS ActCasa, "
                                  "h.ExplicatieDoc AS EXP, %1 AS INC, %2 AS PLATI")
                       .arg(inCurrency(side("Debit")), inCurrency(side("Credit")));
    if (!lei) {
      cols += QStringLiteral(", h.RataCurs AS CURSVAL");
      if (cumulated)
        cols += QStringLiteral(", %1 AS LEID, %2 AS LEIC").arg(side("Debit"), side("Credit"));
      else
        cols += QStringLiteral(", CASE WHEN l.Credit <> 0 THEN %1 ELSE %2 END AS LEI").arg(side("Credit"), side("Debit"));
    }
    cols += QStringLiteral(", (SELECT MIN(o.Cont) FROM zContaLinii_I o WITH (NOLOCK) WHERE o.Document = l.Document "
                           "AND o.Cont <> l.Cont) AS Cont");
    if (!lei && !cumulated) cols += QStringLiteral(", 0 AS Reevaluare");
    branches << QStringLiteral("SELECT %1 FROM %2 AND h.DataDocument >= ? AND h.DataDocument < ?").arg(cols, kNoteLines);
    st.params << r.account << r.currency << start << end;
  }

  if (!lei) {
    const QString line = signedLine(QStringLiteral("a"), QStringLiteral("h"));
    QString cols = dateColumns(QStringLiteral("h.DataDocument"), parts) +
                   QStringLiteral(", CAST(h.IdDocument AS nvarchar(20)) AS ActCasa, h.ExplicatieDoc AS EXP, 0 AS INC, 0 AS PLATI, "
                                  "1 AS CURSVAL");
    if (cumulated)
      cols += QStringLiteral(", CASE WHEN h.Storno = 0 THEN a.Debit ELSE -a.Debit END AS LEID, "
                             "CASE WHEN h.Storno = 0 THEN a.Credit ELSE -a.Credit END AS LEIC, b.Cont AS Cont");
    else
      cols += QStringLiteral(", %1 AS LEI, b.Cont AS Cont, 1 AS Reevaluare").arg(line);
    branches << QStringLiteral("SELECT %1 FROM %2")
                    .arg(cols, revaluationPairs(QStringLiteral("h.DataDocument >= ? AND h.DataDocument < ?")));
    st.params << r.account << start << end;
  }
  const QString order = QStringLiteral("u.DataSort, u.PLATI, u.INC DESC");
  QString extra = QStringLiteral(", ? + SUM(u.INC - u.PLATI) OVER (ORDER BY %1 ROWS UNBOUNDED PRECEDING) AS SOLD").arg(order);
  if (!lei && !cumulated)
    extra += QStringLiteral(", CASE WHEN u.PLATI <> 0 THEN 0 WHEN u.INC <> 0 OR u.LEI >= 0 THEN u.LEI ELSE 0 END AS LEIINC, "
                            "CASE WHEN u.PLATI <> 0 THEN u.LEI WHEN u.INC = 0 AND u.LEI < 0 THEN -u.LEI ELSE 0 END AS LEIPL");
  // A currency register's balance in lei after each row: the lei opening plus the receipts' lei less the
  // payments' lei (LEIINC - LEIPL, or LEID - LEIC), revaluations by their sign.
  if (!lei) {
    const QString leiMove = cumulated ? QStringLiteral("u.LEID - u.LEIC")
                                      : QStringLiteral("CASE WHEN u.PLATI <> 0 THEN -u.LEI ELSE u.LEI END");
    extra += QStringLiteral(", ? + SUM(%1) OVER (ORDER BY %2 ROWS UNBOUNDED PRECEDING) AS SOLDLEI").arg(leiMove, order);
    st.params.prepend(openingLei);
  }
  st.params.prepend(opening);
  st.text = QStringLiteral("SELECT u.*%1 FROM (%2) u ORDER BY %3").arg(extra, branches.join(QStringLiteral(" UNION ALL ")), order);
  return st;
}

QString reportObject(const Register& r) {
  const bool cumulated = r.layout == Layout::Cumulated;
  if (r.inLei()) return cumulated ? QStringLiteral("CRRCLeiCumulat") : QStringLiteral("CRRCLei");
  return cumulated ? QStringLiteral("CRRCValutaCumulat") : QStringLiteral("CRRCValuta");
}

frame::Statement lookupStatement(bool cash, const QString& typed) {
  frame::Statement st;
  const QString name = cash ? QStringLiteral("[Denumire Casierie]") : QStringLiteral("[Descriere]");
  const QString where =
      typed.isEmpty() ? QString() : QStringLiteral(" WHERE %1 LIKE ?").arg(name);
  if (!typed.isEmpty()) st.params << frame::likePattern(typed, frame::MatchRule::Prefix);
  if (cash)
    // Codes are texts: numeric ones in their numeric order, the others after them.
    st.text = QStringLiteral("SELECT [Cod Casierie], [Denumire Casierie], Analitic AS Cont FROM Casierii WITH (NOLOCK)%1 "
                             "ORDER BY CASE WHEN ISNUMERIC([Cod Casierie]) = 1 THEN 0 ELSE 1 END, LEN([Cod Casierie]), [Cod Casierie]")
                  .arg(where);
  else
    st.text = QStringLiteral("SELECT [Cod Banca], [Descriere], Cont FROM Banci WITH (NOLOCK)%1 ORDER BY [Cod Banca]").arg(where);
  return st;
}

}  // namespace cashbankbook
