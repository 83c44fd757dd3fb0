/*
 * Turns the filters of the consignment window into a plan for its report. consignmentPlan reads
 * the controls once into ConsignmentFilters, and the summary query and the period text are both
 * built from that copy, so they agree on the date. The detail query joins as a subreport only for
 * the detailed kind; it takes no filters and lists the open lines whatever date or product is
 * chosen.
 */
#include "reports/commissionstock/consignment.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"

namespace commissionstock {

ConsignmentFilters readConsignment(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  ConsignmentFilters f;
  f.date = c.date(QStringLiteral("LaData"));
  // Used only for the period text; the summary query is given the end date alone.
  f.periodStart = QDate(fc.year(), 1, 1);
  f.detailed = c.text(QStringLiteral("cmbTip")) == QLatin1String("Detaliat");
  f.type = c.text(QStringLiteral("txtTipProdus"));
  f.group = c.text(QStringLiteral("txtGrupaProdus"));
  f.subgroup = c.text(QStringLiteral("txtSubGrupaProdus"));
  f.productText = c.text(QStringLiteral("txtCodProdus"));
  f.productCode = fc.chosen(QStringLiteral("ChosenProductCode"));
  return f;
}

// Values are bound in the order in which their places appear in the text: the day for each of the
// two functions, then the filters that are filled in. A new condition has to keep to that order.
frame::Statement summaryStatement(const ConsignmentFilters& f) {
  frame::Statement st;
  const QString day = f.date.toString(QStringLiteral("yyyy-MM-dd"));
  QString text = QStringLiteral(
                     "SELECT GrupeProdus.[Grupa Produs] AS Grupa, Subgrupeprodus.[Subgrupa Produs] AS Subgrupa, "
                     "CoduriProdus.[Cod Produs] AS Cod, CoduriProdus.[Denumire Produs] AS Denumire, "
                     "ISNULL(SUM(R.Achizitii), 0) AS Achizitii, ISNULL(SUM(R.Retururi), 0) AS Retururi, "
                     "ISNULL(SUM(R.Facturat), 0) AS Facturat, ISNULL(SUM(I.Vanzari), 0) AS Vanzari, "
                     "ISNULL(SUM(I.Vanzari), 0) - ISNULL(SUM(R.Facturat), 0) AS DeFacturat "
                     "FROM dbo.RaportConsignatie(%1) R "
                     "INNER JOIN dbo.CoduriProdus ON CoduriProdus.[Cod Produs] = R.[Cod Produs] "
                     "INNER JOIN dbo.Subgrupeprodus ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs] "
                     "INNER JOIN dbo.TipuriProduse ON TipuriProduse.[Tip Produs] = CoduriProdus.[Tip Produs] "
                     "INNER JOIN dbo.GrupeProdus ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs] ")
                     .arg(st.bind(day));
  // A left join, so a product without sales stays in the report with zero. DeFacturat is sold
  // minus invoiced: 10 sold and 4 invoiced give 6, no sales and 4 invoiced give -4.
  text += QStringLiteral("LEFT JOIN dbo.RaportConsignatieIesiri(%1) I ON I.[Cod Produs] = R.[Cod Produs]").arg(st.bind(day));
  QStringList where;
  if (!f.type.isEmpty()) where << QStringLiteral("TipuriProduse.[Tip Produs] = ") + st.bind(f.type);
  if (!f.group.isEmpty()) where << QStringLiteral("GrupeProdus.[Grupa Produs] = ") + st.bind(f.group);
  if (!f.subgroup.isEmpty()) where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] = ") + st.bind(f.subgroup);
  // The visible text decides whether the filter applies, but the value compared is the code kept
  // from the choice.
  if (!f.productText.isEmpty()) where << QStringLiteral("CoduriProdus.[Cod Produs] = ") + st.bind(f.productCode);
  if (!where.isEmpty()) text += QStringLiteral(" WHERE ") + frame::allOf(where);
  // Ordered as the report groups them, by group and subgroup.
  text += QStringLiteral(" GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], Subgrupeprodus.[Subgrupa Produs], "
                         "GrupeProdus.[Grupa Produs] ORDER BY Grupa, Subgrupa, Cod");
  st.text = text;
  return st;
}

// Lines with a negative remainder are listed too, since only zero is left out. ValNet uses the
// stored price while Pret is converted to two decimals, so multiplying the printed figures can
// differ slightly.
frame::Statement detailStatement() {
  return {QStringLiteral("SELECT Consign.[Cod Produs] AS CodP, Consign.[Ramas de Facturat1] AS Cantitate, Consign.Tva AS Tva, "
                         "CONVERT(decimal(16, 2), Consign.Pret) AS Pret, Consign.Discount AS Discount, "
                         "Consign.[Ramas de Facturat1] * Consign.Pret * (1 - Consign.Discount / 100) AS ValNet, "
                         "Furnizori.Furnizor AS CodF, Furnizori.[Denumire Furnizor] AS DenF "
                         "FROM dbo.Consign INNER JOIN dbo.Furnizori ON Furnizori.Furnizor = Consign.Furnizor "
                         "WHERE Consign.[Ramas de Facturat1] <> 0 ORDER BY Furnizori.Furnizor, Consign.Data, Consign.[Cod Produs]"),
          {}};
}

QString periodText(const ConsignmentFilters& f) {
  return QStringLiteral(" = ") + frame::reportDate(f.periodStart) + QStringLiteral(" - ") + frame::reportDate(f.date) +
         QStringLiteral(" = ");
}

std::optional<frame::RunPlan> consignmentPlan(frame::FrameController& fc) {
  const ConsignmentFilters f = readConsignment(fc);
  frame::RunPlan plan;
  plan.statement = summaryStatement(f);
  plan.reportObject = QStringLiteral("CRConsignatie");
  plan.texts << qMakePair(QStringLiteral("Perioada"), periodText(f));
  plan.exportButton = false;  // export is locked in this window
  if (f.detailed) {
    plan.subreports << qMakePair(QStringLiteral("Loturi"), detailStatement());
    // Captures nothing, so it can run after this function has returned. For the summary it is not
    // set, and the layout stays as stored.
    plan.prepare = [](report::Report& r) {
      for (const QString& shown : {QStringLiteral("Section2"), QStringLiteral("Section12"), QStringLiteral("TitluLoturi")})
        r.setSuppress(shown, false);
      r.setSuppress(QStringLiteral("Section6"), true);
      // A twip is 1/1440 of an inch, so 815 of them are about 14.4 mm.
      r.section(QStringLiteral("Section10")).height = report::twipsToMm(815);
    };
  }
  return plan;
}

}  // namespace commissionstock
