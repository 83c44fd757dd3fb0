#include "reports/billregister/run.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace billregister {

const QStringList& leiFields() {
  static const QStringList f = {"Curs", "CursI", "DifCurs", "DifCursFactura", "DifCursTert", "DifCursMoneda", "DifCursGeneral"};
  return f;
}

const QStringList& currencyFields() {
  static const QStringList f = {"InAvans", "Intarziat", "InAvansFactura", "IntarziatFactura", "InAvansTert", "IntarziatTert"};
  return f;
}

const QStringList& furtherFields() {
  static const QStringList f = {"InAvansMoneda", "IntarziatMoneda"};
  return f;
}

QString tableFunction(const QString& kind, bool lei) {
  if (kind == ClientKind) return lei ? QStringLiteral("dbo.FacDetCROL") : QStringLiteral("dbo.FacDetCV");
  return lei ? QStringLiteral("dbo.FacDetFROL") : QStringLiteral("dbo.FacDetFV");
}

frame::Statement balanceStatement(const Balance& b) {
  frame::Statement st;
  const QString args = st.bindList(frame::partner::filterArgs(b.filters) +
                                   QVariantList{QStringLiteral("%"), b.date.toString(QStringLiteral("yyyy-MM-dd"))});
  // A document's rows repeat its value and its balance: the first row of each carries them into the
  // document's, the partner's and the currency's totals. A credit not yet set against an invoice counts
  // with what is left of it (what it settled stands on the invoices it settled). What was settled before
  // the document's day is settled in advance, what was settled after its due day is settled late.
  st.text = QStringLiteral(
                "SELECT *, "
                "CASE WHEN ROW_NUMBER() OVER (PARTITION BY Valuta, Cod, Document, EC, DataD ORDER BY DataI, DocumentI) = 1 "
                "THEN CASE WHEN DocumentI IS NULL AND ValoareInitiala < 0 THEN Rest ELSE ValoareInitiala END "
                "ELSE 0 END AS ValoareFactura, "
                "CASE WHEN ROW_NUMBER() OVER (PARTITION BY Valuta, Cod, Document, EC, DataD ORDER BY DataI, DocumentI) = 1 "
                "THEN Rest ELSE 0 END AS RestFactura, "
                "CASE WHEN CAST(DataD AS date) > CAST(DataI AS date) THEN Suma ELSE 0 END AS InAvans, "
                "CASE WHEN CAST(DataI AS date) > CAST(DataScadenta AS date) THEN Suma ELSE 0 END AS Intarziat "
                "FROM %1(%2)%3 "
                "ORDER BY Valuta, Cod, CAST(DataD AS date), Document, CAST(DataI AS date)")
                .arg(tableFunction(b.kind, b.lei), args,
                     b.advancesOnly ? QStringLiteral(" WHERE CAST(DataD AS date) > CAST(DataI AS date)") : QString());
  return st;
}

frame::RunPlan runPlan(const Balance& b, bool exportAllowed) {
  frame::RunPlan p;
  p.statement = balanceStatement(b);
  p.reportObject = QStringLiteral("CRBalantaClientiCompleta");
  if (b.kind != ClientKind) {
    p.texts << qMakePair(QStringLiteral("Text1"), QStringLiteral("Balanta Furnizori Detaliata"));
    p.texts << qMakePair(QStringLiteral("Text2"), QStringLiteral("Furnizor"));
  }
  p.texts << qMakePair(QStringLiteral("DataText"), b.date.toString(QStringLiteral("dd/MM/yyyy")));
  if (b.lei) {
    p.texts << qMakePair(QStringLiteral("Text13"), QStringLiteral("Curs\nValutar"));  // two lines: its column is narrow
    p.texts << qMakePair(QStringLiteral("Text14"), QStringLiteral("Diferente Curs"));
    // the heading of the late column goes with its fields
    p.suppressed = currencyFields() + furtherFields() + QStringList{QStringLiteral("Text15")};
  } else {
    p.suppressed = leiFields() + QStringList{QStringLiteral("Section9")};
  }
  const bool lei = b.lei;
  p.prepare = [lei](report::Report& r) {
    if (lei) r.setSuppress(QStringLiteral("Section9"), false);
    // Every amount prints with its bani, the lei's as the other currencies' (the layout's decimals); the
    // settlement line of a document without any settlement is left out.
    r.onFormat(QStringLiteral("Section10"), [](report::FormatContext& f) {
      if (f.value(QStringLiteral("DocumentI")).isNull()) f.sectionState().suppress = true;
    });
  };
  p.exportButton = exportAllowed;
  return p;
}

Balance readBalance(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Balance b;
  b.kind = fc.reportKind();
  b.lei = c.listIndex(QStringLiteral("CmbValuta")) == 1;
  b.advancesOnly = c.value(QStringLiteral("CBoxAvans")) == 1;
  b.filters = frame::partner::readFilters(fc);
  b.date = c.date(QStringLiteral("LaData"));
  return b;
}

}  // namespace billregister
