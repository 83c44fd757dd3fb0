#include "reports/latebills/run.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/texts.h"

namespace latebills {

QString tableFunction(const QString& kind, bool lei) {
  if (kind == SupplierKind) return lei ? QStringLiteral("dbo.FacturiRestanteFROL") : QStringLiteral("dbo.FacturiRestanteFMD");
  return lei ? QStringLiteral("dbo.FacturiRestanteCROL") : QStringLiteral("dbo.FacturiRestanteCMD");
}

frame::Statement overdueStatement(const Overdue& o) {
  frame::Statement st;
  const QVariantList filters = frame::partner::filterArgs(o.filters);
  const QString args = st.bindList(filters + QVariantList{QStringLiteral("%"), o.date.toString(QStringLiteral("yyyy-MM-dd"))});
  // A currency document of rate 0 is an error line of its partner, whatever its date (the partner's other
  // documents are left out: its rests cannot be worked out); the other partners' rests are listed.
  const QString side = st.bind(o.kind == SupplierKind ? QStringLiteral("F") : QStringLiteral("C"));
  const QString partners = st.bindList(QVariantList{o.kind == SupplierKind ? QStringLiteral("F") : QStringLiteral("C")} + filters);
  // A credit (a negative rest: an advance, a return, a storno) is owed to nobody late: no days.
  st.text = QStringLiteral("SELECT Valuta, Cod, Denumire, Data, DataScadenta, Document, EC, Curs, ValoareInitiala, Achitat, Rest, "
                           "TVA, Previziuni, CASE WHEN Rest < 0 THEN NULL ELSE Zile END AS Zile FROM %1(%2) "
                           "UNION ALL SELECT Z.Valuta, T.Tert, T.Denumire, Z.Data, NULL, Z.DocumentTert + ' - %4', Z.EC, 0, "
                           "NULL, NULL, NULL, NULL, NULL, NULL FROM dbo.DocumenteCursZero(%5) Z "
                           "INNER JOIN dbo.TertiFiltrati(%6) T ON T.Tert = Z.Tert "
                           "ORDER BY Valuta, %3, Data, Document")
                .arg(tableFunction(o.kind, o.lei), args, o.byCode ? QStringLiteral("Cod") : QStringLiteral("Denumire"),
                     frame::text::ZeroRateLine, side, partners);
  return st;
}

frame::RunPlan runPlan(const Overdue& o, bool exportAllowed) {
  frame::RunPlan p;
  p.statement = overdueStatement(o);
  p.zeroRatesAsLines = true;
  p.reportObject = o.withVat ? QStringLiteral("CRFacRestTVA") : QStringLiteral("CRFacRest");
  if (!o.withVat) {
    if (o.kind == SupplierKind) p.texts << qMakePair(QStringLiteral("Text10"), QStringLiteral("Balanta Furnizori - Facturi Restante"));
    if (o.lei) {
      p.texts << qMakePair(QStringLiteral("Text13"), QStringLiteral("Curs Valutar"));
      p.texts << qMakePair(QStringLiteral("Text14"), QStringLiteral("Echivalent\r\nROL"));
      p.suppressed = {QStringLiteral("Field10"), QStringLiteral("Field11"), QStringLiteral("Previziuni")};
    } else {
      p.suppressed = {QStringLiteral("Field25")};
    }
  } else if (o.lei) {
    p.texts << qMakePair(QStringLiteral("Text15"), QStringLiteral("Curs Valutar"));
    p.texts << qMakePair(QStringLiteral("Text13"), QStringLiteral("Echivalent ROL"));
    p.texts << qMakePair(QStringLiteral("Text14"), QStringLiteral("Din care TVA"));
  }
  if (o.lei) p.unbound << qMakePair(QStringLiteral("ROL"), QVariant(1));
  p.texts << qMakePair(QStringLiteral("DataText"), o.date.toString(QStringLiteral("dd/MM/yyyy")));
  if (!o.lei) p.unbound << qMakePair(QStringLiteral("ROL"), QVariant(0));
  const bool showsLeiTotal = o.lei && !o.withVat;
  // Every amount prints with its bani, the lei's as the other currencies' (the layout's decimals).
  p.prepare = [showsLeiTotal](report::Report& r) {
    if (showsLeiTotal) r.setSuppress(QStringLiteral("Section9"), false);
  };
  p.exportButton = exportAllowed;
  return p;
}

Overdue readOverdue(frame::FrameController& fc) {
  using namespace frame::partner;
  frame::Controls& c = fc.controls();
  Overdue o;
  o.kind = fc.reportKind();
  o.lei = c.listIndex(QStringLiteral("CmbValuta")) == 1;
  o.byCode = c.listIndex(QStringLiteral("cmbOrdonareRaport")) == 1;
  o.withVat = c.value(QStringLiteral("CkkTVA")) == 1;
  o.filters = readFilters(fc);
  o.date = c.date(QStringLiteral("LaData"));
  return o;
}

}  // namespace latebills
