#include "reports/allocationcheck/check.h"

#include <algorithm>

namespace allocationcheck {

namespace c = frame::centres;

const QStringList& kindEntries() {
  static const QStringList k = {QStringLiteral("Sumar"), QStringLiteral("Detaliat")};
  return k;
}

const QStringList& scopeEntries() {
  static const QStringList k = {c::AllocatedOnly, c::AllDocuments};
  return k;
}

QStringList hiddenSections(bool detailed) {
  if (detailed) return {QStringLiteral("Section16")};
  // The summary prints no line, nor the line headings.
  return {QStringLiteral("Section3"), QStringLiteral("Section5"), QStringLiteral("Section10"), QStringLiteral("Section13"),
          QStringLiteral("HL1"),      QStringLiteral("HL2"),      QStringLiteral("HL3"),       QStringLiteral("HL4"),
          QStringLiteral("HL5"),      QStringLiteral("HL6")};
}

namespace {

// The codes of a family that the ticked kinds take: the union of the ticked kinds' sets within the family.
QList<int> familyCodes(const QList<int>& ticked, const QList<int>& family) {
  QList<int> codes;
  for (int k : ticked)
    for (int code : c::documentKinds().value(k).codes)
      if (family.contains(code) && !codes.contains(code)) codes << code;
  std::sort(codes.begin(), codes.end());
  return codes;
}

QString signOf(const QString& ec, const QList<int>& negative) {
  return QStringLiteral("CASE WHEN %1 IN (%2) THEN -1 ELSE 1 END").arg(ec, c::codeList(negative));
}

struct Branch {
  QString valuta, vc, doc, date, ec, cod, denumire, valoare, crt, codp, denp, valcrt, curs, td, semn, from;
  QStringList where;
  QString sql() const {
    return QStringLiteral("SELECT %1 AS Valuta, %2 AS VC, %3 AS Doc, %4 AS DataSort, %5 AS Ec, %6 AS Cod, %7 AS Denumire, "
                          "%8 AS Valoare, %9 AS Crt, ")
               .arg(valuta, vc, doc, date, ec, cod, denumire, valoare, crt) +
           QStringLiteral("%1 AS CodP, %2 AS DenP, %3 AS ValCRT, %4 AS Curs, %5 AS TD, %6 AS Semn FROM %7 WHERE %8")
               .arg(codp, denp, valcrt, curs, td, semn, from, where.join(QStringLiteral(" AND ")));
  }
};

QString period(frame::Statement& st, const QString& column, const c::Selection& s) {
  return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, st.bind(s.from.startOfDay()), st.bind(s.to.addDays(1).startOfDay()));
}

// Only the allocated documents can reach the report when it lists the allocated documents alone: those of
// the period allocated as one of the ticked kinds. The same condition the pairs' join implies, written
// into each branch so that the lines of the documents nobody allocated are never read.
QString allocatedOnly(frame::Statement& st, const QString& document, const c::Selection& s) {
  QStringList where{period(st, QStringLiteral("A3.Data"), s), c::kindCondition(s.kinds, QStringLiteral("A3.Ec"))};
  where.removeAll(QString());
  return QStringLiteral("%1 IN (SELECT A3.Document FROM yC3 A3 with(nolock) WHERE %2)")
      .arg(document, where.join(QStringLiteral(" AND ")));
}

QString quoted(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace

frame::Statement checkStatement(const c::Selection& s, const QString& currency) {
  frame::Statement st;
  const bool inCurrency = !currency.isEmpty();
  const auto has = [&](int k) { return s.kinds.contains(k); };
  const QString valuta = inCurrency ? QString() : quoted(LeiEquivalent);
  QStringList branches;

  // A partner condition counts only while the goods panel shows the filters.
  const bool partnerSet = s.goodsPanel && s.partnerFilter();
  auto lineBranch = [&](const QString& header, const QString& lines, const QList<int>& codes, const QString& partnerCol,
                        const QString& partnerName, const QString& value, const QList<int>& negative, const QString& vc,
                        const QString& currencyCol, const QString& rateCol, std::optional<bool> partnerClients) {
    Branch b;
    const QString ec = header + QStringLiteral(".Ec");
    const QString sign = signOf(ec, negative);
    const QString rate = rateCol.isEmpty() ? QStringLiteral("1") : header + QLatin1Char('.') + rateCol;
    const QString div = inCurrency && !rateCol.isEmpty() ? QStringLiteral(" / ") + rate : QString();
    b.valuta = inCurrency ? (currencyCol.isEmpty() ? quoted(Lei) : header + QLatin1Char('.') + currencyCol) : valuta;
    b.vc = vc;
    b.doc = header + QStringLiteral(".Document");
    b.date = header + QStringLiteral(".[Data Documentului]");
    b.ec = ec;
    b.cod = header + QLatin1Char('.') + partnerCol;
    b.denumire = header + QLatin1Char('.') + partnerName;
    b.valoare = QStringLiteral("%1 * (%2)%3").arg(sign, value, div);
    b.crt = QStringLiteral("L.Crt");
    b.codp = QStringLiteral("L.[Cod Produs]");
    b.denp = QStringLiteral("L.[Denumire Produs]");
    b.valcrt = QStringLiteral("%1 * (L.Pret * (1 - L.Discount / 100) * L.Cantitatea)%2").arg(sign, div);
    b.curs = rate;
    b.td = QStringLiteral("1");
    b.semn = sign;
    b.from = QStringLiteral("%1 with(nolock) INNER JOIN %2 L with(nolock) ON L.Document = %3.Document").arg(header, lines, header);
    if (s.goodsPanel && s.productFilter())
      b.from += c::productJoins(QStringLiteral("L.[Cod Produs]"), QStringLiteral("CP"), QStringLiteral("TP"), QStringLiteral("SP"));
    b.where << QStringLiteral("%1 IN (%2)").arg(ec, c::codeList(codes));
    b.where << period(st, b.date, s);
    if (inCurrency) {
      if (currencyCol.isEmpty()) {
        if (currency != Lei) b.where << QStringLiteral("1 = 0");
      } else {
        b.where << QStringLiteral("%1.%2 = %3").arg(header, currencyCol, st.bind(currency));
      }
    }
    if (s.goodsPanel) b.where << c::productConditions(st, s, QStringLiteral("CP"), QStringLiteral("TP"), QStringLiteral("SP"));
    if (partnerSet && partnerClients) b.where << c::partnerCondition(st, s, b.cod, *partnerClients);
    if (!s.allDocuments) b.where << allocatedOnly(st, b.doc, s);
    branches << b.sql();
  };

  // Foreign trade: the partner column holds a client or a supplier, the partner kind says which.
  const QList<int> foreign = familyCodes(s.kinds, {13, 77, 78, 79, 63, 87, 88, 89});
  if (!foreign.isEmpty()) {
    std::optional<bool> side;
    if (s.partnerKind == c::Clients) side = true;
    if (s.partnerKind == c::Suppliers) side = false;
    lineBranch(QStringLiteral("CapDocIntE"), QStringLiteral("[Linii DocIntE]"), foreign, QStringLiteral("Furnizor"),
               QStringLiteral("[Denumire Furnizor]"), QStringLiteral("CapDocIntE.[Valoare Neta]"), {78, 88},
               QStringLiteral("CASE WHEN CapDocIntE.Ec IN (13, 77, 78, 79) THEN 0 ELSE 1 END"), QStringLiteral("[Tip Valuta]"),
               QStringLiteral("[Curs Valutar]"), partnerSet ? side : std::nullopt);
  }
  if (has(c::kind::ClientInvoices) && (s.partnerKind == c::Clients || !partnerSet))
    lineBranch(QStringLiteral("Cap_IESIRI"), QStringLiteral("Linii_IESIRI"), {9, 10, 11, 12, 72, 73, 74, 75, 76},
               QStringLiteral("Client"), QStringLiteral("[Denumire Client]"),
               QStringLiteral("Cap_IESIRI.[Valoare Neta] + Cap_IESIRI.[Valoare TVA]"), {10, 12, 73, 76}, QStringLiteral("0"), {}, {},
               true);
  if (has(c::kind::SupplierInvoices) && (s.partnerKind == c::Suppliers || !partnerSet))
    lineBranch(QStringLiteral("CapDocInt"), QStringLiteral("[Linii DocInt]"), {59, 60, 61, 62, 82, 83, 84, 85, 86},
               QStringLiteral("Furnizor"), QStringLiteral("[Denumire Furnizor]"),
               QStringLiteral("CapDocInt.[Valoare Neta] + CapDocInt.[Valoare TVA]"), {60, 62, 83, 86}, QStringLiteral("1"), {}, {},
               false);

  // Accounting notes of the purchase, sales and general-operations journals, with their allocation header
  // when they have one; the value of a note is the total of its debits.
  if (has(c::kind::ExpenseNotes) || has(c::kind::IncomeNotes)) {
    Branch b;
    const QString div = inCurrency ? QStringLiteral(" / H.RataCurs") : QString();
    const QString sign = QStringLiteral("CASE WHEN H.Storno = 1 THEN -1 ELSE 1 END");
    const QString vc = QStringLiteral("CASE WHEN Y.Ec IN (150, 151) THEN 1 WHEN Y.Ec IN (152, 153) THEN 0 "
                                      "WHEN H.Jurnal = 'JC' THEN 1 WHEN H.Jurnal = 'JV' THEN 0 ELSE 2 END");
    b.valuta = inCurrency ? QStringLiteral("H.TipValuta") : valuta;
    b.vc = vc;
    b.doc = QStringLiteral("CAST(H.IdDocument AS varchar(20))");
    b.date = QStringLiteral("H.DataDocument");
    b.ec = QStringLiteral("Y.Ec");
    b.cod = quoted(QString());
    b.denumire = QStringLiteral("H.ExplicatieDoc");
    b.valoare = sign + QStringLiteral(" * T.Debit") + div;
    b.crt = QStringLiteral("L.Crt");
    b.codp = QStringLiteral("L.Cont");
    b.denp = QStringLiteral("Z.[Titlu Cont]");
    b.valcrt = sign + QStringLiteral(" * ABS(L.Debit - L.Credit)") + div;
    b.curs = QStringLiteral("H.RataCurs");
    b.td = QStringLiteral("2");
    b.semn = sign;
    // The debits of the notes the branch can list (those of the period, and allocated when the allocated
    // documents are listed alone), not of every note of the books.
    QStringList debited{QStringLiteral("TL.Debit <> 0"), QStringLiteral("TH.Jurnal IN ('JC', 'JV', 'OD')"),
                        period(st, QStringLiteral("TH.DataDocument"), s)};
    if (!s.allDocuments) debited << allocatedOnly(st, QStringLiteral("CAST(TH.IdDocument AS varchar(20))"), s);
    b.from = QStringLiteral(
                 "zConta_CapInregistrari H with(nolock) INNER JOIN zContaLinii_I L with(nolock) ON L.Document = H.IdDocument "
                 "LEFT JOIN zConta_Plan Z with(nolock) ON Z.Cont = L.Cont "
                 "LEFT JOIN (SELECT Document, MIN(Ec) AS Ec FROM yC3 with(nolock) GROUP BY Document) Y "
                 "ON Y.Document = CAST(H.IdDocument AS varchar(20)) "
                 "INNER JOIN (SELECT TL.Document, SUM(TL.Debit) AS Debit FROM zContaLinii_I TL with(nolock) "
                 "INNER JOIN zConta_CapInregistrari TH with(nolock) ON TH.IdDocument = TL.Document WHERE %1 GROUP BY TL.Document) T "
                 "ON T.Document = H.IdDocument")
                 .arg(debited.join(QStringLiteral(" AND ")));
    b.where << QStringLiteral("H.Jurnal IN ('JC', 'JV', 'OD')");
    b.where << period(st, b.date, s);
    if (has(c::kind::ExpenseNotes) && !has(c::kind::IncomeNotes)) b.where << QStringLiteral("(%1) IN (1, 2)").arg(vc);
    if (has(c::kind::IncomeNotes) && !has(c::kind::ExpenseNotes)) b.where << QStringLiteral("(%1) IN (0, 2)").arg(vc);
    if (inCurrency) b.where << QStringLiteral("H.TipValuta = %1").arg(st.bind(currency));
    if (!s.allDocuments) b.where << allocatedOnly(st, b.doc, s);
    branches << b.sql();
  }

  // Other receipts and payments: one line each.
  const QList<int> other = familyCodes(s.kinds, {101, 102, 103, 104, 105, 111, 112, 113, 114, 115});
  if (!other.isEmpty()) {
    Branch b;
    const QString div = inCurrency ? QStringLiteral(" / A.CursValutar") : QString();
    b.valuta = inCurrency ? QStringLiteral("A.TipValuta") : valuta;
    b.vc = QStringLiteral("CASE WHEN A.Ec IN (111, 112, 113, 114, 115) THEN 0 ELSE 1 END");
    b.doc = QStringLiteral("A.Document");
    b.date = QStringLiteral("A.DataDoc");
    b.ec = QStringLiteral("A.Ec");
    b.cod = QStringLiteral("A.CF");
    b.denumire = QStringLiteral("A.Tert");
    b.valoare = QStringLiteral("(A.Valoare - A.DinCareTVA)") + div;
    b.crt = QStringLiteral("1");
    b.codp = QStringLiteral("A.ContOP");
    b.denp = QStringLiteral("A.DocumentTert");
    b.valcrt = b.valoare;
    b.curs = QStringLiteral("A.CursValutar");
    b.td = QStringLiteral("3");
    b.semn = QStringLiteral("1");
    b.from = QStringLiteral("CapApi A with(nolock)");
    b.where << QStringLiteral("A.Ec IN (%1)").arg(c::codeList(other));
    b.where << period(st, b.date, s);
    if (inCurrency) b.where << QStringLiteral("A.TipValuta = %1").arg(st.bind(currency));
    if (!s.allDocuments) b.where << allocatedOnly(st, b.doc, s);
    branches << b.sql();
  }
  if (branches.isEmpty()) branches << QStringLiteral("SELECT NULL AS Valuta, 0 AS VC, NULL AS Doc, NULL AS DataSort, 0 AS Ec, "
                                                     "NULL AS Cod, NULL AS Denumire, 0 AS Valoare, 0 AS Crt, NULL AS CodP, "
                                                     "NULL AS DenP, 0 AS ValCRT, 1 AS Curs, 0 AS TD, 1 AS Semn WHERE 1 = 0");

  // What each line of an allocated document should have allocated and has: a document allocated in the period as
  // one of the ticked kinds (its header read once however many it has) checks every line of an invoice or of an
  // other receipt or payment, and the lines of an accounting note that its allocation names or whose account is
  // that of its allocation header, so that a note whose rows are gone is seen (a note's partner and tax lines are
  // never allocated); a line whose rows have no partner of the other side has nothing allocated. The line's value
  // is compared to the ban, as it is allocated.
  const QString perRate = inCurrency ? QStringLiteral(" / D.Curs") : QString();
  QStringList headerWhere{period(st, QStringLiteral("A3.Data"), s), c::kindCondition(s.kinds, QStringLiteral("A3.Ec"))};
  headerWhere.removeAll(QString());
  QStringList headerAccountWhere{period(st, QStringLiteral("A3.Data"), s), c::kindCondition(s.kinds, QStringLiteral("A3.Ec"))};
  headerAccountWhere.removeAll(QString());
  const QString lines =
      QStringLiteral("SELECT D.*, CASE WHEN H.Document IS NOT NULL AND (D.TD <> 2 OR Q.Document IS NOT NULL OR "
                     "HC.Document IS NOT NULL) THEN 1 ELSE 0 END AS Verif, D.Semn * COALESCE(T.Rep, 0)%1 AS RepLinie FROM (%2) D "
                     "LEFT JOIN (SELECT DISTINCT A3.Document FROM yC3 A3 with(nolock) WHERE %3) H ON H.Document = D.Doc "
                     "LEFT JOIN (SELECT DISTINCT A3.Document, A3.Cont FROM yC3 A3 with(nolock) WHERE %4) HC "
                     "ON HC.Document = D.Doc AND HC.Cont = D.CodP AND D.TD = 2 "
                     "LEFT JOIN (SELECT DISTINCT Document, CrtD FROM yCR with(nolock)) Q ON Q.Document = D.Doc AND Q.CrtD = D.Crt "
                     "LEFT JOIN (SELECT T0.Document, T0.CrtD, SUM(T0.Valoare) AS Rep FROM dbo.PerechiCentre T0 "
                     "GROUP BY T0.Document, T0.CrtD) T ON T.Document = D.Doc AND T.CrtD = D.Crt")
          .arg(perRate, branches.join(QStringLiteral(" UNION ALL ")), headerWhere.join(QStringLiteral(" AND ")),
               headerAccountWhere.join(QStringLiteral(" AND ")));
  const QString checked =
      QStringLiteral("SELECT L.*, CASE WHEN L.Verif = 1 THEN ROUND(L.ValCRT, 2) - ROUND(L.RepLinie, 2) ELSE 0 END AS DifLinie, "
                     "CASE WHEN L.Verif = 1 THEN L.ValCRT ELSE 0 END AS DeRepartizat FROM (%1) L")
          .arg(lines);
  const QString documents =
      QStringLiteral("SELECT M.*, SUM(M.DeRepartizat) OVER (PARTITION BY M.TD, M.Doc) AS ValNet, "
                     "SUM(M.RepLinie) OVER (PARTITION BY M.TD, M.Doc) AS RepDoc, SUM(M.DifLinie) OVER (PARTITION BY M.TD, M.Doc) "
                     "AS DifDoc, MAX(ABS(M.DifLinie)) OVER (PARTITION BY M.TD, M.Doc) AS DifMax FROM (%1) M")
          .arg(checked);

  // The allocation side: the kept pairs of the documents allocated in the period as one of the ticked kinds (the
  // header read once); the centres count only for the allocated documents alone.
  QStringList rWhere;
  QStringList headers{period(st, QStringLiteral("Y.Data"), s), c::kindCondition(s.kinds, QStringLiteral("Y.Ec"))};
  headers.removeAll(QString());
  rWhere << QStringLiteral("P.Document IN (SELECT Y.Document FROM yC3 Y with(nolock) WHERE %1)").arg(headers.join(QStringLiteral(" AND ")));
  const QStringList pairFilters = c::pairConditions(st, s, QStringLiteral("P"), !s.allDocuments);
  rWhere << pairFilters;
  rWhere.removeAll(QString());
  const QString r = QStringLiteral("SELECT P.Document AS Doc, P.CrtD AS CRT, P.CodC1 AS Tip1, P.CodC2 AS Tip2, P.Valoare "
                                   "FROM dbo.PerechiCentre P WHERE %1")
                        .arg(rWhere.join(QStringLiteral(" AND ")));
  const QString valR = QStringLiteral("N.Semn * COALESCE(R.Valoare, 0)%1").arg(inCurrency ? QStringLiteral(" / N.Curs") : QString());
  // The faulty lines and documents are marked; by default only the documents whose allocation does not add up are
  // listed (with a filter of the pairs, those with a pair it keeps).
  QString where;
  if (!s.allDocuments) {
    where = QStringLiteral(" WHERE F.DifMax > 0");
    QStringList set = pairFilters;
    set.removeAll(QString());
    if (!set.isEmpty()) where += QStringLiteral(" AND F.Perechi > 0");
  }
  st.text = QStringLiteral("SELECT F.Valuta, F.VC, F.Doc, F.Data, F.EC, F.Cod, F.Denumire, F.Valoare, F.Crt, F.CodP, F.DenP, "
                           "F.ValCRT, F.Curs, F.TD, F.Tip1, F.Tip2, F.ValR, F.ValNet, F.RepDoc, F.DifDoc, F.RepLinie, F.DifLinie, "
                           "F.Marcaj, F.MarcajDoc FROM (SELECT N.Valuta, N.VC, N.Doc, CONVERT(varchar(10), N.DataSort, 103) AS Data, "
                           "N.DataSort, N.Ec AS EC, N.Cod, N.Denumire, N.Valoare, N.Crt, N.CodP, N.DenP, N.ValCRT, N.Curs, N.TD, "
                           "R.Tip1, R.Tip2, %1 AS ValR, N.ValNet, N.RepDoc, N.DifDoc, N.RepLinie, N.DifLinie, N.DifMax, "
                           "CASE WHEN N.DifLinie = 0 THEN '' WHEN N.RepLinie = 0 THEN 'NEREPARTIZAT' ELSE 'DIFERENTA' END AS Marcaj, "
                           "CASE WHEN N.DifMax = 0 THEN '' ELSE 'DIFERENTA' END AS MarcajDoc, "
                           "COUNT(R.Tip1) OVER (PARTITION BY N.TD, N.Doc) AS Perechi "
                           "FROM (%2) N LEFT JOIN (%3) R ON R.Doc = N.Doc AND R.CRT = N.Crt) F%4 "
                           "ORDER BY %5F.VC, F.DataSort, F.TD, F.EC, F.Doc, F.Crt, F.Tip1, F.Tip2")
                .arg(valR, documents, r, where, inCurrency ? QStringLiteral("F.Valuta, ") : QString());
  return st;
}

}  // namespace allocationcheck
