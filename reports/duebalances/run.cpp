#include "reports/duebalances/run.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace duebalances {

std::optional<frame::Statement> dueStatement(const Due& d) {
  QString function;
  if (d.kind == ClientKind) function = QStringLiteral("dbo.ExpSolduriClienti");
  else if (d.kind == SupplierKind) function = QStringLiteral("dbo.ExpSolduriFurnizori");
  else return std::nullopt;
  frame::Statement st;
  // The days left to the payment date, counted from the working date (negative: overdue); a credit (a
  // negative rest) has no payment date to count to.
  const QString from = st.bind(d.workingDate);
  QVariantList filterArgs = frame::partner::filterArgs(d.filters);
  filterArgs << d.workingDate.toString(QStringLiteral("yyyy-MM-dd"));  // open on the working date
  const QString args = st.bindList(filterArgs);
  // The rest in lei is the function's own (RestPlataLei: what the document's lei have left, as its partner's
  // account holds it), not the currency's rest at the rate.
  st.text = QStringLiteral("SELECT *, CASE WHEN RESTPLATA < 0 THEN NULL ELSE DATEDIFF(day, %1, dataplatii) END AS ZileRamase "
                           "FROM %2(%3) ORDER BY DataDoc, Document")
                .arg(from, function, args);
  return st;
}

std::optional<frame::RunPlan> runPlan(const Due& d, bool exportAllowed) {
  const std::optional<frame::Statement> st = dueStatement(d);
  if (!st) return std::nullopt;
  frame::RunPlan p;
  p.statement = *st;
  p.reportObject = QStringLiteral("CRFacturiSoldExpirat");
  const bool clients = d.kind == ClientKind;
  p.unbound << qMakePair(QStringLiteral("DataLucru"), QVariant(d.workingDate.toString(QStringLiteral("dd/MM/yyyy"))));
  p.unbound << qMakePair(QStringLiteral("TipTert"), QVariant(clients ? QStringLiteral("CLIENT") : QStringLiteral("FURNIZOR")));
  if (!clients) {
    p.texts << qMakePair(QStringLiteral("Titlu"), QStringLiteral("FACTURI NEPLATITE"));
    p.texts << qMakePair(QStringLiteral("AntetCod"), QStringLiteral("Cod\r\nFurnizor"));
    p.texts << qMakePair(QStringLiteral("AntetDenumire"), QStringLiteral("Denumire\r\nFurnizor"));
    p.texts << qMakePair(QStringLiteral("TextTotal"),
                         QStringLiteral("TOTAL VALORIC ZILE RAMASE PINA LA EXPIRAREA TERMENULUI DE PLATA"));
  }
  p.exportButton = exportAllowed;
  return p;
}

Due readDue(frame::FrameController& fc) {
  Due d;
  d.kind = fc.reportKind();
  d.filters = frame::partner::readFilters(fc);
  d.workingDate = fc.workingDate();
  return d;
}

}  // namespace duebalances
