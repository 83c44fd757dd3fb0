#include "reports/daybook/query.h"

#include "reports/frame/ledgerargs.h"

namespace daybook {

using namespace frame::ledger;

QDate openingEnd(const QDate& workingDate, int year) {
  const DateBounds b{QDate(year, 1, 1), QDate(year, 12, 31)};
  return b.holds(workingDate) ? workingDate : b.min;
}

frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  const QString a = st.bind(isoDate(f.from)), b = st.bind(isoDate(f.to)), c = st.bind(class8Pattern(f.class8));
  st.text = QStringLiteral("SELECT * FROM dbo.RegJ(%1,%2,%3) ORDER BY convert(smalldatetime,DataInreg,103),IdDoc, abs(debit-credit) DESC ")
                .arg(a, b, c);
  return st;
}

frame::Statement journalTotals(const Filters& f) {
  frame::Statement st;
  const QString a = st.bind(isoDate(f.from)), b = st.bind(isoDate(f.to)), c = st.bind(class8Pattern(f.class8));
  st.text = QStringLiteral("SELECT Jurnal, SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM dbo.RegJ(%1,%2,%3) "
                           "GROUP BY Jurnal ORDER BY Jurnal").arg(a, b, c);
  return st;
}

frame::RunPlan composePlan(const Filters& f, const QString& company) {
  frame::RunPlan p;
  p.statement = composeStatement(f);
  p.subreports << qMakePair(QStringLiteral("TotaluriJurnale"), journalTotals(f));
  p.reportObject = QStringLiteral("CRRegistruJurnal");
  p.unbound << qMakePair(QStringLiteral("DataInceput"), QVariant(f.from.toString(QStringLiteral("yyyyMMdd"))));
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.texts << qMakePair(QStringLiteral("Societate"), company)
          << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =").arg(f.from.toString(fmt), f.to.toString(fmt)));
  return p;
}

}  // namespace daybook
