#include "reports/positionsatdate/query.h"

#include "platform/report/report.h"
#include "reports/frame/texts.h"

#include <cmath>

namespace positionsatdate {

using namespace frame::balance;

frame::Statement balanceStatement(const AtDate& a) {
  frame::Statement st;
  const QString p = a.supplier ? QStringLiteral("Furnizori") : QStringLiteral("Magazine");
  const QString k = a.supplier ? QStringLiteral("[Categorie Furnizor]") : QStringLiteral("[Categorie Client]");
  const QString code = a.supplier ? QStringLiteral("Furnizor") : QStringLiteral("Magazin");
  const QString name = a.supplier ? QStringLiteral("[Denumire Furnizor]") : QStringLiteral("[Denumire Magazin]");
  QString inner = QStringLiteral(
                      "SELECT 'Balanta in ' + M.Valuta AS Valuta, P.%1 AS Cod, P.%2 AS Denumire, M.Sold AS Sold, "
                      "M.Previziuni AS Previziuni, M.SFA AS SFA FROM %3%4 P with(nolock) INNER JOIN %3%5 K with(nolock) "
                      "ON K.%5 = P.%5 INNER JOIN dbo.PozitiiTerti(")
                      .arg(code, name, a.soc, p, k);
  inner += st.bind(a.supplier ? QStringLiteral("F") : QStringLiteral("C"));
  inner += QStringLiteral(", ") + st.bind(a.date) + QStringLiteral(") M ON M.Tert = P.") + code;
  // a supplier's account is the one each document is owed on (a fixed asset's 404 whatever the supplier's
  // category); a client's its category's
  auto owedOn = [&](const QString& t) {
    return a.supplier ? QStringLiteral("dbo.ContDocumentTert('F', %1.EC, %1.Document, K.Cont)").arg(t) : QString();
  };
  QStringList where = partnerConditions(st, a.filter, a.supplier, QStringLiteral("P"), QStringLiteral("K"),
                                        QStringLiteral("M.Agent"), owedOn(QStringLiteral("M")));
  // The cash-register categories are no partners of a client balance, unless their account is asked for.
  if (!a.supplier && a.filter.account.isEmpty()) where << QStringLiteral("K.Cont NOT LIKE '5311%'");
  if (!where.isEmpty()) inner += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // A currency document of rate 0 up to the date is an error line of its partner, with no balance (the
  // partner's documents are left out: its balance cannot be worked out); the other partners' balances go on.
  inner += QStringLiteral(" UNION ALL SELECT 'Balanta in ' + Z.Valuta, P.%1, P.%2 + ' - ' + Z.DocumentTert + ' - %6', "
                          "NULL, NULL, NULL FROM %3%4 P with(nolock) INNER JOIN %3%5 K with(nolock) ON K.%5 = P.%5 "
                          "INNER JOIN dbo.DocumenteCursZero(")
               .arg(code, name, a.soc, p, k, frame::text::ZeroRateLine);
  inner += st.bind(a.supplier ? QStringLiteral("F") : QStringLiteral("C"));
  inner += QStringLiteral(") Z ON Z.Tert = P.") + code + QStringLiteral(" WHERE Z.Data < ") + st.bind(a.date.addDays(1));
  QStringList errorWhere = partnerConditions(st, a.filter, a.supplier, QStringLiteral("P"), QStringLiteral("K"),
                                             QStringLiteral("Z.Agent"), owedOn(QStringLiteral("Z")));
  if (!a.supplier && a.filter.account.isEmpty()) errorWhere << QStringLiteral("K.Cont NOT LIKE '5311%'");
  for (const QString& w : std::as_const(errorWhere)) inner += QStringLiteral(" AND ") + w;
  st.text = QStringLiteral("SELECT Valuta, Cod, Denumire, SUM(Sold) AS Sold, SUM(Previziuni) AS Previziuni, "
                           "SUM(SFA) AS SFA FROM (") +
            inner + QStringLiteral(") X GROUP BY Valuta, Cod, Denumire ORDER BY Valuta, ") +
            (a.byName ? QStringLiteral("Denumire") : QStringLiteral("Cod"));
  return st;
}

void installFormatRules(report::Report& r) {
  // Every balance prints with its bani, the lei's as the other currencies'. A balance that shows as zero
  // is no line while the switch is on; an error line (no balance: a document of rate 0) always is.
  r.onFormat(QStringLiteral("Section2"), [](report::FormatContext& f) {
    if (f.fieldValue(QStringLiteral("ZeroBalanceSwitch")).toString() == QLatin1String("True") &&
        !f.value(QStringLiteral("Sold")).isNull() && std::abs(f.value(QStringLiteral("Sold")).toDouble()) < 0.005)
      f.sectionState().suppress = true;
  });
}

frame::RunPlan runPlan(const AtDate& a) {
  frame::RunPlan p;
  p.statement = balanceStatement(a);
  p.zeroRatesAsLines = true;
  p.reportObject = QStringLiteral("CRBalanta");
  p.texts = supplierTexts(a.supplier);
  p.unbound << qMakePair(QStringLiteral("PeriodFormula"),
                         QVariant(QStringLiteral("La Data: ") + a.date.toString(QStringLiteral("dd/MM/yyyy"))));
  p.unbound << qMakePair(QStringLiteral("ZeroBalanceSwitch"),
                         QVariant(a.zeroBalances ? QStringLiteral("False") : QStringLiteral("True")));
  p.exportButton = a.exportAllowed;
  p.groupTree = false;
  p.prepare = installFormatRules;
  return p;
}

}  // namespace positionsatdate
