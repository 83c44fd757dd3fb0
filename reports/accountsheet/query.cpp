#include "reports/accountsheet/query.h"

#include "platform/report/report.h"

namespace accountsheet {

using namespace frame::ledger;

DateBounds fromBounds(int year) { return {QDate(year - 1, 12, 31), QDate(year + 1, 1, 31)}; }
DateBounds toBounds(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 31)}; }

// The sheet of a period: the function's movements (from two years before the start) split at the start.
// Each account (in a currency row each account and currency) gets one opening line, "Sold precedent",
// dated the day before the start, with the net of what lies before the start on its side; then the
// period's own lines in date order. RulajD/RulajC hold the period's amounts (0 on the opening line) and
// SoldFD/SoldFC the closing balance, opening plus turnover, on the account's last line only: the layout's
// sums of those columns are the period's turnover and the closing balance per account and in total.
// The last line is the one with no line after it in the order they print (Urmatoare = 0), so that one
// sort serves the windows and the ORDER BY.
frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  const bool lei = leiRow(f.currencyRow);
  const QString from = isoDate(f.account.from);
  // In lei an account has one opening; in a document's currency one per currency.
  const QString key = lei ? QStringLiteral("M.Cont") : QStringLiteral("M.Cont, M.Valuta");
  const QString part = lei ? QStringLiteral("L.Cont") : QStringLiteral("L.Cont, L.Valuta");
  QString text = QStringLiteral("WITH M AS (SELECT F.*, F.Ziua AS Zi FROM ") +
                 functionCall(st, sheetArguments(f.resolved()), f.currencyRow, QStringLiteral("FisaContLei"),
                              QStringLiteral("FisaContVAL")) +
                 QStringLiteral(" F), L AS (");
  // The opening line: what lies before the start, netted on its side (in lei too for a currency).
  text += QStringLiteral("SELECT %1 AS Valuta, M.Cont, MAX(M.TitluCont) AS TitluCont, '' AS CC, "
                         "SUM(CASE WHEN M.Zi < %2 THEN M.Debit - M.Credit ELSE 0 END) AS Net, ")
              .arg(lei ? QStringLiteral("'ROL'") : QStringLiteral("M.Valuta"), st.bind(from));
  text += lei ? QStringLiteral("0 AS NetROL, ")
              : QStringLiteral("SUM(CASE WHEN M.Zi < %1 THEN CASE WHEN M.Debit <> 0 THEN M.ROL ELSE -M.ROL END ELSE 0 END) AS NetROL, ")
                    .arg(st.bind(from));
  text += QStringLiteral("NULL AS Curs, %1 AS DataDoc, 'Sold precedent' AS Explic, '' AS NrDocPrim, '' AS Jurnal, "
                         "0 AS Ordine, CAST(NULL AS smalldatetime) AS Zi, 0 AS Debit, 0 AS Credit, 0 AS ROL "
                         "FROM M GROUP BY %2 UNION ALL ")
              .arg(st.bind(f.account.from.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))), key);
  // The period's lines.
  text += QStringLiteral("SELECT M.Valuta, M.Cont, M.TitluCont, M.CC, 0, 0, M.Curs, M.DataDoc, M.Explic, M.NrDocPrim, "
                         "M.Jurnal, 1, M.Zi, M.Debit, M.Credit, %1 FROM M WHERE M.Zi >= %2), ")
              .arg(lei ? QStringLiteral("0") : QStringLiteral("M.ROL"), st.bind(from));
  text += QStringLiteral(
              "S AS (SELECT L.Valuta, L.Cont, L.TitluCont, L.CC, L.Curs, L.DataDoc, L.Explic, L.NrDocPrim, L.Jurnal, L.Ordine, L.Zi, "
              "CASE WHEN L.Ordine = 0 THEN CASE WHEN L.Net > 0 THEN L.Net ELSE 0 END ELSE L.Debit END AS Debit, "
              "CASE WHEN L.Ordine = 0 THEN CASE WHEN L.Net < 0 THEN -L.Net ELSE 0 END ELSE L.Credit END AS Credit, "
              "CASE WHEN L.Ordine = 0 THEN abs(L.NetROL) ELSE L.ROL END AS ROL, "
              "L.Debit AS RulajD, L.Credit AS RulajC, "
              "SUM(L.Net + L.Debit - L.Credit) OVER (PARTITION BY %1) AS Final, "
              "COUNT(*) OVER (PARTITION BY %1) - ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY L.Ordine, L.Zi, L.NrDocPrim, L.CC) AS Urmatoare "
              "FROM L) "
              "SELECT Valuta, Cont, TitluCont, CC, Debit, Credit, Curs, %2DataDoc, Explic, NrDocPrim, Jurnal, RulajD, RulajC, "
              "CASE WHEN Urmatoare = 0 AND Final > 0 THEN Final ELSE 0 END AS SoldFD, "
              "CASE WHEN Urmatoare = 0 AND Final < 0 THEN -Final ELSE 0 END AS SoldFC "
              "FROM S ORDER BY Cont, %3Ordine, Zi, NrDocPrim, CC")
              .arg(part, lei ? QString() : QStringLiteral("ROL, "), lei ? QString() : QStringLiteral("Valuta, "));
  st.text = text;
  return st;
}

QStringList hiddenObjects(Hidden h) {
  switch (h) {
    case Hidden::LeiSet:
      return {"TextValuta", "FieldValuta", "TextCurs", "FieldCurs", "TextROL", "FieldROL"};
    case Hidden::DocumentCurrencySet:
      // The account's and the report's totals would add one currency to another.
      return {"Section7", "Section8"};
    case Hidden::None:
      break;
  }
  return {};
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRCarteMare");
  p.hidden = f.currencyRow == 0 ? Hidden::DocumentCurrencySet : leiRow(f.currencyRow) ? Hidden::LeiSet : Hidden::None;
  p.run.suppressed = hiddenObjects(p.hidden);
  // In lei an account's lines run in date order under one opening, whatever their documents' currency.
  if (p.hidden == Hidden::LeiSet) p.run.prepare = [](report::Report& rpt) { rpt.removeGroup(2); };
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)));
  p.run.unbound << qMakePair(QStringLiteral("Societate"), QVariant(QStringLiteral("%1 %2").arg(company).arg(year)))
                << qMakePair(QStringLiteral("Valuta"), QVariant(f.currencyText));
  return p;
}

}  // namespace accountsheet
