#include "reports/latebills/run.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/texts.h"

namespace latebills {

QList<SectionAmounts> sectionAmounts(bool withVat) {
  // The layouts name their amounts alike: the invoice's value, what is settled, the forecasts, the rest,
  // and in the VAT layout the VAT within the rest. The lei totals are the rest's and, beside it, the VAT's
  // or the invoices' value.
  const QString second = withVat ? QStringLiteral("TVA") : QStringLiteral("Valoare");
  QList<SectionAmounts> s;
  QStringList detail = {"Field10", "Field11", "Previziuni", "Rest"};
  if (withVat) detail << "TVA";
  s << SectionAmounts{QStringLiteral("Section10"), detail, {}};
  for (const QString& level : {QStringLiteral("Tert"), QStringLiteral("Moneda")}) {
    QStringList totals;
    for (const char* f : {"Valoare", "Achitat", "Previziuni", "Rest"}) totals << QLatin1String(f) + level;
    if (withVat) totals << "TVA" + level;
    s << SectionAmounts{level == QLatin1String("Tert") ? QStringLiteral("Section12") : QStringLiteral("Section2"), totals,
                        {"Rest" + level, second + level}};
  }
  return s;
}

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
  const bool withVat = o.withVat;
  p.prepare = [showsLeiTotal, withVat](report::Report& r) {
    if (showsLeiTotal) r.setSuppress(QStringLiteral("Section9"), false);
    // Lei amounts are whole numbers: every amount of a group captioned in lei, and in the lei mode the
    // two lei totals of the partner's and of the currency's footer, whatever the currency. Set per
    // section instance, so that a group in another currency keeps the layout's decimals.
    auto leiCaption = [](report::FormatContext& f) {
      return QStringLiteral("Facturi restante in ") + f.value(QStringLiteral("Valuta")).toString() == LeiGroupCaption;
    };
    auto leiMode = [](report::FormatContext& f) { return f.fieldValue(QStringLiteral("ROL")).toDouble() != 0; };
    // One Format hook a section (a later hook of a section would take the place of an earlier one).
    for (const SectionAmounts& s : sectionAmounts(withVat)) {
      r.onFormat(s.section, [s, leiCaption, leiMode](report::FormatContext& f) {
        if (leiCaption(f))
          for (const QString& field : s.amounts) f.object(field).decimals = 0;
        if (leiMode(f))
          for (const QString& field : s.leiTotals) f.object(field).decimals = 0;
      });
    }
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
