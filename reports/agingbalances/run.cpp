#include "reports/agingbalances/run.h"

#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace agingbalances {

Limits afterFirstLimit(Limits l) {
  if (l.n2 < l.n1 + 1) l.n2 = l.n1 + 2;
  return l;
}

Limits afterSecondLimit(Limits l) {
  if (l.n1 + 1 > l.n2) l.n2 = l.n1 + 2;
  return l;
}

std::optional<frame::Statement> ageingStatement(const Ageing& a) {
  QString function;
  if (a.kind == ClientKind) function = QStringLiteral("dbo.ExpSolduriClienti");
  else if (a.kind == SupplierKind) function = QStringLiteral("dbo.ExpSolduriFurnizori");
  else return std::nullopt;
  // Each band summed once over the rest in the invoice's currency and once over its rest in lei (what its lei
  // have left, as its partner's account holds it, not the currency's rest at the rate: a ban apart on each of
  // the currency's documents); the markers are bound in the order they stand in the text.
  frame::Statement st;
  QStringList columns = {QStringLiteral("valuta"), QStringLiteral("client"), QStringLiteral("denclient")};
  const QStringList names = {QStringLiteral("RESTPLATA%1"), QStringLiteral("RESTPLATAlei%1")};
  for (int band = 1; band <= 3; ++band) {
    for (int inLei = 0; inLei < 2; ++inLei) {
      QString condition;
      if (band == 1) condition = QStringLiteral("D < ") + st.bind(a.limits.n1);
      else if (band == 2) {
        const QString from = st.bind(a.limits.n1);  // bound one after the other: the markers' order
        const QString to = st.bind(a.limits.n2);
        condition = QStringLiteral("D >= %1 AND D <= %2").arg(from, to);
      }
      else condition = QStringLiteral("D > ") + st.bind(a.limits.n2);
      columns << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3")
                     .arg(condition, inLei ? QStringLiteral("RESTPLATALEI") : QStringLiteral("RESTPLATA"),
                          names[inLei].arg(band));
    }
  }
  // The three bands cover every D: the total in lei is every invoice's whose D is known.
  columns << QStringLiteral("SUM(CASE WHEN D IS NOT NULL THEN RESTPLATALEI ELSE 0 END) AS total");
  QVariantList filterArgs = frame::partner::filterArgs(a.filters);
  filterArgs << a.workingDate.toString(QStringLiteral("yyyy-MM-dd"));
  const QString args = st.bindList(filterArgs);
  // D: the days from the invoice's date to its payment date; a payment date past 2800 counts as the
  // invoice's date (D = 0).
  st.text = QStringLiteral("SELECT %1 FROM (SELECT *, DATEDIFF(day, datadoc, CASE WHEN dataplatii > '2800-01-01' THEN datadoc "
                           "ELSE dataplatii END) AS D FROM %2(%3)) x GROUP BY valuta, client, denclient ORDER BY denclient")
                .arg(columns.join(QStringLiteral(", ")), function, args);
  return st;
}

std::optional<frame::RunPlan> runPlan(const Ageing& a, bool exportAllowed) {
  const std::optional<frame::Statement> st = ageingStatement(a);
  if (!st) return std::nullopt;
  frame::RunPlan p;
  p.statement = *st;
  p.reportObject = a.byPartner ? QStringLiteral("CRFacturiSoldExpirat1") : QStringLiteral("CRFacturiSoldExpirat2");
  p.texts << qMakePair(QStringLiteral("Banda1"), QStringLiteral("sub %1 zile").arg(a.limits.n1));
  p.texts << qMakePair(QStringLiteral("Banda2"), QStringLiteral("intre %1 si %2 zile").arg(a.limits.n1).arg(a.limits.n2));
  p.texts << qMakePair(QStringLiteral("Banda3"), QStringLiteral("peste %1 zile").arg(a.limits.n2));
  if (a.kind != ClientKind) p.texts << qMakePair(QStringLiteral("Titlu"), QStringLiteral("VECHIME SOLDURI FURNIZORI"));
  p.exportButton = exportAllowed;
  return p;
}

Ageing readAgeing(frame::FrameController& fc) {
  using namespace frame::partner;
  frame::Controls& c = fc.controls();
  Ageing a;
  a.kind = fc.reportKind();
  a.byPartner = c.listIndex(Grouping) == 0;
  a.limits.n1 = c.number(Limit1);
  a.limits.n2 = c.number(Limit2);
  a.filters = readFilters(fc);
  a.workingDate = fc.workingDate();
  return a;
}

QString clickedPartner(const QVector<QPair<QString, QVariant>>& fields) {
  for (const auto& [name, value] : fields)
    if (name.compare(QLatin1String("client"), Qt::CaseInsensitive) == 0) return value.toString();
  return {};
}

}  // namespace agingbalances
